# Cross build for ARMv5TE without a floating-point unit (Debian's armel
# compilers). Every float or double operation becomes a call to a soft-float
# helper, which the no-floating-point check then finds in the game libraries.
# Tests run under qemu-user.
#
#   scripts/arm-sysroot.sh build-arm/sysroot
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armel.cmake \
#         -DFERNHILL_ARM_SYSROOT=$PWD/build-arm/sysroot -DFERNHILL_GAME_ONLY=ON -DFERNHILL_BENCH=OFF
# (scripts/arm-test.sh does all of it.)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_FLAGS_INIT "-march=armv5te -mfloat-abi=soft")
# -Wno-psabi: GCC notes that it passes some iterators differently since 7.1;
# every object here is built by the one compiler, so the note tells nothing.
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -mfloat-abi=soft -Wno-psabi")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabi)

# Libraries and headers come from the cross toolchain's own tree and from the
# unpacked armel packages; programs (nm, perl, cmake) from the host.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FERNHILL_ARM_SYSROOT)
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi)
if(FERNHILL_ARM_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${FERNHILL_ARM_SYSROOT})
  # libjpeg, linked statically so that the tests need no library path under qemu.
  set(JPEG_INCLUDE_DIR ${FERNHILL_ARM_SYSROOT}/usr/include CACHE PATH "libjpeg headers (armel)")
  set(JPEG_LIBRARY ${FERNHILL_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/libjpeg.a CACHE FILEPATH "libjpeg (armel)")
  # libpng and zlib for the host program's screen shots, the same way.
  set(PNG_PNG_INCLUDE_DIR ${FERNHILL_ARM_SYSROOT}/usr/include CACHE PATH "libpng headers (armel)")
  set(PNG_LIBRARY ${FERNHILL_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/libpng16.a CACHE FILEPATH "libpng (armel)")
  set(ZLIB_INCLUDE_DIR ${FERNHILL_ARM_SYSROOT}/usr/include CACHE PATH "zlib headers (armel)")
  set(ZLIB_LIBRARY ${FERNHILL_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/libz.a CACHE FILEPATH "zlib (armel)")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

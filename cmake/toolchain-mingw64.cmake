# Cross build for 64-bit desktop Windows with Debian's mingw-w64 compilers
# (the POSIX thread model, so that the C++ library's threads and clocks are
# there). Programs and libraries are linked statically: the .exe needs no DLL
# beside it. Tests run under Wine when it is installed.
#
#   scripts/win-jpeg.sh build-win/jpeg
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#         -DFERNHILL_WIN_JPEG=$PWD/build-win/jpeg -DFERNHILL_BENCH=OFF
# (scripts/windows-build.sh does all of it.)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(FERNHILL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(FERNHILL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FERNHILL_WINE})
endif()

# libjpeg, built from Debian's libjpeg-turbo sources by scripts/win-jpeg.sh.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FERNHILL_WIN_JPEG)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(FERNHILL_WIN_JPEG)
  list(APPEND CMAKE_FIND_ROOT_PATH ${FERNHILL_WIN_JPEG})
  set(JPEG_INCLUDE_DIR ${FERNHILL_WIN_JPEG}/include CACHE PATH "libjpeg headers (Windows)")
  set(JPEG_LIBRARY ${FERNHILL_WIN_JPEG}/lib/libjpeg.a CACHE FILEPATH "libjpeg (Windows)")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

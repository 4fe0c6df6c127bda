# The browser build with Debian's emscripten: the game program as
# WebAssembly in a page (platform/web/, web/). SDL2, libjpeg, zlib and
# libpng come from Debian's sources, built with emcmake by
# scripts/web-libs.sh into FERNHILL_WEB_LIBS.
#
#   scripts/web-libs.sh build-web/libs
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-emscripten.cmake \
#         -DFERNHILL_WEB_LIBS=$PWD/build-web/libs -DFERNHILL_HOST_BUILD=$PWD/build
# (scripts/web-build.sh does all of it.)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's emcc runs its tools with Debian's python and node modules: every
# compile and link gets them, so that a plain cmake --build works.
set(_fh_emcc_env env EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${_fh_emcc_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_fh_emcc_env})
set(CMAKE_C_LINKER_LAUNCHER ${_fh_emcc_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${_fh_emcc_env})

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FERNHILL_WEB_LIBS)
if(FERNHILL_WEB_LIBS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${FERNHILL_WEB_LIBS})
  set(JPEG_INCLUDE_DIR ${FERNHILL_WEB_LIBS}/include CACHE PATH "libjpeg headers (browser)")
  set(JPEG_LIBRARY ${FERNHILL_WEB_LIBS}/lib/libjpeg.a CACHE FILEPATH "libjpeg (browser)")
  set(PNG_PNG_INCLUDE_DIR ${FERNHILL_WEB_LIBS}/include CACHE PATH "libpng headers (browser)")
  set(PNG_LIBRARY ${FERNHILL_WEB_LIBS}/lib/libpng16.a CACHE FILEPATH "libpng (browser)")
  set(ZLIB_INCLUDE_DIR ${FERNHILL_WEB_LIBS}/include CACHE PATH "zlib headers (browser)")
  set(ZLIB_LIBRARY ${FERNHILL_WEB_LIBS}/lib/libz.a CACHE FILEPATH "zlib (browser)")
endif()

# The C++ library here lacks std::atomic_ref: a stand-in comes before every
# source.
set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/../platform/web/AtomicRef.h")

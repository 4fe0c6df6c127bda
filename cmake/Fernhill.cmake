# Helpers shared by every subsystem's CMakeLists.

include(${CMAKE_CURRENT_LIST_DIR}/Folders.cmake)

# The game's program directory in the build tree: the host program and every
# data file it reads (pictures, fonts, holes, sounds, help text) land here.
set(FERNHILL_DATA_DIR ${PROJECT_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${FERNHILL_DATA_DIR})

find_package(Threads REQUIRED)
if(EMSCRIPTEN)
  # The browser build's test is the browser's (web/tests/): no GoogleTest.
elseif(CMAKE_CROSSCOMPILING)
  # No GoogleTest libraries for the target: build Debian's sources with the
  # cross compiler, once per build tree (they name their targets GTest::*).
  set(FERNHILL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  if(NOT EXISTS ${FERNHILL_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${FERNHILL_GTEST_SOURCE} (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${FERNHILL_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gtest_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
if(FERNHILL_BENCH AND NOT FERNHILL_GAME_ONLY)
  find_package(benchmark REQUIRED)
  add_custom_target(bench)
endif()

set(FERNHILL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wno-unused-parameter
    $<$<CXX_COMPILER_ID:GNU>:-Wno-use-after-free>)

# Objects are zero-filled before their constructors run and the game relies on
# it; GCC would otherwise treat the storage as dead at the start of a
# constructor and drop the zeroing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-lifetime-dse>)
endif()

if(FERNHILL_SANITIZE)
  string(REPLACE ";" "," _fh_san "${FERNHILL_SANITIZE}")
  add_compile_options(-fsanitize=${_fh_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_fh_san})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

# Game libraries whose objects the no-floating-point check inspects.
set_property(GLOBAL PROPERTY FERNHILL_GAME_LIBRARIES "")

# fernhill_library(name [GAME] SOURCES ... [DEPS ...])
# A static library with the project root on its include path. GAME marks a
# library of the game program: it must contain no floating point.
function(fernhill_library name)
  cmake_parse_arguments(A "GAME" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FERNHILL_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_GAME)
    set_property(GLOBAL APPEND PROPERTY FERNHILL_GAME_LIBRARIES ${name})
  endif()
endfunction()

# The shared test files live beside the repository when they are there at all;
# tests that need them skip when FERNHILL_TEST_DATA is not set.
set(FERNHILL_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/../shared/testdata CACHE PATH "Shared test files")
set(FERNHILL_TEST_ENVIRONMENT "FERNHILL_BUILD_DIR=${PROJECT_BINARY_DIR}")
if(IS_DIRECTORY ${FERNHILL_TEST_DATA_DIR})
  get_filename_component(_fh_data ${FERNHILL_TEST_DATA_DIR} ABSOLUTE)
  list(APPEND FERNHILL_TEST_ENVIRONMENT "FERNHILL_TEST_DATA=${_fh_data}")
endif()

# fernhill_test(name [WINDOWS] SOURCES ... [DEPS ...])
# One GoogleTest executable, registered with CTest as one test. Tests may use
# floating point. FERNHILL_TEST_DATA points at the team's shared test files.
# The Windows build (run under Wine) builds and runs only the tests marked
# WINDOWS: the others' fixtures use POSIX calls, so there they are targets
# outside the default build and not registered; so are all of the browser
# build's, which is tested in the browser (web/tests/).
function(fernhill_test name)
  cmake_parse_arguments(A "WINDOWS" "" "SOURCES;DEPS" ${ARGN})
  if((WIN32 AND NOT A_WINDOWS) OR EMSCRIPTEN)
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FERNHILL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${FERNHILL_TEST_ENVIRONMENT}")
endfunction()

# fernhill_bench(name SOURCES ... [DEPS ...] [DEFINITIONS ...] [LINK_OPTIONS ...])
# A Google Benchmark executable, built by the 'bench' target (never timed in
# CI). Configurations without benchmarks (FERNHILL_BENCH off, the portable
# build) make none.
function(fernhill_bench name)
  if(NOT FERNHILL_BENCH OR FERNHILL_GAME_ONLY)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;DEFINITIONS;LINK_OPTIONS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE ${A_DEFINITIONS})
  target_link_options(${name} PRIVATE ${A_LINK_OPTIONS})
  add_dependencies(bench ${name})
endfunction()

# After every game library is known: on the ARM soft-float build a float or
# double in game code becomes a call to an __aeabi_* soft-float helper, and the
# check below fails the build when any game object references one. On the host
# it catches calls into libm; the source scan (a test) catches the rest.
function(fernhill_check_no_float)
  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckNoFloat.cmake)
  get_property(libs GLOBAL PROPERTY FERNHILL_GAME_LIBRARIES)
  if(libs)
    set(files "")
    foreach(lib IN LISTS libs)
      list(APPEND files $<TARGET_FILE:${lib}>)
    endforeach()
    add_custom_target(check_no_float ALL
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DFILES=${files}" -P ${check}
      COMMENT "Checking the game libraries for floating point"
      VERBATIM)
    add_dependencies(check_no_float ${libs})
  endif()

  # The source scan over the game program's folders, and proof that it sees a
  # planted double.
  find_program(FERNHILL_PERL perl REQUIRED)
  set(scan ${PROJECT_SOURCE_DIR}/cmake/scan-no-float.pl)
  # Every game folder this configuration builds is scanned.
  get_property(built GLOBAL PROPERTY FERNHILL_BUILT_FOLDERS)
  set(dirs "")
  foreach(dir IN LISTS FERNHILL_GAME_FOLDERS)
    if(dir IN_LIST built)
      list(APPEND dirs ${PROJECT_SOURCE_DIR}/${dir})
    endif()
  endforeach()
  add_test(NAME no_float_source_scan COMMAND ${FERNHILL_PERL} ${scan} ${dirs})
  add_test(NAME no_float_source_scan_finds_planted_double
    COMMAND ${FERNHILL_PERL} ${scan} ${PROJECT_SOURCE_DIR}/cmake/nofloat/Planted.cpp)
  set_tests_properties(no_float_source_scan_finds_planted_double PROPERTIES
    PASS_REGULAR_EXPRESSION "Planted.cpp:[0-9]+: double")
  add_test(NAME no_float_source_scan_accepts_fixed_point
    COMMAND ${FERNHILL_PERL} ${scan} ${PROJECT_SOURCE_DIR}/cmake/nofloat/Clean.cpp)

  # On the soft-float target the object check must reject a planted double
  # and accept the same code in fixed point. Both libraries are built with
  # the game's flags; they are not part of the game.
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    fernhill_library(nofloat_planted SOURCES cmake/nofloat/Planted.cpp)
    fernhill_library(nofloat_clean SOURCES cmake/nofloat/Clean.cpp)
    add_test(NAME no_float_check_rejects_planted_double
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DFILES=$<TARGET_FILE:nofloat_planted> -P ${check})
    set_tests_properties(no_float_check_rejects_planted_double PROPERTIES
      PASS_REGULAR_EXPRESSION "floating point in game code:.*U __aeabi_d")
    add_test(NAME no_float_check_accepts_fixed_point
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DFILES=$<TARGET_FILE:nofloat_clean> -P ${check})
  endif()
endfunction()

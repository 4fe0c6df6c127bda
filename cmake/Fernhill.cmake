# Helpers shared by every subsystem's CMakeLists.

# The game's program directory in the build tree: the host program and every
# data file it reads (pictures, fonts, holes, sounds, help text) land here.
set(FERNHILL_DATA_DIR ${PROJECT_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${FERNHILL_DATA_DIR})

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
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

# fernhill_test(name SOURCES ... [DEPS ...])
# One GoogleTest executable, registered with CTest as one test. Tests may use
# floating point. FERNHILL_TEST_DATA points at the team's shared test files.
function(fernhill_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FERNHILL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "FERNHILL_TEST_DATA=${PROJECT_SOURCE_DIR}/../shared/testdata;FERNHILL_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# fernhill_bench(name SOURCES ... [DEPS ...])
# A Google Benchmark executable, built by the 'bench' target (never timed in CI).
function(fernhill_bench name)
  if(NOT FERNHILL_BENCH OR FERNHILL_GAME_ONLY)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(bench ${name})
endfunction()

# After every game library is known: on the ARM soft-float build a float or
# double in game code becomes a call to an __aeabi_* soft-float helper, and the
# check below fails the build when any game object references one.
function(fernhill_check_no_float)
  get_property(libs GLOBAL PROPERTY FERNHILL_GAME_LIBRARIES)
  if(NOT libs)
    return()
  endif()
  set(files "")
  foreach(lib IN LISTS libs)
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  add_custom_target(check_no_float ALL
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoFloat.cmake
    DEPENDS ${libs}
    COMMENT "Checking the game libraries for floating point"
    VERBATIM)
endfunction()

# Vector shapes: the polygon rasteriser, the shape-file reader and the terrain
# polygons, with their tests and benchmarks.
target_sources(fernhill_course PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vpolyn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vswf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VpolyTerrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoleFile.cpp)

fernhill_test(course_shape_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/VpolynTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/VswfTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/VpolyTerrainTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/ByteWordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SmallDivisionTest.cpp
  DEPS fernhill_course)

# Whole-file tests need the shape-file writer (a build tool) and cairo.
if(NOT FERNHILL_GAME_ONLY)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SHAPES_CAIRO REQUIRED IMPORTED_TARGET cairo)
  fernhill_test(course_shape_file_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/VswfFileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/VpolynCairoTest.cpp
    DEPS fernhill_course fernhill_swfwriter PkgConfig::SHAPES_CAIRO)
endif()

fernhill_bench(course_shape_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/ShapeBench.cpp
  DEPS fernhill_course fernhill_swfwriter)

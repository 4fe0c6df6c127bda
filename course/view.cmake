# The perspective terrain view, with its tests and benchmarks.
target_sources(fernhill_course PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vterrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RayCaster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RayMarch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RayPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GroundKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoleTable.cpp)

# On ARM the ray's march and the painting of its hits run as ARM routines;
# the portable ones are their references in the tests.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  enable_language(ASM)
  target_sources(fernhill_course PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RayMarchArm.S
    ${CMAKE_CURRENT_LIST_DIR}/RayPaintArm.S)
  target_compile_definitions(fernhill_course PUBLIC FERNHILL_ARM_MARCH=1)
endif()

# Scenes shared by the course tests and benchmarks: a flat-coloured picture
# library and a varied terrain.
add_library(fernhill_course_scenes STATIC ${CMAKE_CURRENT_LIST_DIR}/tests/TestScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/LandscapeModel.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/CameraSweep.cpp)
target_include_directories(fernhill_course_scenes PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(fernhill_course_scenes PUBLIC fernhill_course)

fernhill_test(course_view_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/VterrainTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/RayMarchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/RayPaintTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/RayViews.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CameraSweepTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/HoleRegionsTest.cpp
  DEPS fernhill_course_scenes)

fernhill_bench(course_view_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/ViewBench.cpp
  DEPS fernhill_course_scenes)

# The instruction-count subject (also built for ARM; see scripts/count-render.sh).
add_executable(render_count ${CMAKE_CURRENT_LIST_DIR}/bench/RenderCount.cpp)
target_include_directories(render_count PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(render_count PRIVATE fernhill_course_scenes)
# A fixed load address, and the compiler's helpers linked in, so the
# instruction trace can be filtered by the addresses the symbol table gives.
target_link_options(render_count PRIVATE -no-pie -static-libgcc)

# Many random cameras on the game's holes against the step-by-step model (also
# built for ARM; see scripts/view-sweep.sh).
add_executable(view_sweep ${CMAKE_CURRENT_LIST_DIR}/bench/ViewSweep.cpp)
target_include_directories(view_sweep PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(view_sweep PRIVATE fernhill_course_scenes)

# The perspective terrain view, with its tests and benchmarks.
target_sources(fernhill_course PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vterrain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GroundKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoleTable.cpp)

fernhill_test(view_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/VterrainTest.cpp
  DEPS fernhill_course)

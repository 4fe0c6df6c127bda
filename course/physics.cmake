# Vectors and the ball's physical body, with their tests.
target_sources(fernhill_course PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vphob.cpp)

fernhill_test(course_physics_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/VectorTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/VphobTest.cpp
  DEPS fernhill_course)

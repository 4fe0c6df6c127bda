# Tests of the real game program as the host runs it: its command line, the
# installed layout with the save file in the user's folder, and the window
# under a virtual X server. Included from cmake/Install.cmake, once the
# program and the data targets exist.
fernhill_test(host_program_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TempFolder.cpp ${CMAKE_CURRENT_LIST_DIR}/HostProcess.cpp
          ${CMAKE_CURRENT_LIST_DIR}/VirtualDisplay.cpp ${CMAKE_CURRENT_LIST_DIR}/HostCommandLineTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/InstalledGameTest.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowHostTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HostileFilesTest.cpp
  DEPS fernhill_platform)
add_dependencies(host_program_tests fernhill desktop_icons man_page appstream_metainfo changelog game_frames)
target_compile_definitions(host_program_tests PRIVATE
  FERNHILL_GAME_PROGRAM="$<TARGET_FILE:fernhill>"
  FERNHILL_GAME_FRAMES="$<TARGET_FILE:game_frames>"
  FERNHILL_DATA_DIR="${FERNHILL_DATA_DIR}"
  FERNHILL_VERSION="${PROJECT_VERSION}"
  FERNHILL_APP_ID="${FERNHILL_APP_ID}"
  FERNHILL_CMAKE="${CMAKE_COMMAND}"
  FERNHILL_BUILD_TREE="${PROJECT_BINARY_DIR}"
  FERNHILL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

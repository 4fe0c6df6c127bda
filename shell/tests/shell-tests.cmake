# The shell's tests, its demonstration program and benchmarks.

fernhill_library(fernhill_shell_demo SOURCES tests/demo/DemoViewport.cpp DEPS fernhill_sprites fernhill_runtime)

# The demonstration: the real shell with the test scene as its game.
add_executable(fernhill-demo ${FERNHILL_HOST_MAIN} tests/demo/DemoMain.cpp)
target_include_directories(fernhill-demo PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fernhill-demo PRIVATE fernhill_shell_demo fernhill_shell fernhill_platform)

fernhill_test(shell_tests
  SOURCES tests/ShellFixture.cpp tests/InputTest.cpp tests/PaintTest.cpp tests/WinMainTest.cpp
          tests/VplayerTest.cpp tests/EndToEndTest.cpp tests/ResizeRaceTest.cpp
  DEPS fernhill_shell_demo fernhill_shell fernhill_platform)
add_dependencies(shell_tests fernhill-demo)
target_compile_definitions(shell_tests PRIVATE FERNHILL_DEMO_PROGRAM="$<TARGET_FILE:fernhill-demo>")

fernhill_bench(shell_bench SOURCES bench/PaintBench.cpp
  DEPS fernhill_shell_demo fernhill_shell fernhill_platform)

# The game program's keys for the host's help, beside the game's key bars.
fernhill_test(shell_golf_keys_tests SOURCES tests/GolfKeysTest.cpp
  DEPS fernhill_create_golf fernhill_shell fernhill_game fernhill_platform)

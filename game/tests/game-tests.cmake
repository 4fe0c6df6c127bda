# The game's tests. game_tests run the Golf object in-process (recording
# display, virtual clock, the built data files); they build for the ARM
# soft-float target too and skip when the data files are missing there.
fernhill_test(game_tests
  SOURCES tests/TestData.cpp tests/GameFixture.cpp tests/TablesTest.cpp tests/SaveBlockTest.cpp tests/GameSetupTest.cpp
          tests/TitleMenuTest.cpp tests/HoleSetupTest.cpp
          tests/PlayScreenTest.cpp tests/MapTest.cpp tests/KeyBarTest.cpp tests/AimingTest.cpp
          tests/GolferFramesTest.cpp tests/ResizeTest.cpp
  DEPS fernhill_game)
if(NOT FERNHILL_GAME_ONLY)
  add_dependencies(game_tests game_data)
endif()

# The window thread against the game thread, without data files.
fernhill_test(game_thread_tests SOURCES tests/ResizeThreadTest.cpp DEPS fernhill_game)

# Replays of the real program on the headless device (host build only: they
# need the shell and the device stand-in).
if(NOT FERNHILL_GAME_ONLY)
  fernhill_test(game_replay_tests
    SOURCES tests/TestData.cpp tests/GameReplay.cpp tests/ReplayTest.cpp tests/ReplayRoundTest.cpp
    DEPS fernhill_shell fernhill_create_golf fernhill_game fernhill_platform)
  add_dependencies(game_replay_tests game_data fernhill)
  target_compile_definitions(game_replay_tests PRIVATE FERNHILL_GAME_PROGRAM="$<TARGET_FILE:fernhill>")
endif()

fernhill_bench(game_bench SOURCES bench/GameBench.cpp DEPS fernhill_game
  DEFINITIONS FERNHILL_BENCH_DATA="${FERNHILL_DATA_DIR}")

# The save file under faults of the file layer, through the real program and
# a restart.
if(NOT FERNHILL_GAME_ONLY)
  fernhill_test(game_save_fault_tests
    SOURCES tests/TestData.cpp tests/GameReplay.cpp tests/SaveFaultTest.cpp
    DEPS fernhill_shell fernhill_create_golf fernhill_game fernhill_platform)
  add_dependencies(game_save_fault_tests game_data)
endif()

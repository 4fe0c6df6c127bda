# The game's tests. game_tests run the Golf object in-process (recording
# display, virtual clock, the built data files); they build for the ARM
# soft-float target too and skip when the data files are missing there.
fernhill_test(game_tests
  SOURCES tests/TestData.cpp tests/GameFixture.cpp tests/TablesTest.cpp tests/SaveBlockTest.cpp tests/GameSetupTest.cpp
          tests/TitleMenuTest.cpp tests/HoleSetupTest.cpp
          tests/PlayScreenTest.cpp tests/MapTest.cpp tests/KeyBarTest.cpp tests/AimingTest.cpp
          tests/GolferFramesTest.cpp tests/ResizeTest.cpp tests/StrokeTest.cpp tests/FlightTest.cpp
          tests/StrokeStatesTest.cpp tests/ScoringTest.cpp tests/TopScoresTest.cpp
  DEPS fernhill_game)
if(NOT FERNHILL_GAME_ONLY)
  add_dependencies(game_tests game_data)
endif()

# The window thread against the game thread, without data files.
fernhill_test(game_thread_tests SOURCES tests/ResizeThreadTest.cpp DEPS fernhill_game)

# The real program on the headless device: built wherever the shell and the
# device stand-in are (the host and the ARM build; the browser has no fork).
if(NOT WIN32 AND NOT EMSCRIPTEN)
  # The replay harness, shared with the tools that play the real program.
  fernhill_library(fernhill_game_replay SOURCES tests/TestData.cpp tests/GameReplay.cpp
    DEPS fernhill_shell fernhill_create_golf fernhill_game fernhill_platform)
  # The program on an input script with a line per frame (game/tests/FrameLog.h).
  add_executable(game_frames tests/FrameLogMain.cpp tests/FrameLog.cpp)
  target_include_directories(game_frames PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(game_frames PRIVATE ${FERNHILL_WARNINGS})
  target_link_libraries(game_frames PRIVATE fernhill_game_replay fernhill_hostio)
  if(FERNHILL_GAME_ONLY)
    # The ARM build links it statically, with a map of where each object's
    # code lies: the frame profile (scripts/frame-profile.sh) tells the
    # game's instructions from the host's by it.
    target_link_options(game_frames PRIVATE -static -no-pie -Wl,-Map=$<TARGET_FILE:game_frames>.map)
    include(tests/arm-frames.cmake)
  endif()
endif()

# Replays of the real program (host build only).
if(NOT FERNHILL_GAME_ONLY)
  fernhill_test(game_replay_tests
    SOURCES tests/ReplayTest.cpp tests/ReplayRoundTest.cpp tests/ReplayStrokeTest.cpp tests/ReplayPhoneScreenTest.cpp
    DEPS fernhill_game_replay)
  add_dependencies(game_replay_tests game_data fernhill)
  target_compile_definitions(game_replay_tests PRIVATE FERNHILL_GAME_PROGRAM="$<TARGET_FILE:fernhill>")
endif()

fernhill_bench(game_bench SOURCES bench/GameBench.cpp DEPS fernhill_game
  DEFINITIONS FERNHILL_BENCH_DATA="${FERNHILL_DATA_DIR}")

# The save file under faults of the file layer, through the real program and
# a restart; random play (the soak): its generator, its runs and a short
# slice of 20 runs as a test. The 1,000 runs are the program game_soak,
# built by the 'bench' target (scripts/soak.sh runs it).
if(NOT FERNHILL_GAME_ONLY)
  fernhill_library(fernhill_game_soak SOURCES tests/SoakScript.cpp tests/SoakRun.cpp
    DEPS fernhill_game_replay)
  fernhill_test(game_save_fault_tests SOURCES tests/SaveFaultTest.cpp DEPS fernhill_game_replay)
  fernhill_test(game_soak_tests SOURCES tests/SoakTest.cpp DEPS fernhill_game_soak)
  add_dependencies(game_save_fault_tests game_data fernhill)
  add_dependencies(game_soak_tests game_data fernhill)
  target_compile_definitions(game_soak_tests PRIVATE FERNHILL_SOAK_BUILD="${PROJECT_BINARY_DIR}")
  set_tests_properties(game_soak_tests PROPERTIES TIMEOUT 1500)

  add_executable(game_soak EXCLUDE_FROM_ALL bench/GameSoak.cpp)
  target_include_directories(game_soak PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(game_soak PRIVATE ${FERNHILL_WARNINGS})
  target_link_libraries(game_soak PRIVATE fernhill_game_soak)
  target_compile_definitions(game_soak PRIVATE FERNHILL_SOAK_DATA="${FERNHILL_DATA_DIR}"
    FERNHILL_SOAK_HOST="$<TARGET_FILE:fernhill>" FERNHILL_SOAK_BUILD="${PROJECT_BINARY_DIR}")
  add_dependencies(game_soak game_data game_fonts game_courses fernhill)
  if(TARGET bench)
    add_dependencies(bench game_soak)
  endif()
endif()

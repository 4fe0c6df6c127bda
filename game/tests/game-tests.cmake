# The game's tests. game_tests run the Golf object in-process (recording
# display, virtual clock, the built data files); they build for the ARM
# soft-float target too and skip when the data files are missing there.
fernhill_test(game_tests
  SOURCES tests/GameFixture.cpp tests/TablesTest.cpp tests/SaveBlockTest.cpp tests/GameSetupTest.cpp
          tests/TitleMenuTest.cpp tests/HoleSetupTest.cpp
          tests/PlayScreenTest.cpp tests/MapTest.cpp tests/KeyBarTest.cpp tests/AimingTest.cpp
          tests/GolferFramesTest.cpp tests/ResizeTest.cpp
  DEPS fernhill_game)
if(NOT FERNHILL_GAME_ONLY)
  add_dependencies(game_tests game_data)
endif()

# The window thread against the game thread, without data files.
fernhill_test(game_thread_tests SOURCES tests/ResizeThreadTest.cpp DEPS fernhill_game)

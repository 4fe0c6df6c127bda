# The ARM build's game program held to the host build's, frame for frame:
# one hole that the host's autoplayer plays from a fresh install, replayed
# from its recorded keys by game_frames and by the game program itself under
# the emulator (tests/arm-frames.sh). The host build comes from
# FERNHILL_HOST_BUILD (scripts/arm-test.sh sets it); without one the test
# skips.
add_test(NAME game_arm_frames
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/arm-frames.sh "${CMAKE_CROSSCOMPILING_EMULATOR}"
          $<TARGET_FILE:game_frames> $<TARGET_FILE:fernhill>)
set_tests_properties(game_arm_frames PROPERTIES SKIP_RETURN_CODE 77)

# Fonts, text sprites and menus.
target_sources(fernhill_sprites PRIVATE Vfont.cpp Vtext.cpp Vmenu.cpp)

fernhill_test(sprites_text_tests
  SOURCES tests/VfontTest.cpp tests/VtextTest.cpp tests/VmenuTest.cpp
  DEPS fernhill_sprites)

# Reads the game's font and help text from the data folder the build fills.
fernhill_bench(sprites_text_bench
  SOURCES bench/TextBench.cpp
  DEPS fernhill_sprites
  DEFINITIONS FERNHILL_DATA_DIR="${FERNHILL_DATA_DIR}/")

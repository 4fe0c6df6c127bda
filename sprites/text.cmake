# Fonts, text sprites and menus.
target_sources(fernhill_sprites PRIVATE Vfont.cpp Vtext.cpp Vmenu.cpp)

fernhill_test(text_tests
  SOURCES tests/TextFontTest.cpp tests/TextSpriteTest.cpp tests/MenuTest.cpp
  DEPS fernhill_sprites)

# Reads the game's font and help text from the data folder the build fills.
fernhill_bench(text_bench
  SOURCES bench/TextBench.cpp
  DEPS fernhill_sprites
  DEFINITIONS FERNHILL_DATA_DIR="${FERNHILL_DATA_DIR}/")

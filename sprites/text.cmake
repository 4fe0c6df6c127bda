# Fonts, text sprites and menus.
target_sources(fernhill_sprites PRIVATE Vfont.cpp Vtext.cpp)

fernhill_test(text_tests
  SOURCES tests/TextFontTest.cpp tests/TextSpriteTest.cpp
  DEPS fernhill_sprites)

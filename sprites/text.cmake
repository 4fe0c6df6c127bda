# Fonts, text sprites and menus.
target_sources(fernhill_sprites PRIVATE Vfont.cpp Vtext.cpp Vmenu.cpp)

fernhill_test(text_tests
  SOURCES tests/TextFontTest.cpp tests/TextSpriteTest.cpp tests/MenuTest.cpp
  DEPS fernhill_sprites)

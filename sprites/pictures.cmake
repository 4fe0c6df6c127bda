# Pictures and the picture library: JPEG pictures with run-coded masks and
# run-coded flat-colour pictures, decoded on first use.
find_package(JPEG REQUIRED)
target_sources(fernhill_sprites PRIVATE Vpicture.cpp Vilib.cpp PictureCodes.cpp PictureJpeg.cpp)
target_link_libraries(fernhill_sprites PUBLIC JPEG::JPEG)

fernhill_test(sprites_picture_tests
  SOURCES tests/VpictureTest.cpp tests/VilibTest.cpp tests/VilibDamageTest.cpp
  DEPS fernhill_sprites)

fernhill_bench(sprites_picture_bench
  SOURCES bench/PictureBench.cpp
  DEPS fernhill_sprites)

# The pixel word helpers every drawing routine shares.
fernhill_test(pixel_word_tests
  SOURCES tests/PixelWordTest.cpp
  DEPS fernhill_sprites)

# Tests and benchmarks of the sprite tree: V, Vsprite, Viewport.

fernhill_test(sprites_tree_tests
  SOURCES tests/VTest.cpp tests/VspriteTest.cpp tests/ViewportTest.cpp
  DEPS fernhill_sprites)

# Counts every malloc/calloc/realloc of the linked game libraries, to show that
# laying out and drawing a frame allocates nothing.
set(_fh_wrap_alloc -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc)
fernhill_test(sprites_alloc_tests
  SOURCES tests/ViewportAllocationTest.cpp tests/AllocationCounter.cpp
  DEPS fernhill_sprites)
target_link_options(sprites_alloc_tests PRIVATE ${_fh_wrap_alloc})

fernhill_bench(sprites_tree_bench
  SOURCES bench/SpriteBench.cpp tests/AllocationCounter.cpp
  DEPS fernhill_sprites
  LINK_OPTIONS ${_fh_wrap_alloc})

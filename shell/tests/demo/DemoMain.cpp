#include "shell/GameFactory.h"
#include "shell/tests/demo/DemoViewport.h"

// The demonstration program's game: the test scene.
Ref<Viewport> createGame() { return create<DemoViewport>(); }

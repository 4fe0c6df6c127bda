#include "shell/GameFactory.h"
Ref<Viewport> createGame() { return create<Viewport>(); }

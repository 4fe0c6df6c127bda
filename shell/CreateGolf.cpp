#include "shell/GameFactory.h"

#include "game/Golf.h"

// The game program's game: the one Golf object. Compiled only into the
// program, so the shell library's own tests can bring their test viewport.
Ref<Viewport> createGame() { return create<Golf>(); }

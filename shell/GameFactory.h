#pragma once

#include "runtime/Ref.h"
#include "sprites/Viewport.h"

// The one seam between the shell and the game: the entry point creates the
// game's root viewport through this call. The game library defines it; the
// shell's own tests define it with their test viewport.
Ref<Viewport> createGame();

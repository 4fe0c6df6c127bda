#pragma once

#include <cstdint>

// Counts the malloc, calloc and realloc calls of every object linked into
// this executable, the game libraries included: the executable is linked with
// --wrap=malloc, --wrap=calloc and --wrap=realloc (see tree.cmake).
uint32_t allocationCount();

@ An ARM routine of the course layer that takes its constants from the game:
@ the layer check, run on this file as if it lay in course/, must reject the
@ preprocessor's include of a game header and the assembler's, while the
@ course's own header is allowed.
#include "course/HoleFile.h"

#include "game/Pictures.h"
        .include "game/Stroke.h"

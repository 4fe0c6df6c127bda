// A sprite-framework file that reaches up into the course layer: the layer
// check, run on this file as if it lay in sprites/, must reject the include.
#include "sprites/Vsprite.h"

#include "course/Vterrain.h"

// A hole-player file that reaches into other tools past their libraries: the
// layer check, run on this file as if it lay in tools/holeplay/, must reject
// the contact sheet's own header (no library is built from it) and the course
// compiler's source, while the compiler's library header is allowed.
#include "tools/holeplay/ShotSimulator.h"

#include "tools/contactsheet/LibraryImages.h"
#include "tools/coursec/CourseCompiler.cpp"
#include "tools/coursec/CourseCompiler.h"

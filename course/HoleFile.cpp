/*
 * Reads hole shapes at one fixed map size.
 */
#include "course/HoleFile.h"

#include "course/Vswf.h"

void loadHoleShapes(Vswf& reader, Ref<Vpolyn> map, Ref<String> name)
{
    // The final 0 means no rotation.
    reader.load(map, name, kMapSize, kMapSize, kHoleEdgeCapacity, kHoleColorCapacity, 0);
}

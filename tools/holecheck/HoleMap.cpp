/*
 * Turns a course and file index into a classified terrain with its height grid, and answers point
 * and distance questions about it. A file that cannot be opened shows only in the opened flag,
 * since a terrain is returned either way, so callers test the flag first.
 */
#include "tools/holecheck/HoleMap.h"

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/Vswf.h"
#include "runtime/Files.h"
#include "runtime/String.h"
#include "sprites/Vilib.h"

#include <cmath>

std::string holeFileName(int course, int fileIndex)
{
    return std::string(kCourseFilePrefixes[course]) + kHoleFileNames[fileIndex];
}

HoleMap loadHoleMap(int course, int fileIndex, int colourCapacity)
{
    HoleMap map;
    map.terrain = create<VpolyTerrain>();
    std::string name = holeFileName(course, fileIndex);
    Ref<String> fileName = String::copyOf(name.c_str(), int32_t(name.size()));
    if (Ref<InputStream> probe = InputStream::open(fileName)) {
        probe->close();
        map.opened = true;
    }
    Ref<Vswf> reader = create<Vswf>();
    if (colourCapacity == kHoleColorCapacity)
        loadHoleShapes(*reader, map.terrain, fileName);
    else
        reader->load(map.terrain, fileName, kMapSize, kMapSize, kHoleEdgeCapacity, colourCapacity, 0);
    applyGroundKinds(*map.terrain, course, Ref<Vilib>(), 0);
    map.terrain->makeHeightMap();
    return map;
}

int kindAt(VpolyTerrain& terrain, double x, double z)
{
    if (x < 0 || z < 0 || x >= kMapSize || z >= kMapSize)
        return 0;
    // Regions are looked up in fixed point, 32768 to a map pixel, so 10.5 becomes 344064. A region
    // index without an entry in m_pictureOf gives kind 0, like a point off the map.
    int32_t region = terrain.regionAt(int32_t(std::lround(x * 32768)), int32_t(std::lround(z * 32768)));
    return region >= 0 && region < terrain.m_pictureOf.length() ? terrain.m_pictureOf[region] : 0;
}

double playLength(const HolePositions& row)
{
    double l1 = std::hypot(row.aimX - row.teeX, row.aimZ - row.teeZ);
    double l2 = std::hypot(row.cupX - row.aimX, row.cupZ - row.aimZ);
    double direct = std::hypot(row.cupX - row.teeX, row.cupZ - row.teeZ);
    return l2 < 20 ? direct : l1 + l2;
}

#include "course/GroundKinds.h"

#include "course/HoleTable.h"
#include "sprites/Vilib.h"

GroundClass classifyGround(int32_t color, int32_t course)
{
    int32_t c = courseRow(course);
    int32_t red = (color >> 16) & 0xFF;
    int32_t green = (color >> 8) & 0xFF;
    int32_t blue = color & 0xFF;
    int32_t mask = (red ? 4 : 0) | (green ? 2 : 0) | (blue ? 1 : 0);
    static constexpr int32_t kRedBlueKind[kCourseCount] = { kWoodsKind, kWasteKind, kHeatherKind };
    static constexpr int32_t kDefaultKind[kCourseCount] = { kParklandKind, kDesertSandKind, kMoorKind };
    switch (mask) {
    case 4:
        return { kRoughKind, red, 0x4CCC }; // 0.6
    case 2:
        return { kFairwayKind, green, 0x2666 }; // 0.3
    case 1:
        return { kWaterKind, blue, 0x8000 }; // 1.0
    case 3:
        return { kGreenKind, blue, 0x2666 };
    case 5:
        return { kRedBlueKind[c], blue, 0x4000 }; // 0.5
    case 6:
        return { kBunkerKind, red, 0x5999 }; // 0.7
    default:
        // No colour at all (the no-fill index too) or all three: the course's
        // own default ground. On course 2 the colour word 0 (the no-fill
        // index, ground outside every shape) lies 8 height units up; an
        // opaque black keeps its blue byte.
        return { kDefaultKind[c], (c == 2 && color == 0) ? 64 : blue, 0x4000 };
    }
}

int32_t applyGroundKinds(VpolyTerrain& terrain, int32_t course, Ref<Vilib> pictures, int32_t noWater)
{
    int32_t water = noWater;
    for (int32_t i = 0; i < terrain.m_colorCount; ++i) {
        GroundClass g = classifyGround(terrain.m_colors[i], course);
        terrain.setFillPicture(i, pictures, g.kind);
        terrain.setColorEntry(i, g.heightByte);
        terrain.setSurface(i, g.surface, 0);
        if (g.kind == kWaterKind)
            water = i;
    }
    return water;
}

#include "course/tests/TestScenes.h"

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "runtime/Files.h"

#include <fstream>
#include <vector>

namespace {

constexpr int32_t kOne = 32768;

void putVarInt(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 127);
        v >>= 7;
    } while (v);
    for (int i = n - 1; i >= 0; --i)
        out.push_back(uint8_t(bytes[i] | (i ? 128 : 0)));
}

// The 16-gon around (cx, cy) with radii rx, ry, whole pixels, as a closed
// outline whose inside gets fill.
void addBlob(VpolyTerrain& t, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t fill, int32_t outside)
{
    // A 16th of a turn per corner: cos and sin of k * 22.5 degrees, scaled by 1024.
    static const int32_t kCos[16]
        = { 1024, 946, 724, 392, 0, -392, -724, -946, -1024, -946, -724, -392, 0, 392, 724, 946 };
    for (int k = 0; k < 16; ++k) {
        int j = (k + 1) & 15;
        int32_t x0 = cx * kOne + rx * kCos[k] * 32, y0 = cy * kOne + ry * kCos[(k + 12) & 15] * 32;
        int32_t x1 = cx * kOne + rx * kCos[j] * 32, y1 = cy * kOne + ry * kCos[(j + 12) & 15] * 32;
        // Corners run anticlockwise on screen (y down): the inside lies to
        // the right of edges going up, so fill1 carries the inside.
        t.addLine(x0, y0, x1, y1, outside, fill);
    }
}

} // namespace

int32_t testKindColor(int k)
{
    int r = (k * 5) & 31, g = (31 - k * 2) & 31, b = (k * 3 + 7) & 31;
    return (r << 19) | (g << 11) | (b << 3);
}

Ref<Vilib> writeFlatLibrary(const std::string& dir, const char* name)
{
    std::vector<uint8_t> lib;
    putVarInt(lib, kLastGroundKind + 1);
    putVarInt(lib, 623);
    for (int k = 0; k <= kLastGroundKind; ++k) {
        int32_t c = testKindColor(k);
        uint32_t v = uint32_t(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
        std::vector<uint8_t> codes = { uint8_t(v >> 8), uint8_t(v & 255) };
        // History entry 0 repeats the colour over the whole picture.
        for (int i = 1; i < 64 * 64; ++i)
            codes.push_back(150);
        putVarInt(lib, 'r');
        putVarInt(lib, 64);
        putVarInt(lib, 64);
        putVarInt(lib, 0);
        putVarInt(lib, 0);
        putVarInt(lib, uint32_t(codes.size()));
        lib.insert(lib.end(), codes.begin(), codes.end());
    }
    std::ofstream(dir + "/" + name + "0.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(lib.data()), std::streamsize(lib.size()));
    setProgramDirectory(dir.c_str());
    return create<Vilib>(Ref<Vdisplay>(), String::copyOf(name, int32_t(std::char_traits<char>::length(name))));
}

Ref<VpolyTerrain> makeVariedTerrain(Ref<Vilib> pictures, uint32_t seed, int32_t* waterIndex)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(kMapSize, kMapSize, kHoleEdgeCapacity, kHoleColorCapacity);
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // Colour classes: red only (rough), green only (fairway), green and blue
    // (green), red and green (bunker), blue only (water); the byte that is
    // the height goes from 8 to 120.
    int32_t rough = t->addColor(0x100000);
    t->addLine(0, 0, 0, 512 * kOne, rough, 0);
    t->addLine(512 * kOne - 1, 512 * kOne, 512 * kOne - 1, 0, rough, 0);
    for (int i = 0; i < 40; ++i) {
        int32_t h = 8 + int32_t(next(112));
        int32_t color;
        switch (next(6)) {
        case 0:
            color = h << 8; // fairway
            break;
        case 1:
            color = (h << 8) | h; // green
            break;
        case 2:
            color = (h << 16) | (h << 8); // bunker
            break;
        case 3:
            color = h; // water
            break;
        default:
            color = h << 16; // rough hill
        }
        int32_t fill = t->addColor(color);
        // One draw after another: the order in which a call's arguments are
        // worked out differs between compilers, and so would the terrain.
        int32_t ry = 10 + int32_t(next(60));
        int32_t rx = 10 + int32_t(next(60));
        int32_t cy = 40 + int32_t(next(432));
        int32_t cx = 40 + int32_t(next(432));
        addBlob(*t, cx, cy, rx, ry, fill, rough);
    }
    t->endEdges();
    int32_t water = applyGroundKinds(*t, 0, pictures, 0);
    if (waterIndex)
        *waterIndex = water;
    t->makeHeightMap();
    return t;
}

// Picture library files: the input is read as a whole library "one0.bin" and,
// split in the middle, as the two part files "two0.bin" and "two1.bin". Every
// picture is then drawn the ways the game draws sprites: whole at natural
// size (the direct copy of run-coded pictures), faded, scaled up and down,
// partly outside the frame, depth tested against nearer pixels, standing in
// the perspective view with its ground shadow, and again after the eviction
// sweep dropped its pixels.

#include "course/Vterrain.h"
#include "fuzz/FuzzFiles.h"
#include "runtime/Fixed.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"
#include "sprites/Vsprite.h"

#include <algorithm>

namespace {

constexpr int32_t kFrameW = 96;
constexpr int32_t kFrameH = 80;
// Pictures looked at per library: enough for every kind of record, few
// enough that each input stays quick.
constexpr int32_t kPicturesTried = 12;

struct Placement {
    int32_t x, y; // whole pixels, the sprite's anchor
    int32_t scale, opacity, depth;
};

// Lays the sprite out as the sprite tree does and draws it clipped to the
// frame, like a parent drawing its child.
void drawSprite(Vsprite& sprite, IntArray& frame, const Placement& p)
{
    sprite.setPosition(p.x, p.y);
    sprite.setScale(p.scale);
    sprite.setOpacity(p.opacity);
    sprite.setDepth(p.depth << 15);
    sprite.refresh();
    sprite.renderChangeDetect(0, 0, fx::kOne);
    int32_t l = std::max(0, sprite.m_left), t = std::max(0, sprite.m_top);
    int32_t r = std::min(kFrameW, sprite.m_right), b = std::min(kFrameH, sprite.m_bottom);
    if (l < r && t < b)
        sprite.draw(frame, kFrameW, kFrameH, l, t, r, b);
}

// In the perspective view at a few distances, as the ball and the flag
// stand there: projected, drawn depth tested, with their ground shadows.
void drawInView(Vterrain& view, Ref<Vsprite> sprite, IntArray& frame)
{
    int32_t height = std::max<int32_t>(sprite->m_height, 1);
    sprite->setScale(int32_t(65532 / height));
    sprite->m_shadow = 1;
    view.add(sprite);
    for (int32_t distance : { 9, 30, 300 }) {
        sprite->setWorld(view.m_worldX + distance * fx::kOne / 4, 0, view.m_worldZ - distance * fx::kOne);
        view.projectSprite(sprite);
        view.renderSprites(frame, kFrameW, 0, 0, kFrameW, kFrameH);
    }
    view.remove(sprite);
    sprite->m_shadow = 0;
    sprite->setScale(fx::kOne);
}

void exercise(Ref<Vilib> library)
{
    IntArray frame = allocInt(kFrameW * kFrameH);
    // Ground of depths 0..255 in bands, so depth tests both pass and fail.
    for (int32_t i = 0; i < frame.length(); ++i)
        frame[i] = int32_t(uint32_t((i / 7) & 0xFF) << 24 | 0x336699u);
    // A view without terrain: the ground is flat at height 0.
    Ref<Vterrain> view = create<Vterrain>(kFrameW, kFrameH);
    view->setWorld(256 * fx::kOne, 4 * fx::kOne, 256 * fx::kOne);
    int32_t tried = std::min(library->m_count, kPicturesTried);
    for (int32_t n = 0; n < tried; ++n) {
        Ref<Vsprite> sprite = create<Vsprite>();
        sprite->setPicture(library, n);
        if (sprite->m_width == 0)
            continue;
        // Anchored at its hot spot: the top-left corner at (4, 4) draws a
        // small picture whole at natural size.
        int32_t ax = 4 + sprite->m_anchorX, ay = 4 + sprite->m_anchorY;
        const Placement placements[] = {
            { ax, ay, fx::kOne, fx::kOne, 0 },
            { ax, ay, fx::kOne, fx::kHalf, 40 },
            { ax, ay, fx::kOne + fx::kHalf, fx::kOne, -1 },
            { kFrameW / 2, kFrameH / 2, 12000, 20000, 100 },
            { -9, kFrameH - 5, 3 * fx::kOne, fx::kOne, 200 },
        };
        for (const Placement& p : placements)
            drawSprite(*sprite, frame, p);
        drawInView(*view, sprite, frame);
        // The sweep drops pixels; drawing decodes them again.
        library->evict(1 + n * 4096);
        drawSprite(*sprite, frame, placements[1]);
    }
    library->evict(0x7FFFFFFF);
    library->freeAlternate(0, tried);
    for (int32_t n = 0; n < tried; ++n)
        library->loadPicture(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeProgramFile("one0.bin", data, size);
    exercise(create<Vilib>(Ref<Vdisplay>(), str("one")));

    size_t half = size / 2;
    fuzz::writeProgramFile("two0.bin", data, half);
    fuzz::writeProgramFile("two1.bin", data + half, size - half);
    exercise(create<Vilib>(Ref<Vdisplay>(), str("two")));
    return 0;
}

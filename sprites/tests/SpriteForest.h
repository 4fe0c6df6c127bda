#pragma once

#include "runtime/Fixed.h"
#include "sprites/Viewport.h"

// A screen-sized tree like a busy game screen: rows of groups (some scaled),
// each holding a mix of flat, half-transparent and graded sprites.
// 24 groups of 12 sprites: 312 sprites under the root.
inline Ref<Viewport> makeSpriteForest(int32_t width = 240, int32_t height = 320)
{
    Ref<Viewport> root = create<Viewport>();
    root->setSize(width, height);
    root->setColor(int32_t(0xFF204060));
    for (int32_t g = 0; g < 24; ++g) {
        Ref<Vsprite> group = create<Vsprite>();
        group->setPosition((g % 4) * 60, (g / 4) * 52);
        if (g % 3 == 0)
            group->setScale(fx::kOne * 3 / 4);
        root->add(group);
        for (int32_t k = 0; k < 12; ++k) {
            Ref<Vsprite> s = create<Vsprite>();
            s->setSize(6 + k % 5, 5 + k % 7);
            s->setPosition((k % 4) * 14, (k / 4) * 16);
            s->setDepth(k * fx::kOne);
            uint32_t colors[] = { 0xFFC08040, 0x80FFFFFF, 0x60106020 };
            s->setColor(int32_t(colors[k % 3]));
            if (k % 5 == 4)
                s->setColor2(int32_t(0xFF000000));
            group->add(s);
        }
    }
    return root;
}

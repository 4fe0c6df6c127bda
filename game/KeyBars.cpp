// Golf: folding a key bar away to its corner icon.

#include "game/Golf.h"

namespace {
// Where the icons other than the first wait while a bar is collapsed: far off
// the screen, until layoutIcons places them again.
constexpr int32_t kParkedX = -4096;
} // namespace

void Golf::collapseKeyBar(Ref<Vmenu> bar)
{
    m_keyBarShown = 1;
    if (bar->m_iconSize != 0) {
        bar->refresh();
        collapseToIcon(bar);
    } else {
        bar->removeFromParent();
    }
    m_hud->removeFromParent();
}

void Golf::collapseToIcon(Ref<Vmenu> bar)
{
    Ref<Vsprite> first = bar->m_firstChild;
    if (!first)
        return;
    int32_t size = bar->m_iconSize;
    int32_t x = first->m_x >> 15;
    first->setPosition(x, 0);
    // A child is not clipped to its parent: the other icons leave the screen.
    for (Vsprite* cell = first->m_next.get(); cell; cell = cell->m_next.get())
        cell->setPosition(kParkedX, 0);
    bar->setSize(size, size);
    bar->setPosition(0, m_height - x - size);
}

// Golf: the scrolling help screen.

#include "game/Golf.h"

#include "game/Pictures.h"

#include "sprites/GameKeys.h"

#include <algorithm>

namespace {
// Shows help.txt in place of the main menu and holds the game thread in its own frame loop until
// another key, a tap on the close mark, a resize or the end of the game. The text is one tall
// sprite moved by offset, the y of its top edge: 0 at the start, negative once scrolled. Taps on
// the marks are first turned into keys, so pen and keys share the same scrolling code.
constexpr int32_t kHelpWidth = 228;
constexpr int32_t kMargin = 12; // right of the text: the close mark and the arrows
constexpr int32_t kCloseY = 6;
constexpr int32_t kUpArrowY = 64;
constexpr int32_t kDownArrowFromBottom = 10;
// Hit areas of the marks: from 24 pixels left of them to 32 right, from their
// top (raised by the given amount) to 24 pixels below their bottom.
constexpr int32_t kHitLeft = 24;
constexpr int32_t kHitRight = 32;
constexpr int32_t kHitBelow = 24;
constexpr int32_t kDownRaise = 24;
constexpr int32_t kCloseRaise = 6;

bool hits(Vsprite& mark, int32_t raise, int32_t x, int32_t y)
{
    int32_t markX = mark.m_x >> 15, markY = mark.m_y >> 15;
    return x >= markX - kHitLeft && x <= markX + kHitRight && y >= markY - raise
        && y <= markY + mark.m_height + kHitBelow;
}

void show(Golf& game, Ref<Vsprite> mark, bool shown)
{
    if (shown && !mark->hasParent())
        game.addTail(mark);
    else if (!shown)
        mark->removeFromParent();
}
} // namespace

// The mark is not in the sprite tree yet; the caller has to add it.
Ref<Vsprite> Golf::makeMark(int32_t picture, int32_t x, int32_t y)
{
    Ref<Vsprite> mark = create<Vsprite>();
    mark->setPicture(m_pictures, picture);
    mark->setPosition(x, y);
    return mark;
}

void Golf::showHelp()
{
    m_penDX = 0;
    m_penDY = 0;
    m_mainMenu->removeFromParent();

    int32_t w = m_width < kHelpWidth ? m_width - kMargin : kHelpWidth;
    Ref<Vtext> text = create<Vtext>();
    text->setColor(kMenuColor);
    // The text is laid out at width w, then the sprite is widened so that the marks at x + w stand
    // beside the text.
    text->setSize(w, 0);
    text->loadText(str("help.txt"));
    text->setSize(w + kMargin, text->m_height);
    int32_t x = (m_width - w - kMargin) / 2;
    text->setPosition(x, 0);
    addTail(text);

    int32_t markX = x + w;
    Ref<Vsprite> close = makeMark(pictures::kClose, markX, kCloseY);
    Ref<Vsprite> up = makeMark(pictures::kArrowUp, markX, kUpArrowY);
    Ref<Vsprite> down = makeMark(pictures::kArrowDown, markX, m_height - kDownArrowFromBottom);
    addTail(close);

    int32_t lineHeight = getDefaultFont() ? getDefaultFont()->getLineHeight() : 1;
    // One line less than fits, so a line stays in sight: height 320 with 15-pixel lines gives 21 -
    // 1 lines, 300 pixels.
    int32_t page = (m_height / std::max(lineHeight, 1) - 1) * lineHeight;
    int32_t offset = 0;
    while (isActive()) {
        if (checkResize())
            break;
        show(*this, up, offset < 0);
        show(*this, down, offset + text->m_height > m_height);
        wipeRows();
        waitFrame(kFrameMs);
        int32_t k = nextKey();
        int32_t penX = m_penX.load(), penY = m_penY.load();
        // A select with a pen position is a tap; (0, 0) means no pen. On the close mark it stays a
        // select and ends the loop; off the marks it becomes no key and its drag still scrolls.
        if (k == gamekey::kSelect && (penX != 0 || penY != 0)) {
            if (hits(*close, kCloseRaise, penX, penY))
                k = gamekey::kSelect;
            else if (hits(*up, 0, penX, penY))
                k = gamekey::kUp;
            else if (hits(*down, kDownRaise, penX, penY))
                k = gamekey::kDown;
            else
                k = gamekey::kNone;
            m_penX = 0;
            m_penY = 0;
            if (k != gamekey::kNone) {
                m_penDX = 0;
                m_penDY = 0;
            }
        }
        if (k == '2' || k == gamekey::kUp) {
            offset = std::min(offset + page, 0);
        } else if (k == '8' || k == gamekey::kDown) {
            if (offset + text->m_height > m_height)
                offset -= page;
        } else if (k == gamekey::kNone) {
            int32_t drag = m_penDY.exchange(0);
            m_penDX = 0;
            if (drag == 0)
                continue;
            // The outer limit must be 0: a text shorter than the screen makes the inner one
            // positive. A 500-pixel text on a 320-pixel screen stops at -180.
            offset = std::min(std::max(offset + drag, m_height - text->m_height), 0);
        } else {
            break;
        }
        text->setPosition(x, offset);
    }
    text->removeFromParent();
    close->removeFromParent();
    up->removeFromParent();
    down->removeFromParent();
}

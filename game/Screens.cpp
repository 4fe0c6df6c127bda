// Golf: menus and panels on the screen, and the keys read in their loops.

#include "game/Golf.h"

#include "game/Pictures.h"

#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <algorithm>

namespace {
constexpr int32_t kNarrowMenuWidth = 60;
constexpr int32_t kButtonGap = 2;
constexpr int32_t kMaxMenuScale = 0xC000; // 1.5
constexpr int32_t kTitleBarAllowance = 27;
constexpr int32_t kIconBarHeightExtra = 16;

// The items of a menu, taken out of it in order.
RefArray<Vsprite> takeItems(Vmenu& menu)
{
    int32_t n = 0;
    for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get())
        ++n;
    RefArray<Vsprite> items = allocRefs<Vsprite>(n);
    for (int32_t i = 0; i < n; ++i) {
        items[i] = menu.m_firstChild;
        menu.remove(items[i]);
    }
    return items;
}

// Text is drawn at its font's own size whatever the scale of its parents, so
// a text centred on a scaled parent is placed by the size it has on the
// screen, not by its size in the parent's units. parentScale is the parent's
// scale on the screen (fixed point; 0 counts as 1.0). Returns the position
// (fixed point, in the parent's units) that centres a size of pixels.
int32_t centredOnScaled(int32_t parentPixels, int32_t textPixels, int32_t parentScale)
{
    int32_t s = parentScale > 0 ? parentScale : fx::kOne;
    int64_t onParent = (int64_t(textPixels) << 30) / s; // text size in the parent's units, fixed point
    return fx::clamp32(((int64_t(parentPixels) << 15) - onParent) / 2);
}
} // namespace

void Golf::flushKeys()
{
    while (hasKeys())
        nextKey();
    m_penX = 0;
    m_penY = 0;
    m_penDX = 0;
    m_penDY = 0;
}

bool Golf::isActionKey()
{
    int32_t k = nextKey();
    return !(k == gamekey::kNone || gamekey::isDirection(k));
}

void Golf::setTextCentred(Ref<Vtext> text, Ref<String> s)
{
    text->setText(s);
    if (text->m_parent)
        text->setPositionFixed(
            centredOnScaled(text->m_parent->m_width, text->m_width, text->m_parent->m_absScale), text->m_y);
}

void Golf::layoutMenu(Ref<Vmenu> menu)
{
    // Buttons only on a touch screen that is wider and taller than 176; icon
    // bars have no text items to turn into buttons.
    if (!isPocketPc() || m_width <= 176 || m_height <= 176 || menu->m_iconSize != 0)
        return;
    int32_t buttonPicture = menu->m_width > kNarrowMenuWidth ? pictures::kButtonWide : pictures::kButtonNarrow;
    // A library that lost the button picture keeps the menu as it is, a
    // column of text: buttons of no size would pile the labels up.
    Ref<Vpicture> picture = m_pictures ? m_pictures->getPicture(buttonPicture) : nullptr;
    if (!picture || picture->m_width <= 0 || picture->m_height <= 0)
        return;
    bool smallScreen = m_width < 320 || m_height < 320;
    Ref<Vsprite> selected = menu->m_selected;
    RefArray<Vsprite> items = takeItems(*menu);
    menu->setColor(0);
    menu->setSize(0, 0);
    for (int32_t i = 0; i < items.length(); ++i) {
        Ref<Vsprite> item = items[i];
        bool ownPicture = item->m_pictureIndex >= 0;
        Ref<Vsprite> button = create<Vsprite>();
        button->setPicture(m_pictures, ownPicture ? item->m_pictureIndex : buttonPicture);
        button->setTag(item->m_tag);
        button->addCentered(item);
        if (i > 0)
            menu->m_height = fx::clamp32(int64_t(menu->m_height) + kButtonGap);
        menu->addBelow(button);
        // The item is now the button's visual: it still shows the selection.
        if (item == selected)
            menu->m_selected = button;
    }
    int32_t available = m_height;
    if (m_height > m_width)
        available = std::min(available, m_width - kTitleBarAllowance);
    int32_t scale = menu->m_height > 0 ? fx::fdiv(available, menu->m_height) : fx::kOne;
    scale = std::min(scale, kMaxMenuScale);
    menu->setScale(scale);
    // Centre each label on its button as the button shows on the screen.
    for (Vsprite* button = menu->m_firstChild.get(); button; button = button->m_next.get()) {
        Vsprite* item = button->m_firstChild.get();
        if (!item)
            continue;
        int32_t y = centredOnScaled(button->m_height, item->m_height, scale);
        if (smallScreen && item->m_pictureIndex < 0)
            y += fx::kOne;
        item->setPositionFixed(centredOnScaled(button->m_width, item->m_width, scale), y);
    }
}

int32_t Golf::menuKey(Ref<Vmenu> menu, int32_t key)
{
    int32_t x = m_penX.load(), y = m_penY.load();
    int32_t answer = menu->handleKey(key, x, y);
    if (x != 0 || y != 0) {
        m_penX = 0;
        m_penY = 0;
        render();
    }
    return answer;
}

void Golf::closeScreen(Ref<Vmenu> menu)
{
    menu->removeFromParent();
    m_hud->removeFromParent();
}

void Golf::openScreen(Ref<Vmenu> menu)
{
    // A text menu, or an icon bar collapsed to its corner icon, is taken off
    // first and laid out again below.
    if (menu->m_width != 0)
        menu->removeFromParent();
    if (!menu->hasParent()) {
        if (menu->m_iconSize != 0)
            menu->layoutIcons(m_width, m_height - ((m_hud->m_y >> 15) + m_hud->m_height) + kIconBarHeightExtra);
        addTail(menu);
    }
    int32_t x = menu->m_iconSize != 0 ? 0 : fx::clamp32(int64_t(m_width) - scaledSize(menu->m_width, menu->m_scale));
    menu->setPosition(x, fx::clamp32(int64_t(m_height) - scaledSize(menu->m_height, menu->m_scale)));
    m_hud->removeFromParent();
    addTail(m_hud);
}

int32_t Golf::scaledSize(int32_t pixels, int32_t scale) { return fx::clamp32((int64_t(pixels) * scale) >> 15); }

void Golf::addCentredOnScreen(Ref<Vsprite> sprite)
{
    addTail(sprite);
    sprite->setPosition(int32_t((int64_t(m_width) - scaledSize(sprite->m_width, sprite->m_scale)) >> 1),
        int32_t((int64_t(m_height) - scaledSize(sprite->m_height, sprite->m_scale)) >> 1));
}

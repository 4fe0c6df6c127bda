/*
 * Builds a menu from child sprites and turns keys and taps into a selection and a result code. It
 * works as a list when m_iconSize is 0 and as an icon grid otherwise. The add methods create the
 * items with their tags, layoutIcons places the grid, and handleKey moves the selection through
 * select, which dims the old item and lights the new one. An item's tag is what handleKey returns
 * when it is chosen, while 0 means there is nothing to act on. The icon library, menu colour and
 * Pocket PC flag are shared by all menus.
 */
#include "sprites/Vmenu.h"

#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <cstring>

namespace {
Ref<Vilib> s_iconLibrary;
int32_t s_menuColor;
bool s_pocketPc;

constexpr int32_t kItemDim = 0x4000; // 0.5: later items of addItem
constexpr int32_t kFadeStep = 512; // 1/64 per call
constexpr int32_t kMenuDepth = -1000;

// Sign-extends the low byte, so a tag of 200 is returned as -56, in line with the signed keys of
// Viewport::nextKey.
inline int32_t lowByte(int32_t value) { return int8_t(value & 0xFF); }

// The sprite whose opacity shows the selection: the last child, such as the icon inside a cell, or
// the item itself when it has no children.
Vsprite* visualOf(Vsprite* item)
{
    Vsprite* last = item->m_firstChild.get();
    if (!last)
        return item;
    while (last->m_next)
        last = last->m_next.get();
    return last;
}
} // namespace

void setIconLibrary(Ref<Vilib> library) { s_iconLibrary = library; }
Ref<Vilib> getIconLibrary() { return s_iconLibrary; }
void setMenuColor(int32_t color) { s_menuColor = color; }
int32_t getMenuColor() { return s_menuColor; }
void setPocketPc(bool on) { s_pocketPc = on; }
bool isPocketPc() { return s_pocketPc; }

Vmenu::Vmenu()
{
    m_dimOpacity = fx::kHalf;
    m_depth = kMenuDepth;
    // The colour is copied at creation; a later setMenuColor does not reach this menu.
    m_color = s_menuColor;
}

Vmenu::~Vmenu() = default;

Ref<Vtext> Vmenu::addTextItem(Ref<String> text, int32_t tag)
{
    Ref<Vtext> item = create<Vtext>(text);
    item->setTag(tag);
    m_height += 2;
    addItem(item);
    m_height += 2;
    return item;
}

Ref<Vtext> Vmenu::addKeyItem(Ref<String> label)
{
    // The tag is the label's first character, so "5 Save" gets 53. It is taken before the prefix
    // is removed, which lets the key still choose the item when it is no longer shown. A null or
    // empty label gives tag 0.
    int32_t tag = label && label->length() > 0 ? int8_t(label->chars()[0]) : 0;
    Ref<String> shown = label;
    if (s_pocketPc && label && label->length() > 1 && label->chars()[1] == ' ')
        shown = label->skipKeyPrefix();
    return addTextItem(shown, tag);
}

Ref<Vtext> Vmenu::addKeyItemWithIcon(Ref<String> label, int32_t picture)
{
    Ref<Vtext> item = addKeyItem(label);
    item->m_pictureIndex = picture;
    return item;
}

void Vmenu::addItem(Ref<Vsprite> item)
{
    if (!item)
        return;
    // The first item added becomes the selection and keeps its opacity; those after it start
    // dimmed.
    if (!m_selected)
        m_selected = item;
    else
        item->setOpacity(kItemDim);
    addBelow(item);
}

void Vmenu::addIconItem(int32_t tag, int32_t picture)
{
    int32_t s = m_iconSize;
    Ref<Vsprite> cell = create<Vsprite>();
    cell->setSize(s, s);
    cell->setColor(m_color);
    cell->setTag(tag);
    Ref<Vsprite> icon = create<Vsprite>();
    // Without a library the cell stays empty rather than holding a picture
    // number nothing can draw.
    if (s_iconLibrary)
        icon->setPicture(s_iconLibrary, picture);
    // Centres the icon in the cell: a 32-pixel icon in a 48-pixel cell sits at 8. The picture is
    // set earlier because this step reads the icon's size.
    icon->setPosition((s - icon->m_width) >> 1, (s - icon->m_height) >> 1);
    icon->setOpacity(m_dimOpacity);
    cell->add(icon);
    addTail(cell);
}

void Vmenu::dimSelection()
{
    if (m_selected)
        visualOf(m_selected.get())->setOpacity(m_dimOpacity);
}

Ref<Vsprite> Vmenu::getSelectedVisual() { return m_selected ? visualOf(m_selected.get()) : nullptr; }

Ref<Vsprite> Vmenu::getSelectedText()
{
    Ref<Vsprite> visual = getSelectedVisual();
    // An item with a picture number, such as one from addKeyItemWithIcon, gives null even if it is
    // a text.
    return visual && visual->m_pictureIndex == -1 ? visual : nullptr;
}

void Vmenu::select(Vsprite* item)
{
    // The old selection is dimmed before m_selected changes, since dimSelection works on that
    // field. Selecting the current item again leaves it at full opacity, and a null item makes
    // highlightSelection fall back to the first child.
    dimSelection();
    m_selected = item;
    highlightSelection();
}

Vsprite* Vmenu::itemWithTag(int32_t tag)
{
    for (Vsprite* item = m_firstChild.get(); item; item = item->m_next.get()) {
        if (item->m_tag == tag)
            return item;
    }
    return nullptr;
}

int32_t Vmenu::handleKey(int32_t key, int32_t penX, int32_t penY)
{
    // A tapped icon fades back to the dim level, one step per call.
    if (m_iconSize != 0 && m_selected) {
        Vsprite* faded = m_selected->m_firstChild ? m_selected->m_firstChild.get() : m_selected.get();
        // From opacity 1.0 down to the default level of 0.5 takes 32 calls.
        if (faded->m_opacity > m_dimOpacity)
            faded->m_opacity -= kFadeStep;
    }

    int32_t code = key & 0xFF;
    // A select with a pen position is a tap; at 0, 0 it is the select key.
    if (code == gamekey::kSelect && (penX != 0 || penY != 0)) {
        if (m_iconSize != 0) {
            for (Vsprite* cell = m_firstChild.get(); cell; cell = cell->m_next.get()) {
                // Cells take taps on all four edges.
                if (cell->m_left <= penX && penX <= cell->m_right && cell->m_top <= penY && penY <= cell->m_bottom) {
                    select(cell);
                    return lowByte(cell->m_tag);
                }
            }
            // A tap beside the cells counts as no key, so it ends in a result of 0 and is not
            // reported as a select press.
            key = gamekey::kNone;
            code = gamekey::kNone;
        } else {
            if (penX < m_left || penX >= m_right || penY < m_top || penY >= m_bottom)
                return 0;
            for (Vsprite* item = m_firstChild.get(); item; item = item->m_next.get()) {
                if (item->m_top <= penY && penY < item->m_bottom) {
                    select(item);
                    return lowByte(item->m_tag);
                }
            }
            return 0;
        }
    }

    if (m_iconSize == 0) {
        switch (code) {
        case gamekey::kUp:
        case gamekey::kDown: {
            // An empty menu has nothing to move to.
            Vsprite* first = m_firstChild.get();
            if (!first)
                return 0;
            Vsprite* target = nullptr;
            if (code == gamekey::kDown) {
                Vsprite* current = m_selected.get();
                // Down wraps from the last item to the first, and also starts at the first when
                // the selection is not a child of this menu.
                target = current && current->m_parent == this && current->m_next ? current->m_next.get() : first;
            } else {
                Vsprite* previous = nullptr;
                Vsprite* last = first;
                // Finds the item before the selection. With A, B, C, moving up from B gives A;
                // from A there is no previous item, so target stays null and the last item, C, is
                // taken.
                for (Vsprite* item = first; item; item = item->m_next.get()) {
                    if (item == m_selected.get() && previous)
                        target = previous;
                    previous = item;
                    last = item;
                }
                if (!target)
                    target = last;
            }
            select(target);
            return 0;
        }
        case gamekey::kSelect:
        case gamekey::kEnter:
            return m_selected ? lowByte(m_selected->m_tag) : 0;
        case gamekey::kLeft:
        case gamekey::kRight:
            if (Vtext* text = dynamic_cast<Vtext*>(m_selected.get())) {
                // Left and right act like select on a text containing a colon. On other items they
                // go on to the tag search below.
                if (text->m_text && std::strchr(text->m_text->chars(), ':'))
                    return lowByte(text->m_tag);
            }
            break;
        default:
            break;
        }
    }

    if (code == gamekey::kNone)
        return 0;
    // The whole signed key is compared, not code, because addKeyItem stores signed tags. A key
    // without an item is returned unchanged for the caller to handle.
    if (Vsprite* item = itemWithTag(key)) {
        select(item);
        return key;
    }
    return key;
}

void Vmenu::layoutIcons(int32_t width, int32_t height)
{
    int32_t s = m_iconSize;
    int32_t n = 0;
    for (Vsprite* item = m_firstChild.get(); item; item = item->m_next.get())
        ++n;
    if (s == 0 || n < 3)
        return;
    // The last row takes 3 icons when n is odd and 4 when it is even; the rows above have 2 each.
    // For n = 8 that is 3 rows of 2, 2 and 4.
    int32_t rows = (n - 1) >> 1;
    int32_t columnPitch = (width - 128) / 3 + 32;
    int32_t rowPitch = height / rows;
    if (rowPitch > columnPitch)
        rowPitch = columnPitch;

    m_width = 0;
    m_height = rowPitch * rows - ((rowPitch - 32) >> 1);
    // With width 320 and icons of 48 the column pitch is 96, xLeft is -8 and xRight is 280. That
    // is xLeft plus three pitches, so the right column lines up with the fourth icon of the last
    // row.
    int32_t xLeft = ((columnPitch - s) >> 1) - ((columnPitch - 32) >> 1);
    int32_t xRight = width + ((columnPitch - s) >> 1) - columnPitch + ((columnPitch - 32) >> 1);
    int32_t yOffset = (rowPitch - s) >> 1;

    Vsprite* item = m_firstChild.get();
    for (int32_t k = 0; k < rows - 1; ++k) {
        int32_t y = yOffset + k * rowPitch;
        item->setPosition(xLeft, y);
        item = item->m_next.get();
        item->setPosition(xRight, y);
        item = item->m_next.get();
    }
    int32_t y = yOffset + (rows - 1) * rowPitch;
    for (int32_t x = xLeft; item; item = item->m_next.get(), x += columnPitch)
        item->setPosition(x, y);
}

void Vmenu::selectByTag(int32_t tag)
{
    for (Vsprite* item = m_firstChild.get(); item; item = item->m_next.get()) {
        // The loop does not stop at a match, so among items sharing a tag the last one ends up
        // selected, whereas itemWithTag finds the first.
        if (item->m_tag == tag && item != m_selected.get())
            select(item);
    }
}

void Vmenu::highlightSelection()
{
    // Icon cells are added without selecting one, so the first child is chosen here when nothing
    // is selected yet.
    if (!m_selected)
        m_selected = m_firstChild;
    if (m_selected)
        visualOf(m_selected.get())->setOpacity(fx::kOne);
}

void Vmenu::selectIndex(int32_t n)
{
    if (n < 0)
        return;
    Vsprite* item = m_firstChild.get();
    for (; item && n > 0; --n)
        item = item->m_next.get();
    // A number past the end leaves the selection as it was.
    if (item)
        select(item);
}

int32_t Vmenu::getSelectedIndex()
{
    int32_t index = 0;
    for (Vsprite* item = m_firstChild.get(); item; item = item->m_next.get(), ++index) {
        if (item == m_selected.get())
            return index;
    }
    // Without a selected child the result is the number of items, one past the last index, and so
    // 0 for an empty menu.
    return index;
}

#pragma once

#include "runtime/Ref.h"
#include "runtime/String.h"
#include "sprites/Vilib.h"
#include "sprites/Vsprite.h"
#include "sprites/Vtext.h"

#include <cstdint>

// A list to choose from. The children are the items, in list order; an
// item's m_tag is the value it stands for. One item is the selection: its
// visual (the item's last child when it has children, else the item) is
// shown at full opacity, the others dimmed. The menu does not read keys: the
// game hands each key to handleKey, with the pen position for a tap.
//
// Text menus stack text items and are navigated with up, down, select and the
// item keys. Icon menus (m_iconSize != 0, touch screens) hold square cells
// with a picture of the icon library, placed by layoutIcons around the screen
// edges; a tapped icon lights up and fades back over 32 calls.
class Vmenu : public Vsprite {
public:
    // Depth -1000 (in front of every sibling, past every depth test) and the
    // default menu colour as background.
    Vmenu();
    ~Vmenu() override;

    // A text item (default font and colour) for tag, stacked 2 pixels below
    // the previous one with 2 pixels below it.
    virtual Ref<Vtext> addTextItem(Ref<String> text, int32_t tag);
    // addTextItem tagged with the label's first character (signed). On a
    // touch screen "1 Fernhill Classic" shows as "Fernhill Classic".
    virtual Ref<Vtext> addKeyItem(Ref<String> label);
    // addKeyItem, remembering picture as the item's picture number (which the
    // game's menu layout reads; the text sprite does not draw it).
    virtual Ref<Vtext> addKeyItemWithIcon(Ref<String> label, int32_t picture);
    // The first item of a menu without a selection becomes the selection;
    // later items get opacity 0.5. Then addBelow.
    virtual void addItem(Ref<Vsprite> item);
    // A cell of m_iconSize pixels square for tag, with picture of the icon
    // library centred in it at the dim opacity; appended, not stacked.
    virtual void addIconItem(int32_t tag, int32_t picture);
    virtual void dimSelection();
    // The visual of the selection, null when there is none.
    virtual Ref<Vsprite> getSelectedVisual();
    // The visual of the selection when it shows no picture, else null.
    virtual Ref<Vsprite> getSelectedText();
    // The menu's answer to a key: the chosen item's tag (low byte, sign
    // extended) or the key that chose it; 0 when the key only moved the
    // selection or a tap hit nothing; any other key unchanged. penX, penY are
    // the tap position in screen pixels for key 5 (0, 0: no tap).
    virtual int32_t handleKey(int32_t key, int32_t penX, int32_t penY);
    // Places the cells of an icon menu for a screen of width x height pixels:
    // a column down each side and a row along the bottom. Needs at least
    // three items; does nothing otherwise or for a text menu.
    virtual void layoutIcons(int32_t width, int32_t height);
    // Every item with this tag that is not the selection becomes it in turn.
    virtual void selectByTag(int32_t tag);
    // The selection (the first item when there is none) at full opacity.
    virtual void highlightSelection();
    // The item at position n (from 0) becomes the selection; nothing happens
    // for a position outside the list.
    virtual void selectIndex(int32_t n);
    // The selection's position; the number of items when there is none.
    virtual int32_t getSelectedIndex();

    // Fixed point: opacity of the items that are not selected.
    int32_t m_dimOpacity;
    Ref<Vsprite> m_selected;
    // Pixels; 0 for a text menu.
    int32_t m_iconSize;

private:
    void select(Vsprite* item);
    Vsprite* itemWithTag(int32_t tag);
};

// The picture library icon items take their pictures from.
void setIconLibrary(Ref<Vilib> library);
Ref<Vilib> getIconLibrary();
// Background of new menus, 0xAARRGGBB.
void setMenuColor(int32_t color);
int32_t getMenuColor();
// Set by the game on touch-screen (Pocket PC) devices; key labels then drop
// their key prefix.
void setPocketPc(bool on);
bool isPocketPc();

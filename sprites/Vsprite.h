#pragma once

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "sprites/V.h"

#include <cstdint>

class Vilib;
class Vtext;

// A node of the retained sprite tree: a rectangle that shows a picture or a
// flat or vertically graded colour, with an ordered list of children drawn on
// top of it. Game code only changes fields; once per frame the root viewport
// lays the tree out (renderChangeDetect), turns every changed sprite into
// redraw rectangles and redraws just those.
//
// Units: positions, scales, opacity and depth are fixed point (1.0 = 0x8000);
// sizes, bounds and pixel coordinates are whole pixels; bounds and clip
// rectangles have exclusive right and bottom edges.
//
// Ownership: a parent holds its first child, each child its next sibling and
// its parent, so an attached sprite and its parent keep each other alive until
// remove() breaks both links.
class Vsprite : public V {
public:
    Vsprite();
    ~Vsprite() override;

    // Inserts by depth, largest first (equal depths go after existing ones);
    // a child that already has a parent is left alone.
    virtual void add(Ref<Vsprite> child);
    // A new text sprite (default font and colour) stacked with addBelow.
    virtual Ref<Vtext> addText(Ref<String> text);
    // addTail, then stacks the child under the previous children (layout
    // margin in from the left) and grows this sprite to hold it (sizes held
    // to the 32-bit range).
    virtual void addBelow(Ref<Vsprite> child);
    // addText with a number field of n digits, given before it is stacked.
    virtual Ref<Vtext> addTextNumber(Ref<String> text, int32_t n);
    // addTail, then centres the child in this sprite.
    virtual void addCentered(Ref<Vsprite> child);
    // A new text sprite stacked with addBelowCentered.
    virtual Ref<Vtext> addTextCentered(Ref<String> text);
    // addBelow, then centres the child horizontally (half-pixel precision).
    virtual void addBelowCentered(Ref<Vsprite> child);
    // addTextNumber, stacked with addBelowCentered.
    virtual Ref<Vtext> addTextNumberCentered(Ref<String> text, int32_t n);
    // Appends at the end of the list. REQUIRES: the child has no parent.
    virtual void addTail(Ref<Vsprite> child);
    virtual void moveWorldBy(int32_t dx, int32_t dy, int32_t dz);
    // Fixed point.
    virtual void moveBy(int32_t dx, int32_t dy);
    // Centres the sprite in the box (whole pixels); only the vertical position
    // is clamped to the box.
    virtual void centerIn(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A cheap signature of the sprite's look at that absolute position/scale.
    virtual int32_t changeKey(int32_t absX, int32_t absY, int32_t absScale);
    // Draws this sprite and its subtree clipped to the rectangle, which must
    // lie inside the buffer. Uses the bounds of the last layout.
    virtual void draw(
        IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Fills or blends the rectangle (which must lie inside the buffer) with a
    // colour whose top byte is the opacity: 0 nothing, 255 copy, 128 exact
    // half, anything else a proportional blend.
    virtual void fillRect(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom, int32_t color);
    // Marks the sprite and its subtree as changed so all of it is redrawn.
    virtual void refresh();
    virtual int32_t getOpacity();
    virtual Ref<Vsprite> getFirstChild();
    virtual int32_t getHeight();
    virtual int32_t getTag();
    virtual int32_t getPictureIndex();
    virtual Ref<Vsprite> getParent();
    virtual int32_t getScale();
    virtual int32_t getWidth();
    virtual int32_t getWorldX();
    virtual int32_t getWorldY();
    virtual int32_t getWorldZ();
    virtual int32_t getX();
    virtual int32_t getY();
    virtual bool hasParent();
    virtual void removeFromParent();
    // Point test against the bounds grown by margin on every side; a group
    // (width 0) is hit when any child is.
    virtual bool hitTest(int32_t x, int32_t y, int32_t margin);
    virtual bool contains(int32_t x, int32_t y);
    // Asks for a rectangle (absolute pixels) to be redrawn; forwarded to the
    // parent, recorded by the root viewport.
    virtual void update(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void updateSelf();
    // Marks this sprite's picture as the best candidate for eviction: clears
    // its recently-used mark and moves the library's eviction hand to it.
    virtual void releasePicture();
    // Unlinks the child (after asking for its old area to be redrawn).
    virtual void remove(Ref<Vsprite> child);
    virtual void removeAll();
    virtual void removeTree();
    // Runs the frame; a sprite forwards to its parent, the root viewport renders.
    virtual void render();
    // Layout and change detection of the subtree from an absolute origin and
    // the parent's absolute scale (fixed point).
    virtual void renderChangeDetect(int32_t originX, int32_t originY, int32_t parentScale);
    // Bounds from the absolute anchor position and scale (fixed point).
    virtual void computeBounds(int32_t absX, int32_t absY, int32_t absScale);
    virtual void setOpacity(int32_t opacity);
    // Whole pixels from the top-left corner.
    virtual void setAnchor(int32_t x, int32_t y);
    virtual void setColor(int32_t color);
    virtual void setColor2(int32_t color);
    virtual void setBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void setTag(int32_t tag);
    // Shows picture index of the library (nothing changes when both are the
    // ones already set): takes the picture's size and its hot spot as the
    // anchor. A number the library does not hold (freed, or lost from a
    // damaged file) gives size 0 and shows nothing.
    virtual void setPicture(Ref<Vilib> library, int32_t index);
    // setPicture of the current library.
    virtual void setPictureIndex(int32_t index);
    virtual void setScale(int32_t scale);
    virtual void setMaxScale(int32_t scale);
    virtual void setMinScale(int32_t scale);
    // Pixels at scale 1.0; width 0 makes the sprite a group.
    virtual void setSize(int32_t width, int32_t height);
    virtual void setWorld(int32_t x, int32_t y, int32_t z);
    // Whole pixels; a position beyond the fixed-point range (about 65535
    // pixels either way) is held at its end.
    virtual void setPosition(int32_t x, int32_t y);
    // Fixed point.
    virtual void setPositionFixed(int32_t x, int32_t y);
    // Fixed point; does not re-sort an attached sprite.
    virtual void setDepth(int32_t depth);
    // "Sprite image " and the picture number.
    virtual Ref<String> toString();

    // The framework-wide layout margin in pixels used by the stacking
    // operations (0 until the game sets it).
    static int32_t layoutMargin();
    static void setLayoutMargin(int32_t pixels);

    // Fields are public like plain data: game code sets m_snap, m_shadow and
    // a few others directly, and subclasses and the terrain view read them.
    int32_t m_opacity;
    Ref<Vsprite> m_firstChild;
    Ref<Vsprite> m_parent;
    Ref<Vsprite> m_next;
    int32_t m_color;
    int32_t m_color2;
    int32_t m_changeKey;
    int32_t m_tag;
    Ref<Vilib> m_pictureLib;
    int32_t m_pictureIndex;
    uint8_t m_snap;
    int32_t m_scale;
    int32_t m_absScale;
    int32_t m_minScale;
    int32_t m_maxScale;
    uint8_t m_shadow;
    int32_t m_left;
    int32_t m_top;
    int32_t m_right;
    int32_t m_bottom;
    int32_t m_absX;
    int32_t m_absY;
    int32_t m_x;
    int32_t m_y;
    int32_t m_depth;
    int32_t m_width;
    int32_t m_height;
    int32_t m_anchorX;
    int32_t m_anchorY;
    int32_t m_worldX;
    int32_t m_worldY;
    int32_t m_worldZ;
    int32_t m_hiddenCount;

protected:
    // The fill of draw() without a picture: gradient or flat colour.
    void drawFill(
        IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void drawChildren(
        IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom);
};

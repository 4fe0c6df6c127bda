/*
 * Keeps a tree of drawable nodes, places them relative to their parents and paints them into a
 * pixel buffer. renderChangeDetect walks down the tree, works out absolute positions and compares
 * a key of each node's state with the stored one. Where the key differs, computeBounds stores new
 * screen bounds, and the old and new areas go up the parent chain through update. Drawing, child
 * clipping and hit tests read the stored bounds, so a renderChangeDetect pass has to come between
 * a move and the next draw. Siblings form a linked list painted from its head, later entries over
 * earlier ones.
 */
#include "sprites/Vsprite.h"

#include "sprites/Vilib.h"
#include "sprites/Vtext.h"

#include "runtime/Assert.h"
#include "runtime/Fixed.h"
#include "runtime/StringBuffer.h"
#include "sprites/PixelWord.h"

#include <algorithm>

namespace {
// Whole pixels kept free left and right of a child stacked by addBelow. Shared by all sprites and
// read when a child is added, so a later change leaves existing children where they are.
int32_t s_layoutMargin = 0;

// fmul with the two short cuts the layout uses (same result as the product).
inline int32_t scaleBy(int32_t a, int32_t b)
{
    if (a == 0 || b == 0)
        return 0;
    if (a == fx::kOne)
        return b;
    if (b == fx::kOne)
        return a;
    return fx::fmul(a, b);
}
} // namespace

int32_t Vsprite::layoutMargin() { return s_layoutMargin; }
void Vsprite::setLayoutMargin(int32_t pixels) { s_layoutMargin = pixels; }

Vsprite::Vsprite()
{
    m_opacity = fx::kOne;
    m_pictureIndex = -1;
    m_scale = fx::kOne;
    // A lower limit of 1 keeps the scale computeBounds stores above zero, even when the product of
    // the parents' scales rounds down to 0.
    m_minScale = 1;
    m_maxScale = 0x7FFFFFFF;
}

Vsprite::~Vsprite() = default;

// Keeps the list sorted from far to near, provided the other children were added the same way.
// Equal depths go behind the existing ones: adding a 3 to 5, 3, 1 gives 5, 3, new 3, 1, so the
// newcomer is painted over its equal. A child that already has a parent is left alone.
void Vsprite::add(Ref<Vsprite> child)
{
    if (!child || child->m_parent)
        return;
    Vsprite* previous = nullptr;
    Vsprite* entry = m_firstChild.get();
    while (entry && child->m_depth <= entry->m_depth) {
        previous = entry;
        entry = entry->m_next.get();
    }
    child->m_next = entry;
    if (previous)
        previous->m_next = child;
    else
        m_firstChild = child;
    child->m_parent = this;
}

Ref<Vtext> Vsprite::addText(Ref<String> text)
{
    Ref<Vtext> line = create<Vtext>(text);
    addBelow(line);
    return line;
}

Ref<Vtext> Vsprite::addTextNumber(Ref<String> text, int32_t n)
{
    Ref<Vtext> line = create<Vtext>(text);
    // Has to come before addBelow, which reads the line's size as it stands at that moment.
    line->setNumberWidth(n);
    addBelow(line);
    return line;
}

Ref<Vtext> Vsprite::addTextCentered(Ref<String> text)
{
    Ref<Vtext> line = create<Vtext>(text);
    addBelowCentered(line);
    return line;
}

Ref<Vtext> Vsprite::addTextNumberCentered(Ref<String> text, int32_t n)
{
    Ref<Vtext> line = create<Vtext>(text);
    line->setNumberWidth(n);
    addBelowCentered(line);
    return line;
}

// Appends without looking at m_depth, so paint order is the order of the calls. Unlike add, it
// insists that the child has no parent yet.
void Vsprite::addTail(Ref<Vsprite> child)
{
    if (!child)
        return;
    VERIFY(!child->m_parent);
    if (!m_firstChild) {
        m_firstChild = child;
    } else {
        Vsprite* last = m_firstChild.get();
        while (last->m_next)
            last = last->m_next.get();
        last->m_next = child;
    }
    child->m_parent = this;
}

// Stacks the child under the current content and grows this sprite around it. With margin 2, a 50
// x 10 child in an empty sprite lands at (2, 0) and makes it 54 x 10; a 60 x 12 child then lands
// at (2, 10) and makes it 64 x 22.
void Vsprite::addBelow(Ref<Vsprite> child)
{
    addTail(child);
    int32_t margin = s_layoutMargin;
    // Sums in 64 bits, held to the 32-bit range: sizes from damaged data
    // must not wrap.
    m_width = std::max(m_width, fx::clamp32(int64_t(child->m_width) + 2 * int64_t(margin)));
    // Uses m_height before it grows: the old bottom edge is the child's top.
    child->setPosition(margin, m_height);
    m_height = fx::clamp32(int64_t(m_height) + child->m_height);
}

void Vsprite::addCentered(Ref<Vsprite> child)
{
    addTail(child);
    child->setPosition((m_width - child->m_width) >> 1, (m_height - child->m_height) >> 1);
}

void Vsprite::addBelowCentered(Ref<Vsprite> child)
{
    addBelow(child);
    // Times 16384 is half the difference in fixed point, which keeps half pixels: 5 spare pixels
    // give 81920, or 2.5. The width already includes this child, but lines centred earlier are not
    // moved when a later one widens the sprite.
    child->setPositionFixed(fx::clamp32((int64_t(m_width) - child->m_width) * 16384), child->m_y);
}

void Vsprite::moveWorldBy(int32_t dx, int32_t dy, int32_t dz) { setWorld(m_worldX + dx, m_worldY + dy, m_worldZ + dz); }

void Vsprite::moveBy(int32_t dx, int32_t dy)
{
    m_x += dx;
    m_y += dy;
}

void Vsprite::centerIn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t x = left + ((right - m_width - left) >> 1);
    int32_t y = top + ((bottom - m_height - top) >> 1);
    // Only y is corrected to the area; x may become negative for a sprite wider than it.
    if (y < 0)
        y = 0;
    else if (y + m_height > bottom)
        y = bottom - m_height;
    setPosition(x, y);
}

// A plain sum, cheap enough for every pass. The second colour, depth, anchor, shadow and scale
// limits do not enter it, so a change to one of these alone needs refresh to be noticed.
int32_t Vsprite::changeKey(int32_t absX, int32_t absY, int32_t absScale)
{
    // Wrapping arithmetic: far-off positions and large scales overflow.
    uint32_t key = uint32_t(m_width) + ((uint32_t(m_height) + uint32_t(absY)) << 10) + uint32_t(m_pictureIndex)
        + uint32_t(m_color) + uint32_t(m_opacity) + uint32_t(absX) + uint32_t(absScale);
    return int32_t(key);
}

void Vsprite::draw(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_pictureIndex != -1) {
        VERIFY(m_pictureLib);
        m_pictureLib->drawPicture(m_pictureIndex, pixels, stride, height, left, top, right, bottom, m_absX, m_absY,
            m_absScale, m_depth >> 15, m_opacity);
    } else {
        drawFill(pixels, stride, height, left, top, right, bottom);
    }
    drawChildren(pixels, stride, height, left, top, right, bottom);
}

void Vsprite::drawFill(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_color2 == 0) {
        fillRect(pixels, stride, height, left, top, right, bottom, m_color);
        return;
    }
    // For a height of 4 the step is 8192 and the rows get 0, 8192, 16384 and 24576 of 32768. Rows
    // count from m_top, not from the clip edge, so a partial repaint gives the same colours as a
    // full one.
    int32_t step = m_height > 0 ? 32768 / m_height : 0;
    for (int32_t y = top; y < bottom; ++y) {
        int32_t rowColor = m_color;
        if (m_color != m_color2)
            rowColor = pixel::opaque(pixel::lerp(m_color, m_color2, (y - m_top) * step));
        fillRect(pixels, stride, height, left, y, right, y + 1, rowColor);
    }
}

void Vsprite::drawChildren(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get()) {
        // A child of width 0 is a mere group: renderChangeDetect computes no bounds for it, so it
        // gets this sprite's clip rectangle unchanged.
        if (child->m_width == 0) {
            child->draw(pixels, stride, height, left, top, right, bottom);
            continue;
        }
        int32_t l = std::max(left, child->m_left);
        int32_t t = std::max(top, child->m_top);
        int32_t r = std::min(right, child->m_right);
        int32_t b = std::min(bottom, child->m_bottom);
        // An empty intersection skips the child's whole subtree, since descendants are painted
        // only inside the clip passed down to them.
        if (l < r && t < b)
            child->draw(pixels, stride, height, l, t, r, b);
    }
}

void Vsprite::fillRect(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
    int32_t bottom, int32_t color)
{
    uint32_t a = pixel::opacityOf(uint32_t(color));
    if (a == 0 || left >= right || top >= bottom)
        return;
    VERIFY(left >= 0 && top >= 0 && right <= stride && bottom <= height && int64_t(bottom) * stride <= pixels.length());
    int32_t* buffer = pixels.data();
    int32_t w = right - left;
    if (a == pixel::kFullOpacity) {
        // Opaque: fill the first row, then copy it to the others.
        int32_t* first = buffer + top * stride + left;
        std::fill(first, first + w, color);
        for (int32_t y = top + 1; y < bottom; ++y)
            std::copy(first, first + w, buffer + y * stride + left);
        return;
    }
    if (a == pixel::kHalfOpacity) {
        uint32_t halfColor = pixel::half(uint32_t(color));
        for (int32_t y = top; y < bottom; ++y) {
            int32_t* p = buffer + y * stride + left;
            for (int32_t x = 0; x < w; ++x)
                p[x] = int32_t(pixel::half(uint32_t(p[x])) + halfColor);
        }
        return;
    }
    // The colour's share is the same for all pixels and is computed once; the two weights, a and
    // na, add up to full opacity.
    uint32_t s = pixel::scaled(uint32_t(color), a);
    uint32_t na = pixel::kFullOpacity - a;
    for (int32_t y = top; y < bottom; ++y) {
        int32_t* p = buffer + y * stride + left;
        for (int32_t x = 0; x < w; ++x)
            p[x] = int32_t(s + pixel::scaled(uint32_t(p[x]), na));
    }
}

void Vsprite::refresh()
{
    updateSelf();
    // Makes the stored key differ from the one just matched, so the next renderChangeDetect
    // recomputes the bounds and reports the area again even if nothing in the key changed.
    m_changeKey += 1;
    for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get())
        child->refresh();
}

int32_t Vsprite::getOpacity() { return m_opacity; }
Ref<Vsprite> Vsprite::getFirstChild() { return m_firstChild; }
int32_t Vsprite::getHeight() { return m_height; }
int32_t Vsprite::getTag() { return m_tag; }
int32_t Vsprite::getPictureIndex() { return m_pictureIndex; }
Ref<Vsprite> Vsprite::getParent() { return m_parent; }
int32_t Vsprite::getScale() { return m_scale; }
int32_t Vsprite::getWidth() { return m_width; }
int32_t Vsprite::getWorldX() { return m_worldX; }
int32_t Vsprite::getWorldY() { return m_worldY; }
int32_t Vsprite::getWorldZ() { return m_worldZ; }
int32_t Vsprite::getX() { return m_x; }
int32_t Vsprite::getY() { return m_y; }
bool Vsprite::hasParent() { return m_parent != nullptr; }

void Vsprite::removeFromParent()
{
    if (m_parent)
        m_parent->remove(this);
}

bool Vsprite::hitTest(int32_t x, int32_t y, int32_t margin)
{
    if (m_width == 0) {
        for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get()) {
            if (child->hitTest(x, y, margin))
                return true;
        }
        return false;
    }
    // In 64 bits: the bounds of a huge sprite reach the ends of the range.
    int64_t l = m_left;
    // Takes back the widening computeBounds made for the shadow, so that the strip left of the
    // figure does not count as a hit. At height 40 and scale 1.0 both amount to 20 pixels.
    if (m_shadow)
        l += (int64_t(m_bottom) - m_top) >> 1;
    return l - margin <= x && x < int64_t(m_right) + margin && int64_t(m_top) - margin <= y
        && y < int64_t(m_bottom) + margin;
}

bool Vsprite::contains(int32_t x, int32_t y) { return hitTest(x, y, 0); }

// Hands a screen area up to the root unchanged. An area without width stops here, and so does one
// that reaches a sprite without a parent.
void Vsprite::update(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_parent && right > left)
        m_parent->update(left, top, right, bottom);
}

void Vsprite::updateSelf() { update(m_left, m_top, m_right, m_bottom); }

// Frees nothing itself: with the used mark cleared and the hand on this picture, the next eviction
// sweep starts here and gives it no second chance.
void Vsprite::releasePicture()
{
    if (!m_pictureLib || m_pictureIndex < 0)
        return;
    if (Ref<Vpicture> picture = m_pictureLib->getPicture(m_pictureIndex))
        picture->m_used = 0;
    m_pictureLib->m_evictHand = m_pictureIndex;
}

void Vsprite::remove(Ref<Vsprite> child)
{
    if (!child || !child->m_parent)
        return;
    // Must happen while the child is still linked, because update reaches the root through
    // m_parent; afterwards the area it covered could no longer be reported.
    child->refresh();
    Vsprite* previous = nullptr;
    Vsprite* entry = m_firstChild.get();
    while (entry && entry != child.get()) {
        previous = entry;
        entry = entry->m_next.get();
    }
    if (!entry)
        return;
    if (previous)
        previous->m_next = child->m_next;
    else
        m_firstChild = child->m_next;
    child->m_parent = nullptr;
    child->m_next = nullptr;
}

void Vsprite::removeAll()
{
    while (m_firstChild)
        remove(m_firstChild);
}

// Also takes the descendants apart, where removeAll leaves each child's own subtree whole. Each
// child is removed before its subtree is, so the refresh in remove still reports all descendants'
// areas to the root.
void Vsprite::removeTree()
{
    while (m_firstChild) {
        Ref<Vsprite> child = m_firstChild;
        remove(child);
        child->removeTree();
    }
}

void Vsprite::render()
{
    if (m_parent)
        m_parent->render();
}

void Vsprite::renderChangeDetect(int32_t originX, int32_t originY, int32_t parentScale)
{
    int32_t absX, absY, absScale;
    if (parentScale == fx::kOne) {
        absX = originX + m_x;
        absY = originY + m_y;
        absScale = m_scale;
    } else {
        absX = originX + scaleBy(m_x, parentScale);
        absY = originY + scaleBy(m_y, parentScale);
        absScale = scaleBy(m_scale, parentScale);
    }
    if (m_width != 0) {
        int32_t key = changeKey(absX, absY, absScale);
        if (key != m_changeKey) {
            m_changeKey = key;
            // Called with the old bounds and again with the new ones, so both the place left
            // behind and the place now covered are repainted.
            updateSelf();
            computeBounds(absX, absY, absScale);
            updateSelf();
        }
    }
    // Children are visited even when this key is unchanged, as they may have moved themselves.
    // They get the position and scale before anchor, snapping and scale limits, which affect only
    // this sprite's own bounds.
    for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get())
        child->renderChangeDetect(absX, absY, absScale);
}

void Vsprite::computeBounds(int32_t absX, int32_t absY, int32_t s)
{
    if (m_snap) {
        // Clears the 15 fraction bits, which rounds down to a whole pixel for negative positions
        // too.
        absX &= ~0x7FFF;
        absY &= ~0x7FFF;
    }
    if (s < m_minScale)
        s = m_minScale;
    if (s > m_maxScale)
        s = m_maxScale;
    // In 64 bits, held to the 32-bit range: a sprite 65,536 pixels or more
    // wide or high at scale 1.0 (a long text) has no fixed-point size.
    m_absX = fx::clamp32(int64_t(absX) - int64_t(m_anchorX) * s);
    m_absY = fx::clamp32(int64_t(absY) - int64_t(m_anchorY) * s);
    // Adding 32767 before the shift rounds up. An edge at 10.5 gives 11, and with width 4 at scale
    // 1.0 the right edge gives 15; touching sprites therefore share an edge without gap or
    // overlap.
    m_left = int32_t((int64_t(m_absX) + 32767) >> 15);
    m_right = fx::clamp32((int64_t(m_absX) + 32767 + int64_t(m_width) * s) >> 15);
    m_top = int32_t((int64_t(m_absY) + 32767) >> 15);
    m_bottom = fx::clamp32((int64_t(m_absY) + 32767 + int64_t(m_height) * s) >> 15);
    // Half the scaled height in pixels: room for a shadow half as tall as the picture that leans
    // one pixel per row.
    if (m_shadow)
        m_left = fx::clamp32(int64_t(m_left) - ((int64_t(m_height) * s) >> 16));
    m_absScale = s;
}

void Vsprite::setOpacity(int32_t opacity) { m_opacity = opacity; }
void Vsprite::setAnchor(int32_t x, int32_t y)
{
    m_anchorX = x;
    m_anchorY = y;
}
void Vsprite::setColor(int32_t color) { m_color = color; }
void Vsprite::setColor2(int32_t color) { m_color2 = color; }
void Vsprite::setBounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}
void Vsprite::setTag(int32_t tag) { m_tag = tag; }

// Setting the same library and number again returns early, so a size or anchor changed by hand
// since then survives. With a null library the size and anchor stay as they are, and draw then
// accepts no number but -1.
void Vsprite::setPicture(Ref<Vilib> library, int32_t index)
{
    if (library == m_pictureLib && index == m_pictureIndex)
        return;
    m_pictureLib = library;
    m_pictureIndex = index;
    if (!library)
        return;
    // A picture missing from a damaged library shows as nothing.
    Ref<Vpicture> picture = library->getPicture(index);
    if (!picture) {
        setSize(0, 0);
        return;
    }
    setSize(picture->m_width, picture->m_height);
    m_anchorX = picture->m_hotX;
    m_anchorY = picture->m_hotY;
}

void Vsprite::setPictureIndex(int32_t index) { setPicture(m_pictureLib, index); }
void Vsprite::setScale(int32_t scale) { m_scale = scale; }
void Vsprite::setMaxScale(int32_t scale) { m_maxScale = scale; }
void Vsprite::setMinScale(int32_t scale) { m_minScale = scale; }
void Vsprite::setSize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
}
void Vsprite::setWorld(int32_t x, int32_t y, int32_t z)
{
    m_worldX = x;
    m_worldY = y;
    m_worldZ = z;
}
void Vsprite::setPosition(int32_t x, int32_t y)
{
    // Fixed point reaches just under 65,536 pixels: 70,000 would overflow and is held at the
    // limit.
    m_x = fx::clamp32(int64_t(x) * 32768);
    m_y = fx::clamp32(int64_t(y) * 32768);
}
void Vsprite::setPositionFixed(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
}
// Does not move the sprite in its parent's list; the paint order chosen by add holds until it is
// removed and added again.
void Vsprite::setDepth(int32_t depth) { m_depth = depth; }

Ref<String> Vsprite::toString()
{
    Ref<StringBuffer> text = create<StringBuffer>(str("Sprite image "));
    text->append(m_pictureIndex);
    return text->toString();
}

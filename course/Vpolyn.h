#pragma once

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"
#include "sprites/Vsprite.h"

#include <cstdint>

// A filled vector drawing held as a scan-line region map: for every pixel row
// the sorted list of places where region edges cross the top of that row, each
// crossing carrying the colour index of the region to its right. The region
// left of a row's first crossing is region 0 (no fill).
//
// Units: points handed to addLine, regionAt and colorAt are fixed point (15
// fraction bits) in the map's own pixels; crossing x is in 1/16 pixel; sizes
// are whole pixels.
//
// Use: init, then addColor/addLine (or addEdge), then endEdges; afterwards
// only lookups, draw and table changes (setColorEntry, setFillPicture) until
// the next init. Game thread only.
class Vpolyn : public Vsprite {
public:
    // Colour indexes fit in 6 bits of a packed crossing: at most 64 colours.
    static constexpr int32_t kColorSlots = 64;
    // The store grows by this many slots whenever its gap is used up.
    static constexpr int32_t kGrowSlots = 2048;
    // Largest crossing x in 1/16 pixel (511 15/16 pixels).
    static constexpr int32_t kMaxX = 8191;

    Vpolyn();
    ~Vpolyn() override;

    // Draws the map scaled by m_absScale with anti-aliased edges; colour 0
    // leaves the frame untouched. Source rows outside the map count as empty.
    void draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom) override;
    // Whole pixels: the sprite size and m_widthFixed, m_heightFixed.
    void setSize(int32_t width, int32_t height) override;

    // The index of an equal colour word already in the table, else a new
    // entry. Colour word 0 gives 0. When the table is full (the capacity given
    // to init, at most 64) the colour is dropped and 0 (no fill) is returned.
    virtual int32_t addColor(int32_t color);
    // Inserts one crossing: x and xNext in 1/16 pixel at the top of this row
    // and of the next one. Both are clipped to 0..8191; a row outside the map
    // and a colour index outside the table are refused (no crossing, index 0).
    // leftColor is not used. firstRow: the edge starts in this row, so it is
    // ordered among equal x by its slope. The crossing takes a slot of the
    // store at once (the store grows by kGrowSlots when none is free) but
    // goes into its row when the rows are next read (below).
    virtual void addEdge(int32_t x, int32_t row, int32_t xNext, int32_t leftColor, int32_t rightColor, bool firstRow);
    // Closes the store (every crossing in its row, the free slots at the end,
    // row cursors reset, change key bumped); the number of used slots.
    // Crossings added after it are ignored until the next init.
    virtual int32_t endEdges();
    // Colour word of the region at (x, y), fixed point; m_colors[0] outside.
    virtual int32_t colorAt(int32_t x, int32_t y);
    // Empties the map; the grown edge store is kept. Sizes in whole pixels,
    // capacities in slots and colours. A height above that of the row tables
    // (made by the first init) makes new row tables.
    virtual void init(int32_t width, int32_t height, int32_t edgeCapacity, int32_t colorCapacity);
    // An edge from (x0, y0) to (x1, y1), fixed-point pixels: the region right
    // of it going down gets fill0, going up fill1. A crossing per row covered,
    // the bottom row excluded; rows outside the map are clipped.
    virtual void addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t fill0, int32_t fill1);
    // Overwrites colour table entry index (ignored outside the table).
    virtual void setColorEntry(int32_t index, int32_t value);
    // New zeroed colour and picture-number tables; m_colorCount = 1. The
    // tables always hold 64 entries so any packed index is safe to look up;
    // capacity (clipped to 1..64) limits addColor.
    virtual void allocColors(int32_t capacity);
    // m_pictures = pictures and m_pictureOf[index] = picture (index ignored
    // outside the table).
    virtual void setFillPicture(int32_t index, Ref<Vilib> pictures, int32_t picture);

    // Region index 0..63 at (x, y), fixed point; 0 outside the map. The
    // colour of the last crossing of the row, from its first on, that the
    // point is not left of, stopping at the first one it is left of (wholly,
    // or at the point's height within the row); 0 left of the row's first
    // crossing. The answer depends on the map and the point alone: the row
    // cursor and the one-span cache only shorten the walk (in a tangled row
    // the walk starts at the row's first crossing). Before endEdges it
    // first puts the crossings added so far into their rows.
    int32_t regionAt(int32_t x, int32_t y);
    // Forgets the one-span cache (for callers that changed the tables).
    void invalidateHit() { m_hit.row = -1; }
    // Crossings of a finished row: slots rowBegin(row) .. rowEnd(row) - 1 of
    // m_edges. REQUIRES: 0 <= row < map height, endEdges called.
    int32_t rowBegin(int32_t row) const { return m_rowStart[row]; }
    int32_t rowEnd(int32_t row) const
    {
        int32_t end = m_rowStart[row + 1];
        return m_gapRow == row + 1 ? end - m_gapSize - m_arrivalCount : end;
    }
    // Map height in rows (the row tables' height).
    int32_t rowCount() const { return m_heightFixed >> 15; }
    // Whether two crossings of a finished row cross inside it: one's x at
    // the next row lies right of the next one's. REQUIRES: 0 <= row < map
    // height.
    bool rowTangled(int32_t row) const { return m_rowTangled[row] != 0; }

    // Packed crossing: bits 0..12 x (1/16 pixel), 13..18 colour index, 19..31
    // signed dx to the next row (1/16 pixel).
    static constexpr int32_t crossingX(int32_t c) { return c & 0x1FFF; }
    static constexpr int32_t crossingColor(int32_t c) { return (c >> 13) & 0x3F; }
    static constexpr int32_t crossingDx(int32_t c) { return c >> 19; }
    // x at the top of the next row, 1/16 pixel.
    static constexpr int32_t nextRowX(int32_t c) { return crossingX(c) + crossingDx(c); }
    static constexpr int32_t packCrossing(int32_t x, int32_t color, int32_t dx)
    {
        return int32_t(uint32_t(x) | (uint32_t(color) << 13) | (uint32_t(dx) << 19));
    }
    // A crossing lies wholly left of column xs (1/16 pixel) when xs is at or
    // right of its top and right of its bottom end; wholly right of it when
    // xs is left of its top and at or left of its bottom end.
    static constexpr bool whollyLeft(int32_t c, int32_t xs) { return xs >= crossingX(c) && xs > nextRowX(c); }
    static constexpr bool whollyRight(int32_t c, int32_t xs) { return xs < crossingX(c) && xs <= nextRowX(c); }
    // Whether the region rule's walk stops at crossing c for the point (x, y)
    // of its row: c lies wholly right of it, or right of it at the point's
    // height within the row.
    static constexpr bool stopsAt(int32_t c, int32_t x, int32_t y)
    {
        int32_t xs = x >> 11;
        if (whollyRight(c, xs))
            return true;
        return !whollyLeft(c, xs) && x < (crossingX(c) << 11) + (((y & 0x7FFF) * crossingDx(c)) >> 4);
    }

    // The one-span cache of regionAt: bounds in 1/16 pixel, right exclusive.
    struct Hit {
        int32_t region;
        int32_t left;
        int32_t right;
        int32_t row; // -1: nothing cached
    };

    Hit m_hit;
    IntArray m_colors;
    int32_t m_colorCount;
    // The edge store: m_edgeTotal slots (m_edges may be shorter until the
    // rows are next read), row r owning m_rowStart[r] .. m_rowStart[r + 1] - 1
    // and the m_gapSize free slots trailing the last row (m_gapRow is the
    // map height while it is built, height + 1 once closed). Crossings that
    // arrived and wait for their rows count as used.
    IntArray m_edges;
    int32_t m_edgeTotal;
    int32_t m_gapRow;
    int32_t m_gapSize;
    int32_t m_heightFixed;
    int32_t m_widthFixed;
    int32_t m_user;
    Ref<Vilib> m_pictures;
    IntArray m_pictureOf;
    IntArray m_rowStart;
    IntArray m_rowCursor;
    // How many colours addColor may hold (1..64), from init.
    int32_t m_colorCapacity;
    // Rows the row tables were made for (by the first init).
    int32_t m_tableRows;
    // Per row, 1 where the row is tangled (rowTangled), set by endEdges.
    // Where a row is not, its crossings' ends at the next row are in order
    // too, so every crossing before one wholly left of a point is wholly
    // left of it as well and a lookup may start from the row cursor.
    ByteArray m_rowTangled;
    // Crossings added but not yet in their rows, in the order they came: two
    // words each, the packed crossing and row * 2 + first-row flag. Kept
    // with its room from load to load, like the store.
    IntArray m_arrivals;
    int32_t m_arrivalCount;

private:
    // Puts the arrived crossings into their rows, each row's in the order
    // they came, as inserting them one by one would have: after every
    // crossing with a smaller x, and after those with an equal x unless it
    // is an edge's first row and its dx is smaller than theirs.
    void placeArrivals();
    void arrive(int32_t crossing, int32_t row, bool firstRow);
    void growArrivals();
    template <typename I>
    void addCrossings(int32_t xa, int32_t xb, int32_t r0, int32_t r1, int32_t first, int32_t last, int32_t left,
        int32_t right);
    void markTangledRows();
    void drawRow(int32_t* out, int32_t count, int32_t sourceRow, int64_t sx, int32_t step);
};

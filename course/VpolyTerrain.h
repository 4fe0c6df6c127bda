#pragma once

#include "course/Vpolyn.h"
#include "runtime/Array.h"

#include <cstdint>

// A hole's region map turned into terrain. Every colour index stands for one
// kind of ground: m_pictureOf gives its ground picture (also the lie),
// m_colors its height byte (low byte, after hole loading) and m_surface /
// m_surface2 its factors for the ball physics.
//
// World units: x and z are map pixels (map x, map y), the height y is in the
// same unit, all fixed point with 15 fraction bits. A height byte b stands for
// b * 4096 (8 steps per map pixel). The grid holds 256 x 256 bytes, one cell
// per 2 x 2 map pixels.
//
// Use: init (through the shape reader), then setFillPicture, setColorEntry and
// setSurface per colour index, then makeHeightMap; heights, lies and the
// overhead drawing afterwards. Game thread only.
class VpolyTerrain : public Vpolyn {
public:
    static constexpr int32_t kGridSize = 256;
    static constexpr int32_t kGridBytes = kGridSize * kGridSize;
    // Ground pictures are 64 x 64 and tile the map every 64 map pixels.
    static constexpr int32_t kTextureSize = 64;
    // The map the grid covers, a cell per 2 x 2 map pixels.
    static constexpr int32_t kMapPixels = 2 * kGridSize;
    // m_cellInfo: a calm cell, a cell more than one region may share, and
    // the bits of the region of a cell that lies in one.
    static constexpr uint8_t kCalmCell = 0x80;
    static constexpr uint8_t kMixedCell = 0x40;
    static constexpr uint8_t kRegionBits = 0x3F;

    VpolyTerrain();
    ~VpolyTerrain() override;

    // The overhead map: every map pixel textured from its region's ground
    // picture and slope shaded; bilinear filtering when magnified beyond 2x.
    // Nothing is transparent. Needs makeHeightMap first.
    void draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom) override;
    // Vpolyn's tables plus m_surface and m_surface2, zeroed (64 entries each).
    void allocColors(int32_t capacity) override;

    // Separable blur of a 256 x 256 grid in place; scratch is overwritten.
    // REQUIRES: both hold 65536 bytes.
    virtual void smooth(ByteArray& grid, ByteArray& scratch);
    // One 1-2-1 pass over count rows of length bytes, written transposed:
    // row i, column j goes to destination j * count + i.
    // REQUIRES: both hold length * count bytes, length >= 2.
    virtual void blurRows(ByteArray& destination, ByteArray& source, int32_t length, int32_t count);
    // Picture number (ground kind) of the region at (x, z); m_pictureOf[0]
    // outside the map.
    virtual int32_t pictureAt(int32_t x, int32_t z);
    // Builds m_grid from the finished map (two map rows per grid row), smooths
    // it twice and sets m_outsideHeight. Rows beyond the map count as empty.
    // Then builds the cell tables.
    virtual void makeHeightMap();
    // Surface factors (fixed point) of colour index (ignored outside the table).
    virtual void setSurface(int32_t index, int32_t factor, int32_t factor2);
    // Each of red, green, blue c becomes c + c * f (f clamped to +-0.5, fixed
    // point), clamped to 0..255; the top byte of the result is 0.
    virtual int32_t shade(int32_t color, int32_t factor);

    // Ground height at (x, z), bilinear over the grid; m_outsideHeight for a
    // cell outside 0..254 in either direction. Inline: the perspective view
    // and the ball physics ask for heights in their inner loops.
    int32_t heightAt(int32_t x, int32_t z)
    {
        if (m_grid.length() < kGridBytes)
            return m_outsideHeight;
        return gridHeight(m_grid.data(), m_outsideHeight, x, z);
    }
    // heightAt over a given grid (256 x 256 bytes) and outside height, for
    // loops that keep both in registers.
    static int32_t gridHeight(const uint8_t* grid, int32_t outside, int32_t x, int32_t z)
    {
        uint32_t i = uint32_t(x >> 16);
        uint32_t j = uint32_t(z >> 16);
        if (i > 254 || j > 254)
            return outside;
        return cellHeight(grid + j * kGridSize + i, x, z);
    }
    // heightAt inside the grid: cell points to the grid byte of the cell
    // holding (x, z). REQUIRES: x >> 16 and z >> 16 in 0..254.
    static constexpr int32_t cellHeight(const uint8_t* cell, int32_t x, int32_t z)
    {
        int32_t h00 = cell[0];
        int32_t h10 = cell[1];
        int32_t h01 = cell[kGridSize];
        int32_t h11 = cell[kGridSize + 1];
        if (((h00 ^ h10) | (h00 ^ h01) | (h00 ^ h11)) == 0) // all four equal
            return h00 << 12;
        int32_t fx = (x >> 4) & 0xFFF;
        int32_t fz = (z >> 4) & 0xFFF;
        int32_t a = (h00 << 12) + (h10 - h00) * fx;
        int32_t b = (h01 << 12) + (h11 - h01) * fx;
        if (a == b)
            return a;
        // 64-bit: a step of more than 127 height bytes between rows overflows 32.
        return a + int32_t((int64_t(b - a) * fz) >> 12);
    }
    // The shading rule of shade(), without a call through the table: each of
    // red, green, blue c becomes c + c * f (f clamped to +-0.5), clamped to
    // 0..255; the top byte is 0.
    static constexpr int32_t shadeColor(int32_t color, int32_t factor)
    {
        // c + ((c * f) >> 15) is (c * (f + 1.0)) >> 15, never below 0 and
        // above 255 only for f > 0. Blue and red share one 64-bit product,
        // in bits 0..23 and 24..47 (c * (f + 1.0) < 2^24).
        int32_t f = factor < -16384 ? -16384 : (factor > 16384 ? 16384 : factor);
        uint32_t k = uint32_t(f + 32768);
        uint32_t c = uint32_t(color);
        uint64_t blueRed = uint64_t((c & 0xFF) | ((c & 0xFF0000) << 8)) * uint64_t(k);
        uint32_t blue = uint32_t(blueRed >> 15) & 0x1FF;
        uint32_t red = uint32_t(blueRed >> 39) & 0x1FF;
        uint32_t green = (((c >> 8) & 0xFF) * k) >> 15;
        if (f > 0) {
            blue = blue > 255 ? 255 : blue;
            red = red > 255 ? 255 : red;
            green = green > 255 ? 255 : green;
        }
        return int32_t((red << 16) | (green << 8) | blue);
    }
    // The colour shaded by the drop over one map pixel toward +x, +z.
    int32_t slopeShade(int32_t x, int32_t z, int32_t color);
    // Rebuilds m_cellMax, m_cellInfo and m_highestHeight from m_grid,
    // m_outsideHeight and the region map; makeHeightMap calls it, code that
    // writes m_grid by hand calls it after.
    // REQUIRES: m_outsideHeight is a height byte * 4096 (as makeHeightMap
    // sets it).
    void buildCellTables();

    IntArray m_surface;
    IntArray m_surface2;
    int32_t m_outsideHeight;
    ByteArray m_grid;
    // Per grid cell (i, j), cell j * 256 + i, derived from m_grid and the
    // region map so that the perspective view can skip most interpolations
    // and region lookups:
    // m_cellMax: the highest of the cell's four corner bytes; no height inside
    // the cell exceeds it * 4096.
    // m_cellInfo: kCalmCell when the cell is flat and every point one map
    // pixel toward +x, +z of a point in it has the same height (the 3 x 3
    // corners around it are equal, and so is the outside height where that
    // point can leave the grid): heightAt there is m_cellMax * 4096 and the
    // slope shade leaves colours alone. In the low bits the region (colour
    // index) regionAt gives for every point of the cell's 2 x 2 map pixels,
    // or kMixedCell where a crossing may lie inside the cell (always on a map
    // other than 512 x 512).
    // Cells of the last row or column (i or j 255) lie outside for heightAt:
    // their m_cellMax is the outside height's byte and they are calm, so that
    // one test of a point's cell bounds both of its coordinates.
    ByteArray m_cellMax;
    ByteArray m_cellInfo;
    // The highest height anywhere, inside the grid or outside it.
    int32_t m_highestHeight;

    bool cellCalm(int32_t cell) const { return (m_cellInfo[cell] & kCalmCell) != 0; }
    // The region of every point of the cell, or -1 when the cell is mixed.
    int32_t cellRegion(int32_t cell) const
    {
        return (m_cellInfo[cell] & kMixedCell) ? -1 : m_cellInfo[cell] & kRegionBits;
    }

private:
    void buildCellRegions();
    template <bool lower>
    void markCrossedCells(int32_t begin, int32_t end, uint8_t* out) const;
    static void pairFlags(const uint8_t* flat, uint8_t* pairs);
    void addCalmFlags(int32_t j, const uint8_t* pairs, const uint8_t* flatBelow, uint8_t* pairsBelow);
};

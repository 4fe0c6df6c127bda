#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the uncompressed vector shape files the game reads: a header with a
// frame of 8192 x 8192 twips (16 twips per map pixel on a 512-pixel map),
// shape tags of codes 2, 22 or 32 with solid fills, straight and quadratic
// edges, and the end tag.
class SwfEncoder {
public:
    // Twip coordinates from the frame's top-left corner.
    struct Point {
        int x, y;
        bool operator==(const Point&) const = default;
    };

    explicit SwfEncoder(int frameTwips = 8192);

    // Starts a shape tag of the given code (2, 22 or 32) with these solid
    // fill colours (0xRRGGBB; code 32 writes alpha 255). Fill style i + 1 is
    // colours[i]; fill 0 is no fill.
    void beginShape(int code, const std::vector<uint32_t>& colours);
    // Selects the fills for the edges that follow (fill style numbers).
    void setFills(int fill0, int fill1);
    void lineTo(Point from, Point to);
    void curveTo(Point from, Point control, Point to);
    void endShape();
    // The whole file, ending with a frame and the end tag.
    std::vector<uint8_t> finish();

private:
    struct Bits {
        std::vector<uint8_t> bytes;
        int used = 8; // bits used of the last byte
        void put(uint32_t value, int n);
        void putSigned(int32_t value, int n) { put(uint32_t(value), n); }
        void align() { used = 8; }
        void byte(int v)
        {
            align();
            bytes.push_back(uint8_t(v));
        }
        void u16(int v)
        {
            byte(v & 0xFF);
            byte((v >> 8) & 0xFF);
        }
    };
    static int signedBits(int32_t v);
    void moveTo(Point p);
    void putRect(Bits& b, int xmin, int xmax, int ymin, int ymax);
    void putTag(int code, const std::vector<uint8_t>& body);

    int m_frame;
    std::vector<uint8_t> m_tags;
    Bits m_shape;
    int m_code = 0;
    int m_fillBits = 0;
    int m_shapeId = 0;
    int m_fill0 = -1, m_fill1 = -1;
    bool m_fillsChanged = false;
    Point m_pen { 0, 0 };
    bool m_penKnown = false;
};

#include "tools/coursec/SwfEncoder.h"

#include <cstdlib>
#include <stdexcept>

SwfEncoder::SwfEncoder(int frameTwips)
    : m_frame(frameTwips)
{
}

void SwfEncoder::Bits::put(uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        if (used == 8) {
            bytes.push_back(0);
            used = 0;
        }
        if ((value >> i) & 1)
            bytes.back() |= uint8_t(0x80 >> used);
        ++used;
    }
}

int SwfEncoder::signedBits(int32_t v)
{
    int n = 1;
    while (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1)))
        ++n;
    return n;
}

void SwfEncoder::putRect(Bits& b, int xmin, int xmax, int ymin, int ymax)
{
    int n = 1;
    for (int v : { xmin, xmax, ymin, ymax })
        n = std::max(n, signedBits(v));
    b.align();
    b.put(uint32_t(n), 5);
    for (int v : { xmin, xmax, ymin, ymax })
        b.putSigned(v, n);
    b.align();
}

void SwfEncoder::beginShape(int code, const std::vector<uint32_t>& colours)
{
    if (code != 2 && code != 22 && code != 32)
        throw std::invalid_argument("shape tag code must be 2, 22 or 32");
    if (colours.size() > 255)
        throw std::invalid_argument("too many fill colours in one shape");
    m_code = code;
    m_shape = Bits();
    m_shape.u16(++m_shapeId);
    putRect(m_shape, 0, m_frame, 0, m_frame);
    m_shape.byte(int(colours.size()));
    for (uint32_t c : colours) {
        m_shape.byte(0x00); // solid fill
        m_shape.byte((c >> 16) & 0xFF);
        m_shape.byte((c >> 8) & 0xFF);
        m_shape.byte(c & 0xFF);
        if (code == 32)
            m_shape.byte(0xFF);
    }
    m_shape.byte(0); // no line styles
    m_fillBits = 0;
    while ((1u << m_fillBits) <= colours.size())
        ++m_fillBits;
    m_shape.put(uint32_t(m_fillBits), 4);
    m_shape.put(0, 4);
    m_fill0 = m_fill1 = -1;
    m_fillsChanged = false;
    m_penKnown = false;
}

void SwfEncoder::setFills(int fill0, int fill1)
{
    if (fill0 != m_fill0 || fill1 != m_fill1) {
        m_fill0 = fill0;
        m_fill1 = fill1;
        m_fillsChanged = true;
    }
}

void SwfEncoder::moveTo(Point p)
{
    bool move = !m_penKnown || !(p == m_pen);
    if (!move && !m_fillsChanged)
        return;
    m_shape.put(0, 1);
    int flags = (move ? 1 : 0) | (m_fillsChanged ? 6 : 0);
    m_shape.put(uint32_t(flags), 5);
    if (move) {
        int n = std::max(signedBits(p.x), signedBits(p.y));
        m_shape.put(uint32_t(n), 5);
        m_shape.putSigned(p.x, n);
        m_shape.putSigned(p.y, n);
    }
    if (m_fillsChanged) {
        m_shape.put(uint32_t(m_fill0), m_fillBits);
        m_shape.put(uint32_t(m_fill1), m_fillBits);
    }
    m_fillsChanged = false;
    m_pen = p;
    m_penKnown = true;
}

void SwfEncoder::lineTo(Point from, Point to)
{
    int dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0)
        return;
    moveTo(from);
    m_shape.put(1, 1);
    m_shape.put(1, 1);
    int n = std::max(2, std::max(signedBits(dx), signedBits(dy)));
    if (n > 17)
        throw std::invalid_argument("edge too long");
    m_shape.put(uint32_t(n - 2), 4);
    if (dx != 0 && dy != 0) {
        m_shape.put(1, 1);
        m_shape.putSigned(dx, n);
        m_shape.putSigned(dy, n);
    } else {
        m_shape.put(0, 1);
        m_shape.put(dx == 0 ? 1 : 0, 1);
        m_shape.putSigned(dx == 0 ? dy : dx, n);
    }
    m_pen = to;
}

void SwfEncoder::curveTo(Point from, Point control, Point to)
{
    int cdx = control.x - from.x, cdy = control.y - from.y;
    int adx = to.x - control.x, ady = to.y - control.y;
    if (adx == 0 && ady == 0 && cdx == 0 && cdy == 0)
        return;
    moveTo(from);
    m_shape.put(1, 1);
    m_shape.put(0, 1);
    int n = 2;
    for (int v : { cdx, cdy, adx, ady })
        n = std::max(n, signedBits(v));
    if (n > 17)
        throw std::invalid_argument("curve too long");
    m_shape.put(uint32_t(n - 2), 4);
    for (int v : { cdx, cdy, adx, ady })
        m_shape.putSigned(v, n);
    m_pen = to;
}

void SwfEncoder::endShape()
{
    m_shape.put(0, 6); // end record
    m_shape.align();
    putTag(m_code, m_shape.bytes);
}

void SwfEncoder::putTag(int code, const std::vector<uint8_t>& body)
{
    size_t len = body.size();
    bool longForm = len >= 63 || code == 2 || code == 22 || code == 32;
    int header = (code << 6) | (longForm ? 63 : int(len));
    m_tags.push_back(uint8_t(header & 0xFF));
    m_tags.push_back(uint8_t(header >> 8));
    if (longForm) {
        for (int i = 0; i < 4; ++i)
            m_tags.push_back(uint8_t((len >> (8 * i)) & 0xFF));
    }
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

std::vector<uint8_t> SwfEncoder::finish()
{
    putTag(1, {}); // show the frame
    putTag(0, {}); // end
    Bits head;
    putRect(head, 0, m_frame, 0, m_frame);
    head.u16(0x0C00); // 12 frames per second
    head.u16(1);
    std::vector<uint8_t> file = { 'F', 'W', 'S', 8, 0, 0, 0, 0 };
    file.insert(file.end(), head.bytes.begin(), head.bytes.end());
    file.insert(file.end(), m_tags.begin(), m_tags.end());
    uint32_t total = uint32_t(file.size());
    for (int i = 0; i < 4; ++i)
        file[4 + i] = uint8_t((total >> (8 * i)) & 0xFF);
    return file;
}

/*
 * Turns edges given by both end points into pen moves, fills and edges of the shape writer.
 * beginShape has to come first, since the edge calls write through m_shape. The fills last chosen
 * hold for later edges until setFills or beginShape changes them.
 */
#include "tools/coursec/SwfEncoder.h"

#include <stdexcept>

SwfEncoder::SwfEncoder(int frameTwips)
    : m_writer(frameTwips, frameTwips, 1)
{
    m_writer.setFileVersion(8);
    // Display tags let ordinary players show the file; the game skips them.
    m_writer.setDisplayTags(true, 0x3A6A30);
}

void SwfEncoder::beginShape(int code, const std::vector<uint32_t>& colours)
{
    swfw::ShapeVersion version = code == 2 ? swfw::ShapeVersion::Shape1
        : code == 22                       ? swfw::ShapeVersion::Shape2
        : code == 32                       ? swfw::ShapeVersion::Shape3
                                           : throw std::invalid_argument("shape tag code must be 2, 22 or 32");
    m_shape = &m_writer.addShape(version);
    for (size_t i = 0; i < colours.size(); ++i) {
        // Alpha is forced to 255. Callers name fills by position, so any number but i + 1 is
        // refused.
        int index = m_shape->addFill(0xFF000000u | colours[i]);
        if (index != int(i) + 1)
            throw std::invalid_argument("fill colours of a shape must all differ");
    }
    m_fill0 = m_fill1 = 0;
    // Makes the first edge of the shape begin with a move, wherever the last shape ended.
    m_penKnown = false;
}

void SwfEncoder::setFills(int fill0, int fill1)
{
    m_fill0 = fill0;
    m_fill1 = fill1;
}

void SwfEncoder::startAt(Point p)
{
    if (!m_penKnown || !(p == m_pen))
        m_shape->moveTo({ double(p.x), double(p.y) });
    m_shape->setFills(m_fill0, m_fill1);
    m_penKnown = true;
}

void SwfEncoder::lineTo(Point from, Point to)
{
    if (from == to)
        return;
    startAt(from);
    m_shape->lineTo({ double(to.x), double(to.y) });
    m_pen = to;
}

void SwfEncoder::curveTo(Point from, Point control, Point to)
{
    // A curve back to its start still counts if its control point lies elsewhere.
    if (from == to && from == control)
        return;
    startAt(from);
    m_shape->curveTo({ double(control.x), double(control.y) }, { double(to.x), double(to.y) });
    m_pen = to;
}

std::vector<uint8_t> SwfEncoder::finish() { return m_writer.bytes(); }

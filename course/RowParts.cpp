#include "course/RowParts.h"

RowParts::RowParts(Vpolyn& map, Part* parts)
    : m_map(map)
    , m_parts(parts)
{
    for (int32_t row = 0; row < kMapRows; ++row)
        m_parts[row].column = -1;
}

int32_t RowParts::regionAt(int32_t x, int32_t z)
{
    int32_t row = z >> 15;
    int32_t xs = x >> 11;
    Part& part = m_parts[row];
    if (part.column != xs >> 5)
        part = partOf(row, xs >> 5);
    if (part.mode == Part::kOneRegion)
        return part.passed;
    if (part.mode == Part::kLookUp)
        return m_map.regionAt(x, z);
    return Vpolyn::stopsAt(part.crossing, x, z) ? part.stopped : part.passed;
}

// The rule's walk over the crossings of map row `row`, for the points of the
// cell-wide part `column` at once: a crossing wholly right of every point of
// it ends the walk for all, one wholly left of every point is passed by all;
// the points of a part with one crossing of neither kind part there, and a
// part with more than one is left to the region map.
RowParts::Part RowParts::partOf(int32_t row, int32_t column) const
{
    Part part { column, Part::kOneRegion, 0, 0, 0 };
    if (m_map.m_widthFixed != kMapRows << 15 || m_map.rowCount() != kMapRows) {
        part.mode = Part::kLookUp; // the cells of another map are not the parts
        return part;
    }
    const int32_t* edges = m_map.m_edges.data();
    int32_t first = column << 5; // the part: first .. first + 31, 1/16 map pixel
    int32_t last = first + 31;
    int32_t region = 0;
    int32_t k = m_map.rowBegin(row);
    const int32_t end = m_map.rowEnd(row);
    if (!m_map.rowTangled(row)) {
        // Sorted at the row's top and at its bottom alike, the crossings
        // wholly left of every point of the part come first: past them at
        // once.
        int32_t low = k, high = end;
        while (low < high) {
            int32_t middle = (low + high) / 2;
            if (Vpolyn::whollyLeft(edges[middle], first))
                low = middle + 1;
            else
                high = middle;
        }
        if (low > k)
            region = Vpolyn::crossingColor(edges[low - 1]);
        k = low;
    }
    for (; k < end; ++k) {
        int32_t c = edges[k];
        if (Vpolyn::whollyRight(c, last))
            break; // wholly right of every point of the part
        if (!Vpolyn::whollyLeft(c, first)) {
            if (part.mode == Part::kOneCrossing) {
                part.mode = Part::kLookUp;
                return part;
            }
            part.mode = Part::kOneCrossing;
            part.crossing = c;
            part.stopped = region;
        }
        region = Vpolyn::crossingColor(c);
    }
    part.passed = region;
    return part;
}

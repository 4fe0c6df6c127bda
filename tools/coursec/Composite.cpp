#include "tools/coursec/Composite.h"

#include <algorithm>

Composite::Composite()
    : m_cells(size_t(kSize * kScale) * (kSize * kScale), 0)
{
}

std::vector<Vec2> flatten(const std::vector<Segment>& outline)
{
    std::vector<Vec2> pts;
    for (const Segment& s : outline) {
        int n = s.curved ? std::max(2, int(s.roughLength() * 2)) : 1;
        for (int i = 0; i < n; ++i)
            pts.push_back(s.at(double(i) / n));
    }
    return pts;
}

void Composite::paint(const std::vector<Segment>& outline, int c)
{
    std::vector<Vec2> pts = flatten(outline);
    const int n = kSize * kScale;
    if (pts.size() < 3)
        return;
    double ymin = pts[0].y, ymax = pts[0].y;
    for (const Vec2& p : pts) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    int r0 = std::max(0, int(std::floor(ymin * kScale)));
    int r1 = std::min(n - 1, int(std::ceil(ymax * kScale)));
    std::vector<double> xs;
    for (int r = r0; r <= r1; ++r) {
        double y = (r + 0.5) / kScale;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= y) != (b.y <= y))
                xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int c0 = std::max(0, int(std::ceil(xs[i] * kScale - 0.5)));
            int c1 = std::min(n - 1, int(std::ceil(xs[i + 1] * kScale - 0.5)) - 1);
            for (int col = c0; col <= c1; ++col)
                m_cells[size_t(r) * n + col] = uint8_t(c);
        }
    }
}

int Composite::colourAt(Vec2 p) const
{
    const int n = kSize * kScale;
    int col = int(std::floor(p.x * kScale)), row = int(std::floor(p.y * kScale));
    if (col < 0 || row < 0 || col >= n || row >= n)
        return 0;
    return m_cells[size_t(row) * n + col];
}

void Composite::collectPieces(const Shape& shape, std::vector<Piece>& out) const
{
    // Pieces of at most 1.5 pixels are sampled on both sides, 0.6 pixels out
    // from their middle: further than the painted cells stray from the true
    // outline, nearer than any two outlines of a course come.
    for (const Segment& s : shape.outline) {
        int n = std::max(1, int(std::ceil(s.roughLength() / 1.5)));
        int runStart = 0, runF0 = -1, runF1 = -1;
        auto flush = [&](int end) {
            if (runF0 >= 0 && runF0 != runF1) {
                Piece piece;
                piece.segment = s.part(double(runStart) / n, double(end) / n);
                piece.fill0 = runF0;
                piece.fill1 = runF1;
                piece.hole = shape.hole;
                out.push_back(piece);
            }
        };
        for (int i = 0; i < n; ++i) {
            double tm = (i + 0.5) / n;
            Vec2 m = s.at(tm);
            Vec2 side = normalized(rightOf(s.tangent(tm))) * 0.6;
            int f0 = colourAt(m - side), f1 = colourAt(m + side);
            if (f0 != runF0 || f1 != runF1) {
                flush(i);
                runStart = i;
                runF0 = f0;
                runF1 = f1;
            }
        }
        flush(n);
    }
}

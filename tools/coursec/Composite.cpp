#include "tools/coursec/Composite.h"

#include <algorithm>
#include <cmath>
#include <map>

Composite::Composite()
    : m_cells(size_t(kSize * kScale) * (kSize * kScale), 0)
    , m_index(size_t(kGridCells) * kGridCells)
{
}

void Composite::addOutline(const std::vector<Segment>& outline, int id)
{
    std::vector<Vec2> pts = flatten(outline);
    for (size_t i = 0; i < pts.size(); ++i) {
        Edge e { pts[i], pts[(i + 1) % pts.size()], id };
        int index = int(m_edges.size());
        m_edges.push_back(e);
        // Cells from -8 pixels on, so outlines just off the map count too.
        int x0 = int(std::floor((std::min(e.a.x, e.b.x) + 8) / kGrid)),
            x1 = int(std::floor((std::max(e.a.x, e.b.x) + 8) / kGrid));
        int y0 = int(std::floor((std::min(e.a.y, e.b.y) + 8) / kGrid)),
            y1 = int(std::floor((std::max(e.a.y, e.b.y) + 8) / kGrid));
        for (int cy = std::max(0, y0); cy <= std::min(kGridCells - 1, y1); ++cy)
            for (int cx = std::max(0, x0); cx <= std::min(kGridCells - 1, x1); ++cx)
                cellAt(cx, cy).push_back(index);
    }
}

bool Composite::meetingPoint(const Segment& s, double t, int id, double& at) const
{
    const double reach = 4; // pixels either way along the outline
    double len = std::max(s.roughLength(), 1e-9);
    double t0 = std::max(0.0, t - reach / len), t1 = std::min(1.0, t + reach / len);
    int steps = std::max(1, int(std::ceil((t1 - t0) * len * 4)));
    double best = t, bestGap = 1e9;
    bool found = false;
    Vec2 prev = s.at(t0);
    for (int i = 1; i <= steps; ++i) {
        double ta = t0 + (t1 - t0) * (i - 1) / steps, tb = t0 + (t1 - t0) * i / steps;
        Vec2 cur = s.at(tb);
        int cx = int(std::floor((prev.x + 8) / kGrid)), cy = int(std::floor((prev.y + 8) / kGrid));
        for (int gy = cy - 1; gy <= cy + 1; ++gy)
            for (int gx = cx - 1; gx <= cx + 1; ++gx) {
                if (gx < 0 || gy < 0 || gx >= kGridCells || gy >= kGridCells)
                    continue;
                for (int k : m_index[size_t(gy) * kGridCells + size_t(gx)]) {
                    const Edge& e = m_edges[size_t(k)];
                    if (e.id == id)
                        continue;
                    // Intersection of prev-cur with e.a-e.b.
                    Vec2 r = cur - prev, q = e.b - e.a;
                    double den = r.x * q.y - r.y * q.x;
                    if (std::fabs(den) < 1e-12)
                        continue;
                    Vec2 w = e.a - prev;
                    double u = (w.x * q.y - w.y * q.x) / den, v = (w.x * r.y - w.y * r.x) / den;
                    if (u < 0 || u > 1 || v < 0 || v > 1)
                        continue;
                    double tm = ta + (tb - ta) * u;
                    if (std::fabs(tm - t) < bestGap) {
                        bestGap = std::fabs(tm - t);
                        best = tm;
                        found = true;
                    }
                }
            }
        prev = cur;
    }
    at = best;
    return found;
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

void Composite::paint(const std::vector<Segment>& outline, int c, int id)
{
    addOutline(outline, id);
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

void Composite::collectPieces(const Shape& shape, int id, std::vector<Piece>& out) const
{
    // The outline is sampled every 1.5 pixels or less on both sides, 0.6
    // pixels out: further than the painted cells stray from the true
    // outline, nearer than any two outlines of a course come. Where the
    // colours change, the change point is found by halving and then moved
    // onto the other outline that meets this one there, so that both end at
    // the same place.
    using Sides = std::pair<int, int>;
    auto push = [&](const Segment& s, double t0, double t1, Sides fills, bool startJoins, bool endJoins) {
        if (fills.first < 0 || fills.first == fills.second || t1 <= t0)
            return false;
        Piece piece;
        piece.segment = s.part(t0, t1);
        piece.fill0 = fills.first;
        piece.fill1 = fills.second;
        piece.hole = shape.hole;
        piece.startJoins = startJoins;
        piece.endJoins = endJoins;
        out.push_back(piece);
        return true;
    };
    const Segment* prev = nullptr;
    Sides carried { -1, -1 };
    double carriedStart = 0;
    bool carriedPiece = false;
    for (const Segment& s : shape.outline) {
        auto sides = [&](double t) {
            Vec2 m = s.at(t);
            Vec2 side = normalized(rightOf(s.tangent(t))) * 0.6;
            return Sides(colourAt(m - side), colourAt(m + side));
        };
        int n = std::max(1, int(std::ceil(s.roughLength() / 1.5)));
        double runStart = 0, lastT = 0;
        bool startJoins = false;
        Sides run = sides(0.5 / n);
        if (prev && carried.first >= 0 && run != carried) {
            // The colours change at the joint with the previous segment: find
            // the meeting point on whichever side of the joint it lies.
            double ta = 1, tb = 0;
            bool onPrev = meetingPoint(*prev, 1.0, id, ta);
            bool onThis = meetingPoint(s, 0.0, id, tb);
            Vec2 joint = s.p0;
            if (onPrev && (!onThis || length(prev->at(ta) - joint) <= length(s.at(tb) - joint))) {
                if (carriedPiece) {
                    out.back().segment = prev->part(carriedStart, std::max(ta, carriedStart));
                    out.back().endJoins = true;
                }
                push(*prev, ta, 1, run, true, false);
            } else if (onThis) {
                if (carriedPiece)
                    out.back().endJoins = false;
                push(s, 0, tb, carried, false, true);
                runStart = tb;
                startJoins = true;
            } else {
                if (carriedPiece)
                    out.back().endJoins = true;
                startJoins = true;
            }
        }
        bool flushed = false;
        for (int i = 1; i < n; ++i) {
            double tm = (i + 0.5) / n;
            lastT = (i - 0.5) / n;
            Sides here = sides(tm);
            if (here == run)
                continue;
            double lo = lastT, hi = tm;
            double len = std::max(s.roughLength(), 1e-9);
            while ((hi - lo) * len > 0.01) {
                double mid = (lo + hi) / 2;
                (sides(mid) == run ? lo : hi) = mid;
            }
            double cut = (lo + hi) / 2;
            meetingPoint(s, cut, id, cut);
            cut = std::clamp(cut, runStart, 1.0);
            push(s, runStart, cut, run, startJoins, true);
            runStart = cut;
            startJoins = true;
            run = here;
        }
        flushed = push(s, runStart, 1, run, startJoins, false);
        prev = &s;
        carried = run;
        carriedStart = runStart;
        carriedPiece = flushed;
    }
}

void snapJoins(std::vector<Composite::Piece>& pieces)
{
    // Ends where a piece meets another outline, gathered on a grid of cells
    // of a third of a pixel; ends within that distance become one point, so
    // the crossings of the meeting outlines start in the same row at the same
    // place.
    struct End {
        Vec2* p;
    };
    std::vector<End> ends;
    for (Composite::Piece& piece : pieces) {
        if (piece.startJoins)
            ends.push_back({ &piece.segment.p0 });
        if (piece.endJoins)
            ends.push_back({ &piece.segment.p1 });
    }
    std::vector<bool> done(ends.size(), false);
    for (size_t i = 0; i < ends.size(); ++i) {
        if (done[i])
            continue;
        std::vector<size_t> group = { i };
        Vec2 sum = *ends[i].p;
        for (size_t j = i + 1; j < ends.size(); ++j)
            if (!done[j] && length(*ends[j].p - *ends[i].p) < 0.35) {
                group.push_back(j);
                sum = sum + *ends[j].p;
            }
        Vec2 mean = sum * (1.0 / double(group.size()));
        for (size_t k : group) {
            *ends[k].p = mean;
            done[k] = true;
        }
    }
}

namespace {

// The first parameter in (0, 1] at which the segment reaches height y, or -1.
double reachY(const Segment& s, double y)
{
    if (!s.curved) {
        double dy = s.p1.y - s.p0.y;
        if (std::fabs(dy) < 1e-12)
            return -1;
        double t = (y - s.p0.y) / dy;
        return t > 1e-9 && t <= 1 ? t : -1;
    }
    // (1-t)^2 y0 + 2t(1-t) yc + t^2 y1 = y
    double a = s.p0.y - 2 * s.c.y + s.p1.y, b = 2 * (s.c.y - s.p0.y), c = s.p0.y - y;
    double best = -1;
    auto take = [&](double t) {
        if (t > 1e-9 && t <= 1 && (best < 0 || t < best))
            best = t;
    };
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            take(-c / b);
    } else {
        double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            double r = std::sqrt(disc);
            take((-b - r) / (2 * a));
            take((-b + r) / (2 * a));
        }
    }
    return best;
}

// Splits off the straight first part of a piece that leaves a meeting point
// downward; true when it did (the piece is then the rest).
bool splitStart(Composite::Piece& p, std::vector<Composite::Piece>& extra)
{
    Segment& s = p.segment;
    if (!p.startJoins || s.tangent(0).y <= 0)
        return false;
    double boundary = std::floor(s.p0.y) + 1;
    double t = reachY(s, boundary);
    if (t < 0 || t >= 1)
        return false;
    Composite::Piece head = p;
    head.segment.curved = false;
    head.segment.p1 = s.at(t);
    head.segment.p1.y = boundary;
    head.endJoins = false;
    extra.push_back(head);
    Vec2 q = head.segment.p1;
    p.segment = s.part(t, 1);
    p.segment.p0 = q;
    p.startJoins = false;
    return true;
}

void reverse(Composite::Piece& p)
{
    std::swap(p.segment.p0, p.segment.p1);
    std::swap(p.fill0, p.fill1);
    std::swap(p.startJoins, p.endJoins);
}

} // namespace

void straightenFromJoins(std::vector<Composite::Piece>& pieces)
{
    // The region map stores, for the row where two outlines meet, each
    // outline's crossing at the meeting point with its change of x over the
    // row, and orders crossings that start at one point by that change. A
    // curve flattened by the reader can misstate it; a straight first part
    // down to the next row boundary states it exactly, so the outlines leave
    // the meeting point in their true order.
    std::vector<Composite::Piece> heads;
    // Which piece each head was split from, and whether from its start.
    std::vector<std::pair<size_t, bool>> from;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Composite::Piece& piece = pieces[i];
        if (splitStart(piece, heads))
            from.push_back({ i, true });
        reverse(piece);
        if (splitStart(piece, heads))
            from.push_back({ i, false });
        reverse(piece);
    }
    // Heads leaving one point must differ in their change of x over the row
    // as stored (in sixteenths of a pixel), in the order they truly run;
    // where rounding makes them equal, the right one leans a sixteenth more.
    std::map<std::pair<long, long>, std::vector<Composite::Piece*>> byStart;
    for (Composite::Piece& h : heads)
        byStart[{ std::lround(h.segment.p0.x * 16), std::lround(h.segment.p0.y * 16) }].push_back(&h);
    for (auto& [start, group] : byStart) {
        if (group.size() < 2)
            continue;
        std::sort(group.begin(), group.end(),
            [](const Composite::Piece* a, const Composite::Piece* b) { return a->segment.p1.x < b->segment.p1.x; });
        long x0 = start.first;
        long last = std::lround(group[0]->segment.p1.x * 16) - x0;
        for (size_t i = 1; i < group.size(); ++i) {
            long d = std::lround(group[i]->segment.p1.x * 16) - x0;
            if (d <= last)
                d = last + 1;
            group[i]->segment.p1.x = double(x0 + d) / 16;
            last = d;
        }
    }
    // The rest of each piece starts where its head now ends.
    for (size_t i = 0; i < heads.size(); ++i) {
        Segment& rest = pieces[from[i].first].segment;
        (from[i].second ? rest.p0 : rest.p1) = heads[i].segment.p1;
    }
    pieces.insert(pieces.end(), heads.begin(), heads.end());
}

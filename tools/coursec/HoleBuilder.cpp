/*
 * Turns one file of a course source into a list of filled shapes in painting order. Each hole gets
 * a HolePath, a line of play measured by distance from the tee, on which features are placed.
 * HoleShapes goes through a hole's lines twice: first to gather layout values and height steps,
 * then, once the ground, tee and green are laid, to add features. Context carries the line being
 * read, so that word parsing can report errors with its number. A final sort by layer mixes the
 * shapes of all holes and the shared ones.
 */
#include "tools/coursec/HoleBuilder.h"

#include <algorithm>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>

// Samples the line of play as a chain of short straight pieces and stores the running distance at
// each point, which the lookups below search.
HolePath::HolePath(Vec2 tee, Vec2 aim, Vec2 cup)
{
    std::vector<Vec2> raw;
    double l1 = ::length(aim - tee), l2 = ::length(cup - aim);
    // An aiming point at (or just past) the cup makes a straight hole.
    if (l1 < 1 || l2 < 20) {
        for (int i = 0; i <= 64; ++i)
            raw.push_back(lerp(tee, cup, i / 64.0));
    } else {
        // The bend is rounded by a quadratic curve that leaves the straight
        // legs a good way before and after the aiming point.
        double r = std::min({ 0.45 * l1, 0.45 * l2, 70.0 });
        Vec2 d1 = normalized(aim - tee), d2 = normalized(cup - aim);
        Vec2 a = aim - d1 * r, b = aim + d2 * r;
        for (int i = 0; i <= 32; ++i)
            raw.push_back(lerp(tee, a, i / 32.0));
        Segment bend { true, a, aim, b };
        // Starts at 1 because the point at 0 is already in the list as the end of the part before.
        for (int i = 1; i <= 32; ++i)
            raw.push_back(bend.at(i / 32.0));
        for (int i = 1; i <= 32; ++i)
            raw.push_back(lerp(b, cup, i / 32.0));
    }
    m_points.push_back(raw[0]);
    m_dist.push_back(0);
    for (size_t i = 1; i < raw.size(); ++i) {
        double d = ::length(raw[i] - m_points.back());
        // Skipping coinciding points keeps the distances strictly rising, so pointAt never divides
        // by zero and each piece has a direction.
        if (d < 1e-6)
            continue;
        m_total += d;
        m_points.push_back(raw[i]);
        m_dist.push_back(m_total);
    }
}

// Gives the unit direction of the piece that holds distance s; before the tee and past the cup it
// is that of the first or last piece. The path needs two distinct points for this.
Vec2 HolePath::directionAt(double s) const
{
    size_t n = m_points.size();
    if (s <= 0)
        return normalized(m_points[1] - m_points[0]);
    if (s >= m_total)
        return normalized(m_points[n - 1] - m_points[n - 2]);
    // Finds the first distance greater than s, so i is at least 1 here and the piece runs from i -
    // 1 to i. At an exact joint the later piece is chosen.
    size_t i = size_t(std::upper_bound(m_dist.begin(), m_dist.end(), s) - m_dist.begin());
    return normalized(m_points[i] - m_points[i - 1]);
}

Vec2 HolePath::pointAt(double s) const
{
    size_t n = m_points.size();
    // Distances below zero continue straight back from the tee, and those beyond the total
    // straight on past the cup. The rough relies on this to start at -16 and end 24 past the cup.
    if (s <= 0)
        return m_points[0] + directionAt(0) * s;
    if (s >= m_total)
        return m_points[n - 1] + directionAt(m_total) * (s - m_total);
    size_t i = size_t(std::upper_bound(m_dist.begin(), m_dist.end(), s) - m_dist.begin());
    // Share of the way through the piece: distances 10 and 14 with s = 11 give 0.25.
    double t = (s - m_dist[i - 1]) / (m_dist[i] - m_dist[i - 1]);
    return lerp(m_points[i - 1], m_points[i], t);
}

namespace {

struct Context {
    const CourseSource& course;
    const SourceLine* line = nullptr;
    [[noreturn]] void fail(const std::string& msg) const
    {
        throw std::runtime_error(course.path + ":" + std::to_string(line ? line->lineNumber : 0) + ": " + msg);
    }
    double num(size_t i) const
    {
        if (i >= line->words.size())
            fail("'" + line->words[0] + "' needs more values");
        try {
            size_t used = 0;
            double v = std::stod(line->words[i], &used);
            // Accepts the word only when stod has used all of it, so "12x" is an error and not 12.
            if (used == line->words[i].size())
                return v;
        } catch (const std::exception&) {
        }
        fail("not a number: " + line->words[i]);
    }
    // The fallback covers a missing word only; a word that is there but is no number still fails.
    double opt(size_t i, double fallback) const { return i < line->words.size() ? num(i) : fallback; }
    // Height word: a byte, or "h+N" / "h-N" relative to the hole's base height.
    int height(size_t i, int base) const
    {
        if (i >= line->words.size())
            fail("'" + line->words[0] + "' needs a height");
        const std::string& w = line->words[i];
        int h = 0;
        try {
            // stoi reads the sign along with the digits: "h+3" on a base of 8 gives 11. A bare "h"
            // goes to the other branch and fails there.
            if (w.size() > 1 && w[0] == 'h')
                h = base + std::stoi(w.substr(1));
            else
                h = std::stoi(w);
        } catch (const std::exception&) {
            fail("not a height: " + w);
        }
        // Zero is refused because loading tells grounds apart by which colour parts are non-zero:
        // rough at height 0 would give the word for no fill.
        if (h < 1 || h > 255)
            fail("height out of 1..255: " + w);
        return h;
    }
    Vec2 point(const std::string& w) const
    {
        size_t c = w.find(',');
        if (c == std::string::npos)
            fail("expected x,y: " + w);
        try {
            return { std::stod(w.substr(0, c)), std::stod(w.substr(c + 1)) };
        } catch (const std::exception&) {
            fail("expected x,y: " + w);
        }
    }
};

Ground groundNamed(const Context& cx, const std::string& w)
{
    static const std::map<std::string, Ground> names = { { "base", Ground::Base }, { "wild", Ground::Wild },
        { "rough", Ground::Rough }, { "fairway", Ground::Fairway }, { "water", Ground::Water },
        { "green", Ground::Green }, { "bunker", Ground::Bunker } };
    auto it = names.find(w);
    if (it == names.end())
        cx.fail("unknown ground: " + w);
    return it->second;
}

int defaultLayer(Ground g)
{
    // The gaps are used by HoleShapes: 3 for mounds, hills and hollows, 5 for collars, banks and
    // waste, 9 for the teeing ground.
    switch (g) {
    case Ground::Base:
        return 0;
    case Ground::Wild:
        return 1;
    case Ground::Rough:
        return 2;
    case Ground::Fairway:
        return 4;
    case Ground::Water:
        return 6;
    case Ground::Bunker:
        return 7;
    case Ground::Green:
        return 8;
    }
    return 0;
}

// Free shapes: ellipse, poly, smooth, band. Returns false when the line is no
// free shape.
bool freeShape(const Context& cx, int base, int hole, std::vector<Shape>& out)
{
    const std::vector<std::string>& w = cx.line->words;
    const std::string& key = w[0];
    // Tested before anything is read or added, so after a false result the caller can try the line
    // as another kind. A line with a known key that is malformed throws instead.
    if (key != "ellipse" && key != "poly" && key != "smooth" && key != "band")
        return false;
    if (w.size() < 4)
        cx.fail("'" + key + "' needs a ground, a height and points");
    Shape s;
    s.ground = groundNamed(cx, w[1]);
    s.height = cx.height(2, base);
    s.layer = defaultLayer(s.ground);
    s.hole = hole;
    size_t end = w.size();
    // A closing "layer N" overrides the ground's own layer. Shortening end keeps the two words
    // from being read as points, angle or wobble below.
    if (end >= 2 && w[end - 2] == "layer") {
        s.layer = int(cx.num(end - 1));
        end -= 2;
    }
    if (key == "ellipse") {
        if (end < 5)
            cx.fail("ellipse needs centre and radii");
        // The radii are one word, "rx,ry", so the point parser serves for them too.
        Vec2 c = cx.point(w[3]), r = cx.point(w[4]);
        double angle = end > 5 ? cx.num(5) * std::numbers::pi / 180 : 0;
        double wobble = end > 6 ? cx.num(6) : 0;
        // The line number is the seed, so moving a wobbling ellipse to another line of the source
        // changes its form.
        s.outline = ellipseOutline(c, r.x, r.y, angle, wobble, unsigned(cx.line->lineNumber));
    } else if (key == "band") {
        std::vector<Vec2> path;
        std::vector<double> widths;
        for (size_t i = 3; i < end; ++i) {
            const std::string& p = w[i];
            size_t c2 = p.rfind(',');
            // Equal first and last commas mean there is only one. In "10,20,5" they differ:
            // "10,20" becomes the point and 5 the width.
            if (c2 == std::string::npos || p.find(',') == c2)
                cx.fail("band points are x,y,width: " + p);
            path.push_back(cx.point(p.substr(0, c2)));
            widths.push_back(std::stod(p.substr(c2 + 1)));
        }
        s.outline = bandOutline(path, widths);
    } else {
        std::vector<Vec2> pts;
        for (size_t i = 3; i < end; ++i)
            pts.push_back(cx.point(w[i]));
        if (pts.size() < 3)
            cx.fail("'" + key + "' needs at least three points");
        s.outline = key == "poly" ? polygonOutline(pts) : smoothOutline(pts);
    }
    out.push_back(s);
    return true;
}

// A band along the hole's line of play between two distances, with a gently
// varying width.
std::vector<Segment> playBand(const HolePath& path, double s0, double s1, double w0, double w1, unsigned seed)
{
    std::vector<Vec2> pts;
    std::vector<double> widths;
    // One sample about every 7 units of distance, with at least two pieces: a stretch of 70 gives
    // 10 pieces and 11 points.
    int n = std::max(2, int((s1 - s0) / 7));
    double phase = (seed % 97) * 0.37;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        double s = s0 + (s1 - s0) * t;
        // Changes the width by at most 15 per cent either way. It depends on the distance s and
        // not on t, so two bands that meet at the same s with the same seed and width also match
        // there; steppedBand needs this.
        double wobble = 1 + 0.10 * std::sin(s / 21 + phase) + 0.05 * std::sin(s / 8.5 + 2 * phase);
        pts.push_back(path.pointAt(s));
        widths.push_back((w0 + (w1 - w0) * t) * wobble);
    }
    return bandOutline(pts, widths);
}

// A distance along the line of play: yards from the tee, negative back from
// the cup, or "c+N" / "c-N" past or short of the cup.
double distanceWord(const Context& cx, size_t i, double total)
{
    if (i < cx.line->words.size() && cx.line->words[i].size() > 1 && cx.line->words[i][0] == 'c') {
        try {
            // "c-5" on a line of 300 gives 295. Plain numbers pass through unchanged, so a
            // negative one still has to go through resolve.
            return total + std::stod(cx.line->words[i].substr(1));
        } catch (const std::exception&) {
            cx.fail("not a distance: " + cx.line->words[i]);
        }
    }
    return cx.num(i);
}

// A change of the hole's base height: from distance `at` on, `rise` is added to it.
struct Step {
    double at;
    int rise;
};

// Adds the shapes of one hole to the shared list. It keeps references to the context, the hole and
// that list, so it must not outlive them. The steps are empty until build has made its first pass,
// and baseAt gives the plain base until then.
class HoleShapes {
public:
    HoleShapes(const Context& cx, const HoleSource& h, int holeInFile, int base, std::vector<Shape>& out)
        : m_cx(cx)
        , m_hole(h)
        , m_index(holeInFile)
        , m_base(base)
        , m_path(h.tee, h.aim, h.cup)
        , m_out(out)
    {
    }

    void build();

private:
    int baseAt(double s) const
    {
        int b = m_base;
        for (const Step& st : m_steps)
            if (s >= st.at)
                b += st.rise;
        return b;
    }
    void add(Ground g, int height, int layer, std::vector<Segment> outline)
    {
        // Callers that dig downward hold their heights at 1 or more first, so for them it is the
        // upper limit that matters here.
        if (height < 1 || height > 255)
            m_cx.fail("a generated height falls outside 1..255");
        Shape s;
        s.ground = g;
        s.height = height;
        s.layer = layer;
        s.hole = m_index;
        s.outline = std::move(outline);
        m_out.push_back(std::move(s));
    }
    // Position of a feature: distance along the line of play, offset to the
    // right of it (negative: left).
    Vec2 place(double at, double off) const
    {
        double s = m_path.resolve(at);
        return m_path.pointAt(s) + rightOf(m_path.directionAt(s)) * off;
    }
    double angleAt(double at) const
    {
        // Used as the ellipse angle, so a feature's first radius runs along the line of play and
        // its second across it.
        Vec2 d = m_path.directionAt(m_path.resolve(at));
        return std::atan2(d.y, d.x);
    }
    void steppedBand(Ground g, int lift, int layer, double s0, double s1, double w0, double w1, unsigned seed);

    const Context& m_cx;
    const HoleSource& m_hole;
    int m_index;
    int m_base;
    HolePath m_path;
    std::vector<Shape>& m_out;
    std::vector<Step> m_steps;
};

// Lays a band along the line of play, cut at each height step inside it, since a shape has only
// one height. The steps must already be sorted. A band from 45 to 282 with a step at 100 becomes
// 45 to 100 and 100 to 282.
void HoleShapes::steppedBand(Ground g, int lift, int layer, double s0, double s1, double w0, double w1, unsigned seed)
{
    std::vector<double> cuts = { s0 };
    // A step exactly at s0 needs no cut, as baseAt already counts it for the first part.
    for (const Step& st : m_steps)
        if (st.at > s0 && st.at < s1)
            cuts.push_back(st.at);
    cuts.push_back(s1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        double a = cuts[i], b = cuts[i + 1];
        // Widths are worked out over the whole band, so each part starts as wide as the one before
        // ended.
        double wa = w0 + (w1 - w0) * (a - s0) / (s1 - s0), wb = w0 + (w1 - w0) * (b - s0) / (s1 - s0);
        add(g, baseAt(a) + lift, layer, playBand(m_path, a, b, wa, wb, seed));
    }
}

void HoleShapes::build()
{
    // A copy, because the line must change as the loops go on and m_cx is const.
    Context cx = m_cx;
    const double total = m_path.length();
    // First pass: the hole's layout lines, with defaults by par.
    double roughW = 64, fwFrom = m_hole.par == 3 ? -1 : 45, fwTo = 18, fwW0 = 30, fwW1 = 36;
    double greenA = 13, greenB = 11, greenLift = 4, teeLift = 3;
    bool fairway = m_hole.par != 3;
    for (const SourceLine& l : m_hole.lines) {
        cx.line = &l;
        const std::string& key = l.words[0];
        if (key == "step") {
            m_steps.push_back({ m_path.resolve(distanceWord(cx, 1, total)), int(cx.num(2)) });
        } else if (key == "rough") {
            roughW = cx.num(1);
        } else if (key == "fairway") {
            fairway = true;
            fwW0 = cx.num(1);
            // With one width given, the fairway keeps it along its whole length instead of taking
            // the default end width.
            fwW1 = cx.opt(2, fwW0);
            fwFrom = cx.opt(3, fwFrom < 0 ? 45 : fwFrom);
            fwTo = cx.opt(4, fwTo);
        } else if (key == "nofairway") {
            fairway = false;
        } else if (key == "green") {
            greenA = cx.num(1);
            greenB = cx.opt(2, greenA);
            greenLift = cx.opt(3, greenLift);
        } else if (key == "teelift") {
            teeLift = cx.num(1);
        }
    }
    // Source lines may give the steps in any order, but steppedBand needs its cuts to rise.
    std::sort(m_steps.begin(), m_steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    // Shapes draw their variation from this seed plus small offsets, so the same hole number and
    // lines give the same outlines each time.
    unsigned seed = unsigned(m_hole.number * 7919);

    // The rough lies one above the base and widens from three quarters of its width to the full
    // width.
    steppedBand(Ground::Rough, 1, 2, -16, total + 24, roughW * 0.75, roughW, seed);
    if (fairway)
        steppedBand(Ground::Fairway, 0, 4, fwFrom, total - fwTo, fwW0, fwW1, seed + 1);

    // Teeing ground: a raised box square to the first line of play.
    {
        Vec2 d = m_path.directionAt(0), r = rightOf(d);
        Vec2 t = m_hole.tee;
        // The box reaches 9 behind the tee and 6 ahead of it, and 6 to each side. The corners are
        // listed in ring order, as polygonOutline joins them in turn.
        std::vector<Vec2> box = { t - d * 9 - r * 6, t - d * 9 + r * 6, t + d * 6 + r * 6, t + d * 6 - r * 6 };
        add(Ground::Fairway, baseAt(0) + int(teeLift), 9, polygonOutline(box));
    }
    // The green on its collar, raised above the approach.
    {
        double a = angleAt(total);
        // The green's centre lies 1.5 past the cup, so the cup sits slightly toward the front.
        Vec2 centre = m_hole.cup + m_path.directionAt(total) * 1.5;
        int top = baseAt(total) + int(greenLift);
        // The collar is 5 larger in both radii and two lower than the green. On a base of 8 with
        // no steps and the default lift of 4, the green is at 12 and the collar at 10.
        add(Ground::Fairway, std::max(1, top - 2), 5,
            ellipseOutline(centre, greenA + 5, greenB + 5, a, 0.06, seed + 3));
        add(Ground::Green, top, 8, ellipseOutline(centre, greenA, greenB, a, 0.08, seed + 4));
    }

    // Second pass: features and free shapes.
    for (const SourceLine& l : m_hole.lines) {
        cx.line = &l;
        const std::string& key = l.words[0];
        // The first pass has used these up; without the skip they would end as unknown lines.
        if (key == "step" || key == "rough" || key == "fairway" || key == "nofairway" || key == "green"
            || key == "teelift")
            continue;
        if (freeShape(cx, m_base, m_index, m_out))
            continue;
        if (key == "treeline") {
            // Clumps of the red-and-blue ground along both edges of the
            // rough: "treeline SPACING [SIZE [HEIGHT]]", all at one height
            // (the hole's base + 1 unless given) to spare colours.
            double spacing = std::max(12.0, cx.num(1)), size = cx.opt(2, 10);
            int height = cx.line->words.size() > 3 ? cx.height(3, m_base) : m_base + 1;
            // One generator state serves the whole treeline, so an added or reordered jitter call
            // changes the clumps that follow.
            unsigned state = seed * 747796405u + unsigned(l.lineNumber);
            auto jitter = [&]() {
                state = state * 1664525u + 1013904223u;
                return ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
            };
            for (double at = 25; at < total - 5; at += spacing) {
                for (int side : { -1, 1 }) {
                    double s0 = at + jitter() * spacing * 0.6;
                    // Follows the taper of the rough closely enough to keep the clumps at its
                    // edge.
                    double width = roughW * (0.75 + 0.25 * std::clamp(s0 / total, 0.0, 1.0));
                    // Half way along with a rough of 64 and size 10, the width is 56 and the
                    // clump's centre lies 28 + 4.5 from the line, give or take 1.5.
                    double off = side * (width / 2 + size * (0.45 + 0.3 * jitter()));
                    double len = size * (1 + 0.5 * jitter()), wid = size * (0.8 + 0.4 * jitter());
                    add(Ground::Wild, height, 1, ellipseOutline(place(s0, off), len, wid, angleAt(s0), 0.3, state));
                }
            }
            continue;
        }
        // Checked before the numbers are read, so a misspelt key is reported as such and not as a
        // missing value.
        if (key != "bunker" && key != "pond" && key != "mound" && key != "wild" && key != "hollow" && key != "hill"
            && key != "dune" && key != "burn" && key != "waste")
            cx.fail("unknown line: " + key);
        // These words are common to the features below: distance, offset to the right, length and
        // width, where the width defaults to the length. What follows from word 5 on depends on
        // the key.
        double at = distanceWord(cx, 1, total), off = cx.num(2), len = cx.num(3), wid = cx.opt(4, len);
        Vec2 c = place(at, off);
        double a = angleAt(at);
        // The base at the feature's own distance, steps included, so a bunker beyond a rise is cut
        // into the raised ground.
        int local = baseAt(m_path.resolve(at));
        // The line number is mixed in so that two features of one kind on a hole don't come out
        // alike.
        unsigned s = seed + unsigned(l.lineNumber) * 31u;
        if (key == "bunker") {
            // The floor of 1 keeps a deep bunker on low ground within the height range.
            add(Ground::Bunker, std::max(1, local - int(cx.opt(5, 2))), 7, ellipseOutline(c, len, wid, a, 0.22, s));
        } else if (key == "pond") {
            // Water below a sloping bank of rough.
            int depth = int(cx.opt(5, 6));
            // Bank and water share seed and wobble, so the bank follows the shore. Local height 8
            // and depth 6 give a bank at 5 and water at 2.
            add(Ground::Rough, std::max(1, local - depth / 2), 5, ellipseOutline(c, len + 6, wid + 6, a, 0.15, s));
            add(Ground::Water, std::max(1, local - depth), 6, ellipseOutline(c, len, wid, a, 0.15, s));
        } else if (key == "mound") {
            int rise = int(cx.opt(5, 8));
            // Both rings are on layer 3, so the wide lower one must be added first for the smaller
            // top to be painted after it.
            add(Ground::Rough, local + rise / 2, 3, ellipseOutline(c, len, wid, a, 0.2, s));
            add(Ground::Rough, local + rise, 3, ellipseOutline(c, len * 0.55, wid * 0.55, a, 0.2, s + 1));
        } else if (key == "waste") {
            // Waste ground that the line of play has to carry.
            add(Ground::Wild, local, 5, ellipseOutline(c, len, wid, a, 0.3, s));
        } else if (key == "dune") {
            // Drifted sand of the course's own ground, beside the corridor.
            int rise = int(cx.opt(5, 10));
            add(Ground::Base, local + rise / 2, 1, ellipseOutline(c, len, wid, a, 0.25, s));
            add(Ground::Base, local + rise, 1, ellipseOutline(c, len * 0.5, wid * 0.6, a, 0.25, s + 1));
        } else if (key == "burn") {
            // A stream across the line of play: "burn at off halfLength width".
            std::vector<Vec2> path;
            std::vector<double> widths;
            for (int i = 0; i <= 8; ++i) {
                double u = -1 + i / 4.0;
                // Shifts each point up to 4 along the line of play so that the stream winds; the
                // seed picks the phase.
                double wiggle = 4 * std::sin(u * 3.1 + double(s % 7));
                path.push_back(place(at + wiggle, off + u * len));
                widths.push_back(wid);
            }
            // The bank uses the same path as the water and is 8 wider, so 4 shows on each side.
            // bandOutline needs a width per point, hence nine.
            add(Ground::Rough, std::max(1, local - 2), 5, bandOutline(path, std::vector<double>(9, wid + 8)));
            add(Ground::Water, std::max(1, local - 5), 6, bandOutline(path, widths));
        } else if (key == "hill") {
            // Rings that climb (or, with a negative rise, sink) in even steps
            // toward the middle: an elevated tee, a green in a bowl.
            int rise = int(cx.num(5)), rings = int(cx.opt(6, 6));
            for (int i = 0; i < rings; ++i) {
                double k = 1 - double(i) / rings;
                // Multiplying before dividing keeps small rises from rounding away: rise 4 over 6
                // rings reaches 2 at the third ring. With local height 8, rise 12 and 6 rings, the
                // outer ring is at 10 and the innermost, a sixth of the size, at 20.
                add(Ground::Rough, std::max(1, local + rise * (i + 1) / rings), 3,
                    ellipseOutline(c, len * k, wid * k, a, 0.1, s + unsigned(i)));
            }
        } else if (key == "hollow") {
            add(Ground::Rough, std::max(1, local - int(cx.opt(5, 4))), 3, ellipseOutline(c, len, wid, a, 0.2, s));
        } else {
            add(Ground::Wild, local + int(cx.opt(5, 1)), 1, ellipseOutline(c, len, wid, a, 0.3, s));
        }
    }
}

} // namespace

// Collects the file's shared shapes and then those of each hole, and puts them in the order in
// which compileFile paints them.
std::vector<Shape> buildFileShapes(const CourseSource& course, const FileSource& file)
{
    std::vector<Shape> shapes;
    Context cx { course };
    for (const SourceLine& l : file.lines) {
        cx.line = &l;
        if (l.words[0] == "background") {
            // The whole map in one ground, under everything else.
            Shape s;
            s.ground = groundNamed(cx, l.words.size() > 1 ? l.words[1] : "");
            s.height = cx.height(2, course.base);
            // One below the lowest default layer, that of the base ground.
            s.layer = -1;
            s.outline = polygonOutline({ { 0, 0 }, { 512, 0 }, { 512, 512 }, { 0, 512 } });
            shapes.push_back(s);
            continue;
        }
        if (!freeShape(cx, course.base, 0, shapes))
            cx.fail("unknown line: " + l.words[0]);
    }
    for (size_t i = 0; i < file.holes.size(); ++i) {
        const HoleSource& h = file.holes[i];
        // A hole without its own height takes the course's base; zero counts as not set too.
        int base = h.height > 0 ? h.height : course.base;
        // Holes are numbered from 1 within the file, as 0 marks the shared shapes.
        HoleShapes(cx, h, int(i) + 1, base, shapes).build();
    }
    // The sort must be stable: rings of a hill or mound share a layer and rely on keeping the
    // order in which they were added. Sorting all holes together also puts one hole's rough below
    // a neighbour's fairway.
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.layer < b.layer; });
    return shapes;
}

#include "tools/artgen/Golfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double degrees) { return degrees * kPi / 180; }

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
V3 operator-(V3 a, V3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
V3 operator*(V3 a, double s) { return { a.x * s, a.y * s, a.z * s }; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }
double length(V3 a) { return std::sqrt(dot(a, a)); }
V3 unit(V3 a) { return a * (1.0 / length(a)); }
V3 lerp(V3 a, V3 b, double t) { return a + (b - a) * t; }

// Turns v about the unit axis k by angle a (right-handed).
V3 rotate(V3 v, V3 k, double a)
{
    return v * std::cos(a) + cross(k, v) * std::sin(a) + k * (dot(k, v) * (1 - std::cos(a)));
}

// The middle joint of a two-bone limb from root to end, bending towards pole.
V3 bend(V3 root, V3 end, double upper, double lower, V3 pole)
{
    V3 d = end - root;
    double dist = std::clamp(length(d), std::fabs(upper - lower) + 1e-3, upper + lower - 1e-3);
    V3 dir = unit(d);
    double a = (upper * upper - lower * lower + dist * dist) / (2 * dist);
    double h = std::sqrt(std::max(0.0, upper * upper - a * a));
    V3 side = pole - dir * dot(pole, dir);
    if (length(side) < 1e-6)
        side = V3 { 0, -1, 0 };
    return root + dir * a + unit(side) * h;
}

// One pose of the swing. Angles in degrees; the hands travel round the hub
// in the swing plane (0 at address, positive going back, negative through),
// and the club leads them by `cock`.
// In the last frames of the follow-through the club wraps round behind the
// neck, out of the swing plane: `wrap` (0..1) blends the club towards the
// direction (wrapX, wrapY, wrapZ).
struct Pose {
    double hands, cock, shoulders, hips, tilt, side, shift, heel, look;
    double wrap = 0, wrapX = 0, wrapY = 0, wrapZ = 0;
};

// Full swing: stance, 9 frames to the strike, 7 of follow-through. Every
// second frame alone still shows address, halfway back, top, downswing,
// through and finish.
const Pose kSwing[17] = {
    { 0, 0, 0, 0, 38, 0, 0, 0, 0 }, // stance
    { 12, 4, 12, 5, 38, -1, 0, 0, 0 }, // takeaway
    { 28, 15, 28, 12, 38, -2, -0.01, 0, 0 }, //
    { 50, 42, 50, 22, 37, -3, -0.02, 0, 0 }, // halfway back
    { 76, 66, 68, 32, 36, -4, -0.02, 0, 0 }, //
    { 102, 86, 84, 40, 35, -5, -0.02, 0, 0 }, { 124, 100, 92, 45, 35, -6, -0.01, 0, 0 }, // top
    { 108, 106, 78, 24, 35, -7, 0.05, 0, 0 }, // transition: the hips lead
    { 66, 98, 46, 0, 36, -8, 0.1, 0.05, 0 }, // downswing, club still cocked
    { 18, 28, 12, -26, 37, -8, 0.12, 0.15, 0 }, // into the ball
    { -24, -8, -22, -42, 36, -7, 0.13, 0.35, -5 }, // just through
    { -56, -40, -56, -56, 33, -6, 0.13, 0.55, -15 }, { -86, -74, -82, -68, 28, -5, 0.13, 0.7, -30 },
    { -112, -100, -100, -78, 21, -4, 0.13, 0.85, -45 },
    { -134, -108, -114, -85, 14, -3, 0.12, 0.95, -60, 0.5, -0.2, 1, -0.25 },
    { -148, -120, -122, -88, 10, -2, 0.12, 1.0, -70, 0.85, 0.5, 0.65, -0.55 },
    { -154, -126, -125, -90, 8, -2, 0.12, 1.0, -75, 1, 0.75, -0.2, -0.6 }, // finish
};

// Putt: stance, the back stroke (the strike follows it), the stroke through
// and the follow-through, the head finally turning after the ball.
const Pose kPutt[6] = {
    { 0, 0, 0, 0, 44, 0, 0, 0, 0 },
    { 27, 2, 10, 1, 44, 0, 0, 0, 0 },
    { -12, 0, -5, -1, 44, 0, 0, 0, 0 },
    { -24, -2, -10, -2, 44, 0, 0, 0, -5 },
    { -33, -3, -13, -2, 44, 0, 0, 0, -10 },
    { -33, -3, -13, -2, 42, 0, 0, 0, -45 },
};

struct Look {
    Rgb skin, shirt, lower, shoes, cap, hair;
    double size; // overall scale
    double shoulder; // half shoulder width
    bool female;
};

Look lookFor(Golfer g)
{
    if (g == Golfer::Male) {
        return { hex(0xE2AA80), hex(0xD33C36), hex(0x3A4560), hex(0xF4F4F0), hex(0xF4F4F0), hex(0x4A3020), 1.0, 0.2,
            false };
    }
    return { hex(0xEAB894), hex(0xE85A96), hex(0x34406A), hex(0xF4F4F0), hex(0xF4F4F0), hex(0x7A4424), 0.95, 0.17,
        true };
}

// Camera: looking down the target line (+z), tilted 20 degrees down.
constexpr double kTilt = 20 * kPi / 180;
constexpr double kPixelsPerMetre = 46;

struct Screen {
    double x, y, depth;
};
Screen project(V3 p)
{
    double up = p.y * std::cos(kTilt) + p.z * std::sin(kTilt);
    double depth = p.z * std::cos(kTilt) - p.y * std::sin(kTilt);
    return { kGolferHotX + p.x * kPixelsPerMetre, kGolferHotY - up * kPixelsPerMetre, depth };
}

// A drawing primitive, sorted by depth and drawn far to near.
struct Part {
    enum Kind { Capsule, Hull, Shaft } kind;
    std::vector<V3> points; // capsule: 2 ends; hull: centres; shaft: 2 ends
    std::vector<double> radii;
    Rgb colour;
    double depth;
};

const Rgb kOutline = hex(0x1A1E24);

void capsuleStroke(cairo_t* cr, Screen a, Screen b, double width, const Rgb& c)
{
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x + 1e-3, b.y);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void drawCapsule(cairo_t* cr, const Part& p)
{
    Screen a = project(p.points[0]), b = project(p.points[1]);
    double w = p.radii[0] * 2 * kPixelsPerMetre;
    capsuleStroke(cr, a, b, w + 1.6, kOutline);
    capsuleStroke(cr, a, b, w, p.colour);
    // Light from the upper left: a lighter band on that side.
    double off = w * 0.18;
    Screen la { a.x - off, a.y - off, 0 }, lb { b.x - off, b.y - off, 0 };
    Rgb lit = shade(p.colour, 1.28);
    lit.a = 0.7;
    capsuleStroke(cr, la, lb, w * 0.42, lit);
}

// Convex hull of discs (centres with radii), as a screen polygon.
std::vector<Screen> discHull(const Part& p)
{
    std::vector<std::pair<double, double>> pts;
    for (size_t i = 0; i < p.points.size(); ++i) {
        Screen s = project(p.points[i]);
        double r = p.radii[i] * kPixelsPerMetre;
        for (int k = 0; k < 24; ++k) {
            double a = k * 2 * kPi / 24;
            pts.push_back({ s.x + std::cos(a) * r, s.y + std::sin(a) * r });
        }
    }
    std::sort(pts.begin(), pts.end());
    std::vector<std::pair<double, double>> hull(2 * pts.size());
    size_t k = 0;
    auto turn = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    std::vector<Screen> out;
    for (auto& q : hull)
        out.push_back({ q.first, q.second, 0 });
    return out;
}

void drawHull(cairo_t* cr, const Part& p)
{
    std::vector<Screen> poly = discHull(p);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (size_t i = 0; i < poly.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, poly[i].x, poly[i].y);
        else
            cairo_line_to(cr, poly[i].x, poly[i].y);
        minX = std::min(minX, poly[i].x), maxX = std::max(maxX, poly[i].x);
        minY = std::min(minY, poly[i].y), maxY = std::max(maxY, poly[i].y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, kOutline.r, kOutline.g, kOutline.b, 1);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(minX, minY, maxX, maxY);
    Rgb lit = shade(p.colour, 1.22), dark = shade(p.colour, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, p.colour.r, p.colour.g, p.colour.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawShaft(cairo_t* cr, const Part& p)
{
    Screen a = project(p.points[0]), b = project(p.points[1]);
    capsuleStroke(cr, a, b, 2.3, hex(0x2A2E34));
    capsuleStroke(cr, a, b, 1.1, hex(0xC8CCD2));
}

// The figure in one pose, as parts to draw.
class Body {
public:
    Body(const Look& look, bool putter)
        : m_look(look)
        , m_putter(putter)
    {
    }

    std::vector<Part> pose(const Pose& q) const;

private:
    const Look& m_look;
    bool m_putter;
};

std::vector<Part> Body::pose(const Pose& q) const
{
    const double s = m_look.size;
    const V3 ball { 0, 0, 0 };
    const V3 target { 0, 0, 1 };
    // Address geometry: further from the ball and more upright with an iron.
    const double ankleX = (m_putter ? -0.56 : -0.76) * s;
    const double stance = (m_putter ? 0.15 : 0.2) * s;
    V3 pelvis0 { ankleX - 0.08 * s, 0.95 * s, 0 };
    V3 handsAddress = m_putter ? V3 { -0.27 * s, 0.74 * s, 0.02 } : V3 { -0.36 * s, 0.8 * s, 0.04 };

    // Pelvis and hips: the hips turn about the vertical and slide to the target.
    V3 pelvis = pelvis0 + V3 { 0, -0.02 * s * std::fabs(std::sin(rad(q.hips))), q.shift * s };
    V3 hipSide = rotate(target, V3 { 0, 1, 0 }, rad(q.hips));
    V3 hipFront = rotate(V3 { 1, 0, 0 }, V3 { 0, 1, 0 }, rad(q.hips));
    V3 hipL = pelvis + hipSide * (0.11 * s), hipR = pelvis - hipSide * (0.11 * s);

    // Spine: bent towards the ball, leaning away from the target by `side`.
    V3 spine = rotate(V3 { std::sin(rad(q.tilt)), std::cos(rad(q.tilt)), 0 }, V3 { 1, 0, 0 }, rad(q.side));
    V3 neck = pelvis + spine * (0.52 * s);
    V3 lateral0 = unit(target - spine * dot(spine, target));
    V3 lateral = rotate(lateral0, spine, rad(q.shoulders));
    V3 chest = cross(spine, lateral); // the way the chest faces
    V3 shoulderMid = neck - spine * (0.05 * s);
    V3 shoulderL = shoulderMid + lateral * m_look.shoulder * s, shoulderR = shoulderMid - lateral * m_look.shoulder * s;

    // Hands round the hub in the swing plane through the ball and the hands.
    V3 planeUp = unit(V3 { handsAddress.x, handsAddress.y, 0 });
    V3 shoulderAddress = pelvis0 + V3 { std::sin(rad(38)), std::cos(rad(38)), 0 } * (0.47 * s);
    if (m_putter)
        shoulderAddress = pelvis0 + V3 { std::sin(rad(44)), std::cos(rad(44)), 0 } * (0.47 * s);
    double hubDistance = dot(shoulderAddress, planeUp);
    V3 hub = planeUp * hubDistance;
    double handRadius = hubDistance - dot(handsAddress, planeUp);
    double clubLength = length(handsAddress - ball);
    double a = rad(q.hands);
    V3 hands = hub + (planeUp * -std::cos(a) + target * -std::sin(a)) * handRadius + V3 { 0, 0, handsAddress.z };
    // The arms hold the hands: keep them within reach of both shoulders.
    const double upperArm = 0.3 * s, forearm = 0.28 * s, reach = (upperArm + forearm) * 0.99;
    for (int i = 0; i < 3; ++i) {
        for (V3 shoulder : { shoulderL, shoulderR }) {
            V3 d = hands - shoulder;
            if (length(d) > reach)
                hands = shoulder + unit(d) * reach;
        }
    }
    double b = rad(q.hands + q.cock);
    V3 clubDir = planeUp * -std::cos(b) + target * -std::sin(b);
    if (q.wrap > 0)
        clubDir = unit(lerp(clubDir, unit(V3 { q.wrapX, q.wrapY, q.wrapZ }), q.wrap));
    V3 clubHead = hands + clubDir * clubLength;

    // Legs: the right heel rises and the right knee turns in at the finish.
    V3 ankleL { ankleX, 0.08 * s, stance }, ankleR0 { ankleX, 0.08 * s, -stance };
    V3 toeR { ankleX + 0.17 * s, 0.03 * s, -stance + 0.03 };
    V3 ankleR = lerp(ankleR0, toeR + V3 { -0.09 * s, 0.16 * s, 0.1 * s }, q.heel);
    V3 kneeL = bend(hipL, ankleL, 0.45 * s, 0.45 * s, hipFront + V3 { 0, 0, 0.2 });
    V3 kneeR
        = bend(hipR, ankleR, 0.45 * s, 0.45 * s, lerp(hipFront + V3 { 0, 0, -0.2 }, target + V3 { 0.3, 0, 0 }, q.heel));
    V3 footDir { 0.95, 0, 0.3 };
    V3 toeL = ankleL + unit(footDir) * (0.19 * s) + V3 { 0, -0.05 * s, 0 };

    // Arms: elbows hang towards the ground and the body's sides.
    V3 down { 0, -1, 0 };
    V3 elbowL = bend(shoulderL, hands, upperArm, forearm, down + lateral * 0.5);
    V3 elbowR = bend(shoulderR, hands, upperArm, forearm, down - lateral * 0.5);

    // Head over the ball, looking at it; `look` turns it after the ball.
    V3 head = neck + spine * (0.17 * s) + chest * (0.03 * s);
    V3 gaze = unit(lerp(unit(ball - head), unit(target + V3 { 0, 0.3, 0 }), std::fabs(q.look) / 90));

    const Look& L = m_look;
    std::vector<Part> parts;
    auto capsule = [&](V3 p0, V3 p1, double r, const Rgb& c, double bias = 0) {
        parts.push_back({ Part::Capsule, { p0, p1 }, { r * s, r * s }, c, project((p0 + p1) * 0.5).depth + bias });
    };
    auto hull = [&](std::vector<V3> pts, std::vector<double> rs, const Rgb& c, double depth) {
        for (double& r : rs)
            r *= s;
        parts.push_back({ Part::Hull, std::move(pts), std::move(rs), c, depth });
    };

    // Legs and shoes.
    Rgb legUpper = L.female ? L.skin : L.lower, legLower = L.female ? L.skin : L.lower;
    capsule(hipL, kneeL, L.female ? 0.066 : 0.074, legUpper);
    capsule(kneeL, ankleL, L.female ? 0.055 : 0.068, legLower);
    capsule(hipR, kneeR, L.female ? 0.066 : 0.074, legUpper);
    capsule(kneeR, ankleR, L.female ? 0.055 : 0.068, legLower);
    capsule(ankleL - unit(footDir) * (0.04 * s), toeL, 0.048, L.shoes);
    V3 heelR = ankleR - unit(toeR - ankleR) * (0.04 * s);
    capsule(heelR, toeR, 0.048, L.shoes, -0.01);

    // Torso: shirt over the chest, trousers or skirt over the hips.
    double torsoDepth = project((pelvis + neck) * 0.5).depth;
    V3 belly = pelvis + spine * (0.22 * s) + chest * (0.07 * s);
    V3 back = pelvis + spine * (0.3 * s) - chest * (0.08 * s);
    hull({ shoulderL, shoulderR, neck + chest * (0.05 * s), belly, back, hipL + V3 { 0, 0.06 * s, 0 },
             hipR + V3 { 0, 0.06 * s, 0 } },
        { 0.075, 0.075, 0.08, 0.1, 0.1, 0.1, 0.1 }, L.shirt, torsoDepth);
    if (L.female) {
        V3 hem = pelvis - spine * (0.16 * s);
        hull({ hipL, hipR, hem + hipSide * (0.12 * s), hem - hipSide * (0.12 * s), hem + hipFront * (0.1 * s) },
            { 0.1, 0.1, 0.06, 0.06, 0.06 }, L.lower, torsoDepth - 0.001);
    } else {
        hull({ hipL, hipR, pelvis - spine * (0.05 * s) }, { 0.09, 0.09, 0.09 }, L.lower, torsoDepth - 0.001);
    }

    // Neck and head, with a cap (or visor and ponytail).
    capsule(neck, head, 0.045, L.skin, 0.02);
    parts.push_back({ Part::Hull, { head }, { 0.105 * s }, L.skin, project(head).depth - 0.02 });
    V3 crown = head + V3 { 0, 0.035 * s, 0 } - gaze * (0.015 * s);
    if (L.female) {
        V3 tail = head - gaze * (0.12 * s) + V3 { 0, -0.02 * s, 0 };
        capsule(tail, tail + V3 { 0, -0.13 * s, 0 } - gaze * (0.04 * s), 0.035, L.hair, 0.05);
        parts.push_back(
            { Part::Hull, { crown - gaze * (0.015 * s) }, { 0.09 * s }, L.hair, project(head).depth - 0.021 });
        capsule(head + gaze * (0.06 * s) + V3 { 0, 0.05 * s, 0 }, head + gaze * (0.15 * s) + V3 { 0, 0.035 * s, 0 },
            0.03, L.cap, -0.03);
    } else {
        parts.push_back({ Part::Hull, { crown }, { 0.093 * s }, L.cap, project(head).depth - 0.021 });
        capsule(head + gaze * (0.07 * s) + V3 { 0, 0.05 * s, 0 }, head + gaze * (0.16 * s) + V3 { 0, 0.03 * s, 0 },
            0.028, L.cap, -0.03);
    }

    // Arms: short sleeves, then skin; a white glove on the left hand.
    capsule(shoulderL, elbowL, 0.045, L.skin, 0.001);
    capsule(shoulderL, lerp(shoulderL, elbowL, 0.5), 0.058, L.shirt, 0.0);
    capsule(elbowL, hands, 0.04, L.skin, 0.001);
    capsule(shoulderR, elbowR, 0.045, L.skin, 0.001);
    capsule(shoulderR, lerp(shoulderR, elbowR, 0.5), 0.058, L.shirt, 0.0);
    capsule(elbowR, hands, 0.04, L.skin, 0.001);
    parts.push_back(
        { Part::Hull, { hands - clubDir * (0.02 * s) }, { 0.048 * s }, hex(0xF8F8F8), project(hands).depth - 0.05 });

    // Club: shaft from the grip and a small head, toe away from the golfer.
    V3 gripTop = hands - clubDir * (0.06 * s);
    double shaftDepth = std::min(project(hands).depth, project(clubHead).depth) - 0.08;
    V3 toeDir = unit(cross(clubDir, target) * -1.0 + V3 { 0, 0, 0.0001 });
    if (m_putter) {
        parts.push_back({ Part::Shaft, { gripTop, clubHead }, { 0, 0 }, Rgb {}, shaftDepth });
        capsule(clubHead - target * (0.015 * s), clubHead + toeDir * (0.09 * s), 0.02, hex(0x3A3E44), -0.1);
    } else {
        parts.push_back({ Part::Shaft, { gripTop, clubHead }, { 0, 0 }, Rgb {}, shaftDepth });
        capsule(clubHead, clubHead + toeDir * (0.075 * s), 0.025, hex(0xA8AEB6), -0.1);
    }
    return parts;
}

} // namespace

void drawGolferFrame(Golfer golfer, int frame, Canvas& canvas)
{
    Look look = lookFor(golfer);
    bool putter = frame >= 17;
    const Pose& pose = putter ? kPutt[std::min(frame - 17, 5)] : kSwing[std::min(frame, 16)];
    Body body(look, putter);
    std::vector<Part> parts = body.pose(pose);
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.depth > b.depth; });
    cairo_t* cr = canvas.cr();
    for (const Part& p : parts) {
        switch (p.kind) {
        case Part::Capsule:
            drawCapsule(cr, p);
            break;
        case Part::Hull:
            drawHull(cr, p);
            break;
        case Part::Shaft:
            drawShaft(cr, p);
            break;
        }
    }
}

} // namespace artgen

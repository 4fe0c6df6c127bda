/*
 * Paints four standing pieces of scenery as cairo vector shapes on a canvas the caller supplies.
 * Each drawing starts with a translucent shadow at the foot, then adds wood or stems and finally
 * the crown or front column, so the order of calls decides what hides what. Positions are measured
 * from the middle of the width and mostly up from the bottom edge. The helpers finish each path
 * with a fill or stroke, which empties it for the next shape, but they leave their colour and line
 * width set. Fixed random seeds keep the foliage the same on each run.
 */
#include "tools/artgen/Scenery.h"

#include <cmath>

#include "tools/artgen/Noise.h"
#include "tools/artgen/Palette.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A leafy clump lit from the upper left: dark rim, body, highlight.
void clump(const Canvas& c, double x, double y, double r, const Rgb& dark, const Rgb& body, const Rgb& light)
{
    cairo_t* cr = c.cr();
    // The small inner circle sits up and to the left but wholly inside the outer one: its centre
    // is about 0.53 r away and its radius 0.1 r. That keeps the gradient a closed ball shape
    // instead of a cone.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this only gives up the one from
    // creation.
    cairo_pattern_destroy(g);
}

// A tapering limb from (x0, y0) to (x1, y1), bending through (cx, cy).
void limb(const Canvas& c, double x0, double y0, double cx, double cy, double x1, double y1, double w0, double w1,
    const Rgb& colour)
{
    cairo_t* cr = c.cr();
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // Unit normal of the straight line between the ends; the two ends must differ, or len is zero.
    // The widths are offsets to either side, so w0 = 6.5 gives a base 13 pixels across.
    double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, x0 + nx * w0, y0 + ny * w0);
    // Both control points coincide, so halfway along, the edge takes three quarters of its
    // position from the bend point and an eighth from each end. The offset there is the mean of
    // the two widths.
    cairo_curve_to(cr, cx + nx * (w0 + w1) / 2, cy + ny * (w0 + w1) / 2, cx + nx * (w0 + w1) / 2,
        cy + ny * (w0 + w1) / 2, x1 + nx * w1, y1 + ny * w1);
    cairo_line_to(cr, x1 - nx * w1, y1 - ny * w1);
    cairo_curve_to(cr, cx - nx * (w0 + w1) / 2, cy - ny * (w0 + w1) / 2, cx - nx * (w0 + w1) / 2,
        cy - ny * (w0 + w1) / 2, x0 - nx * w0, y0 - ny * w0);
    cairo_close_path(cr);
    // The shading runs across the foot only, from x0 - 2 w0 to x0 + 2 w0, and cairo extends the
    // end colours beyond. A limb leaning right therefore turns wholly dark: with w0 = 5 that
    // happens from 10 pixels right of the foot.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0 - w0 * 2, 0, x0 + w0 * 2, 0);
    Rgb lit = shade(colour, 1.25), dark = shade(colour, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Fills the canopy with clumps in three passes (shadow side first) inside
// an ellipse, so the crown has depth and a lit upper left.
void canopy(const Canvas& c, double cx, double cy, double rx, double ry, double clumpR, int count, uint32_t seed,
    const Rgb& dark, const Rgb& body, const Rgb& light)
{
    Random random(seed);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < count; ++i) {
            // The square root spreads the clumps evenly by area: a unit value of 0.25 gives
            // distance 0.5, so a quarter of them fall in the inner half-radius, which is a quarter
            // of the ellipse.
            double a = random.range(0, 2 * kPi), d = std::sqrt(random.unit());
            double x = cx + std::cos(a) * d * rx, y = cy + std::sin(a) * d * ry;
            // All three random values are drawn before the pass is looked at, so a highlight that
            // is skipped still uses up its numbers and the later clumps keep their places.
            double r = clumpR * random.range(0.7, 1.1);
            if (pass == 0) {
                clump(c, x + 2, y + 3, r * 1.1, shade(dark, 0.7), dark, body);
            } else if (pass == 1) {
                clump(c, x, y, r, dark, body, light);
            } else if (x < cx + rx * 0.3 && y < cy + ry * 0.1) {
                // Only centres left of cx + 0.3 rx and above cy + 0.1 ry get a highlight, hence
                // fewer than count of them as a rule.
                clump(c, x - 1.5, y - 2, r * 0.55, body, light, shade(light, 1.15));
            }
        }
    }
}

// The matrix is restored before the fill because the path already holds the stretched circle. Half
// the height is 0.18 rx: for rx = 16 that is 2.88, so a centre at h - 3 keeps the shadow just
// inside the bottom edge.
void groundShade(const Canvas& c, double cx, double y, double rx)
{
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    cairo_scale(cr, rx, rx * 0.18);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    c.setColour(hex(0x14301A, 0.45));
    cairo_fill(c.cr());
}

} // namespace

void drawParklandTree(Canvas& canvas)
{
    double w = canvas.width(), h = canvas.height(), cx = w / 2;
    groundShade(canvas, cx, h - 3, 16);
    const Rgb bark = palette::fernhill::kBark;
    limb(canvas, cx, h - 1, cx - 1, h - 30, cx + 1, h - 58, 6.5, 3.5, bark);
    // Both branches start inside the trunk and end inside the crown's ellipse, so the clumps drawn
    // later can cover their tips.
    limb(canvas, cx, h - 38, cx - 10, h - 50, cx - 20, h - 66, 3, 1.5, bark);
    limb(canvas, cx + 1, h - 44, cx + 10, h - 56, cx + 19, h - 70, 2.6, 1.3, bark);
    // Only clump centres are held inside the ellipse. The widest shadow clump adds 13 * 1.1 * 1.1
    // + 2, about 17.7, to rx = 28, reaching 45.7 of the 48 pixels on either side of a 96-pixel
    // canvas. Check this sum when enlarging the crown.
    canopy(canvas, cx, h - 80, 28, 29, 13, 26, 2601, palette::fernhill::kFoliageDark, palette::fernhill::kFoliage,
        palette::fernhill::kFoliageLight);
}

void drawMoorTree(Canvas& canvas)
{
    double w = canvas.width(), h = canvas.height(), cx = w / 2;
    groundShade(canvas, cx, h - 3, 14);
    const Rgb bark = palette::moors::kBark;
    // A pine bent by the sea wind: the trunk leans and the crown streams out.
    limb(canvas, cx, h - 1, cx + 4, h - 40, cx + 16, h - 78, 5, 2.5, bark);
    limb(canvas, cx + 8, h - 52, cx + 0, h - 62, cx - 14, h - 70, 2.2, 1.2, bark);
    limb(canvas, cx + 12, h - 72, cx + 20, h - 80, cx + 28, h - 84, 2, 1, bark);
    const Rgb dark = palette::moors::kFoliageDark, body = palette::moors::kFoliage,
              light = palette::moors::kFoliageLight;
    // Each of the three crowns has its own seed so their patterns differ. The right one reaches
    // furthest, 25 + 10 + 8.5 + 2 = 45.5 pixels from the middle.
    canopy(canvas, cx + 8, h - 90, 24, 12, 9, 16, 2701, dark, body, light);
    canopy(canvas, cx - 14, h - 72, 13, 7, 8, 7, 2702, dark, body, light);
    canopy(canvas, cx + 25, h - 80, 10, 6, 7, 6, 2703, dark, body, light);
}

void drawPalm(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height(), cx = w / 2;
    groundShade(canvas, cx, h - 3, 12);
    const Rgb trunk = palette::desert::kPalmTrunk;
    // The trunk curves up to a crown right of centre, ringed with leaf scars.
    auto trunkX = [&](double t) { return cx + 6 * t * t; };
    // Measured from the top edge, unlike the other heights here, so a taller canvas lengthens the
    // trunk.
    const double topY = 30;
    // On a 128-pixel canvas the 25 discs lie 4 pixels apart and are 5.2 high, so they overlap
    // without gaps. The radius shrinks from 4.6 to 3, and odd discs get a darker right side, which
    // makes the rings.
    for (int i = 0; i <= 24; ++i) {
        double t = i / 24.0, y = h - 2 - t * (h - 2 - topY);
        double r = 4.6 - 1.6 * t;
        cairo_save(cr);
        cairo_translate(cr, trunkX(t), y);
        cairo_scale(cr, r, 2.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(trunkX(t) - r, 0, trunkX(t) + r, 0);
        Rgb lit = shade(trunk, 1.3), dark = shade(trunk, (i % 2) ? 0.55 : 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    double tx = trunkX(1), ty = topY;
    // Fronds: arched, tapering, drawn back to front.
    const double angles[] = { 200, 340, 160, 20, 235, 305, 120, 60, 270 };
    // The first four fronds are longer and darker and go down first, so the five shorter, lighter
    // ones lie over them.
    for (int i = 0; i < 9; ++i) {
        double a = angles[i] * kPi / 180;
        double len = (i < 4) ? 35 : 28;
        // With y growing downwards, 270 degrees points up. The squared cosine lowers sideways tips
        // most: at 340 degrees the tip ends about 5.8 below the crown, at 270 degrees 15.4 above
        // it.
        double ex = tx + std::cos(a) * len, ey = ty + std::sin(a) * len * 0.55 + (std::cos(a) * std::cos(a)) * 14;
        double mx = tx + std::cos(a) * len * 0.5, my = ty + std::sin(a) * len * 0.4 - 10;
        Rgb leaf = (i < 4) ? palette::desert::kPalmLeafDark : palette::desert::kPalmLeaf;
        // Each half returns along the same middle curve, so the two meet without a gap under the
        // rib stroked afterwards. Side -1 is the upper, lighter half.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, tx, ty);
            cairo_curve_to(cr, mx, my + side * 4.5, mx + (ex - mx) * 0.5, my + (ey - my) * 0.5 + side * 4, ex, ey);
            cairo_curve_to(cr, mx + (ex - mx) * 0.5, my + (ey - my) * 0.5, mx, my, tx, ty);
            cairo_close_path(cr);
            canvas.setColour(side < 0 ? shade(leaf, 1.2) : leaf);
            cairo_fill(cr);
        }
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, mx, my, mx + (ex - mx) * 0.5, my + (ey - my) * 0.5, ex, ey);
        canvas.setColour(shade(leaf, 0.55));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    const Rgb nut = hex(0x6A4A2A);
    for (int i = 0; i < 3; ++i)
        clump(canvas, tx - 3 + i * 3, ty + 3 + (i % 2), 2.6, shade(nut, 0.6), nut, shade(nut, 1.4));
}

void drawCactus(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height(), cx = w / 2;
    groundShade(canvas, cx, h - 2, 9);
    const Rgb body = palette::desert::kCactus;
    // Here top is the highest point of the dome, whose centre lies r below it. The arc from pi to
    // 2 pi passes over the top because y grows downwards.
    auto column = [&](double x, double top, double bottom, double r) {
        cairo_move_to(cr, x - r, bottom);
        cairo_line_to(cr, x - r, top + r);
        cairo_arc(cr, x, top + r, r, kPi, 2 * kPi);
        cairo_line_to(cr, x + r, bottom);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(x - r, 0, x + r, 0);
        Rgb lit = shade(body, 1.35), dark = shade(body, 0.55);
        cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(g, 0.45, body.r, body.g, body.b);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Ribs.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, x + i * r * 0.5, top + r * 0.6);
            cairo_line_to(cr, x + i * r * 0.5, bottom);
        }
        canvas.setColour(shade(body, 0.6));
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    };
    auto elbow = [&](double x0, double x1, double y, double r) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        canvas.setColour(shade(body, 0.85));
        cairo_set_line_width(cr, r * 2);
        cairo_stroke(cr);
    };
    // The elbows go first: the arms stand on their outer ends, and the main column, drawn last,
    // hides the inner ends at cx.
    elbow(cx, cx - 11, h - 24, 3.6);
    elbow(cx, cx + 11, h - 34, 3.4);
    column(cx - 12, h - 44, h - 24, 3.6);
    column(cx + 12, h - 52, h - 34, 3.4);
    column(cx, h - 62, h - 1, 6);
}

} // namespace artgen

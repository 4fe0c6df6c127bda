/*
 * Draws the small flat pictures as cairo vector paths straight onto the Canvas it is given. The
 * work follows one pattern: build a path, then hand it to fillStroke, glyphStroke or glyphFill,
 * which paint it and leave the context's path empty for the next shape. drawKeyIcon lays the
 * shared disc down first and a glyph over it, so the order of calls is the stacking order. Most
 * coordinates are fixed pixel numbers for the sizes given in Icons.h, so a canvas of another size
 * needs new numbers, not just a new size.
 */
#include "tools/artgen/Icons.h"

#include <cmath>

#include "tools/artgen/Palette.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kDiscTop = hex(0x178A80);
const Rgb kDiscBottom = hex(0x0B4A52);
const Rgb kGlyph = hex(0xFFFFFF);
const Rgb kGlyphShadow = hex(0x062A2E, 0.8);

// The preserving fill keeps the path alive for the outline, and the stroke then clears it. The
// line is centred on the edge, so half its width covers the fill.
void fillStroke(const Canvas& c, const Rgb& fill, const Rgb& line, double width)
{
    c.setColour(fill);
    cairo_fill_preserve(c.cr());
    c.setColour(line);
    cairo_set_line_width(c.cr(), width);
    cairo_stroke(c.cr());
}

// The round background shared by the key-bar icons.
void disc(const Canvas& c)
{
    cairo_t* cr = c.cr();
    // The width alone sets the centre and radius, so the canvas must be square. At 40 pixels the
    // radius is 18.5 and the 1.6 rim reaches 19.3, inside the 20 available.
    double r = c.width() / 2.0;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height());
    // The alpha is given here for each stop, so whatever lies behind the disc shows through
    // slightly.
    cairo_pattern_add_color_stop_rgba(g, 0, kDiscTop.r, kDiscTop.g, kDiscTop.b, 0.92);
    cairo_pattern_add_color_stop_rgba(g, 1, kDiscBottom.r, kDiscBottom.g, kDiscBottom.b, 0.92);
    cairo_arc(cr, r, r, r - 1.5, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    c.setColour(hex(0xE8FFF8, 0.95));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// Strokes the current path twice: a dark shadow one pixel lower, then white.
void glyphStroke(const Canvas& c, double width)
{
    cairo_t* cr = c.cr();
    // Stroking consumes the path, so a copy is kept to replay it twice. The copy holds user
    // coordinates, and appending it under the shifted matrix is what moves the shadow down.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    c.setColour(kGlyphShadow);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Restoring drops the one-pixel shift before the white pass. The path is not part of the saved
    // state, so it is rebuilt from the copy.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    c.setColour(kGlyph);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

// Copies and replays the path as glyphStroke does, but fills it, for closed shapes such as the
// ball and the club head.
void glyphFill(const Canvas& c)
{
    cairo_t* cr = c.cr();
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    c.setColour(kGlyphShadow);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    c.setColour(kGlyph);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

// Only adds the shaft line to the path; the caller strokes it at its own width.
void clubPath(cairo_t* cr, double gx, double gy, double hx, double hy)
{
    cairo_move_to(cr, gx, gy);
    cairo_line_to(cr, hx, hy);
}

// The head is laid out around the shaft's lower end (hx, hy) and turned by angle in radians,
// clockwise on screen because y grows downward.
void clubHead(const Canvas& c, double hx, double hy, double angle)
{
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -1.5, -2);
    cairo_line_to(cr, 7.5, 0.5);
    cairo_curve_to(cr, 8.5, 1, 8.5, 3.5, 7, 3.8);
    cairo_line_to(cr, -1.5, 3);
    cairo_close_path(cr);
    // Points are transformed as they are added, so the head stays turned after the restore.
    // Filling only now keeps the shadow straight below it instead of along the turned axis.
    cairo_restore(cr);
    glyphFill(c);
}

// The trail is an arc of radius 19 around (20, 8), near the grip. It starts at about (13, 26),
// beside the head at (12, 25), and ends at about (1.5, 12).
void swingIcon(const Canvas& c)
{
    cairo_t* cr = c.cr();
    // Motion trail of the club head.
    cairo_arc(cr, 20, 8, 19, kPi * 0.62, kPi * 0.93);
    c.setColour(hex(0xFFFFFF, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    clubPath(cr, 21, 7, 12, 25);
    glyphStroke(c, 2.4);
    clubHead(c, 12, 25, 0.35);
    // The ball on its tee.
    cairo_move_to(cr, 26, 33);
    cairo_line_to(cr, 27, 28);
    cairo_line_to(cr, 28, 33);
    cairo_close_path(cr);
    glyphFill(c);
    // The ball's lower edge is at 28.9 and the tee's tip at 28, so drawing the ball last hides the
    // tip.
    cairo_arc(cr, 27, 25.5, 3.4, 0, 2 * kPi);
    glyphFill(c);
}

void menuIcon(const Canvas& c)
{
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        // The bars lie at 13.5, 20 and 26.5, which puts the middle one on the centre of the
        // 40-pixel disc.
        double y = 13.5 + i * 6.5;
        cairo_move_to(cr, 12, y);
        cairo_line_to(cr, 28, y);
    }
    glyphStroke(c, 3.2);
}

void clubIcon(const Canvas& c)
{
    cairo_t* cr = c.cr();
    clubPath(cr, 27, 8, 15, 28);
    glyphStroke(c, 2.6);
    clubHead(c, 15, 28, 0.2);
    // Grip.
    cairo_move_to(cr, 27.5, 7);
    cairo_line_to(cr, 25, 11.5);
    glyphStroke(c, 4.2);
}

void mapIcon(const Canvas& c)
{
    cairo_t* cr = c.cr();
    // A folded map of three panels.
    const double xs[4] = { 9, 16.5, 23.5, 31 };
    // The fold heights alternate between 12 and 10 to give the zigzag. Neighbouring panels share
    // both corners of a fold, so no gap opens between them.
    const double top[4] = { 12, 10, 12, 10 };
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, xs[i], top[i]);
        cairo_line_to(cr, xs[i + 1], top[i + 1]);
        cairo_line_to(cr, xs[i + 1], top[i + 1] + 18);
        cairo_line_to(cr, xs[i], top[i] + 18);
        cairo_close_path(cr);
        Rgb panel = (i == 1) ? hex(0xDDF2D2) : hex(0xFFFFFF);
        fillStroke(c, panel, hex(0x0B4A52), 1.0);
    }
    // A fairway and a green with its pin.
    cairo_move_to(cr, 11, 26);
    // The fairway ends at (25, 17), under the green of radius 3 around (25.5, 17), so the green
    // must be painted after it.
    cairo_curve_to(cr, 16, 22, 19, 24, 25, 17);
    c.setColour(hex(0x5DB04A));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    cairo_arc(cr, 25.5, 17, 3, 0, 2 * kPi);
    c.setColour(hex(0x86D060));
    cairo_fill(cr);
    cairo_move_to(cr, 26, 17);
    cairo_line_to(cr, 26, 10);
    c.setColour(hex(0x333333));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 26, 10);
    cairo_line_to(cr, 30, 11.5);
    cairo_line_to(cr, 26, 13);
    cairo_close_path(cr);
    c.setColour(hex(0xE03A2E));
    cairo_fill(cr);
}

void zoomIcon(const Canvas& c, bool in)
{
    cairo_t* cr = c.cr();
    cairo_arc(cr, 17.5, 17.5, 7.5, 0, 2 * kPi);
    glyphStroke(c, 2.6);
    // The handle starts where the lens ring crosses the diagonal: 17.5 + 7.5 * 0.707 is about
    // 22.8.
    cairo_move_to(cr, 23, 23);
    cairo_line_to(cr, 29.5, 29.5);
    glyphStroke(c, 4.2);
    cairo_move_to(cr, 13.5, 17.5);
    cairo_line_to(cr, 21.5, 17.5);
    // The upright bar turns the minus into a plus. It joins the same path, so one glyphStroke call
    // paints both bars.
    if (in) {
        cairo_move_to(cr, 17.5, 13.5);
        cairo_line_to(cr, 17.5, 21.5);
    }
    glyphStroke(c, 2.2);
}

} // namespace

void drawArrow(Arrow direction, Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height();
    // The triangle is drawn pointing right in a 10 x 12 box and turned.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    switch (direction) {
    case Arrow::Right:
        break;
    case Arrow::Left:
        cairo_rotate(cr, kPi);
        break;
    case Arrow::Up:
        // With y growing downward a positive angle turns clockwise, so up needs the negative
        // quarter turn.
        cairo_rotate(cr, -kPi / 2);
        break;
    case Arrow::Down:
        cairo_rotate(cr, kPi / 2);
        break;
    }
    cairo_move_to(cr, -3.6, -5.0);
    cairo_line_to(cr, 4.2, 0);
    cairo_line_to(cr, -3.6, 5.0);
    cairo_close_path(cr);
    cairo_restore(cr);
    fillStroke(canvas, kGlyph, hex(0x0B4A52), 1.3);
}

// A number without a case here, such as 18, leaves the bare disc.
void drawKeyIcon(int picture, Canvas& canvas)
{
    disc(canvas);
    switch (picture) {
    case 16:
        swingIcon(canvas);
        break;
    case 17:
        menuIcon(canvas);
        break;
    case 19:
        clubIcon(canvas);
        break;
    case 20:
        mapIcon(canvas);
        break;
    case 21:
        zoomIcon(canvas, false);
        break;
    case 22:
        zoomIcon(canvas, true);
        break;
    default:
        break;
    }
}

void drawCloseMark(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    cairo_arc(cr, 6, 6, 5.4, 0, 2 * kPi);
    fillStroke(canvas, hex(0xC8453A), hex(0xFFFFFF), 1.0);
    cairo_move_to(cr, 3.8, 3.8);
    cairo_line_to(cr, 8.2, 8.2);
    cairo_move_to(cr, 8.2, 3.8);
    cairo_line_to(cr, 3.8, 8.2);
    canvas.setColour(kGlyph);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void drawButton(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height();
    // The inset is half the 1.5 outline, so the stroke stays wholly inside the canvas.
    canvas.roundedRect(0.75, 0.75, w - 1.5, h - 1.5, 6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.18, 0.62, 0.56);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.09, 0.47, 0.44);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.33, 0.33);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    canvas.setColour(hex(0x05302E));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A soft top highlight.
    canvas.roundedRect(2.5, 2, w - 5, h / 2 - 2, 4.5);
    // On a button 20 high the highlight covers rows 2 to 10, the upper half only.
    canvas.setColour(hex(0xFFFFFF, 0.16));
    cairo_fill(cr);
}

void drawBall(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    // The inner circle sits up and left of the outer one, which moves the bright spot off centre
    // and leaves the darkest shade at the lower right.
    cairo_pattern_t* g = cairo_pattern_create_radial(3.0, 2.8, 0.4, 4, 4, 4.2);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.7, 0.9, 0.91, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.64, 0.7);
    cairo_arc(cr, 4, 4, 3.8, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawBallShadow(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, 4, 2);
    // Scaling turns the unit circle into an ellipse 8 wide and 4 high. The gradient is set under
    // the same scale, so it fades to nothing exactly at the rim.
    cairo_scale(cr, 4, 2);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.1, 0.05, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.05, 0.1, 0.05, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.1, 0.05, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void drawFlag(Canvas& canvas)
{
    cairo_t* cr = canvas.cr();
    double h = canvas.height();
    // Pennant, waving away from the pin.
    cairo_move_to(cr, 12.5, 3);
    cairo_curve_to(cr, 16, 1.5, 19, 5.5, 23, 4);
    cairo_line_to(cr, 23, 15);
    cairo_curve_to(cr, 19, 16.5, 16, 12.5, 12.5, 14);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(12, 0, 23, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.2, 0.16);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.82, 0.12, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.28, 0.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    canvas.setColour(hex(0x5A0E0A));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The pin: white with a dark edge so it reads against sky and grass.
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 12, h);
    canvas.setColour(hex(0x2A2A2A));
    // The dark line is 2.6 wide and the white one over it 1.4, leaving 0.6 of edge on each side.
    // Both cover the pennant's inner edge.
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 12, h);
    canvas.setColour(hex(0xF4F4F0));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The cap style stays set on the context, so the butt caps used for the pin would otherwise
    // carry over to later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 12, 2, 1.6, 0, 2 * kPi);
    canvas.setColour(hex(0xE8C040));
    cairo_fill(cr);
}

} // namespace artgen

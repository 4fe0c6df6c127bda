/*
 * Paints a small golf scene along the bottom of the canvas and then two lines of lettering above
 * it. The scene comes first and needs no font, so when the font cannot be loaded the picture keeps
 * its landscape and the function returns normally after a message. For the lettering, a FreeType
 * face is wrapped in a cairo font face, which takes over the duty of freeing it. Horizontal places
 * in the scene are mostly fixed pixels, while heights count up from the bottom edge.
 */
#include "tools/artgen/Title.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>

#include "tools/artgen/Palette.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lettering centred on x at baseline y: a dark outline, a drop shadow and a
// vertical gradient fill.
void lettering(const Canvas& c, const char* text, double size, double cx, double y, const Rgb& top, const Rgb& bottom)
{
    cairo_t* cr = c.cr();
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Centres the visible ink, not the advance width. With width 100, bearing 2 and cx = 80, x
    // becomes 28 and the ink runs from 30 to 130.
    double x = cx - ext.width / 2 - ext.x_bearing;
    cairo_move_to(cr, x + 1.2, y + 1.6);
    cairo_text_path(cr, text);
    c.setColour(hex(0x0A2A1A, 0.55));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // Drawing the text path moved the current point to the end of the word, so the second copy
    // needs its own start.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    c.setColour(hex(0x123A22));
    cairo_set_line_width(cr, 3.0);
    // The path is kept for the gradient fill, which then covers the inner half of the 3-pixel
    // stroke and leaves 1.5 pixels of outline outside the letters.
    cairo_stroke_preserve(cr);
    // For letters standing on the baseline, y_bearing is about -height, so the terms cancel to y -
    // height and the gradient runs from the top of the letters to the baseline.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - ext.height - ext.y_bearing - ext.height, 0, y);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void hills(const Canvas& c)
{
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Everything below sits inside a wide ellipse, so the scene ends softly.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - 20);
    cairo_scale(cr, w / 2 - 1, 20);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // Clipping comes after the restore on purpose: a restore would also undo a clip set inside the
    // saved state. The ellipse spans h - 40 to h.
    cairo_clip(cr);
    // Far hill, near fairway, then the green.
    cairo_move_to(cr, 0, h - 22);
    // The hill shapes run out to the canvas corners and rely on the clip to round them off.
    cairo_curve_to(cr, 40, h - 44, 90, h - 30, w, h - 40);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    c.setColour(hex(0x3E8A3A));
    cairo_fill(cr);
    cairo_move_to(cr, 0, h - 12);
    cairo_curve_to(cr, 50, h - 30, 110, h - 14, w, h - 24);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h - 30, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.76, 0.32);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.27, 0.55, 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_translate(cr, 122, h - 21);
    cairo_scale(cr, 20, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    c.setColour(palette::kGreen);
    cairo_fill(cr);
    // The flag and the flight rise above h - 40 and would be cut off by the clip. This removes
    // every clip on the context, including one set by a caller.
    cairo_reset_clip(cr);
    // The flag on the green.
    cairo_move_to(cr, 124, h - 21);
    cairo_line_to(cr, 124, h - 44);
    c.setColour(hex(0xF4F4F0));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_move_to(cr, 124.5, h - 44);
    cairo_curve_to(cr, 128, h - 45.5, 131, h - 42, 135, h - 43);
    cairo_line_to(cr, 135, h - 36);
    cairo_curve_to(cr, 131, h - 35, 128, h - 38.5, 124.5, h - 37);
    cairo_close_path(cr);
    c.setColour(hex(0xE0322A));
    cairo_fill(cr);
    cairo_arc(cr, 124, h - 21.5, 1.6, 0, 2 * kPi);
    c.setColour(hex(0x1A2A1A));
    cairo_fill(cr);
    // A ball in flight with its arc.
    cairo_move_to(cr, 26, h - 16);
    // The curve ends at (108, h - 50), the centre of the ball drawn below; move both together.
    cairo_curve_to(cr, 50, h - 70, 90, h - 72, 108, h - 50);
    c.setColour(hex(0xFFFFFF, 0.55));
    cairo_set_line_width(cr, 1.2);
    double dash[] = { 3, 3 };
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays on the context, so without this the ball's outline would be dashed
    // too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, 108, h - 50, 2.6, 0, 2 * kPi);
    c.setColour(hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    c.setColour(hex(0x6A7A8A));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

} // namespace

void drawTitle(Canvas& canvas, const std::string& fontFile)
{
    cairo_t* cr = canvas.cr();
    hills(canvas);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face is only tried once the library has started, so a library that is set in the failure
    // branch must be released there.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "artgen: cannot load the font %s; the title has no lettering\n", fontFile.c_str());
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo may keep the face in its cache after we let go: it frees the
    // FreeType face itself when it no longer needs it.
    static cairo_user_data_key_t faceKey;
    // Cairo identifies the attached data by the key's address, which is why the key is static.
    // From here on the face must not be freed by hand.
    cairo_font_face_set_user_data(font, &faceKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, glyph shapes and widths are not snapped to whole pixels, so the lettering
    // keeps the font's own proportions.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_set_font_face(cr, font);
    double w = canvas.width();
    lettering(canvas, "Fernhill", 33, w / 2, 36, hex(0xFFFFFF), hex(0xD8F0C8));
    lettering(canvas, "GOLF", 22, w / 2, 60, hex(0xFFE36A), hex(0xF2A22A));
    // Puts the default font back, which drops the context's reference to ours; the destroy call
    // below then drops the one from creation.
    cairo_set_font_face(cr, nullptr);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(font);
    // The FreeType library stays loaded for the life of the program, since
    // cairo's cache may still hold the face.
}

} // namespace artgen

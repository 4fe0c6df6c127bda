/*
 * Draws overhead pictures of holes, a contact sheet that gathers them and a sheet of the wind
 * arrow. drawHolePreview frames the line of play in a square, paints the ground, adds the markers
 * and writes a PNG. The PreviewHole it returns holds file paths, not pixels, so writeContactSheet
 * reads the pictures back from disk and has to run after the holes are drawn. writeArrowSheet
 * stands apart and loads the arrow itself.
 */
#include "tools/holecheck/Preview.h"

#include "course/HoleTable.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "game/Courses.h"
#include "runtime/Array.h"
#include "runtime/String.h"
#include "sprites/Vpicture.h"
#include "tools/holecheck/HoleMap.h"
#include "tools/toolkit/CairoImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSize = 256;

// Flat colours of the ground kinds 0..11 (0: beyond the map, drawn as sea).
const uint32_t kKindColour[12] = { 0x2a5d9c, 0x3f7d2e, 0x69b24c, 0x2f6fc0, 0x8ede6e, 0xa88f64, 0xeadcaa, 0xd9c08c,
    0x23502c, 0x4f8a3a, 0x7c5c78, 0x8e8c5c };

} // namespace

PreviewHole drawHolePreview(int course, int hole, VpolyTerrain& terrain, Ref<Vilib> pictures, const std::string& dir,
    const std::string& viewTool, const std::string& dataDir)
{
    const HolePositions& row = holePositions(course, hole);
    double x0 = std::min({ row.teeX, row.aimX, row.cupX }), x1 = std::max({ row.teeX, row.aimX, row.cupX });
    double z0 = std::min({ row.teeZ, row.aimZ, row.cupZ }), z1 = std::max({ row.teeZ, row.aimZ, row.cupZ });
    // The longer extent of tee, aim and cup plus 40 map pixels at both ends gives a square, so one
    // step serves both axes. With the tee at z 436, the cup at z 76 and the aim between them, an
    // extent of 360 gives side 440, cz 36 and a step of about 1.72; the cup then lands near row 23
    // and the tee near row 233.
    double side = std::max(x1 - x0, z1 - z0) + 80;
    double cx = (x0 + x1) / 2 - side / 2, cz = (z0 + z1) / 2 - side / 2;
    double step = side / kSize;

    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    if (pictures) {
        // The game's own overhead drawing of the whole map at 1:1, cropped
        // and scaled.
        // The kinds are set already; only the picture library is new.
        for (int32_t i = 0; i < terrain.m_colorCount; ++i)
            terrain.setFillPicture(i, pictures, terrain.m_pictureOf[i]);
        // The window and scale are set on the caller's terrain and stay set after the return, as
        // do the fill pictures. 32768 is 1.0 in fixed point, so one map pixel fills one frame
        // pixel.
        terrain.m_left = terrain.m_top = 0;
        terrain.m_right = terrain.m_bottom = 512;
        terrain.m_absScale = 32768;
        IntArray frame = allocInt(512 * 512);
        terrain.draw(frame, 512, 512, 0, 0, 512, 512);
        cairo_surface_t* map = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 512, 512);
        cairo_surface_flush(map);
        uint32_t* mp = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(map));
        // Cairo gives the stride in bytes and may pad its rows, so pixels are indexed by stride /
        // 4 and not by the width.
        int ms = cairo_image_surface_get_stride(map) / 4;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                mp[y * ms + x] = uint32_t(frame[y * 512 + x]) & 0xFFFFFF;
        // Cairo has to be told of pixels written behind its back before the surface serves as a
        // source.
        cairo_surface_mark_dirty(map);
        cairo_t* c = cairo_create(img);
        // Beyond the map edge the game shows water.
        cairo_set_source_rgb(c, 0x2a / 255.0, 0x5d / 255.0, 0x9c / 255.0);
        cairo_paint(c);
        // Cairo applies the last transform first: a map point is shifted by (-cx, -cz) and then
        // divided by step. This is the mapping the lambda below uses, so tee and flag sit on the
        // right ground.
        cairo_scale(c, 1 / step, 1 / step);
        cairo_translate(c, -cx, -cz);
        cairo_set_source_surface(c, map, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
        cairo_rectangle(c, 0, 0, 512, 512);
        cairo_fill(c);
        cairo_destroy(c);
        cairo_surface_destroy(map);
    } else {
        uint32_t* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img));
        int stride = cairo_image_surface_get_stride(img) / 4;
        cairo_surface_flush(img);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Half a pixel is added to sample the centre of each preview pixel. The square may
                // reach past the map, so mx and mz can be negative; kindAt then answers 0 and the
                // sea colour stays unshaded.
                double mx = cx + (x + 0.5) * step, mz = cz + (y + 0.5) * step;
                int k = kindAt(terrain, mx, mz);
                uint32_t c = kKindColour[k];
                if (k != 0)
                    c = uint32_t(terrain.slopeShade(int32_t(mx * 32768), int32_t(mz * 32768), int32_t(c)));
                px[y * stride + x] = c & 0xFFFFFF;
            }
        }
        cairo_surface_mark_dirty(img);
    }
    cairo_t* cr = cairo_create(img);
    auto at = [&](double mx, double mz, double& sx, double& sy) {
        sx = (mx - cx) / step;
        sy = (mz - cz) / step;
    };
    double tx, ty, ax, ay, gx, gy;
    at(row.teeX, row.teeZ, tx, ty);
    at(row.aimX, row.aimZ, ax, ay);
    at(row.cupX, row.cupZ, gx, gy);
    // The same limit of 20 as in playLength, so the drawn line bends at the aiming point just when
    // the length in the label is measured through it.
    bool straight = std::hypot(row.cupX - row.aimX, row.cupZ - row.aimZ) < 20;
    // The line of play.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1);
    double dash[] = { 3, 3 };
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, tx, ty);
    if (!straight)
        cairo_line_to(cr, ax, ay);
    cairo_line_to(cr, gx, gy);
    cairo_stroke(cr);
    // The flag pole is stroked with this context too and would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Tee and flag.
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Marker sizes are in preview pixels and do not change with the hole's scale. Rows count
    // downwards, so the pole rises from the cup to gy - 12.
    cairo_arc(cr, tx, ty, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, gx, gy);
    cairo_line_to(cr, gx, gy - 12);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_move_to(cr, gx, gy - 12);
    cairo_line_to(cr, gx + 7, gy - 9.5);
    cairo_line_to(cr, gx, gy - 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);

    char name[64];
    // Holes are indexed from 0 but named from 1: course 0, hole 0 becomes c0_hole01.png.
    std::snprintf(name, sizeof name, "c%d_hole%02d.png", course, hole + 1);
    PreviewHole out;
    out.file = dir + "/" + name;
    std::string error;
    if (!toolkit::writeSurfacePng(out.file, img, error))
        std::fprintf(stderr, "holecheck: %s\n", error.c_str());
    cairo_surface_destroy(img);
    char label[96];
    static const char* courses[3] = { "Fernhill Classic", "Desert Palms", "Maritime Moors" };
    std::snprintf(
        label, sizeof label, "%s %d  par %d  %.0f yd", courses[course], hole + 1, courses::par(hole), playLength(row));
    out.label = label;
    if (!viewTool.empty()) {
        std::snprintf(name, sizeof name, "c%d_hole%02d_tee.png", course, hole + 1);
        std::string view = dir + "/" + name;
        std::string cmd = "\"" + viewTool + "\" --data \"" + dataDir + "\" --course " + std::to_string(course)
            + " --hole-index " + std::to_string(hole) + " --out \"" + view + "\" > /dev/null";
        // The path is recorded only when the command returns 0; otherwise view stays empty and the
        // contact sheet leaves that half of the cell blank.
        if (std::system(cmd.c_str()) == 0)
            out.view = view;
        else
            std::printf("c%d hole %d: the view tool failed\n", course, hole + 1);
    }
    return out;
}

bool writeContactSheet(const std::vector<PreviewHole>& holes, const std::string& path)
{
    // Overhead and tee view side by side, six holes to a row.
    const int cols = 6, pad = 8, labelH = 16, viewW = 192;
    // Rounds up to whole rows: 18 holes take 3 rows, 19 take 4.
    int rows = int(holes.size() + cols - 1) / cols;
    // A cell is 256 + 192 + 2 + 8 = 458 wide and 256 + 16 + 8 = 280 high, its trailing pad
    // included; the extra pad in the sheet size is the left and top margin.
    int cellW = kSize + viewW + 2 + pad, cellH = kSize + labelH + pad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW + pad, rows * cellH + pad);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (size_t i = 0; i < holes.size(); ++i) {
        double x = pad + double(i % cols) * cellW, y = pad + double(i / cols) * cellH;
        std::string error;
        // A picture that cannot be read is skipped without a message, and its cell keeps the
        // label.
        if (cairo_surface_t* img = toolkit::readSurfacePng(holes[i].file, error)) {
            cairo_set_source_surface(cr, img, x, y + labelH);
            cairo_paint(cr);
            cairo_surface_destroy(img);
        }
        if (!holes[i].view.empty()) {
            if (cairo_surface_t* view = toolkit::readSurfacePng(holes[i].view, error)) {
                // The view is scaled to the height of the overhead picture and its width follows.
                // A 240 x 320 view would shrink by 0.8 to 192 x 256, just filling viewW; a
                // relatively wider one would run past it.
                double sc = double(kSize) / cairo_image_surface_get_height(view);
                // Save and restore keep the shift and scale from reaching the label and the cells
                // that follow.
                cairo_save(cr);
                cairo_translate(cr, x + kSize + 2, y + labelH);
                cairo_scale(cr, sc, sc);
                cairo_set_source_surface(cr, view, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(view);
            }
        }
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
        cairo_move_to(cr, x + 2, y + 12);
        cairo_show_text(cr, holes[i].label.c_str());
    }
    cairo_destroy(cr);
    std::string error;
    bool ok = toolkit::writeSurfacePng(path, sheet, error);
    cairo_surface_destroy(sheet);
    if (!ok)
        std::fprintf(stderr, "holecheck: %s\n", error.c_str());
    std::printf("contact sheet: %s\n", path.c_str());
    return ok;
}

bool writeArrowSheet(const std::string& dir)
{
    const int side = kWindArrowSize;
    const int cell = side * 4;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cell * 8, cell * 4);
    cairo_surface_flush(sheet);
    uint32_t* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(sheet));
    int stride = cairo_image_surface_get_stride(sheet) / 4;
    Ref<Vswf> reader = create<Vswf>();
    Ref<Vpolyn> arrow = create<Vpolyn>();
    IntArray frame = allocInt(side * side);
    for (int k = 0; k < kArrowDirections; ++k) {
        reader->load(arrow, str("arrow"), side, side, kArrowEdgeCapacity, kArrowColorCapacity, k * kArrowTurnStep);
        arrow->m_left = arrow->m_top = 0;
        arrow->m_right = arrow->m_bottom = side;
        arrow->m_absScale = 32768;
        // One frame serves all directions, so it is refilled with the background before each draw;
        // otherwise earlier arrows would remain around the new one.
        for (int i = 0; i < side * side; ++i)
            frame[i] = 0x203040;
        arrow->draw(frame, side, side, 0, 0, side, side);
        // Eight directions to a row: k = 13 goes to column 5 of row 1. Dividing x and y by 4 below
        // repeats each arrow pixel as a 4 x 4 block, which keeps the edges sharp.
        int ox = (k % 8) * cell, oy = (k / 8) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                px[(oy + y) * stride + ox + x] = uint32_t(frame[(y / 4) * side + x / 4]) & 0xFFFFFF;
    }
    cairo_surface_mark_dirty(sheet);
    std::string path = dir + "/arrow.png", error;
    bool ok = toolkit::writeSurfacePng(path, sheet, error);
    cairo_surface_destroy(sheet);
    if (!ok)
        std::fprintf(stderr, "holecheck: %s\n", error.c_str());
    return ok;
}

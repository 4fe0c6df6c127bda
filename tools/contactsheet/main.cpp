// contactsheet: one PNG showing every picture of a library at the size the
// game draws it, labelled with its number, the ground textures tiled 2 x 2
// (to show their seams), and a strip of each golfer's swing and putt.
//   contactsheet --manifest FILE (--images DIR | --library DIR/NAME) --out SHEET.png
//                [--zoom N] [--width N] [--first N] [--last N]
// --images shows the PNG sources; --library decodes the packed library
// (DIR/NAME0.bin, ...) through the game's own picture reader.
// --first and --last keep only that range of picture numbers.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "hostio/CommandLine.h"
#include "tools/contactsheet/LibraryImages.h"
#include "tools/piclib/Manifest.h"
#include "tools/toolkit/CairoImage.h"

namespace {

struct Entry {
    int number;
    char type;
    std::string file;
    piclib::HotSpot hotX, hotY;
    cairo_surface_t* image = nullptr;
};

const char kUsage[] = "usage: contactsheet --manifest FILE (--images DIR | --library DIR/NAME) --out SHEET.png\n"
                      "                    [--zoom N] [--width N] [--first N] [--last N]\n"
                      "  --manifest FILE     the library's picture list\n"
                      "  --images DIR        show the PNG sources in DIR\n"
                      "  --library DIR/NAME  show the pictures decoded from DIR/NAME0.bin, ... by the game's reader\n"
                      "  --out SHEET.png     the sheet to write\n"
                      "  --zoom N            magnify the sheet N times (1..8, default 1)\n"
                      "  --width N           sheet width before zooming (200..4000, default 1120)\n"
                      "  --first N, --last N keep only pictures N and above, or N and below\n";

void label(cairo_t* cr, double x, double y, const std::string& text)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 9);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_show_text(cr, text.c_str());
}

// A light checker behind each picture so transparency shows.
void checker(cairo_t* cr, double x, double y, int w, int h)
{
    for (int j = 0; j < h; j += 4) {
        for (int i = 0; i < w; i += 4) {
            bool dark = ((i / 4) + (j / 4)) & 1;
            cairo_set_source_rgb(cr, dark ? 0.72 : 0.84, dark ? 0.8 : 0.9, dark ? 0.72 : 0.84);
            cairo_rectangle(cr, x + i, y + j, std::min(4, w - i), std::min(4, h - j));
            cairo_fill(cr);
        }
    }
}

void place(cairo_t* cr, cairo_surface_t* image, double x, double y)
{
    cairo_set_source_surface(cr, image, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

// A rough mock-up of the aiming screen (240 x 320, icon key bar): sky,
// ground kinds in perspective, the course's scenery, flag, ball and golfer,
// each at the scale the perspective view gives it (focal length 512).
constexpr int kScreenW = 240, kScreenH = 320;

void scene(cairo_t* cr, int left, int top, int course, const std::map<int, const Entry*>& pictures)
{
    const int horizon = kScreenH / 4;
    const double eye = horizon * 1706 / 32768.0, back = 371348 / 32768.0, focal = 512;
    const int defaults[3] = { 9, 7, 11 };
    cairo_save(cr);
    cairo_rectangle(cr, left, top, kScreenW, kScreenH);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, top + horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0x00 / 255.0, 0x59 / 255.0, 0x95 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0x33 / 255.0, 0x99 / 255.0, 0xFF / 255.0);
    cairo_rectangle(cr, left, top, kScreenW, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Ground: per pixel, the kind under the ray, its texture repeating every
    // 32 units (two texels a unit).
    cairo_surface_t* ground = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenW, kScreenH - horizon);
    uint32_t* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(ground));
    int outStride = cairo_image_surface_get_stride(ground) / 4;
    for (int row = 1; row <= kScreenH - horizon; ++row) {
        double z = eye * focal / row;
        for (int col = 0; col < kScreenW; ++col) {
            double lateral = (col - kScreenW / 2) * z / focal, ahead = z - back;
            double pond = std::hypot(lateral + 14, (ahead - 45) * 0.6), green = std::hypot(lateral - 2, ahead - 40);
            int kind = defaults[course];
            if (std::fabs(lateral + ahead * 0.02) < 9)
                kind = 2;
            else if (std::fabs(lateral) < 14)
                kind = 1;
            if (pond < 6)
                kind = 3;
            if (green < 5)
                kind = 4;
            else if (green < 6.5 && lateral > 5)
                kind = 6;
            cairo_surface_t* tex = pictures.at(kind)->image;
            const uint32_t* t = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(tex));
            int ts = cairo_image_surface_get_stride(tex) / 4;
            int u = int(std::floor(lateral * 2)) & 63, v = int(std::floor(z * 2)) & 63;
            out[(row - 1) * outStride + col] = t[v * ts + u] | 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(ground);
    place(cr, ground, left, top + horizon);
    cairo_surface_destroy(ground);
    // A picture standing `height` units tall at lateral x, distance d.
    auto stand = [&](int n, double x, double d, double height, double minScale) {
        const Entry& e = *pictures.at(n);
        double scale = std::max(height * focal / d / cairo_image_surface_get_height(e.image), minScale);
        if (minScale >= 1.0)
            scale = minScale;
        double sx = left + kScreenW / 2 + x * focal / d, sy = top + horizon + eye * focal / d;
        cairo_save(cr);
        cairo_translate(cr, std::floor(sx), std::floor(sy));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, e.image, -e.hotX.resolve(cairo_image_surface_get_width(e.image)),
            -e.hotY.resolve(cairo_image_surface_get_height(e.image)));
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    stand(25, 2, back + 40, 2.0, 0);
    if (course == 1) {
        stand(28, -3.0, back + 2.33, 5.33, 0);
        stand(29, 2.67, back + 1.33, 1.67, 0);
    } else {
        int tree = course == 0 ? 26 : 27;
        stand(tree, 3.0, back + 2.33, 5.0, 0);
        stand(tree, course == 0 ? -3.0 : -3.67, back + 2.33, 5.33, 0);
    }
    stand(31, 0, back, 0.111, 0.625);
    stand(30, 0, back, 0.111, 0.625);
    stand(course == 2 ? 55 : 32, 0, back, 0, 1.0);
    // The aiming key bar's icons: two up the sides, four along the bottom.
    const int icons[6] = { 17, 19, 20, 13, 12, 16 };
    const int cx[6] = { -8, 199, -8, 61, 130, 199 }, cy[6] = { 210, 210, 279, 279, 279, 279 };
    for (int i = 0; i < 6; ++i) {
        const Entry& e = *pictures.at(icons[i]);
        int w = cairo_image_surface_get_width(e.image), h = cairo_image_surface_get_height(e.image);
        cairo_set_source_surface(cr, e.image, left + cx[i] + (48 - w) / 2, top + cy[i] + (48 - h) / 2);
        cairo_paint_with_alpha(cr, 0.75);
    }
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("contactsheet", kUsage, argc, argv);
    std::string manifest, images, out, library;
    int zoom = 1, first = 0, last = 1 << 30, sheetWidth = 1120;
    while (args.next()) {
        if (args.option("--manifest"))
            manifest = args.text();
        else if (args.option("--images"))
            images = args.text();
        else if (args.option("--library"))
            library = args.text();
        else if (args.option("--out"))
            out = args.text();
        else if (args.option("--zoom"))
            zoom = std::clamp(args.integer(), 1, 8);
        else if (args.option("--width"))
            sheetWidth = std::clamp(args.integer(), 200, 4000);
        else if (args.option("--first"))
            first = args.integer();
        else if (args.option("--last"))
            last = args.integer();
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    if (manifest.empty() || (images.empty() && library.empty()) || out.empty())
        return args.usageError();
    std::vector<piclib::ManifestEntry> listed;
    std::string error;
    if (!piclib::readManifest(manifest, listed, error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return 1;
    }
    std::vector<Entry> entries;
    for (const piclib::ManifestEntry& m : listed)
        entries.push_back({ m.number, m.type, m.image, m.hotX, m.hotY });
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&](const Entry& e) { return e.number < first || e.number > last; }),
        entries.end());
    if (!library.empty()) {
        // Show the pictures as the game decodes them from the packed library.
        size_t slash = library.find_last_of('/');
        std::string folder = slash == std::string::npos ? "." : library.substr(0, slash);
        std::string name = slash == std::string::npos ? library : library.substr(slash + 1);
        std::vector<contactsheet::LibraryPicture> decoded = contactsheet::readLibrary(folder, name);
        for (Entry& e : entries) {
            if (e.number < 0 || size_t(e.number) >= decoded.size() || !decoded[size_t(e.number)].image) {
                std::fprintf(stderr, "contactsheet: picture %d is not in the library %s\n", e.number, library.c_str());
                return 1;
            }
            const contactsheet::LibraryPicture& p = decoded[size_t(e.number)];
            e.image = p.image;
            e.type = p.type;
            e.hotX = { piclib::HotSpot::Pixels, p.hotX };
            e.hotY = { piclib::HotSpot::Pixels, p.hotY };
        }
    }
    for (Entry& e : entries) {
        if (e.image)
            continue;
        e.image = toolkit::readSurfacePng(images + "/" + e.file, error);
        if (!e.image) {
            std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
            return 1;
        }
    }
    auto width = [](const Entry& e) { return cairo_image_surface_get_width(e.image); };
    auto height = [](const Entry& e) { return cairo_image_surface_get_height(e.image); };

    // Lay the pictures out in rows of at most sheetWidth pixels.
    const int gap = 8, labelHeight = 12;
    struct Spot {
        const Entry* e;
        int x, y;
    };
    std::vector<Spot> spots;
    int x = gap, y = gap, rowHeight = 0;
    for (const Entry& e : entries) {
        if (x + width(e) > sheetWidth - gap) {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        spots.push_back({ &e, x, y });
        x += std::max(width(e), 26) + gap;
        rowHeight = std::max(rowHeight, height(e));
    }
    y += rowHeight + labelHeight + gap;
    const int tilesY = y;
    std::vector<const Entry*> textures;
    for (const Entry& e : entries)
        if (e.number >= 1 && e.number <= 11)
            textures.push_back(&e);
    y += 96 + labelHeight + gap;
    // Animation strips: swing and putt of each golfer, frames side by side.
    std::map<int, const Entry*> byNumber;
    for (const Entry& e : entries)
        byNumber[e.number] = &e;
    struct Strip {
        std::string title;
        int first, last;
    };
    const Strip strips[]
        = { { "male swing 32-48", 32, 48 }, { "male putt 49-54", 49, 54 }, { "female swing 55-71", 55, 71 },
              { "female putt 72-77", 72, 77 }, { "male swing, every 2nd frame (34-48)", 34, 48 } };
    const int stripsY = y;
    int stripHeight = 0;
    for (const Entry& e : entries)
        if (e.number >= 32)
            stripHeight = std::max(stripHeight, height(e));
    y += 5 * (stripHeight + labelHeight + gap);
    const int scenesY = y;
    const bool haveScene = byNumber.size() == 78;
    if (haveScene)
        y += kScreenH + labelHeight + gap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth * zoom, y * zoom);
    cairo_t* cr = cairo_create(sheet);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    for (const Spot& s : spots) {
        checker(cr, s.x, s.y, width(*s.e), height(*s.e));
        place(cr, s.e->image, s.x, s.y);
        // The hot spot, as a small red tick below the picture.
        double hx = s.x + s.e->hotX.resolve(width(*s.e)) + 0.5;
        double hy = s.y + s.e->hotY.resolve(height(*s.e)) + 0.5;
        cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.8);
        cairo_rectangle(cr, hx - 0.5, hy - 0.5, 1, 1);
        cairo_fill(cr);
        char text[32];
        std::snprintf(text, sizeof text, "%d %c", s.e->number, s.e->type);
        label(cr, s.x, s.y + height(*s.e) + 10, text);
    }
    // Each texture over 96 x 96 pixels, so its seam at 64 shows if it has one.
    int tx = gap;
    for (const Entry* e : textures) {
        if (tx + 96 > sheetWidth)
            break;
        cairo_save(cr);
        cairo_rectangle(cr, tx, tilesY, 96, 96);
        cairo_clip(cr);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                place(cr, e->image, tx + i * width(*e), tilesY + j * height(*e));
        cairo_restore(cr);
        label(cr, tx, tilesY + 96 + 10, std::to_string(e->number) + " tiled");
        tx += 96 + gap / 2;
    }
    for (int k = 0; k < 5; ++k) {
        int sy = stripsY + k * (stripHeight + labelHeight + gap), sx = gap;
        int step = (k == 4) ? 2 : 1;
        for (int n = strips[k].first; n <= strips[k].last; n += step) {
            auto it = byNumber.find(n);
            if (it == byNumber.end())
                continue;
            const Entry& e = *it->second;
            const int pitch = 72;
            if (sx + pitch > sheetWidth)
                break;
            // Each frame in its own cell on a grass band, anchored at its hot spot.
            cairo_set_source_rgb(cr, 0.42, 0.68, 0.3);
            cairo_rectangle(cr, sx, sy, pitch - 2, stripHeight);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_rectangle(cr, sx, sy, pitch - 2, stripHeight);
            cairo_clip(cr);
            int ax = sx + pitch - 14, ay = sy + stripHeight - 4;
            place(cr, e.image, ax - e.hotX.resolve(width(e)), ay - e.hotY.resolve(height(e)));
            cairo_restore(cr);
            label(cr, sx + 2, sy + 10, std::to_string(n));
            sx += pitch;
        }
        label(cr, gap, sy + stripHeight + 10, strips[k].title);
    }
    if (haveScene) {
        const char* names[3] = { "Fernhill Classic", "Desert Palms", "Maritime Moors" };
        for (int course = 0; course < 3; ++course) {
            int sx = gap + course * (kScreenW + gap);
            scene(cr, sx, scenesY, course, byNumber);
            label(cr, sx, scenesY + kScreenH + 10, std::string("240 x 320 mock-up: ") + names[course]);
        }
    }
    cairo_destroy(cr);
    bool written = toolkit::writeSurfacePng(out, sheet, error);
    cairo_surface_destroy(sheet);
    for (Entry& e : entries)
        cairo_surface_destroy(e.image);
    if (!written) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// contactsheet: one PNG showing every picture of a library at the size the
// game draws it, labelled with its number, the ground textures tiled 2 x 2
// (to show their seams), and a strip of each golfer's swing and putt.
//   contactsheet --manifest FILE --images DIR --out SHEET.png [--zoom N] [--first N] [--last N]
// --first and --last keep only that range of picture numbers.

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    int number;
    char type;
    std::string file;
    std::string hotX, hotY;
    cairo_surface_t* image = nullptr;
};

// A hot-spot field: a number, "mid" (size / 2) or "max" (size - 1).
int hotValue(const std::string& field, int size)
{
    if (field == "mid")
        return size / 2;
    if (field == "max")
        return size - 1;
    return std::atoi(field.c_str());
}

bool readManifest(const std::string& path, std::vector<Entry>& out)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        Entry e;
        std::string type;
        if (!(fields >> e.number >> type >> e.file >> e.hotX >> e.hotY))
            continue;
        e.type = type.empty() ? '?' : type[0];
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return !out.empty();
}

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

} // namespace

int main(int argc, char** argv)
{
    std::string manifest, images, out;
    int zoom = 1, first = 0, last = 1 << 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--manifest"))
            manifest = argv[i + 1];
        else if (!std::strcmp(argv[i], "--images"))
            images = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--zoom"))
            zoom = std::clamp(std::atoi(argv[i + 1]), 1, 8);
        else if (!std::strcmp(argv[i], "--first"))
            first = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--last"))
            last = std::atoi(argv[i + 1]);
    }
    std::vector<Entry> entries;
    if (manifest.empty() || images.empty() || out.empty() || !readManifest(manifest, entries)) {
        std::fprintf(stderr,
            "usage: contactsheet --manifest FILE --images DIR --out SHEET.png [--zoom N] [--first N] [--last N]\n");
        return 2;
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&](const Entry& e) { return e.number < first || e.number > last; }),
        entries.end());
    for (Entry& e : entries) {
        e.image = cairo_image_surface_create_from_png((images + "/" + e.file).c_str());
        if (cairo_surface_status(e.image) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contactsheet: cannot read %s\n", e.file.c_str());
            return 1;
        }
    }
    auto width = [](const Entry& e) { return cairo_image_surface_get_width(e.image); };
    auto height = [](const Entry& e) { return cairo_image_surface_get_height(e.image); };

    // Lay the pictures out in rows of at most sheetWidth pixels.
    const int sheetWidth = 1120, gap = 8, labelHeight = 12;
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
    y += 128 + labelHeight + gap;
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

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth * zoom, y * zoom);
    cairo_t* cr = cairo_create(sheet);
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    for (const Spot& s : spots) {
        checker(cr, s.x, s.y, width(*s.e), height(*s.e));
        place(cr, s.e->image, s.x, s.y);
        // The hot spot, as a small red tick below the picture.
        double hx = s.x + hotValue(s.e->hotX, width(*s.e)) + 0.5;
        double hy = s.y + hotValue(s.e->hotY, height(*s.e)) + 0.5;
        cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.8);
        cairo_rectangle(cr, hx - 0.5, hy - 0.5, 1, 1);
        cairo_fill(cr);
        char text[32];
        std::snprintf(text, sizeof text, "%d %c", s.e->number, s.e->type);
        label(cr, s.x, s.y + height(*s.e) + 10, text);
    }
    int tx = gap;
    for (const Entry* e : textures) {
        if (tx + 128 > sheetWidth)
            break;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                place(cr, e->image, tx + i * width(*e), tilesY + j * height(*e));
        label(cr, tx, tilesY + 128 + 10, std::to_string(e->number) + " tiled");
        tx += 128 + gap / 2;
        if (tx + 128 > sheetWidth && e != textures.back())
            break;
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
            place(cr, e.image, ax - hotValue(e.hotX, width(e)), ay - hotValue(e.hotY, height(e)));
            cairo_restore(cr);
            label(cr, sx + 2, sy + 10, std::to_string(n));
            sx += pitch;
        }
        label(cr, gap, sy + stripHeight + 10, strips[k].title);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    for (Entry& e : entries)
        cairo_surface_destroy(e.image);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

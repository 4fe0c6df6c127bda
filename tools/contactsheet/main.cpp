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

#include "game/KeyBars.h"
#include "hostio/CommandLine.h"
#include "tools/contactsheet/LibraryImages.h"
#include "tools/piclib/Manifest.h"
#include "tools/toolkit/CairoImage.h"

namespace {

// Starts as a copy of a manifest line. With --library the type and both hot spots are replaced by
// what the decoded picture carries, so the sheet then shows the library's values.
struct Entry {
    int number;
    char type;
    std::string file;
    piclib::HotSpot hotX, hotY;
    // Null until a picture is loaded; the PNG loop in main uses this to tell which entries still
    // need a file.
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
            // The cells are 4 pixels square, and the last ones are trimmed to the picture's edge:
            // a width of 10 gives cells of 4, 4 and 2.
            cairo_rectangle(cr, x + i, y + j, std::min(4, w - i), std::min(4, h - j));
            cairo_fill(cr);
        }
    }
}

void place(cairo_t* cr, cairo_surface_t* image, double x, double y)
{
    cairo_set_source_surface(cr, image, x, y);
    // The filter belongs to the pattern that setting the source has just created, so it has to be
    // set after that call, for each picture. Nearest keeps pixels hard-edged when the sheet is
    // zoomed.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
}

// The mock-up's screen: a Pocket PC's, its horizon a quarter down; the eye
// height and the camera's distance behind the ball (map pixels) and the
// focal length (screen pixels) that its ground and its pictures share.
constexpr int kScreenW = 240, kScreenH = 320;
constexpr int kHorizon = kScreenH / 4;
constexpr double kEye = kHorizon * 1706 / 32768.0, kBack = 371348 / 32768.0, kFocal = 512;

// The ground of the mock-up below the horizon: per pixel, the kind under the
// ray, its texture repeating every 32 units (two texels a unit).
void drawGround(cairo_t* cr, int left, int top, int course, const std::map<int, const Entry*>& pictures)
{
    const int defaults[3] = { 9, 7, 11 };
    cairo_surface_t* ground = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenW, kScreenH - kHorizon);
    uint32_t* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(ground));
    int outStride = cairo_image_surface_get_stride(ground) / 4;
    for (int row = 1; row <= kScreenH - kHorizon; ++row) {
        double z = kEye * kFocal / row;
        for (int col = 0; col < kScreenW; ++col) {
            double lateral = (col - kScreenW / 2) * z / kFocal, ahead = z - kBack;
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
    place(cr, ground, left, top);
    cairo_surface_destroy(ground);
}

// A rough mock-up of the aiming screen (240 x 320, icon key bar): sky,
// ground kinds in perspective, the course's scenery, flag, ball and golfer,
// each at the scale the perspective view gives it (focal length 512).
void scene(cairo_t* cr, int left, int top, int course, const std::map<int, const Entry*>& pictures)
{
    cairo_save(cr);
    cairo_rectangle(cr, left, top, kScreenW, kScreenH);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, top + kHorizon);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0x00 / 255.0, 0x59 / 255.0, 0x95 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0x33 / 255.0, 0x99 / 255.0, 0xFF / 255.0);
    cairo_rectangle(cr, left, top, kScreenW, kHorizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    drawGround(cr, left, top + kHorizon, course, pictures);
    // A picture standing `height` units tall at lateral x, distance d.
    auto stand = [&](int n, double x, double d, double height, double minScale) {
        const Entry& e = *pictures.at(n);
        double scale = std::max(height * kFocal / d / cairo_image_surface_get_height(e.image), minScale);
        if (minScale >= 1.0)
            scale = minScale;
        double sx = left + kScreenW / 2 + x * kFocal / d, sy = top + kHorizon + kEye * kFocal / d;
        cairo_save(cr);
        cairo_translate(cr, std::floor(sx), std::floor(sy));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, e.image, -e.hotX.resolve(cairo_image_surface_get_width(e.image)),
            -e.hotY.resolve(cairo_image_surface_get_height(e.image)));
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    stand(25, 2, kBack + 40, 2.0, 0);
    if (course == 1) {
        stand(28, -3.0, kBack + 2.33, 5.33, 0);
        stand(29, 2.67, kBack + 1.33, 1.67, 0);
    } else {
        int tree = course == 0 ? 26 : 27;
        stand(tree, 3.0, kBack + 2.33, 5.0, 0);
        stand(tree, course == 0 ? -3.0 : -3.67, kBack + 2.33, 5.33, 0);
    }
    stand(31, 0, kBack, 0.111, 0.625);
    stand(30, 0, kBack, 0.111, 0.625);
    stand(course == 2 ? 55 : 32, 0, kBack, 0, 1.0);
    // The aiming key bar's icons: two up the sides, four along the bottom.
    const auto& icons = keybars::kAimingIcons;
    const int cx[std::size(icons)] = { -8, 199, -8, 61, 130, 199 };
    const int cy[std::size(icons)] = { 210, 210, 279, 279, 279, 279 };
    for (size_t i = 0; i < std::size(icons); ++i) {
        const Entry& e = *pictures.at(icons[i].picture);
        int w = cairo_image_surface_get_width(e.image), h = cairo_image_surface_get_height(e.image);
        cairo_set_source_surface(cr, e.image, left + cx[i] + (48 - w) / 2, top + cy[i] + (48 - h) / 2);
        cairo_paint_with_alpha(cr, 0.75);
    }
    cairo_restore(cr);
}

// What the command line asks for.
struct Options {
    std::string manifest, images, out, library;
    int zoom = 1, first = 0, last = 1 << 30, sheetWidth = 1120;
};

// Reads the options; -1 when the work may start, else the exit status.
int parseOptions(int argc, char** argv, Options& o)
{
    hostio::CommandLine args("contactsheet", kUsage, argc, argv);
    while (args.next()) {
        if (args.option("--manifest"))
            o.manifest = args.text();
        else if (args.option("--images"))
            o.images = args.text();
        else if (args.option("--library"))
            o.library = args.text();
        else if (args.option("--out"))
            o.out = args.text();
        else if (args.option("--zoom"))
            o.zoom = std::clamp(args.integer(), 1, 8);
        else if (args.option("--width"))
            o.sheetWidth = std::clamp(args.integer(), 200, 4000);
        else if (args.option("--first"))
            o.first = args.integer();
        else if (args.option("--last"))
            o.last = args.integer();
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    if (o.manifest.empty() || (o.images.empty() && o.library.empty()) || o.out.empty())
        return args.usageError();
    return -1;
}

// The pictures as the game decodes them from the packed library DIR/NAME;
// false (with the line printed) when one is missing.
bool takeLibraryImages(const std::string& library, std::vector<Entry>& entries)
{
    size_t slash = library.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : library.substr(0, slash);
    std::string name = slash == std::string::npos ? library : library.substr(slash + 1);
    std::vector<contactsheet::LibraryPicture> decoded = contactsheet::readLibrary(folder, name);
    for (Entry& e : entries) {
        if (e.number < 0 || size_t(e.number) >= decoded.size() || !decoded[size_t(e.number)].image) {
            std::fprintf(stderr, "contactsheet: picture %d is not in the library %s\n", e.number, library.c_str());
            return false;
        }
        const contactsheet::LibraryPicture& p = decoded[size_t(e.number)];
        e.image = p.image;
        e.type = p.type;
        e.hotX = { piclib::HotSpot::Pixels, p.hotX };
        e.hotY = { piclib::HotSpot::Pixels, p.hotY };
    }
    return true;
}

// The manifest's pictures in the asked range with their images: from the
// library when one is given, else the PNG sources. False (with the line
// printed) when one cannot be read.
bool loadEntries(const Options& o, std::vector<Entry>& entries)
{
    std::vector<piclib::ManifestEntry> listed;
    std::string error;
    if (!piclib::readManifest(o.manifest, listed, error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return false;
    }
    for (const piclib::ManifestEntry& m : listed)
        entries.push_back({ m.number, m.type, m.image, m.hotX, m.hotY });
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                      [&](const Entry& e) { return e.number < o.first || e.number > o.last; }),
        entries.end());
    if (!o.library.empty() && !takeLibraryImages(o.library, entries))
        return false;
    for (Entry& e : entries) {
        if (e.image)
            continue;
        e.image = toolkit::readSurfacePng(o.images + "/" + e.file, error);
        if (!e.image) {
            std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

int width(const Entry& e) { return cairo_image_surface_get_width(e.image); }
int height(const Entry& e) { return cairo_image_surface_get_height(e.image); }

constexpr int kGap = 8, kLabelHeight = 12;

// The animation strips: swing and putt of each golfer, frames side by side.
struct Strip {
    const char* title;
    int first, last;
};
const Strip kStrips[]
    = { { "male swing 32-48", 32, 48 }, { "male putt 49-54", 49, 54 }, { "female swing 55-71", 55, 71 },
          { "female putt 72-77", 72, 77 }, { "male swing, every 2nd frame (34-48)", 34, 48 } };

// Where everything goes on the sheet, top to bottom: the pictures in rows of
// at most the sheet's width, the ground textures tiled, the strips and, with
// the whole library, the three mock-up screens.
struct Layout {
    struct Spot {
        const Entry* e;
        int x, y;
    };
    std::vector<Spot> spots;
    std::vector<const Entry*> textures;
    std::map<int, const Entry*> byNumber;
    int tilesY = 0, stripsY = 0, stripHeight = 0, scenesY = 0, height = 0;
    bool haveScene = false;
};

Layout layOut(const std::vector<Entry>& entries, int sheetWidth)
{
    Layout l;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Entry& e : entries) {
        if (x + width(e) > sheetWidth - kGap) {
            x = kGap;
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        l.spots.push_back({ &e, x, y });
        x += std::max(width(e), 26) + kGap;
        rowHeight = std::max(rowHeight, height(e));
    }
    y += rowHeight + kLabelHeight + kGap;
    l.tilesY = y;
    for (const Entry& e : entries)
        if (e.number >= 1 && e.number <= 11)
            l.textures.push_back(&e);
    y += 96 + kLabelHeight + kGap;
    for (const Entry& e : entries)
        l.byNumber[e.number] = &e;
    l.stripsY = y;
    for (const Entry& e : entries)
        if (e.number >= 32)
            l.stripHeight = std::max(l.stripHeight, height(e));
    y += int(std::size(kStrips)) * (l.stripHeight + kLabelHeight + kGap);
    l.scenesY = y;
    l.haveScene = l.byNumber.size() == 78;
    if (l.haveScene)
        y += kScreenH + kLabelHeight + kGap;
    l.height = y;
    return l;
}

// Each picture on a checker with its hot spot ticked in red and its number
// and type below it.
void drawPictures(cairo_t* cr, const Layout& l)
{
    for (const Layout::Spot& s : l.spots) {
        checker(cr, s.x, s.y, width(*s.e), height(*s.e));
        place(cr, s.e->image, s.x, s.y);
        double hx = s.x + s.e->hotX.resolve(width(*s.e)) + 0.5;
        double hy = s.y + s.e->hotY.resolve(height(*s.e)) + 0.5;
        cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.8);
        cairo_rectangle(cr, hx - 0.5, hy - 0.5, 1, 1);
        cairo_fill(cr);
        char text[32];
        std::snprintf(text, sizeof text, "%d %c", s.e->number, s.e->type);
        label(cr, s.x, s.y + height(*s.e) + 10, text);
    }
}

// Each texture over 96 x 96 pixels, so its seam at 64 shows if it has one.
void drawTiles(cairo_t* cr, const Layout& l, int sheetWidth)
{
    int tx = kGap;
    for (const Entry* e : l.textures) {
        if (tx + 96 > sheetWidth)
            break;
        cairo_save(cr);
        cairo_rectangle(cr, tx, l.tilesY, 96, 96);
        cairo_clip(cr);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                place(cr, e->image, tx + i * width(*e), l.tilesY + j * height(*e));
        cairo_restore(cr);
        label(cr, tx, l.tilesY + 96 + 10, std::to_string(e->number) + " tiled");
        tx += 96 + kGap / 2;
    }
}

// Each strip's frames in cells on a grass band, anchored at their hot spots.
void drawStrips(cairo_t* cr, const Layout& l, int sheetWidth)
{
    for (int k = 0; k < int(std::size(kStrips)); ++k) {
        int sy = l.stripsY + k * (l.stripHeight + kLabelHeight + kGap), sx = kGap;
        int step = (k == 4) ? 2 : 1;
        for (int n = kStrips[k].first; n <= kStrips[k].last; n += step) {
            auto it = l.byNumber.find(n);
            if (it == l.byNumber.end())
                continue;
            const Entry& e = *it->second;
            const int pitch = 72;
            if (sx + pitch > sheetWidth)
                break;
            cairo_set_source_rgb(cr, 0.42, 0.68, 0.3);
            cairo_rectangle(cr, sx, sy, pitch - 2, l.stripHeight);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_rectangle(cr, sx, sy, pitch - 2, l.stripHeight);
            cairo_clip(cr);
            int ax = sx + pitch - 14, ay = sy + l.stripHeight - 4;
            place(cr, e.image, ax - e.hotX.resolve(width(e)), ay - e.hotY.resolve(height(e)));
            cairo_restore(cr);
            label(cr, sx + 2, sy + 10, std::to_string(n));
            sx += pitch;
        }
        label(cr, kGap, sy + l.stripHeight + 10, kStrips[k].title);
    }
}

void drawScenes(cairo_t* cr, const Layout& l)
{
    const char* names[3] = { "Fernhill Classic", "Desert Palms", "Maritime Moors" };
    for (int course = 0; course < 3; ++course) {
        int sx = kGap + course * (kScreenW + kGap);
        scene(cr, sx, l.scenesY, course, l.byNumber);
        label(cr, sx, l.scenesY + kScreenH + 10, std::string("240 x 320 mock-up: ") + names[course]);
    }
}

// Reads the pictures, lays the sheet out, draws and writes it; the exit
// status.
int makeSheet(const Options& o)
{
    std::vector<Entry> entries;
    if (!loadEntries(o, entries))
        return 1;
    Layout layout = layOut(entries, o.sheetWidth);
    cairo_surface_t* sheet
        = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.sheetWidth * o.zoom, layout.height * o.zoom);
    cairo_t* cr = cairo_create(sheet);
    cairo_scale(cr, o.zoom, o.zoom);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    drawPictures(cr, layout);
    drawTiles(cr, layout, o.sheetWidth);
    drawStrips(cr, layout, o.sheetWidth);
    if (layout.haveScene)
        drawScenes(cr, layout);
    cairo_destroy(cr);
    std::string error;
    bool written = toolkit::writeSurfacePng(o.out, sheet, error);
    cairo_surface_destroy(sheet);
    for (Entry& e : entries)
        cairo_surface_destroy(e.image);
    if (!written) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int status = parseOptions(argc, argv, options);
    return status >= 0 ? status : makeSheet(options);
}

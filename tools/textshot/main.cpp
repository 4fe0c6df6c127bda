// textshot: renders a text with a game font file to a PNG, the way the game
// draws it (tab stops, the one-pixel drop shadow, a menu panel behind it).
//
//   textshot FONT "text" --out file.png [options]
//   textshot FONT --file text.txt --wrap 164 --out file.png
//
// In the text argument \t is a tab, \n a line feed and \\ a backslash.

#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "runtime/StringBuffer.h"
#include "sprites/Vfont.h"
#include "sprites/Vtext.h"

#include "hostio/CommandLine.h"
#include "hostio/Png.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: textshot FONT [\"text\" | --file FILE] --out FILE.png [options]\n"
                      "  --wrap PX       word-wrap to PX pixels (as the help screen does)\n"
                      "  --screen PX     image width (a screen width); the text is centred\n"
                      "  --zoom N        scale the image up N times (nearest neighbour)\n"
                      "  --backdrop RGB  colour behind the panel, hex (default 2E6B3A)\n"
                      "  --panel ARGB    panel colour, hex (default 80008080, 0 for none)\n"
                      "  --color ARGB    text colour, hex (default FFFFFFFF)\n"
                      "Prints the text sprite's measured width and height.\n";

std::string unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// What the command line asks for.
struct Options {
    std::string fontPath, text, out, file;
    bool haveText = false;
    int wrap = 0, screen = 0, zoom = 1;
    uint32_t backdrop = 0x2E6B3A, panel = 0x80008080, color = 0xFFFFFFFF;
};

// The text of --file FILE; -1 when it was read, else the exit status.
int readTextFile(Options& o)
{
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "textshot: cannot read %s\n", o.file.c_str());
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    o.text = ss.str();
    o.haveText = true;
    return -1;
}

// Reads the options (and the text of --file); -1 when the work may start,
// else the exit status.
int parseOptions(int argc, char** argv, Options& o)
{
    hostio::CommandLine args("textshot", kUsage, argc, argv);
    while (args.next()) {
        if (args.option("--out"))
            o.out = args.text();
        else if (args.option("--file"))
            o.file = args.text();
        else if (args.option("--wrap"))
            o.wrap = args.integer();
        else if (args.option("--screen"))
            o.screen = args.integer();
        else if (args.option("--zoom"))
            o.zoom = std::max(1, args.integer());
        else if (args.option("--backdrop"))
            o.backdrop = args.hex();
        else if (args.option("--panel"))
            o.panel = args.hex();
        else if (args.option("--color"))
            o.color = args.hex();
        else if (args.word().rfind("--", 0) == 0)
            args.unknown();
        else if (o.fontPath.empty())
            o.fontPath = args.word();
        else if (!o.haveText) {
            o.text = unescape(args.word());
            o.haveText = true;
        } else {
            args.unknown();
        }
    }
    if (args.stopped())
        return args.status();
    if (!o.file.empty()) {
        if (int status = readTextFile(o); status >= 0)
            return status;
    }
    if (o.fontPath.empty() || !o.haveText || o.out.empty())
        return args.usageError();
    return -1;
}

// Loads the font with the game's own reader from its folder and makes it
// the default font; false when it cannot be read.
bool loadFont(const std::string& fontPath)
{
    std::string dir = ".", name = fontPath;
    std::size_t slash = fontPath.rfind('/');
    if (slash != std::string::npos) {
        dir = fontPath.substr(0, slash + 1);
        name = fontPath.substr(slash + 1);
    }
    setProgramDirectory(dir.c_str());
    Ref<Vfont> font = create<Vfont>();
    if (!font->load(String::copyOf(name.c_str(), int32_t(name.size()))))
        return false;
    setDefaultFont(font);
    return true;
}

// The text on its panel over the backdrop, drawn by the sprite tree into a
// w x h frame.
IntArray drawPanel(Ref<Vtext> sprite, const Options& o, int& w, int& h)
{
    // The panel holds the text with the game's 2-pixel layout margin.
    const int margin = 2;
    int panelW = sprite->getWidth() + 2 * margin, panelH = sprite->getHeight() + 2 * margin;
    w = std::max(o.screen, panelW + 8);
    h = panelH + 8;
    int panelX = (w - panelW) / 2, panelY = 4;
    Ref<Vsprite> root = create<Vsprite>();
    root->setSize(w, h);
    root->setColor(int32_t(0xFF000000 | o.backdrop));
    Ref<Vsprite> box = create<Vsprite>();
    box->setSize(panelW, panelH);
    box->setColor(int32_t(o.panel));
    box->setPosition(panelX, panelY);
    root->addTail(box);
    sprite->setPosition(margin, margin);
    box->addTail(sprite);
    root->renderChangeDetect(0, 0, fx::kOne);
    IntArray pixels = allocInt(w * h);
    root->draw(pixels, w, h, 0, 0, w, h);
    return pixels;
}

// Draws the text as the game does, prints its size and writes the PNG
// zoomed; the exit status.
int drawText(const Options& o)
{
    if (!loadFont(o.fontPath)) {
        std::fprintf(stderr, "textshot: cannot open font %s\n", o.fontPath.c_str());
        return 1;
    }
    Ref<Vtext> sprite = create<Vtext>();
    sprite->setTextColor(int32_t(o.color));
    Ref<StringBuffer> sb = create<StringBuffer>(String::copyOf(o.text.data(), int32_t(o.text.size())));
    if (o.wrap > 0) {
        sprite->setSize(o.wrap, 0);
        sprite->wrapText(sb);
    } else {
        sprite->setText(sb->toString());
    }
    std::printf("%d x %d\n", sprite->getWidth(), sprite->getHeight());

    int w = 0, h = 0, zoom = o.zoom;
    IntArray pixels = drawPanel(sprite, o, w, h);
    std::vector<uint32_t> image(std::size_t(w * zoom) * std::size_t(h * zoom));
    for (int y = 0; y < h * zoom; ++y)
        for (int x = 0; x < w * zoom; ++x)
            image[std::size_t(y * w * zoom + x)] = uint32_t(pixels[(y / zoom) * w + x / zoom]);
    std::string error;
    if (!hostio::writePng(
            o.out, hostio::imageFromFrame(reinterpret_cast<const int32_t*>(image.data()), w * zoom, h * zoom), error)) {
        std::fprintf(stderr, "textshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int status = parseOptions(argc, argv, options);
    return status >= 0 ? status : drawText(options);
}

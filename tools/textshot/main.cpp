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

#include "tools/toolkit/Png.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void usage(std::FILE* to)
{
    std::fprintf(to,
        "usage: textshot FONT [\"text\" | --file FILE] --out FILE.png [options]\n"
        "  --wrap PX       word-wrap to PX pixels (as the help screen does)\n"
        "  --screen PX     image width (a screen width); the text is centred\n"
        "  --zoom N        scale the image up N times (nearest neighbour)\n"
        "  --backdrop RGB  colour behind the panel, hex (default 2E6B3A)\n"
        "  --panel ARGB    panel colour, hex (default 80008080, 0 for none)\n"
        "  --color ARGB    text colour, hex (default FFFFFFFF)\n"
        "Prints the text sprite's measured width and height.\n");
}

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

// The frame's colours (the top byte is ignored) as an opaque PNG.
bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    return toolkit::writePng(
        path, toolkit::imageFromFrame(reinterpret_cast<const int32_t*>(pixels.data()), width, height));
}

} // namespace

int main(int argc, char** argv)
{
    std::string fontPath, text, out, file;
    bool haveText = false;
    int wrap = 0, screen = 0, zoom = 1;
    uint32_t backdrop = 0x2E6B3A, panel = 0x80008080, color = 0xFFFFFFFF;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "textshot: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        auto hex = [&]() { return uint32_t(std::strtoul(value().c_str(), nullptr, 16)); };
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--out")
            out = value();
        else if (arg == "--file")
            file = value();
        else if (arg == "--wrap")
            wrap = std::atoi(value().c_str());
        else if (arg == "--screen")
            screen = std::atoi(value().c_str());
        else if (arg == "--zoom")
            zoom = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--backdrop")
            backdrop = hex();
        else if (arg == "--panel")
            panel = hex();
        else if (arg == "--color")
            color = hex();
        else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "textshot: unknown option %s\n", arg.c_str());
            return 2;
        } else if (fontPath.empty())
            fontPath = arg;
        else if (!haveText) {
            text = unescape(arg);
            haveText = true;
        } else {
            std::fprintf(stderr, "textshot: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "textshot: cannot read %s\n", file.c_str());
            return 1;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        haveText = true;
    }
    if (fontPath.empty() || !haveText || out.empty()) {
        usage(stderr);
        return 2;
    }

    // The font is read by the game's own reader from its folder.
    std::string dir = ".", name = fontPath;
    std::size_t slash = fontPath.rfind('/');
    if (slash != std::string::npos) {
        dir = fontPath.substr(0, slash + 1);
        name = fontPath.substr(slash + 1);
    }
    setProgramDirectory(dir.c_str());
    Ref<Vfont> font = create<Vfont>();
    if (!font->load(String::copyOf(name.c_str(), int32_t(name.size())))) {
        std::fprintf(stderr, "textshot: cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    setDefaultFont(font);

    Ref<Vtext> sprite = create<Vtext>();
    sprite->setTextColor(int32_t(color));
    Ref<StringBuffer> sb = create<StringBuffer>(String::copyOf(text.data(), int32_t(text.size())));
    if (wrap > 0) {
        sprite->setSize(wrap, 0);
        sprite->wrapText(sb);
    } else {
        sprite->setText(sb->toString());
    }
    std::printf("%d x %d\n", sprite->getWidth(), sprite->getHeight());

    // The panel holds the text with the game's 2-pixel layout margin.
    const int margin = 2;
    int panelW = sprite->getWidth() + 2 * margin, panelH = sprite->getHeight() + 2 * margin;
    int w = std::max(screen, panelW + 8), h = panelH + 8;
    int panelX = (w - panelW) / 2, panelY = 4;
    Ref<Vsprite> root = create<Vsprite>();
    root->setSize(w, h);
    root->setColor(int32_t(0xFF000000 | backdrop));
    Ref<Vsprite> box = create<Vsprite>();
    box->setSize(panelW, panelH);
    box->setColor(int32_t(panel));
    box->setPosition(panelX, panelY);
    root->addTail(box);
    sprite->setPosition(margin, margin);
    box->addTail(sprite);
    root->renderChangeDetect(0, 0, fx::kOne);
    IntArray pixels = allocInt(w * h);
    root->draw(pixels, w, h, 0, 0, w, h);

    std::vector<uint32_t> image(std::size_t(w * zoom) * std::size_t(h * zoom));
    for (int y = 0; y < h * zoom; ++y)
        for (int x = 0; x < w * zoom; ++x)
            image[std::size_t(y * w * zoom + x)] = uint32_t(pixels[(y / zoom) * w + x / zoom]);
    if (!writePng(out, image, w * zoom, h * zoom)) {
        std::fprintf(stderr, "textshot: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

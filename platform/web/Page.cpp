/*
 * Carries the program's calls over to JavaScript: each function in device::page passes plain
 * numbers and pointers into the module's memory to an EM_JS body, which turns them into strings,
 * bytes or pixels for the page object or the canvas.
 */
#include "platform/web/Page.h"

#include <emscripten.h>

namespace {

// Does nothing when the page object or the named method is missing.
EM_JS(void, jsCall, (const char* name), {
    const page = Module["fernhillPage"];
    if (page && page[UTF8ToString(name)])
        page[UTF8ToString(name)]();
});

EM_JS(void, jsPresent, (int width, int height, const uint32_t* pixels), {
    const canvas = Module["canvas"];
    // The page lays itself out again when the canvas changes its size.
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
    }
    const ctx = canvas.getContext("2d");
    const image = ctx.createImageData(width, height);
    const out = image.data;
    const words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    for (let i = 0; i < words.length; ++i) {
        const p = words[i];
        // The canvas wants red, green, blue, alpha bytes: 0x00102030 becomes 16, 32, 48, 255,
        // whatever the top byte held.
        out[4 * i] = (p >> 16) & 255;
        out[4 * i + 1] = (p >> 8) & 255;
        out[4 * i + 2] = p & 255;
        out[4 * i + 3] = 255;
    }
    ctx.putImageData(image, 0, 0);
});

EM_JS(void, jsEnded, (int exitCode), {
    const page = Module["fernhillPage"];
    if (page)
        page.ended(exitCode);
});

EM_JS(void, jsShotTaken, (const char* name), {
    const page = Module["fernhillPage"];
    if (page)
        page.shotTaken(UTF8ToString(name));
});

// slice copies the bytes, so the page may keep them after the program's memory changes. A missing
// method counts as a refusal.
EM_JS(int, jsKeepSettings, (const char* bytes, int size), {
    const page = Module["fernhillPage"];
    return page && page.keepSettings && page.keepSettings(HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});

} // namespace

namespace device::page {

void toggleFullscreen() { jsCall("toggleFullscreen"); }

void downloadCapture() { jsCall("downloadCapture"); }

void present(int width, int height, const std::vector<uint32_t>& pixels)
{
    // A picture with too few pixels is not drawn, since the script would read past the vector's
    // end.
    if (pixels.size() >= size_t(width) * size_t(height))
        jsPresent(width, height, pixels.data());
}

void shotTaken(const std::string& name) { jsShotTaken(name.c_str()); }

bool keepSettings(const std::string& bytes) { return jsKeepSettings(bytes.data(), int(bytes.size())) != 0; }

void visit()
{
    jsCall("visitBegins");
    emscripten_sleep(0);
    jsCall("visitEnds");
}

void ended(int exitCode) { jsEnded(exitCode); }

} // namespace device::page

/*
 * Paints the title bar above the window rectangle and the soft-key bar below it, straight into the
 * screen, for profiles that have system bars.
 */
#include "platform/SystemBars.h"

#include "platform/DeviceCore.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"
#include "platform/SystemFont.h"

namespace device {
namespace {

constexpr int kTitleIndent = 4;

// bottom is exclusive; the rows must lie on the screen, as putPixel requires.
void fillRows(int top, int bottom, uint32_t rgb)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < screenWidth(); ++x)
            putPixel(x, y, rgb);
}

} // namespace

void drawSystemBars(const std::u16string& title)
{
    const Profile& p = profile();
    if (!p.systemBars)
        return;
    const int titleBottom = p.windowRect.top, softKeyTop = p.windowRect.bottom;
    fillRows(0, titleBottom, kTitleBarColour);
    fillRows(softKeyTop, screenHeight(), kTitleBarColour);
    // The title in the middle of the bar's height, cut at its right end.
    RECT bar { 0, 0, screenWidth() - kTitleIndent, titleBottom };
    // Drawn after the fill, which would cover it. A bar 24 rows high puts the 16-row font at row
    // 4.
    drawSystemText(kTitleIndent, (titleBottom - kSystemFontHeight) / 2, title, kTitleTextColour, bar);
}

} // namespace device

// The bars a keypad phone's system draws around the program's window: the
// title bar with the window's title, the soft-key bar, and nothing of them
// on devices without.

#include "platform/Screen.h"
#include "platform/SystemBars.h"
#include "platform/SystemFont.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/tests/DeviceTest.h"

#include <algorithm>

namespace {

// Adds to the device fixture a way to open a titled window and a way to count pixels on the
// screen. A test calls restart() with a profile first, then show(), and then reads m_profile for
// the places to count in.
class SystemBarsTest : public DeviceTest {
protected:
    // Opens a window that draws nothing itself, as DefWindowProcW answers its messages, so the
    // colours found afterwards come from the bars. Returns void because ASSERT_NE needs that.
    void show(const char16_t* title)
    {
        WNDCLASSW wc {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"TEST";
        RegisterClassW(&wc);
        HWND w = CreateWindowExW(0, u"TEST", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        ShowWindow(w, SW_SHOW);
    }
    // Pixels of a colour in rows [top, bottom), columns [left, right).
    static int count(uint32_t rgb, int left, int top, int right, int bottom)
    {
        // Right and bottom are left out of the count, so areas that share an edge never count a
        // pixel twice.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += device::screenPixel(x, y) == rgb;
        return n;
    }
};

// Pixels read back have been through the 5-6-5 screen and lost their low bits, so the colours must
// be quantized as well before they can be compared for equality.
const uint32_t kBar = quantize(device::kTitleBarColour);
const uint32_t kText = quantize(device::kTitleTextColour);

} // namespace

TEST_F(SystemBarsTest, APhoneShowsTheWindowsTitleAboveAndTheSoftKeyBarBelow)
{
    restart("smartphone");
    show(u"Fernhill Golf");
    // windowRect is the part of the screen left to the program; the rows above it are the title
    // bar and the rows below it the soft-key bar.
    const int w = m_profile.screenWidth, titleRows = m_profile.windowRect.top, softKeyTop = m_profile.windowRect.bottom;
    ASSERT_EQ(titleRows, 26);
    ASSERT_EQ(m_profile.screenHeight - softKeyTop, 26) << "the soft-key bar is as tall as the title bar";
    // The title: white on the bar, in the text's box alone (4 pixels in,
    // centred in the bar's height, 9 columns a character).
    const int textTop = (titleRows - device::kSystemFontHeight) / 2, textRight = 4 + 13 * device::kSystemFontAdvance;
    // The title has 13 characters, so its box spans columns 4 to 120.
    int text = count(kText, 4, textTop, textRight, textTop + device::kSystemFontHeight);
    EXPECT_GT(text, 13 * 12) << "every letter has strokes";
    EXPECT_EQ(count(kText, 0, 0, w, titleRows), text) << "no text outside its box";
    // Text and bar pixels together must fill 176 x 26 = 4576, which leaves no room for a third
    // colour such as a blended edge.
    EXPECT_EQ(count(kBar, 0, 0, w, titleRows) + text, w * titleRows) << "the rest is the bar";
    EXPECT_EQ(count(kBar, 0, softKeyTop, w, m_profile.screenHeight), w * 26) << "an empty soft-key bar";
    // The window between them is the program's: untouched (black here).
    EXPECT_EQ(count(0, 0, titleRows, w, softKeyTop), w * (softKeyTop - titleRows));
}

TEST_F(SystemBarsTest, ALongTitleIsCutInsideTheBarAndOthersDrawNoBars)
{
    restart("smartphone");
    show(u"A title far too long for a phone's bar \u00e9");
    const int w = m_profile.screenWidth;
    // At 9 columns each, 18 characters fill columns 4 to 165. A 19th would reach column 174, so it
    // has to be cut or left out to keep columns 172 to 175 free.
    EXPECT_EQ(count(kText, w - 4, 0, w, 26), 0) << "4 pixels kept free at the right";
    EXPECT_GT(count(kText, w - 30, 0, w - 4, 26), 0) << "the text runs to the end";
    for (const char* name : { "pocketpc", "pocketpc-vga", "smartphone-qvga", "motoq" }) {
        SCOPED_TRACE(name);
        restart(name);
        show(u"Fernhill Golf");
        EXPECT_EQ(count(0, 0, 0, m_profile.screenWidth, m_profile.screenHeight),
            m_profile.screenWidth * m_profile.screenHeight)
            << "the window's screen untouched";
    }
}

// Uses no fixture, so it starts the device itself and has to end with reset().
TEST(SystemFont, EveryPrintableCharacterHasAGlyphAndOthersShowAQuestionMark)
{
    device::StartOptions o;
    device::Profile p = *device::findProfile("pocketpc");
    o.profile = &p;
    device::start(o, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
    // Draws s in white on a cleared screen and returns all the pixels, so two texts can be
    // compared by their pictures. Black and white pass through 5-6-5 unchanged and need no
    // quantize. The returned end must advance 9 columns a character, for those without a glyph
    // too.
    auto ink = [](const std::u16string& s) {
        device::clearScreen(0);
        RECT all { 0, 0, 240, 320 };
        int end = device::drawSystemText(0, 0, s, 0xFFFFFF, all);
        EXPECT_EQ(end, int(s.size()) * device::kSystemFontAdvance);
        std::vector<uint32_t> px = device::screenPixels();
        return px;
    };
    // Starts at 0x21 because a space has no ink; it is checked after the loop as an all-black
    // screen.
    for (char16_t c = 0x21; c <= 0x7E; ++c) {
        std::vector<uint32_t> px = ink(std::u16string(1, c));
        EXPECT_NE(std::count(px.begin(), px.end(), 0xFFFFFFu), 0) << char(c);
    }
    EXPECT_EQ(ink(u" "), std::vector<uint32_t>(240 * 320, 0));
    EXPECT_EQ(ink(u"\u00e9"), ink(u"?"));
    EXPECT_EQ(ink(u"\t"), ink(u"?"));
    device::reset();
}

// The desktop stand-ins that need no window: the zoom of the game's window,
// the platform-type and OEM queries, the refused raw frame buffer. Built for
// Windows only; runs under Wine. (The window's stand-ins are shown by the
// end-to-end run, scripts/wine-game-test.sh; the parts behind them have
// tests of their own beside this one.)

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

TEST(DesktopZoomTest, TheLargestWholeFactorThatFitsTheWorkArea)
{
    struct Case {
        int workWidth, workHeight;
        int fitting, start; // the start's zoom is 2 at least
    } cases[] = {
        { 1280, 1024, 3, 3 }, // 960 + 31 rows fit, 1280 + 31 do not
        { 1920, 1040, 3, 3 },
        { 2560, 1400, 4, 4 },
        { 3840, 2100, 6, 6 },
        { 1000, 3000, 4, 4 }, // the width decides: 4 x 240 + 8 = 968
        { 7680, 4320, 8, 8 }, // at most 8
        { 800, 600, 1, 2 }, // too small for 2
        { 0, 0, 1, 2 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fittingZoom(c.workWidth, c.workHeight, 8, 31), c.fitting) << c.workWidth << " x " << c.workHeight;
        EXPECT_EQ(desktopZoom(c.workWidth, c.workHeight, 8, 31), c.start) << c.workWidth << " x " << c.workHeight;
    }
}

TEST(DeviceFactsTest, TheDesktopIsAPocketPCWithoutOemText)
{
    WCHAR platform[260] = L"";
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof platform, platform, 0));
    EXPECT_EQ(std::wcscmp(platform, L"PocketPC"), 0);
    WCHAR small[4];
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof small, small, 0)) << "the text does not fit";
    WCHAR oem[50] = L"";
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0));
    // Every other action is the system's.
    RECT work {};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
}

TEST(DeviceFactsTest, TheRawFrameBufferIsRefusedAndTheOrientationRead)
{
    HDC dc = GetDC(nullptr);
    RawFrameBufferInfo info {};
    EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 0);
    EXPECT_EQ(info.pFramePointer, nullptr);
    ReleaseDC(nullptr, dc);
    DEVMODEW mode {};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = 99;
    LONG result = ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr);
    if (result == DISP_CHANGE_SUCCESSFUL)
        EXPECT_LE(mode.dmDisplayOrientation, DWORD(DMDO_270));
    else
        EXPECT_EQ(result, DISP_CHANGE_FAILED) << "a system without display settings says so";
}

} // namespace

/*
 * Takes one window from class registration through painting to its closing, checking the messages
 * that GetMessageW returns and the pixels that reach the screen. The steps build on each other:
 * invalidated rectangles gather in the window's update region until a BeginPaint empties it, so
 * each paint check relies on the paint before it.
 */
#include "platform/Screen.h"
#include "platform/tests/DeviceTest.h"

// Windows, their update regions and paints, and the message queue's order.

class WindowTest : public DeviceTest { };

TEST_F(WindowTest, PaintMessagesComeWhenTheQueueIsEmptyAndBeginPaintValidates)
{
    WNDCLASSW wc {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TEST";
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(&wc), 0) << "a class is registered once";
    HWND w = CreateWindowExW(0, u"TEST", u"t", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
        nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOW);
    PAINTSTRUCT ps;
    // Without this paint the whole window would still be invalid, and the smaller paint rectangle
    // checked below could not appear.
    BeginPaint(w, &ps); // the whole new window, erased white
    EndPaint(w, &ps);
    EXPECT_EQ(device::screenPixel(0, 0), 0xFFFFFFu);

    // The paint rectangle is the box around both: left 10, top 5, right 40, bottom 20.
    RECT a { 10, 10, 20, 20 }, b { 30, 5, 40, 15 };
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    PostMessageW(w, WM_CHAR, 'x', 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_CHAR) << "posted messages first";
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
    HDC dc = BeginPaint(w, &ps);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 5);
    EXPECT_EQ(ps.rcPaint.right, 40);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    // The bitmap covers the whole screen, so only the clipping of the paint DC keeps pixels
    // outside the rectangle white. Right and bottom are exclusive: column 39 is painted, column 40
    // is not.
    Bitmap big(240, 320, true);
    SetDIBitsToDevice(dc, 0, 0, 240, 320, 0, 0, 0, 320, big.pixels.data(), &big.info, DIB_RGB_COLORS);
    EndPaint(w, &ps);
    EXPECT_EQ(device::screenPixel(10, 5), quantize(big.at(10, 5)));
    EXPECT_EQ(device::screenPixel(39, 19), quantize(big.at(39, 19)));
    EXPECT_EQ(device::screenPixel(40, 19), 0xFFFFFFu) << "outside the paint rectangle";
    EXPECT_EQ(device::screenPixel(9, 5), 0xFFFFFFu);
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    EXPECT_EQ(ps.rcPaint.right - ps.rcPaint.left, 0) << "validated";

    // Closing: WM_CLOSE destroys through the default handling.
    PostMessageW(w, WM_CLOSE, 0, 0);
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    DispatchMessageW(&msg);
    EXPECT_EQ(FindWindowW(u"TEST", nullptr), nullptr);
    // GetMessageW returns FALSE for the quit message, whose wParam carries the exit code.
    PostQuitMessage(7);
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 7u);
}

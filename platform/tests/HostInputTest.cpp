// What the device lets through of the host's input: the system keeps the
// press of the back and soft keys, and a keypad phone has no pen.

#include "platform/HostInput.h"
#include "platform/tests/DeviceTest.h"

namespace {

class HostInputTest : public DeviceTest {
protected:
    HWND makeWindow()
    {
        WNDCLASSW wc {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"TEST";
        RegisterClassW(&wc);
        return CreateWindowExW(0, u"TEST", u"t", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    }
    // The posted messages up to a marker posted now, as "message wParam".
    std::vector<std::string> queued(HWND w)
    {
        PostMessageW(w, WM_COMMAND, 0, 0);
        std::vector<std::string> out;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_COMMAND)
            if (msg.message != WM_PAINT)
                out.push_back(std::to_string(msg.message) + " " + std::to_string(msg.wParam));
            else
                DispatchMessageW(&msg);
        return out;
    }
};

std::string message(UINT m, WPARAM w) { return std::to_string(m) + " " + std::to_string(w); }

} // namespace

TEST_F(HostInputTest, TheBackAndSoftKeysReachTheProgramOnlyAsTheirRelease)
{
    HWND w = makeWindow();
    ASSERT_NE(w, nullptr);
    for (int vk : { VK_ESCAPE, VK_F1, VK_F2 }) {
        SCOPED_TRACE(vk);
        EXPECT_FALSE(device::postKey(vk, true));
        EXPECT_TRUE(device::postKey(vk, false));
        EXPECT_EQ(queued(w), std::vector<std::string> { message(WM_KEYUP, WPARAM(vk)) });
    }
    // Every other key arrives pressed and released.
    for (int vk : { VK_BACK, VK_RETURN, VK_F1 + 2, VK_F9, int('5') }) {
        SCOPED_TRACE(vk);
        EXPECT_TRUE(device::postKey(vk, true));
        EXPECT_TRUE(device::postKey(vk, false));
        EXPECT_EQ(queued(w), (std::vector<std::string> { message(WM_KEYDOWN, WPARAM(vk)), message(WM_KEYUP, WPARAM(vk)) }));
    }
}

TEST_F(HostInputTest, OnlyATouchScreenTakesThePen)
{
    for (const device::Profile& p : device::profiles()) {
        SCOPED_TRACE(p.name);
        restart(p.name);
        HWND w = makeWindow();
        ASSERT_NE(w, nullptr);
        const int x = p.windowRect.left + 10, y = p.windowRect.top + 10;
        EXPECT_EQ(device::postPen(WM_LBUTTONDOWN, x, y), p.touchScreen);
        EXPECT_EQ(device::postPen(WM_LBUTTONUP, x, y), p.touchScreen);
        std::vector<std::string> pen;
        if (p.touchScreen)
            pen = { message(WM_LBUTTONDOWN, 0), message(WM_LBUTTONUP, 0) };
        EXPECT_EQ(queued(w), pen);
    }
    // The keypad phones, as the device facts say.
    for (const char* phone : { "smartphone", "smartphone-qvga", "motoq" })
        EXPECT_FALSE(device::findProfile(phone)->touchScreen) << phone;
}

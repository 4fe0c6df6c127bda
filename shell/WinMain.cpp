/*
 * Starts the program and runs its message loop. WinMain calls startProgram, which gathers the
 * device facts, has initInstance make the window and then creates the display and the game; only
 * then does the game thread start, while the main thread goes on dispatching messages. The globals
 * filled here are shared with the paint and window code, so the order of the steps matters.
 */
#include "shell/WinMain.h"

#include "shell/GameFactory.h"
#include "shell/Globals.h"
#include "shell/Paint.h"
#include "shell/Resources.h"
#include "shell/Vplayer.h"
#include "shell/Vscreen.h"
#include "shell/WindowProc.h"

#include "runtime/Clock.h"
#include "runtime/Files.h"

namespace {

constexpr int kTextMax = 100;
constexpr DWORD kFullScreenFlags = 8;
// The Pocket PC screen whose whole multiples of 3 or more zoom the game.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kDoubleSizeWidth = 480;

uint32_t platformTick() { return GetTickCount(); }
void platformSleep(uint32_t ms) { Sleep(ms); }

// 720 x 960 is exactly 3 times 240 x 320 and gives 3; 720 x 900 misses the height and falls back
// to 2, as does 480 x 640; 240 x 320 gives 1.
int zoomOf(int width, int height)
{
    int multiple = width / kScreenWidth;
    if (multiple >= 3 && width == multiple * kScreenWidth && height == multiple * kScreenHeight)
        return multiple;
    return width >= kDoubleSizeWidth ? 2 : 1;
}

} // namespace

bool initInstance(HINSTANCE instance, int showMode)
{
    g_instance = instance;
    SHInitExtraControls();

    WCHAR oem[kTextMax / 2];
    if (!SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0))
        oem[0] = 0;
    g_isMotoQ = lstrcmpW(oem, TEXT("MotoQ")) == 0;

    WCHAR title[kTextMax], className[kTextMax];
    LoadStringW(instance, kTitleString, title, kTextMax);
    LoadStringW(instance, kClassString, className, kTextMax);

    // Must come before the window is created, or the search would find this instance's own window.
    if (HWND other = FindWindowW(className, title)) {
        // The low bit asks for the window's last active pop-up.
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1));
        return false;
    }

    WNDCLASSW wc {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCE(kIconId));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    if (!RegisterClassW(&wc))
        return false;

    HWND window = CreateWindowExW(0, className, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    SHFullScreen(window, kFullScreenFlags);
    if (!window)
        return false;
    g_window = window;

    RECT r {};
    GetWindowRect(window, &r);
    g_clientWidth = r.right - r.left;
    g_clientHeight = r.bottom - r.top;
    g_zoom = zoomOf(g_clientWidth, g_clientHeight);
    g_doubleSize = g_zoom > 1;
    // copyToFrameBuffer writes one screen pixel per game pixel and cannot zoom, so a zoomed game
    // has to go through GDI.
    if (g_doubleSize)
        g_useRawFrameBuffer = 0;
    if (!g_isPocketPC) {
        // The height becomes the rectangle's bottom coordinate, so the window
        // reaches below its old bottom edge by its own top offset.
        MoveWindow(window, r.left, r.top, g_clientWidth, r.bottom, FALSE);
        // With top 20 and bottom 320 the height grows from 300 to 320; startProgram derives the
        // game's height from this value.
        g_clientHeight = r.bottom;
    }
    ShowWindow(window, showMode);
    UpdateWindow(window);
    return true;
}

bool startProgram(HINSTANCE instance, int showMode)
{
    WCHAR modulePath[kPathCapacity];
    GetModuleFileNameW(nullptr, modulePath, kPathCapacity);
    // A path cut off at the buffer's end may come back without its terminating zero.
    modulePath[kPathCapacity - 1] = 0;
    char16_t path[kPathCapacity];
    for (int i = 0; i < kPathCapacity; ++i)
        path[i] = char16_t(modulePath[i]); // WCHAR is the host's 16-bit character
    findProgramDirectory(path);
    setClock(platformTick, platformSleep);

    WCHAR platformType[260];
    g_isPocketPC = SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof platformType, platformType, 0)
        && lstrcmpW(platformType, TEXT("PocketPC")) == 0;
    // Has to run before initInstance, which switches the raw path off again for a zoomed window;
    // the other way round this call could turn it back on.
    queryRawFrameBuffer();

    if (!initInstance(instance, showMode))
        return false;
    g_display = create<Vscreen>();
    // Created after the window, so messages handled during initInstance still find g_game null and
    // leave the game alone.
    g_game = createGame();
    g_game->setDisplay(g_display);
    // The size messages sent while the window was being made had no game to reach, so the size is
    // passed on here.
    g_game->setSize(g_clientWidth / g_zoom, g_clientHeight / g_zoom);
    return true;
}

DWORD WINAPI gameThread(void*)
{
    g_game->run();
    return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showMode)
{
    if (!startProgram(instance, showMode))
        return 0;
    CreateThread(nullptr, 0, gameThread, nullptr, 0, nullptr);
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCE(kAcceleratorTable));
    MSG msg {};
    // Ends when GetMessageW returns 0 for WM_QUIT, which windowProc posts on WM_DESTROY;
    // msg.wParam then holds the exit code.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // A key press that matches an accelerator has already been sent on as a command, so it
        // must not be dispatched a second time.
        if (!TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    soundPlayer().close();
    // The game thread may still be running: end the process here, before
    // anything it uses could be released.
    ExitProcess(UINT(msg.wParam));
}

// The Windows end-to-end test's probe of the foreground window: it opens a
// window of its own, brings it to the front, says which window is in front
// ("before=[title]"), waits the given seconds while another program may
// bring its window forward, and says again ("after=[title]"), with that
// window's frame ("frame=caption sysmenu minimize", and "sizing" or
// "maximize" where it has them) and client size ("client=W x H").
//
//   ForegroundProbe.exe SECONDS

#define UNICODE
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void printForeground(const char* when)
{
    wchar_t title[256] = L"";
    if (HWND w = GetForegroundWindow())
        GetWindowTextW(w, title, 256);
    char text[512];
    WideCharToMultiByte(CP_UTF8, 0, title, -1, text, sizeof text, nullptr, nullptr);
    std::printf("%s=[%s]\n", when, text);
    std::fflush(stdout);
}

void printFrame()
{
    HWND w = GetForegroundWindow();
    LONG_PTR style = w ? GetWindowLongPtrW(w, GWL_STYLE) : 0;
    std::printf("frame=%s%s%s%s%s\n", (style & WS_CAPTION) == WS_CAPTION ? "caption" : "",
        style & WS_SYSMENU ? " sysmenu" : "", style & WS_MINIMIZEBOX ? " minimize" : "",
        style & WS_THICKFRAME ? " sizing" : "", style & WS_MAXIMIZEBOX ? " maximize" : "");
    RECT r {};
    if (w)
        GetClientRect(w, &r);
    std::printf("client=%ld x %ld\n", long(r.right - r.left), long(r.bottom - r.top));
}

void pumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    WNDCLASSW wc {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FernhillProbe";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Fernhill Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
        200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window)
        return 1;
    SetForegroundWindow(window);
    pumpFor(500);
    printForeground("before");
    pumpFor(DWORD(seconds) * 1000);
    printForeground("after");
    printFrame();
    DestroyWindow(window);
    return 0;
}

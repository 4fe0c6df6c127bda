/*
 * Connects the game thread to the window and the sound player. repaint invalidates part of the
 * window and waits for onPaint to clear g_paintPending; playWave turns a sound's name into a full
 * path for soundPlayer.
 */
#include "shell/Vscreen.h"

#include "shell/Globals.h"
#include "shell/Vplayer.h"

namespace {
constexpr int kPaintPolls = 500;
}

void Vscreen::repaint(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    left *= g_zoom;
    top *= g_zoom;
    right *= g_zoom;
    bottom *= g_zoom;
    // Raised before the rectangle is invalidated: set afterwards, it could overwrite the 0 of a
    // paint already finished, and the loop would run through all its polls.
    g_paintPending.store(1, std::memory_order_release);
    RECT r { left, top, right, bottom };
    InvalidateRect(g_window, &r, FALSE);
    for (int i = 0; i < kPaintPolls && g_paintPending.load(std::memory_order_acquire); ++i)
        Sleep(1);
}

bool Vscreen::playWave(Ref<String> name)
{
    WCHAR path[kPathCapacity];
    int n = 0;
    for (const char16_t* d = programDirectory(); *d; ++d)
        path[n++] = *d;
    const char* text = name ? name->chars() : "";
    static const char kExtension[] = ".wav";
    bool fits = true;
    for (const char* c = text; *c && fits; ++c) {
        // Keeps the last element free for the terminating zero.
        fits = n < kPathCapacity - 1;
        if (fits)
            path[n++] = char16_t(int16_t(int8_t(*c))); // each byte sign-extended
    }
    for (const char* c = kExtension; *c && fits; ++c) {
        fits = n < kPathCapacity - 1;
        if (fits)
            path[n++] = char16_t(*c);
    }
    if (!fits)
        return true; // a path that does not fit is not played
    path[n] = 0;
    soundPlayer().play(path);
    return true;
}

Ref<String> Vscreen::platformName() { return g_isPocketPC ? str("PocketPC") : str("Smartphone"); }

void Vscreen::exitProgram(int32_t code) { ExitProcess(UINT(code)); }

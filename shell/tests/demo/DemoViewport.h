#pragma once

#include "sprites/Viewport.h"

#include <atomic>

// A test scene for the shell: a vertical gradient whose colours drift, a bar
// sweeping across, an echo of the last eight keys as coloured boxes, a cursor
// box moved by the direction keys and by pen drags, a red mark where the pen
// touched, and a short beep ("demo-beep.wav") for every key.
class DemoViewport : public Viewport {
public:
    DemoViewport();

    // Window thread: records the size; the game thread applies it.
    void setSize(int32_t width, int32_t height) override;
    void run() override;

    // The colour of a key's echo box.
    static int32_t keyColor(int32_t key);
    static constexpr int32_t kEchoBoxes = 8;

private:
    void applySize();
    void frame();
    void layout();
    void ensureBeep();

    std::atomic<int32_t> m_requestedWidth;
    std::atomic<int32_t> m_requestedHeight;
    Ref<Vsprite> m_background;
    Ref<Vsprite> m_bar;
    Ref<Vsprite> m_cursor;
    Ref<Vsprite> m_penMark;
    Ref<Vsprite> m_echo[kEchoBoxes];
    int32_t m_keys[kEchoBoxes];
    int32_t m_frame;
    int32_t m_cursorX;
    int32_t m_cursorY;
};

#pragma once

#include "platform/Platform.h"
#include "runtime/Ref.h"
#include "runtime/Vdisplay.h"
#include "sprites/Viewport.h"

#include <atomic>
#include <cstdint>

// Process-wide values of the shell. All are set on the main thread; the game
// thread reads g_window and g_doubleSize (fixed before it starts) and sets
// g_paintPending.
extern HINSTANCE g_instance;
extern HWND g_window;
extern int g_clientWidth;
extern int g_clientHeight;
extern uint8_t g_isPocketPC;
extern uint8_t g_isMotoQ;
extern uint8_t g_doubleSize;
// Window pixels per game pixel, each way: 2 in double-size mode, else 1; a
// window that is exactly a whole multiple (3 or more) of the 240 by 320
// screen, as the desktop's is, shows the game at that screen's size zoomed
// by that factor. Fixed at window set-up like g_doubleSize.
extern int g_zoom;
extern uint8_t g_useRawFrameBuffer;
extern uint8_t g_active;
extern SHACTIVATEINFO g_activateInfo;
// Set by the game thread when it asks for a paint, cleared by every paint.
extern std::atomic<uint8_t> g_paintPending;
// Paints left that go through GDI after a size change.
extern int g_paintCountdown;
// The raw frame buffer description, valid when g_useRawFrameBuffer is set.
extern RawFrameBufferInfo g_frameBuffer;
// The last pen position seen, in game pixels.
extern int g_penPrevX;
extern int g_penPrevY;

// The display object and the game's root viewport; they live until the
// process ends.
extern Ref<Vdisplay> g_display;
extern Ref<Viewport> g_game;

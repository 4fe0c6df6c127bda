/*
 * Holds the storage for the shell's shared values.
 */
#include "shell/Globals.h"

HINSTANCE g_instance;
HWND g_window;
int g_clientWidth;
int g_clientHeight;
uint8_t g_isPocketPC;
uint8_t g_isMotoQ;
uint8_t g_doubleSize;
// Starts at 1 because pen coordinates are divided by it.
int g_zoom = 1;
uint8_t g_useRawFrameBuffer;
uint8_t g_active;
SHACTIVATEINFO g_activateInfo;
std::atomic<uint8_t> g_paintPending;
int g_paintCountdown;
RawFrameBufferInfo g_frameBuffer;
int g_penPrevX;
int g_penPrevY;
Ref<Vdisplay> g_display;
Ref<Viewport> g_game;

// A full-screen paint through each path of the paint handler: GDI direct,
// GDI stretched by 2, and the raw 5-6-5 copy into a sideways frame buffer.

#include "platform/Device.h"
#include "platform/Profiles.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/GameFactory.h"
#include "shell/Globals.h"
#include "shell/Resources.h"
#include "shell/WinMain.h"
#include "shell/WindowProc.h"

#include <benchmark/benchmark.h>

Ref<Viewport> createGame() { return create<Viewport>(); }

namespace {

enum class Path { Direct, Stretched, RawSideways };

device::Profile s_profile;

// Sets up a device whose window is width x height and a game drawn for path.
void setUp(Path path, int width, int height)
{
    device::reset();
    g_game = nullptr;
    g_display = nullptr;
    s_profile = *device::findProfile(path == Path::RawSideways ? "pocketpc-sideways" : "pocketpc");
    s_profile.screenWidth = width;
    s_profile.screenHeight = height;
    s_profile.windowRect = RECT { 0, 0, width, height };
    device::StartOptions o;
    o.profile = &s_profile;
    o.resources = &g_programResources;
    o.modulePath = u"/tmp/fernhill.exe";
    device::start(o, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
    static PlatformModule module;
    startProgram(&module, SW_SHOW);
    // Each path at each size, whatever the width rule would choose.
    g_doubleSize = path == Path::Stretched;
    g_useRawFrameBuffer = path == Path::RawSideways;
    g_active = 1;
    g_game->setSize(g_doubleSize ? width / 2 : width, g_doubleSize ? height / 2 : height);
    g_paintCountdown = 0;
    for (int i = 0; i < g_game->m_pixels.length(); ++i)
        g_game->m_pixels[i] = int32_t(uint32_t(i) * 2654435761u);
}

void paintFullScreen(benchmark::State& state, Path path)
{
    int width = int(state.range(0)), height = int(state.range(1));
    setUp(path, width, height);
    RECT all { 0, 0, width, height };
    for (auto _ : state) {
        InvalidateRect(g_window, &all, FALSE);
        windowProc(g_window, WM_PAINT, 0, 0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintGdiDirect(benchmark::State& state) { paintFullScreen(state, Path::Direct); }
void BM_PaintGdiStretched(benchmark::State& state) { paintFullScreen(state, Path::Stretched); }
void BM_PaintRaw565Sideways(benchmark::State& state) { paintFullScreen(state, Path::RawSideways); }

} // namespace

BENCHMARK(BM_PaintGdiDirect)->Args({ 240, 320 })->Args({ 480, 640 });
BENCHMARK(BM_PaintGdiStretched)->Args({ 240, 320 })->Args({ 480, 640 });
BENCHMARK(BM_PaintRaw565Sideways)->Args({ 240, 320 })->Args({ 480, 640 });

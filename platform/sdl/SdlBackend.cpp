/*
 * Runs the emulated device in an SDL window. open() sets up the video, the window and the event
 * numbers and must succeed first; after that waitForMessage() is the loop that handles events,
 * presents the screen and performs timed work until the program has a message. Input goes through
 * m_input and m_gamepads to m_sink, while the window's own commands end in perform(). Focus
 * changes stop and restart m_clock, which tick() and sleep() follow, and m_paused silences the
 * audio callback. The callback runs on SDL's audio thread and shares the volume, the pause flag
 * and the play position with the rest.
 */
#include "platform/sdl/SdlBackend.h"

#include "platform/Captures.h"
#include "platform/DeviceCore.h"
#include "platform/HostInput.h"
#include "platform/HostOptions.h"
#include "platform/KeyNames.h"
#include "platform/MediaFiles.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"
#include "platform/UserFolders.h"
#include "platform/WaveOut.h"
#include "platform/WideText.h"
#include "platform/Window.h"
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace device {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Drops the message; the parameters have to match the handler type that the ALSA library calls.
void quietAlsa(const char*, int, const char*, int, const char*, ...) { }

// ALSA prints its own lines on standard error when there is no sound card;
// the program says it once in its own words instead. The library is the one
// SDL loads itself, so its error handler is set before SDL opens it.
void silenceAlsa()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // When the library cannot be loaded there is no handler to set, and the function leaves things
    // as they are.
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsa);
    // Kept loaded: the handler must stay in place for SDL's use of it.
}
#else
void silenceAlsa() { }
#endif

// The window icon's bitmap, or null. It is read through the checked open, as
// the game's own files are: SDL's own reader would wait for ever on a named
// pipe in its place.
SDL_Surface* loadIcon(const std::string& path)
{
    constexpr size_t kMaxIconBytes = 1 << 20; // a 256 x 256 bitmap of 32 bits is 256 KiB
    std::vector<uint8_t> bytes;
    if (!readRegularFile(path, kMaxIconBytes, bytes))
        return nullptr;
    // SDL reads straight from bytes without copying, so the vector must outlive this call. The
    // surface has pixels of its own, and the 1 makes SDL close the reader.
    return SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
}

// Whether the environment names a Wayland display that libwayland can look
// for. It finds a display's socket in XDG_RUNTIME_DIR (an absolute path)
// unless the name is a path itself or the socket is handed over; without
// them it prints its own complaint, so such a display is not tried.
bool waylandReachable()
{
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (socket && *socket)
        return true;
    // The name wayland-0 needs an absolute XDG_RUNTIME_DIR to be found in, whereas a name starting
    // with a slash does without it.
    return display && *display && (display[0] == '/' || (runtime && runtime[0] == '/'));
}

// The SDL video drivers that run without showing a window; a null name counts as visible.
bool isInvisibleDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

std::string windowTitle(const std::string& programTitle)
{
    const Profile& p = profile();
    std::string device = p.oemInfo ? narrow(p.oemInfo) : std::string(p.name);
    return programTitle + " - " + device + ", " + std::to_string(p.screenWidth) + " x "
        + std::to_string(p.screenHeight);
}

SdlBackend::SdlBackend(SdlOptions options)
    : m_options(std::move(options))
    , m_sink(m_options.traceInputPath)
{
}

SdlBackend::~SdlBackend() = default;

// Returns 0 when the window is ready, 2 when no display could be opened and 1 for the other
// failures. Missing gamepad support is reported but does not stop the start.
int SdlBackend::open()
{
    // onMainThread() compares with this id when there is no host, so open() belongs on the thread
    // that will run waitForMessage().
    m_mainThread = std::this_thread::get_id();
    if (!m_sink.ready()) {
        std::fprintf(stderr, "fernhill: cannot write the input trace %s\n", m_options.traceInputPath.c_str());
        return 1;
    }
    m_volume = std::clamp(m_options.settings.volume.value_or(100), 0, 100);
    std::map<int, int> keyMap;
    // When two entries name the same source key, the later one wins.
    for (const auto& [from, to] : m_options.settings.keys)
        keyMap[virtualKeyByName(from)] = virtualKeyByName(to);
    m_input.setKeyMap(std::move(keyMap));
    // Nearest neighbour; and the window's class is the menu entry's name, so
    // that a desktop shows the installed game's icon for the window. SDL
    // reads the class from the environment alone; one the user set wins.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    ::setenv("SDL_VIDEO_X11_WMCLASS", FERNHILL_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", FERNHILL_APP_ID, 0);
    const char* noDisplay = "fernhill: no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none that "
                            "opens); without one the game plays headless: fernhill --headless --script FILE\n";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) {
        // Only the displays the environment names are tried, so that no
        // library prints its own complaint about one that is not there.
        const char* x11 = std::getenv("DISPLAY");
        // With both displays named the list is "wayland,x11", and SDL tries them in that order.
        std::string drivers = std::string(waylandReachable() ? "wayland," : "") + (x11 && *x11 ? "x11" : "");
        if (drivers.empty()) {
            std::fputs(noDisplay, stderr);
            return 2;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fputs(noDisplay, stderr);
        SDL_Quit();
        return 2;
    }
    // SDL falls back on drivers that show nothing; only an explicit choice
    // gets them.
    if ((!asked || !*asked) && isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        std::fputs(noDisplay, stderr);
        SDL_Quit();
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "fernhill: no gamepads: %s\n", SDL_GetError());
    const Profile& p = profile();
    int scale = m_options.scale;
    // A scale of 0 or less means choose one. A 1920 x 1080 desktop leaves 1728 x 972 for the
    // window; a 240 x 320 screen fits 7 times across but 3 times down, so the scale is 3. It goes
    // no higher than 4 and stays 1 when the desktop's size is unknown.
    if (scale <= 0) {
        SDL_DisplayMode mode;
        scale = 1;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            scale = largestFittingScale(mode.w * 9 / 10, mode.h * 9 / 10, p.screenWidth, p.screenHeight, 4);
    }
    m_window = SDL_CreateWindow(windowTitle("Fernhill").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        p.screenWidth * scale, p.screenHeight * scale,
        m_options.host ? m_options.host->windowFlags() : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        std::fprintf(stderr, "fernhill: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // Without an accelerated renderer the software one still shows the game.
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "fernhill: cannot draw into the window: %s\n", SDL_GetError());
        return 1;
    }
    // This format has 32 bits a pixel, which is why draw() and readBack() work in uint32_t.
    // Streaming access lets draw() lock the texture for each new picture.
    m_texture = SDL_CreateTexture(
        m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.screenWidth, p.screenHeight);
    // SDL hands out consecutive numbers and returns the first, so the second event is the first
    // plus one.
    m_wakeEvent = SDL_RegisterEvents(2);
    m_forwardEvent = m_wakeEvent + 1;
    SDL_StartTextInput();
    if (!m_texture) {
        std::fprintf(stderr, "fernhill: cannot draw into the window: %s\n", SDL_GetError());
        return 1;
    }
    if (m_options.fullscreen)
        setFullscreen(true);
    if (m_options.writeSettingsNow)
        saveSettings();
    // Script events, the screenshot and the timed quit count from here, so the time spent opening
    // the window is not part of theirs.
    m_startTicks = SDL_GetTicks();
    return 0;
}

// The device's time, which stands still while paused. Timers of the window itself use
// SDL_GetTicks() directly and go on.
uint32_t SdlBackend::tick() { return m_clock.at(SDL_GetTicks()); }

void SdlBackend::delay(uint32_t ms)
{
    if (m_options.host)
        m_options.host->sleep(ms);
    else
        SDL_Delay(ms);
}

bool SdlBackend::onMainThread()
{
    return m_options.host ? m_options.host->onMainThread() : std::this_thread::get_id() == m_mainThread;
}

void SdlBackend::sleep(uint32_t ms)
{
    // The main thread never waits for a paused clock: it is the one that
    // resumes it.
    if (ms == 0 || onMainThread()) {
        delay(ms);
        return;
    }
    const uint32_t start = tick();
    // The time slept is measured on the device's clock. While paused, tick() stands still, done
    // does not grow and the loop goes on until the clock has resumed and the rest has passed. The
    // slices of at most 10 ms bound how late a pause or resume is noticed: a sleep of 25 asks for
    // about 10, 10 and 5.
    for (uint32_t done = 0; done < ms; done = tick() - start)
        delay(std::min<uint32_t>(ms - done, 10));
}

void SdlBackend::startThread(std::function<void()> body)
{
    if (m_options.host)
        m_options.host->startThread(std::move(body));
    else
        std::thread(std::move(body)).detach();
}

void SdlBackend::wake()
{
    // The event carries nothing and handle() ignores it; its arrival ends the wait in
    // waitForMessage(), which then asks ready() again. SDL allows pushing events from other
    // threads.
    SDL_Event e {};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}

// Runs the window until ready() is true. A round empties the event queue first, then does the work
// that has come due, and asks ready() last, so that a message posted by either is seen before the
// loop waits.
void SdlBackend::waitForMessage(const std::function<bool()>& ready)
{
    constexpr uint32_t kPresentMs = 8;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        uint32_t now = SDL_GetTicks();
        m_gamepads.tick(now);
        if (int steps = m_gamepads.takeVolumeSteps())
            stepVolume(steps);
        // Zero means that the title shows no volume. The signed difference still works when the
        // tick count wraps.
        if (m_volumeTitleUntil && int32_t(now - m_volumeTitleUntil) >= 0) {
            m_volumeTitleUntil = 0;
            showTitle();
        }
        // Presents at least 8 ms apart; changes that come sooner stay marked in m_dirty and go out
        // together.
        if (m_dirty && now - m_lastPresent >= kPresentMs)
            present();
        if (!m_screenshotTaken && !m_options.screenshotPath.empty() && now - m_startTicks >= m_options.screenshotAtMs)
            takeScreenshot();
        // Performs the events that have come due in one go, in list order. An event that is not
        // due holds back those after it, so the list has to be sorted by time.
        while (
            m_nextEvent < m_options.script.size() && m_options.script[m_nextEvent].time <= uint64_t(now - m_startTicks))
            performScriptEvent(m_options.script[m_nextEvent++], m_options.outputDirectory);
        // A quitAtMs of 0 means no timed quit, and the flag keeps the close from being posted
        // again in later rounds.
        if (!m_quitSent && m_options.quitAtMs && now - m_startTicks >= m_options.quitAtMs) {
            m_quitSent = true;
            postClose();
        }
        if (ready())
            return;
        // A waiting picture shortens the wait to 8 ms; otherwise 50 ms bounds how late the timed
        // work above is noticed.
        int wait = m_dirty ? int(kPresentMs) : 50;
        int repeat = m_gamepads.msToNextRepeat(now);
        // A repeat due in 30 ms cuts a wait of 50 to 30. One already due gives 1 rather than 0, so
        // the loop does not spin.
        if (repeat >= 0 && repeat < wait)
            wait = std::max(repeat, 1);
        // The wait takes the event off the queue, so it has to be handled here; the poll above
        // will not see it again.
        if (m_options.host ? m_options.host->waitEvent(e, wait) : SDL_WaitEventTimeout(&e, wait) != 0)
            handle(e);
    }
}

// Converts window points to device pixels through the same letterbox that draw() uses, so a click
// lands on the pixel shown. On a black bar insideWindow is true although the position lies outside
// the device screen.
void SdlBackend::mouseToScreen(int x, int y, int& screenX, int& screenY, bool& insideWindow)
{
    int ww, wh, dw, dh;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &dw, &dh);
    const Profile& p = profile();
    Letterbox::fit(dw, dh, p.screenWidth, p.screenHeight).toScreen(x, y, ww, wh, dw, dh, screenX, screenY);
    insideWindow = x >= 0 && y >= 0 && x < ww && y < wh;
}

void SdlBackend::handle(const SDL_Event& e)
{
    int x, y;
    bool inside;
    switch (e.type) {
    case SDL_QUIT:
        postClose();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
        // keyDown() returns the window's command for the key, and a None command does nothing in
        // perform().
        perform(m_input.keyDown(e.key));
        break;
    case SDL_KEYUP:
        m_input.keyUp(e.key);
        break;
    case SDL_TEXTINPUT:
        m_input.text(e.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            mouseToScreen(e.button.x, e.button.y, x, y, inside);
            m_input.penDown(x, y);
        }
        break;
    case SDL_MOUSEMOTION:
        // The device has a pen and not a hovering mouse, so motion counts only while the pen is
        // down.
        if (m_input.penIsDown()) {
            mouseToScreen(e.motion.x, e.motion.y, x, y, inside);
            m_input.penMove(x, y, inside);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            mouseToScreen(e.button.x, e.button.y, x, y, inside);
            m_input.penUp(x, y);
        }
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign; negating it gives both settings the same
        // direction.
        m_input.wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    default:
        if (m_gamepads.handle(e))
            break;
        // The number is given out at run time, so it cannot be a case label. The event comes from
        // the callback in otherInstanceRunning(); restoring first brings a minimised window back
        // before it is raised.
        if (e.type == m_forwardEvent) {
            SDL_RestoreWindow(m_window);
            SDL_RaiseWindow(m_window);
        }
        break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        windowActivity(WindowActivity::Event::FocusGained);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        windowActivity(WindowActivity::Event::FocusLost);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        windowActivity(WindowActivity::Event::Minimised);
        break;
    // A minimised window may come back maximised, so both events count as restored.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        windowActivity(WindowActivity::Event::Restored);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        windowActivity(WindowActivity::Event::Hidden);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        windowActivity(WindowActivity::Event::Shown);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_input.penLost();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        hostResized();
        m_dirty = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        m_dirty = true;
        break;
    default:
        break;
    }
}

// ---- The window's own commands -------------------------------------------------

void SdlBackend::perform(const HostCommand& command)
{
    // The host gets the command first, and when it reports it as done the window does nothing
    // more.
    if (m_options.host && m_options.host->perform(command))
        return;
    switch (command.kind) {
    case HostCommand::None:
        break;
    case HostCommand::SetScale:
        setScale(command.scale);
        break;
    case HostCommand::ScaleUp:
        setScale(currentScale() + 1);
        break;
    case HostCommand::ScaleDown:
        setScale(currentScale() - 1);
        break;
    case HostCommand::ToggleFullscreen:
        setFullscreen(!isFullscreen());
        break;
    case HostCommand::CaptureScreen:
        capture(false);
        break;
    case HostCommand::CaptureWindow:
        capture(true);
        break;
    case HostCommand::VolumeUp:
        stepVolume(1);
        break;
    case HostCommand::VolumeDown:
        stepVolume(-1);
        break;
    }
}

int SdlBackend::currentScale()
{
    int w, h;
    // In fullscreen the window has the display's size, so the size remembered by setFullscreen()
    // is used instead, and a step up or down starts from the former scale.
    if (isFullscreen()) {
        w = m_windowedWidth;
        h = m_windowedHeight;
    } else {
        SDL_GetWindowSize(m_window, &w, &h);
    }
    const Profile& p = profile();
    // For a 240 x 320 screen a window of 500 x 700 gives 2 both ways, so the scale is 2. A window
    // smaller than the screen counts as 1.
    return std::max(1, std::min(w / p.screenWidth, h / p.screenHeight));
}

void SdlBackend::setScale(int scale)
{
    const Profile& p = profile();
    // Never larger than the display can show whole.
    int most = kMaxScale;
    SDL_Rect area;
    // A failed display lookup gives -1, which becomes the first display. If its usable area is
    // unknown too, kMaxScale remains the limit.
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &area) == 0)
        most = largestFittingScale(area.w, area.h, p.screenWidth, p.screenHeight, kMaxScale);
    scale = std::clamp(scale, 1, most);
    // Fullscreen ends first because leaving it restores the remembered size, which would undo a
    // new size set before.
    if (isFullscreen())
        setFullscreen(false);
    SDL_SetWindowSize(m_window, p.screenWidth * scale, p.screenHeight * scale);
    m_dirty = true;
    m_sink.note("scale " + std::to_string(scale));
    m_options.settings.scale = scale;
    m_options.settings.fullscreen = false;
    saveSettings();
}

bool SdlBackend::isFullscreen()
{
    // The desktop fullscreen value consists of more than one bit, one of them shared with plain
    // fullscreen, so the whole mask is compared.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlBackend::setFullscreen(bool on)
{
    if (on == isFullscreen())
        return;
    if (on) {
        // Remembered, as not every window manager restores it.
        SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "fernhill: cannot switch fullscreen: %s\n", SDL_GetError());
        // On failure the settings keep their old value and nothing is noted in the trace.
        return;
    }
    if (!on) {
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
        SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
    }
    m_dirty = true;
    m_sink.note(on ? "fullscreen 1" : "fullscreen 0");
    // Saves only on a change, so starting in fullscreen from a setting that already says so does
    // not write the file again.
    if (m_options.settings.fullscreen != on) {
        m_options.settings.fullscreen = on;
        saveSettings();
    }
}

void SdlBackend::windowActivity(WindowActivity::Event e)
{
    // An empty result means that the event did not change whether the window is active. On losing
    // it the pads let go as well, since the release of a button might not reach a window without
    // focus.
    if (std::optional<bool> active = m_activity.take(e)) {
        m_input.focus(*active);
        if (!*active)
            m_gamepads.releaseAll();
    }
    const bool pause = m_options.pauseWhenUnfocused && m_activity.paused();
    // Several window events can lead to the same state; only a real change touches the clock and
    // the trace.
    if (pause == m_paused)
        return;
    if (pause)
        m_clock.pause(SDL_GetTicks());
    else
        m_clock.resume(SDL_GetTicks());
    m_paused = pause;
    m_sink.note(pause ? "pause 1" : "pause 0");
}

void SdlBackend::stepVolume(int steps)
{
    // Steps beyond an end are cut off: a step up at 100 stays 100 but still shows the volume in
    // the title.
    int volume = std::clamp(m_volume + steps * kVolumeStep, 0, 100);
    m_volume = volume;
    m_sink.note("volume " + std::to_string(volume));
    // At least 1, because 0 stands for no volume in the title and a wrapping tick count could give
    // just that.
    m_volumeTitleUntil = std::max<uint32_t>(SDL_GetTicks() + kVolumeTitleMs, 1);
    showTitle();
    if (m_options.settings.volume != volume) {
        m_options.settings.volume = volume;
        saveSettings();
    }
}

void SdlBackend::showTitle()
{
    if (!m_window)
        return;
    // Until windowCreated() has delivered the program's own title, a fixed name stands in.
    std::string title = windowTitle(m_programTitle.empty() ? "Fernhill" : m_programTitle);
    if (m_volumeTitleUntil)
        title += " - volume " + std::to_string(m_volume.load()) + " %";
    SDL_SetWindowTitle(m_window, title.c_str());
}

void SdlBackend::saveSettings()
{
    if (m_options.settingsPath.empty())
        return;
    std::string error;
    std::string folder = m_options.settingsPath.substr(0, m_options.settingsPath.find_last_of('/'));
    // The steps run in order and stop at the first failure: the folder, the file in it, then the
    // host's own copy of the text.
    if (!makeFolders(folder, error) || !writeSettings(m_options.settingsPath, m_options.settings, error)
        || (m_options.host && !m_options.host->keepSettings(formatSettings(m_options.settings), error))) {
        std::fprintf(stderr, "fernhill: the settings are not kept: %s\n", error.c_str());
        // The empty path also turns off later saves, through the test at the top.
        m_options.settingsPath.clear(); // said once
    }
}

void SdlBackend::capture(bool window)
{
    std::string folder = picturesFolder(hostEnvironment(), askXdgUserDirPictures);
    std::string error, path;
    if (window) {
        int w, h;
        std::vector<uint32_t> pixels;
        // readBack() draws without presenting, so the picture is presented below whether or not
        // the reading worked. This capture has the window's drawable size and its bars; the other
        // branch writes the device's pixels unscaled.
        if (!readBack(w, h, pixels))
            error = std::string("cannot read the window back: ") + SDL_GetError();
        else
            path = writeCapture(folder, "-window", w, h, pixels, error);
        SDL_RenderPresent(m_renderer);
    } else {
        const Profile& p = profile();
        path = writeCapture(folder, "", p.screenWidth, p.screenHeight, screenPixels(), error);
    }
    if (path.empty()) {
        std::fprintf(stderr, "fernhill: no capture: %s\n", error.c_str());
        return;
    }
    std::printf("fernhill: capture%s written to %s\n", window ? " of the window" : "", path.c_str());
    std::fflush(stdout);
    m_sink.note("capture " + path);
}

// ---- Drawing -------------------------------------------------------------------

void SdlBackend::draw()
{
    // Leaves the picture in the renderer without presenting it, so that readBack() can fetch it
    // first. Callers must present afterwards.
    m_lastPresent = SDL_GetTicks();
    const Profile& p = profile();
    void* pixels;
    int pitch;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < p.screenHeight; ++y) {
            // Rows are found by the pitch in bytes, which may be larger than four times the width.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < p.screenWidth; ++x)
                row[x] = screenPixel(x, y);
        }
        SDL_UnlockTexture(m_texture);
    }
    // Drawable pixels, not window points: sharp on a high-DPI display.
    int w, h;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    Letterbox box = Letterbox::fit(w, h, p.screenWidth, p.screenHeight);
    SDL_Rect target { box.x, box.y, box.width, box.height };
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // Clearing to black paints the bars, as the copy covers just the letterbox.
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
}

void SdlBackend::present()
{
    // Cleared before drawing, so that a change reported while the pixels are being copied leads to
    // another present.
    m_dirty = false;
    draw();
    SDL_RenderPresent(m_renderer);
}

bool SdlBackend::readBack(int& width, int& height, std::vector<uint32_t>& pixels)
{
    // Draws afresh because the contents of the back buffer are undefined after a present.
    draw();
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    pixels.assign(size_t(width) * size_t(height), 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) == 0;
}

void SdlBackend::takeScreenshot()
{
    // Set before trying, so that a failure is reported once and not repeated in each round of the
    // loop.
    m_screenshotTaken = true;
    int w, h;
    std::vector<uint32_t> pixels;
    if (!readBack(w, h, pixels) || !writePng(m_options.screenshotPath, w, h, pixels))
        std::fprintf(stderr, "fernhill: screenshot failed: %s\n", SDL_GetError());
    else
        std::printf("fernhill: screenshot %dx%d written to %s\n", w, h, m_options.screenshotPath.c_str());
    std::fflush(stdout);
    SDL_RenderPresent(m_renderer);
}

// ---- Sound -------------------------------------------------------------------

void SdlBackend::audioCallback(void* data, Uint8* stream, int length)
{
    auto* self = static_cast<SdlBackend*>(data);
    std::vector<WAVEHDR*> done;
    // Paused, the device's sound waits where it is, as its clock does.
    if (self->m_paused) {
        // Silence is written because SDL plays whatever the buffer holds. The return skips
        // audioConsume(), so the position and the program's buffers stay as they are.
        std::memset(stream, 0, size_t(length));
        return;
    }
    size_t played = audioConsume(stream, size_t(length), done);
    // The volume is read once, so one buffer has one loudness. At 50 a sample of 20000 becomes
    // 20000 * 50 / 100 = 10000; the product is computed as int and does not overflow.
    if (int volume = self->m_volume; volume < 100) {
        auto* samples = reinterpret_cast<int16_t*>(stream);
        for (int i = 0; i < length / 2; ++i)
            samples[i] = int16_t(samples[i] * volume / 100);
    }
    self->m_position += uint32_t(played);
    // The program's callback runs here, on the audio thread, as on the device.
    audioNotifyDone(done);
}

bool SdlBackend::audioOpen()
{
    // A device opened earlier is kept, so opening again just resets the position and lets the
    // callback run.
    if (m_audio) {
        m_position = 0;
        SDL_PauseAudioDevice(m_audio, 0);
        return true;
    }
    auto lost = [this] {
        if (!m_soundLost)
            std::fputs("fernhill: no sound device: playing silently\n", stderr);
        m_soundLost = true;
        return false;
    };
    // After one failure no further attempt is made, and the message is not printed again.
    if (m_soundLost)
        return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Has to come before the audio subsystem starts, which is when SDL may first call ALSA.
        silenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return lost();
    }
    SDL_AudioSpec want {}, have {};
    want.freq = 8000;
    want.format = AUDIO_S16LSB;
    want.channels = 1;
    want.samples = 256;
    want.callback = audioCallback;
    want.userdata = this;
    // The last 0 allows no deviation from the wanted format: SDL converts if the hardware differs,
    // so the callback can rely on 16-bit mono. At 8000 Hz, 256 samples are 32 ms of sound.
    m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_audio)
        return lost();
    m_position = 0;
    // SDL opens a device paused, so the callback starts with this call.
    SDL_PauseAudioDevice(m_audio, 0);
    return true;
}

void SdlBackend::audioStopped()
{
    if (!m_audio)
        return;
    // The lock keeps the callback from running during the reset, where it could add to the old
    // position.
    SDL_LockAudioDevice(m_audio);
    m_position = 0;
    SDL_UnlockAudioDevice(m_audio);
    // The SDL device goes on running if the program's sound is still open, and is paused rather
    // than closed so that audioOpen() can reuse it.
    if (!audioIsOpen())
        SDL_PauseAudioDevice(m_audio, 1);
}

// ---- Single instance and the window ------------------------------------------

bool SdlBackend::otherInstanceRunning()
{
    if (!m_instance) {
        std::string path = m_options.instanceLock;
        if (path.empty())
            path = SingleInstance::defaultLockPath("QUILLBANK");
        m_instance = std::make_unique<SingleInstance>(path);
    }
    // The number is set by open(), which must have run. The callback does no more than push an
    // event, and the window is raised in handle(), by the thread that runs the event loop.
    Uint32 forward = m_forwardEvent;
    return !m_instance->acquire([forward] {
        SDL_Event e {};
        e.type = forward;
        SDL_PushEvent(&e);
    });
}

void SdlBackend::bringOtherInstanceForward()
{
    // Does nothing unless otherInstanceRunning() has created m_instance.
    if (m_instance && !m_instance->requestForward())
        std::fprintf(stderr, "fernhill: the running instance did not answer\n");
}

void SdlBackend::windowCreated(HWND window)
{
    m_programTitle = narrow(window->title.c_str());
    showTitle();
    const ProgramResources* r = options().resources;
    if (!r || r->iconCount == 0)
        return;
    std::string dir = narrow(options().modulePath.c_str());
    // Keeps the path up to and including its last separator. Without one, find_last_of() gives
    // npos, npos + 1 wraps to 0 and dir becomes empty, so the icon is looked for in the current
    // folder.
    dir.erase(dir.find_last_of("/\\") + 1);
    SDL_Surface* icon = loadIcon(dir + r->icons[0].imageFile);
    if (!icon && !m_options.iconFolder.empty())
        icon = loadIcon(m_options.iconFolder + "/" + r->icons[0].imageFile);
    if (icon) {
        SDL_SetWindowIcon(m_window, icon);
        // SDL keeps its own copy of the icon, so the surface can go.
        SDL_FreeSurface(icon);
    }
}

void SdlBackend::finish(int exitCode)
{
    if (m_options.host)
        m_options.host->finished(exitCode);
    // The process ends right after this; the other threads may still be
    // running, so nothing they use is torn down.
    if (m_audio)
        SDL_PauseAudioDevice(m_audio, 1);
}

} // namespace device

#include "platform/sdl/SdlBackend.h"

#include "platform/DeviceCore.h"
#include "platform/HostInput.h"
#include "platform/MediaFiles.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"
#include "platform/WaveOut.h"
#include "platform/WideText.h"
#include "platform/Window.h"

#include <cstdio>
#include <thread>

namespace device {

int virtualKeyForSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + int(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + int(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return VK_F1 + 12 + int(key - SDLK_F13);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_SLASH:
        return VK_SLASH;
    default:
        return 0;
    }
}

SdlBackend::SdlBackend(SdlOptions options)
    : m_options(std::move(options))
{
}

bool SdlBackend::open()
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "fernhill: no display: %s\n", SDL_GetError());
        return false;
    }
    const Profile& p = profile();
    int scale = m_options.scale;
    if (scale <= 0) {
        SDL_DisplayMode mode;
        scale = 1;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            while ((scale + 1) * p.screenWidth * 10 <= mode.w * 9 && (scale + 1) * p.screenHeight * 10 <= mode.h * 9
                && scale < 4)
                ++scale;
    }
    m_window = SDL_CreateWindow("Fernhill", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p.screenWidth * scale,
        p.screenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        std::fprintf(stderr, "fernhill: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "fernhill: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    // A whole zoom factor with black bars keeps every device pixel square.
    SDL_RenderSetLogicalSize(m_renderer, p.screenWidth, p.screenHeight);
    SDL_RenderSetIntegerScale(m_renderer, SDL_TRUE);
    m_texture = SDL_CreateTexture(
        m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.screenWidth, p.screenHeight);
    m_wakeEvent = SDL_RegisterEvents(2);
    m_forwardEvent = m_wakeEvent + 1;
    SDL_StartTextInput();
    m_startTicks = SDL_GetTicks();
    return m_texture != nullptr;
}

uint32_t SdlBackend::tick() { return SDL_GetTicks(); }

void SdlBackend::sleep(uint32_t ms) { SDL_Delay(ms); }

void SdlBackend::startThread(std::function<void()> body) { std::thread(std::move(body)).detach(); }

void SdlBackend::wake()
{
    SDL_Event e {};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}

void SdlBackend::waitForMessage(const std::function<bool()>& ready)
{
    constexpr uint32_t kPresentMs = 8;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        uint32_t now = SDL_GetTicks();
        if (m_dirty && now - m_lastPresent >= kPresentMs)
            present();
        if (!m_screenshotTaken && !m_options.screenshotPath.empty() && now - m_startTicks >= m_options.screenshotAtMs)
            takeScreenshot();
        while (
            m_nextEvent < m_options.script.size() && m_options.script[m_nextEvent].time <= uint64_t(now - m_startTicks))
            performScriptEvent(m_options.script[m_nextEvent++], m_options.outputDirectory);
        if (!m_quitSent && m_options.quitAtMs && now - m_startTicks >= m_options.quitAtMs) {
            m_quitSent = true;
            postClose();
        }
        if (ready())
            return;
        if (SDL_WaitEventTimeout(&e, m_dirty ? int(kPresentMs) : 50))
            handle(e);
    }
}

void SdlBackend::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        postClose();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            postActivate(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            postActivate(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            hostResized();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            m_dirty = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (int vk = virtualKeyForSdl(e.key.keysym.sym))
            postKey(vk, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT: {
        // UTF-8 to the device's 8-bit characters (Latin-1); others are dropped.
        const auto* t = reinterpret_cast<const unsigned char*>(e.text.text);
        while (*t) {
            if (*t < 0x80) {
                postChar(*t++);
            } else if ((*t & 0xE0) == 0xC0 && (t[1] & 0xC0) == 0x80) {
                int c = ((t[0] & 0x1F) << 6) | (t[1] & 0x3F);
                if (c < 256)
                    postChar(c);
                t += 2;
            } else {
                ++t;
            }
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            m_penDown = true;
            postPen(WM_LBUTTONDOWN, e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_penDown)
            postPen(WM_MOUSEMOVE, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m_penDown) {
            m_penDown = false;
            postPen(WM_LBUTTONUP, e.button.x, e.button.y);
        }
        break;
    default:
        if (e.type == m_forwardEvent) {
            SDL_RestoreWindow(m_window);
            SDL_RaiseWindow(m_window);
        }
        break;
    }
}

void SdlBackend::draw()
{
    m_lastPresent = SDL_GetTicks();
    const Profile& p = profile();
    void* pixels;
    int pitch;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < p.screenHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < p.screenWidth; ++x)
                row[x] = screenPixel(x, y);
        }
        SDL_UnlockTexture(m_texture);
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
}

void SdlBackend::present()
{
    m_dirty = false;
    draw();
    SDL_RenderPresent(m_renderer);
}

void SdlBackend::takeScreenshot()
{
    m_screenshotTaken = true;
    // Read back what the window is about to show, before it is presented.
    draw();
    int w, h;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4) != 0
        || !writePng(m_options.screenshotPath, w, h, pixels))
        std::fprintf(stderr, "fernhill: screenshot failed: %s\n", SDL_GetError());
    else
        std::printf("fernhill: screenshot %dx%d written to %s\n", w, h, m_options.screenshotPath.c_str());
    SDL_RenderPresent(m_renderer);
}

// ---- Sound -------------------------------------------------------------------

void SdlBackend::audioCallback(void* data, Uint8* stream, int length)
{
    auto* self = static_cast<SdlBackend*>(data);
    std::vector<WAVEHDR*> done;
    size_t played = audioConsume(stream, size_t(length), done);
    self->m_position += uint32_t(played);
    // The program's callback runs here, on the audio thread, as on the device.
    audioNotifyDone(done);
}

bool SdlBackend::audioOpen()
{
    if (m_audio) {
        m_position = 0;
        SDL_PauseAudioDevice(m_audio, 0);
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "fernhill: no sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want {}, have {};
    want.freq = 8000;
    want.format = AUDIO_S16LSB;
    want.channels = 1;
    want.samples = 256;
    want.callback = audioCallback;
    want.userdata = this;
    m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_audio) {
        std::fprintf(stderr, "fernhill: no sound: %s\n", SDL_GetError());
        return false;
    }
    m_position = 0;
    SDL_PauseAudioDevice(m_audio, 0);
    return true;
}

void SdlBackend::audioStopped()
{
    if (!m_audio)
        return;
    SDL_LockAudioDevice(m_audio);
    m_position = 0;
    SDL_UnlockAudioDevice(m_audio);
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
    Uint32 forward = m_forwardEvent;
    return !m_instance->acquire([forward] {
        SDL_Event e {};
        e.type = forward;
        SDL_PushEvent(&e);
    });
}

void SdlBackend::bringOtherInstanceForward()
{
    if (m_instance && !m_instance->requestForward())
        std::fprintf(stderr, "fernhill: the running instance did not answer\n");
}

void SdlBackend::windowCreated(HWND window)
{
    SDL_SetWindowTitle(m_window, narrow(window->title.c_str()).c_str());
    const ProgramResources* r = options().resources;
    if (!r || r->iconCount == 0)
        return;
    std::string dir = narrow(options().modulePath.c_str());
    dir.erase(dir.find_last_of("/\\") + 1);
    if (SDL_Surface* icon = SDL_LoadBMP((dir + r->icons[0].imageFile).c_str())) {
        SDL_SetWindowIcon(m_window, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlBackend::finish(int)
{
    // The process ends right after this; the other threads may still be
    // running, so nothing they use is torn down.
    if (m_audio)
        SDL_PauseAudioDevice(m_audio, 1);
}

} // namespace device

#pragma once

#include "platform/Platform.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The emulated device behind platform/Platform.h: its screen and frame
// buffer, its windows and message queue, its wave-out device and the facts it
// reports. The part that differs between hosts (clock, threads, where input
// comes from, where the screen and the sound go) is a Backend.
namespace device {

// One kind of device. The window rectangle is what the system gives a
// full-screen window; the frame buffer may be mounted sideways, in which case
// its memory rows run along the visible screen's columns.
struct Profile {
    const char* name;
    const char* description;
    const char16_t* platformType; // null: the query fails
    const char16_t* oemInfo; // null: the query fails
    int screenWidth; // as the user sees the screen
    int screenHeight;
    RECT windowRect;
    bool rawEscape; // the raw frame-buffer escape answers
    WORD formatCode; // what it answers
    WORD bitsPerPixel;
    int mounting; // 0, 90 or 270: how the frame buffer memory is turned
    DWORD orientation; // what the orientation query reports
};

const std::vector<Profile>& profiles();
// Null when no profile has that name.
const Profile* findProfile(const std::string& name);

} // namespace device

// A window of the device (HWND points at one).
struct PlatformWindow {
    WNDPROC proc = nullptr;
    std::u16string className;
    std::u16string title;
    RECT rect {};
    bool visible = false;
    bool destroyed = false;
    bool foreign = false; // the window of another instance of the program
    bool hasUpdate = false;
    bool erase = false;
    RECT update {};
};

struct PlatformModule {
    int unused;
};
struct PlatformIcon {
    const ResourceIcon* resource;
};
struct PlatformAccel {
    const ResourceAccelerators* resource;
};
struct PlatformGdiObject {
    uint32_t color;
};

namespace device {

// The host-specific half of the device.
class Backend {
public:
    virtual ~Backend() = default;
    virtual uint32_t tick() = 0;
    virtual void sleep(uint32_t ms) = 0;
    // Starts a program thread running body.
    virtual void startThread(std::function<void()> body) = 0;
    // Main thread, inside GetMessageW: returns once ready() holds, feeding
    // host input into the queue meanwhile. ready() takes the device lock.
    virtual void waitForMessage(const std::function<bool()>& ready) = 0;
    // Any thread: a message was posted or a window invalidated.
    virtual void wake() = 0;
    // The screen changed (end of a paint).
    virtual void screenChanged() = 0;
    // Wave-out: the device was opened / got a buffer / was reset / closed.
    virtual bool audioOpen() = 0;
    virtual void audioQueued() = 0;
    virtual void audioStopped() = 0;
    // Bytes played since the device was opened or reset.
    virtual uint32_t audioPosition() = 0;
    // Single instance: true when another instance holds the program's lock.
    virtual bool otherInstanceRunning() = 0;
    // Asks the other instance to bring its window to the front.
    virtual void bringOtherInstanceForward() = 0;
    // The program's window exists (title, icon).
    virtual void windowCreated(HWND window) = 0;
    // ExitProcess: write out what the host keeps (recordings), then return.
    virtual void finish(int exitCode) = 0;
};

struct StartOptions {
    const Profile* profile = nullptr;
    const ProgramResources* resources = nullptr;
    std::u16string modulePath; // the program file's full path
    bool soundAvailable = true;
};

// Sets up the device; the backend becomes the device's (owned until exit).
void start(const StartOptions& options, std::unique_ptr<Backend> backend);
// For tests: drops windows, queue, wave-out and counters, keeps nothing.
void reset();
bool started();
Backend& backend();
const Profile& profile();
const StartOptions& options();
std::mutex& lock();

// ---- The screen ------------------------------------------------------------

// The visible pixel at (x, y) as 0x00RRGGBB (from the 5-6-5 frame buffer).
uint32_t screenPixel(int x, int y);
// The whole visible screen, row after row.
std::vector<uint32_t> screenPixels();
// The frame buffer memory (16-bit pixels) and its guard bands.
uint8_t* frameBufferMemory();
size_t frameBufferBytes();
bool frameBufferGuardsIntact();
void clearScreen(uint32_t rgb);

// ---- Windows, messages, input ----------------------------------------------

HWND programWindow(); // the first window the program created, or null
// Posts host input to the program window (screen coordinates for the pen).
void postKey(int virtualKey, bool down);
void postChar(int character);
void postPen(UINT message, int screenX, int screenY);
void postActivate(bool active);
void postClose();
// The window's size changed by the host (screen turned, host resize).
void hostResized();
// Counters of device calls, for tests and the headless log.
struct Counters {
    std::atomic<int> setDIBits { 0 };
    std::atomic<int> stretchDIBits { 0 };
    std::atomic<int> beginPaint { 0 };
    std::atomic<int> waveOutOpen { 0 };
    std::atomic<int> waveOutWrite { 0 };
    std::atomic<int> shellFullScreen { 0 };
    std::atomic<int> shellActivate { 0 };
    std::atomic<int> shellSettingChange { 0 };
    std::atomic<int> shellInit { 0 };
    std::atomic<int> foregroundRequests { 0 };
    std::atomic<uintptr_t> lastForegroundHandle { 0 };
};
Counters& counters();

// ---- Wave-out ----------------------------------------------------------------

// Takes up to bytes of queued sound into out (silence where nothing is
// queued); buffers played to their end are marked done and returned. The
// result is the number of bytes that came from buffers.
size_t audioConsume(uint8_t* out, size_t bytes, std::vector<WAVEHDR*>& done);
// Bytes still queued.
size_t audioQueuedBytes();
// Bytes left in the oldest queued buffer (0 when none).
size_t audioHeadBytes();
// Tells the program about played buffers (its callback, WOM_DONE). Call
// without the device lock.
void audioNotifyDone(const std::vector<WAVEHDR*>& done);
bool audioIsOpen();
// Closes the stream and forgets its buffers (device start-up and tests).
void resetAudio();

// Narrowing of UTF-16 text to 8-bit (low bytes) and widening back.
std::string narrow(const char16_t* text);
std::u16string widen(const std::string& text);

} // namespace device

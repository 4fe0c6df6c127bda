#pragma once

#include "platform/Backend.h"
#include "platform/Script.h"
#include "platform/SingleInstance.h"
#include "platform/headless/Scheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace device {

struct HeadlessOptions {
    std::vector<ScriptEvent> script;
    std::string outputDirectory = "."; // where "shot" pictures go
    std::string wavPath; // empty: the sound is not recorded, nor kept in memory
    std::string logPath; // empty: no log of device counters
    uint64_t endTime = 0; // the window is closed then (0: after the script)
    bool otherInstance = false; // act as if another instance ran
    std::string instanceLock; // a real single-instance lock file
    // Called whenever every program thread is stopped (the scheduler is
    // choosing which runs next), with the virtual time: a test may read the
    // program's state and post input then. It returns the next time it wants
    // to be called; Scheduler::kNever asks only for the next stop. It must
    // not block.
    std::function<uint64_t(uint64_t now)> probe;
    // Called at the end of the run, after the recordings are written, with
    // the program's exit code: a tool may write out what its probe gathered.
    std::function<void(int exitCode)> atFinish;
};

// No display, no sound card, no real clock: a virtual clock, scripted input,
// screen pictures and a recording of the sound. Deterministic.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options);

    // Makes the calling thread the program's main thread and starts the
    // device's audio thread. Call once, before the program's entry point.
    void beginRun();
    Scheduler& scheduler() { return m_scheduler; }
    // The sound recorded so far (8000 samples per second); empty unless the
    // options name a WAV file, so that a long run does not keep its sound.
    const std::vector<int16_t>& recording() const { return m_recording; }
    // Writes the current screen as a PNG.
    bool writeScreen(const std::string& path);

    uint32_t tick() override;
    void sleep(uint32_t ms) override;
    void startThread(std::function<void()> body) override;
    void waitForMessage(const std::function<bool()>& ready) override;
    void wake() override { }
    void screenChanged() override { }
    bool audioOpen() override;
    void audioQueued() override;
    void audioStopped() override;
    uint32_t audioPosition() override;
    bool otherInstanceRunning() override;
    void bringOtherInstanceForward() override;
    void windowCreated(HWND) override { }
    void finish(int exitCode) override;

    bool broughtForward() const { return m_broughtForward; }

private:
    void audioThread();
    uint64_t audioWakeTime();
    void record(const uint8_t* bytes, size_t n, uint64_t startMs, size_t offset);
    uint64_t nextEventTime();
    void runDueEvents();
    void runEvent(const ScriptEvent& e);

    HeadlessOptions m_options;
    Scheduler m_scheduler;
    size_t m_nextEvent = 0;
    uint64_t m_nextProbe = Scheduler::kNever;
    bool m_closeSent = false;
    bool m_broughtForward = false;
    // Audio: the oldest queued buffer started playing at m_headStart.
    bool m_playing = false;
    uint64_t m_headStart = 0;
    size_t m_headPlayed = 0; // bytes of the head already taken (after a reset)
    uint32_t m_position = 0; // bytes of finished buffers since open or reset
    std::vector<int16_t> m_recording;
    std::unique_ptr<SingleInstance> m_instance;
};

} // namespace device

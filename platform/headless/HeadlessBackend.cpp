/*
 * Runs the program on a virtual clock, with scripted input in place of a user and a recording in
 * place of a sound card. Before the scheduler picks a thread it calls runDueEvents, which asks the
 * probe, plays the script events that are due and closes the program once the script is over.
 * Sound is taken by a thread of the same scheduler, a buffer at a time, at the moment the buffer
 * would have ended. beginRun has to come first, as it ties the calling thread and these callbacks
 * to the scheduler.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/DeviceCore.h"
#include "platform/HostInput.h"
#include "platform/MediaFiles.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"
#include "platform/WaveOut.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace device {
namespace {
constexpr uint64_t kBytesPerMs = 16; // 8000 samples of 2 bytes a second
constexpr uint64_t kLateExitMs = 5000;
} // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : m_options(std::move(options))
{
    // Takes the last script entry as the latest: one at 2000 ms gives an end time of 2100, and an
    // empty script gives 100.
    if (m_options.endTime == 0)
        m_options.endTime = (m_options.script.empty() ? 0 : m_options.script.back().time) + 100;
}

void HeadlessBackend::beginRun()
{
    m_scheduler.adoptCurrentThread();
    m_scheduler.setEvents([this] { return nextEventTime(); }, [this] { runDueEvents(); });
    m_scheduler.spawn([this] { audioThread(); });
}

uint32_t HeadlessBackend::tick() { return uint32_t(m_scheduler.now()); }

void HeadlessBackend::sleep(uint32_t ms) { m_scheduler.sleep(ms); }

void HeadlessBackend::startThread(std::function<void()> body) { m_scheduler.spawn(std::move(body)); }

void HeadlessBackend::waitForMessage(const std::function<bool()>& ready)
{
    if (!m_scheduler.inScheduledThread()) {
        std::fprintf(stderr, "headless: GetMessageW outside a run would wait for ever\n");
        std::abort();
    }
    // Time 0 has already passed, so the thread can run as soon as ready() holds. The scheduler
    // asks again at every choice, which is why wake() has nothing to do.
    m_scheduler.block([&ready] { return ready() ? uint64_t(0) : Scheduler::kNever; });
}

uint64_t HeadlessBackend::nextEventTime()
{
    // Once the script is played and the close sent, the late-exit deadline is what remains; a
    // probe can only bring the next stop forward.
    uint64_t next = m_options.endTime + kLateExitMs;
    if (m_nextEvent < m_options.script.size())
        next = m_options.script[m_nextEvent].time;
    else if (!m_closeSent)
        next = m_options.endTime;
    return std::min(next, m_nextProbe);
}

void HeadlessBackend::runDueEvents()
{
    uint64_t now = m_scheduler.now();
    // The probe runs before the script events of the same moment, so it sees the state without
    // their input.
    if (m_options.probe)
        m_nextProbe = m_options.probe(now);
    while (m_nextEvent < m_options.script.size() && m_options.script[m_nextEvent].time <= now)
        runEvent(m_options.script[m_nextEvent++]);
    if (m_nextEvent == m_options.script.size() && !m_closeSent && now >= m_options.endTime) {
        m_closeSent = true;
        postClose();
    }
    if (m_closeSent && now >= m_options.endTime + kLateExitMs) {
        std::fprintf(stderr, "headless: the program did not end within %llu ms of closing its window\n",
            static_cast<unsigned long long>(kLateExitMs));
        // _Exit runs no destructors and need not flush open streams, so the recording, the log and
        // the buffered output are written first.
        finish(4);
        std::fflush(nullptr);
        std::_Exit(4);
    }
}

void HeadlessBackend::runEvent(const ScriptEvent& e)
{
    // A true result keeps runDueEvents from posting a close of its own.
    if (performScriptEvent(e, m_options.outputDirectory))
        m_closeSent = true;
}

bool HeadlessBackend::writeScreen(const std::string& path)
{
    return writePng(path, profile().screenWidth, profile().screenHeight, screenPixels());
}

bool HeadlessBackend::otherInstanceRunning()
{
    if (m_options.otherInstance)
        return true;
    if (m_options.instanceLock.empty())
        return false;
    // Made once and kept, so that bringOtherInstanceForward can send its request through the same
    // object.
    if (!m_instance)
        m_instance = std::make_unique<SingleInstance>(m_options.instanceLock);
    return !m_instance->acquire(nullptr);
}

void HeadlessBackend::bringOtherInstanceForward()
{
    if (m_instance)
        m_broughtForward = m_instance->requestForward();
    else
        m_broughtForward = true;
}

// ---- Audio -------------------------------------------------------------------

bool HeadlessBackend::audioOpen()
{
    m_playing = false;
    m_position = 0;
    m_headPlayed = 0;
    return true;
}

void HeadlessBackend::audioQueued()
{
    // A buffer queued during play leaves the start time alone and simply follows the one before
    // it.
    if (!m_playing) {
        m_playing = true;
        m_headStart = m_scheduler.now();
        m_headPlayed = 0;
    }
}

uint64_t HeadlessBackend::audioWakeTime()
{
    size_t head = audioHeadBytes();
    if (!m_playing || head == 0)
        return Scheduler::kNever;
    // Rounded up to a whole millisecond: a fresh head of 100 bytes ends after (100 + 15) / 16 = 7
    // ms.
    return m_headStart + (m_headPlayed + head + kBytesPerMs - 1) / kBytesPerMs;
}

void HeadlessBackend::audioThread()
{
    std::vector<uint8_t> bytes;
    for (;;) {
        m_scheduler.block([this] { return audioWakeTime(); });
        size_t head = audioHeadBytes();
        if (!m_playing || head == 0)
            continue;
        bytes.resize(head);
        std::vector<WAVEHDR*> done;
        audioConsume(bytes.data(), head, done);
        record(bytes.data(), head, m_headStart, m_headPlayed);
        m_position += uint32_t(m_headPlayed + head);
        // The same rounding as in audioWakeTime, so the next buffer starts at the moment this one
        // was taken.
        m_headStart += (m_headPlayed + head + kBytesPerMs - 1) / kBytesPerMs;
        m_headPlayed = 0;
        // Settled before the callback runs: if that queues a buffer, audioQueued must find play
        // stopped to set a new start time.
        if (audioHeadBytes() == 0)
            m_playing = false;
        audioNotifyDone(done);
    }
}

void HeadlessBackend::audioStopped()
{
    // Keep what the device played of the current buffer before the reset.
    if (m_playing) {
        uint64_t elapsed = (m_scheduler.now() - m_headStart) * kBytesPerMs;
        size_t head = audioHeadBytes();
        size_t played = elapsed > m_headPlayed ? size_t(elapsed - m_headPlayed) : 0;
        played = std::min(played, head);
        // Keeps whole 2-byte samples: of a 33-byte head at most 32 bytes are taken.
        played &= ~size_t(1);
        if (played > 0) {
            std::vector<uint8_t> bytes(played);
            std::vector<WAVEHDR*> done;
            audioConsume(bytes.data(), played, done);
            record(bytes.data(), played, m_headStart, m_headPlayed);
            audioNotifyDone(done);
        }
    }
    m_playing = false;
    m_position = 0;
    m_headPlayed = 0;
}

uint32_t HeadlessBackend::audioPosition()
{
    if (!m_playing)
        return m_position;
    uint64_t elapsed = (m_scheduler.now() - m_headStart) * kBytesPerMs;
    uint64_t head = m_headPlayed + audioHeadBytes();
    // Capped at the end of the head buffer. With 1600 bytes finished and 10 ms into a 400-byte
    // buffer, the result is 1600 + 160 = 1760.
    return m_position + uint32_t(std::min(elapsed, head));
}

void HeadlessBackend::record(const uint8_t* bytes, size_t n, uint64_t startMs, size_t offset)
{
    if (m_options.wavPath.empty())
        return;
    // Placed by virtual time, so a start at 100 ms lands on sample 800; stretches in which nothing
    // played stay zero from the resize.
    size_t first = size_t(startMs * kBytesPerMs / 2) + offset / 2;
    size_t samples = n / 2;
    if (m_recording.size() < first + samples)
        m_recording.resize(first + samples, 0);
    for (size_t i = 0; i < samples; ++i)
        m_recording[first + i] = int16_t(uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
}

void HeadlessBackend::finish(int exitCode)
{
    if (!m_options.wavPath.empty() && !writeWav(m_options.wavPath, m_recording, 8000))
        std::fprintf(stderr, "headless: could not write %s\n", m_options.wavPath.c_str());
    auto writeLog = [&] {
        std::FILE* f = std::fopen(m_options.logPath.c_str(), "w");
        if (!f)
            return false;
        Counters& c = counters();
        std::fprintf(f, "exit %d\ntime %llu\n", exitCode, static_cast<unsigned long long>(m_scheduler.now()));
        std::fprintf(f, "begin-paint %d\nset-dibits %d\nstretch-dibits %d\n", c.beginPaint.load(), c.setDIBits.load(),
            c.stretchDIBits.load());
        std::fprintf(f, "wave-open %d\nwave-write %d\n", c.waveOutOpen.load(), c.waveOutWrite.load());
        std::fprintf(f, "shell-init %d\nshell-full-screen %d\nshell-activate %d\n", c.shellInit.load(),
            c.shellFullScreen.load(), c.shellActivate.load());
        std::fprintf(f, "foreground %d\nbrought-forward %d\n", c.foregroundRequests.load(), m_broughtForward ? 1 : 0);
        bool written = !std::ferror(f);
        // fclose stands first so that the file is closed even after a failed write, and it can
        // itself report a failure to flush.
        return std::fclose(f) == 0 && written;
    };
    if (!m_options.logPath.empty() && !writeLog())
        std::fprintf(stderr, "headless: could not write %s\n", m_options.logPath.c_str());
    if (m_options.atFinish)
        m_options.atFinish(exitCode);
}

} // namespace device

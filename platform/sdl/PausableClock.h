#pragma once

#include <cstdint>
#include <mutex>

// The device's millisecond clock over the host's: it stands still while
// paused and goes on from where it stood, so that the program sees no time
// pass while it is paused. Any thread.
namespace device {

class PausableClock {
public:
    // The device's time at the host's time hostMs.
    uint32_t at(uint32_t hostMs) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return (m_paused ? m_pausedAt : hostMs) - m_lostMs;
    }
    void pause(uint32_t hostMs)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_paused) {
            m_paused = true;
            m_pausedAt = hostMs;
        }
    }
    void resume(uint32_t hostMs)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_paused) {
            m_paused = false;
            m_lostMs += hostMs - m_pausedAt;
        }
    }
    bool paused() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_paused;
    }

private:
    mutable std::mutex m_lock;
    bool m_paused = false;
    uint32_t m_pausedAt = 0; // host time of the pause
    uint32_t m_lostMs = 0; // host time spent paused, before the current pause
};

} // namespace device

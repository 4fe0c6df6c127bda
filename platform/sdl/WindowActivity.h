#pragma once

#include <optional>

// What the host window's focus and visibility mean for the device. The
// device is active (WM_ACTIVATE) while the window has the focus and is not
// hidden; a browser page behind another tab, or a phone's app switch, hides
// the window and may leave it the focus it had. With the pause asked for,
// the device's clock and sound stand still while the window has no focus,
// is minimised or is hidden. Main thread only.
namespace device {

class WindowActivity {
public:
    enum class Event { FocusGained, FocusLost, Minimised, Restored, Hidden, Shown };

    // Takes what the window did; returns the activation to tell the device
    // now, if any. Every focus change of a window on show is told, as the
    // window manager gives it; hiding and showing are told when they change
    // the activation.
    std::optional<bool> take(Event e)
    {
        const bool wasActive = active();
        switch (e) {
        case Event::FocusGained:
        case Event::FocusLost:
            m_focused = e == Event::FocusGained;
            if (m_hidden)
                return std::nullopt;
            return m_focused;
        case Event::Minimised:
        case Event::Restored:
            m_minimised = e == Event::Minimised;
            return std::nullopt;
        case Event::Hidden:
        case Event::Shown:
            m_hidden = e == Event::Hidden;
            if (active() == wasActive)
                return std::nullopt;
            return active();
        }
        return std::nullopt;
    }
    bool active() const { return m_focused && !m_hidden; }
    // Whether the device stands still, when the pause is asked for.
    bool paused() const { return !m_focused || m_minimised || m_hidden; }

private:
    bool m_focused = true; // until the window manager says otherwise
    bool m_minimised = false;
    bool m_hidden = false;
};

} // namespace device

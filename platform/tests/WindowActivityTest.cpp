// The window's focus, minimising and hiding as the device's activation and
// pause: a table of what the window does, what the device is told after
// each step, and whether it stands still.

#include "platform/sdl/WindowActivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using device::WindowActivity;
using E = WindowActivity::Event;

struct Step {
    E event;
    const char* told; // "1", "0" or "" (nothing told)
    bool paused;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
};

// The expectations follow two rules. The device is active while the window has the focus and is
// not hidden; it is paused while it is inactive or the window is minimised. So in the last case
// Shown tells "1" but the pause stays until Restored. Only changes are told, except that a focus
// gained while already active is told again, as the second case wants.
const Case kCases[] = {
    { "the focus goes and comes back", { { E::FocusLost, "0", true }, { E::FocusGained, "1", false } } },
    { "every focus the window manager gives is told",
        { { E::FocusGained, "1", false }, { E::FocusGained, "1", false } } },
    { "minimised and restored keep the focus they had",
        { { E::Minimised, "", true }, { E::Restored, "", false } } },
    { "a minimised window loses the focus, then gets it back",
        { { E::FocusLost, "0", true }, { E::Minimised, "", true }, { E::Restored, "", true },
            { E::FocusGained, "1", false } } },
    { "a page hidden with the focus it had (another tab, a phone's app switch)",
        { { E::Hidden, "0", true }, { E::Shown, "1", false } } },
    { "hidden, then the focus goes: told once",
        { { E::Hidden, "0", true }, { E::FocusLost, "", true }, { E::Shown, "", true },
            { E::FocusGained, "1", false } } },
    { "the focus goes, then hidden: told once",
        { { E::FocusLost, "0", true }, { E::Hidden, "", true }, { E::FocusGained, "", true },
            { E::Shown, "1", false } } },
    { "shown twice and hidden twice tell each change once",
        { { E::Shown, "", false }, { E::Hidden, "0", true }, { E::Hidden, "", true }, { E::Shown, "1", false },
            { E::Shown, "", false } } },
    { "minimised while hidden: running only when both are undone",
        { { E::Hidden, "0", true }, { E::Minimised, "", true }, { E::Shown, "1", true },
            { E::Restored, "", false } } },
};

TEST(WindowActivity, FocusAndVisibilityAreTheActivationAndThePause)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case: the steps count from a window that is active and running,
        // so a first Shown has nothing to tell.
        WindowActivity a;
        EXPECT_TRUE(a.active());
        EXPECT_FALSE(a.paused());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            std::optional<bool> told = a.take(s.event);
            // An empty optional and one holding false are different answers: "" means the device
            // hears nothing, "0" that it is deactivated.
            std::string seen = told ? (*told ? "1" : "0") : "";
            EXPECT_EQ(seen, s.told) << "step " << i;
            EXPECT_EQ(a.paused(), s.paused) << "step " << i;
            if (told) {
                // By the time take() returns, the state must already agree with what it told, so a
                // caller may use either one.
                EXPECT_EQ(a.active(), *told) << "step " << i << ": told what it is";
            }
        }
    }
}

} // namespace

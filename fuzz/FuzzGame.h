#pragma once

#include "runtime/Vdisplay.h"

#include <cstdint>
#include <functional>
#include <string>

// What the targets that run the game object share: the built data files
// linked into the private program directory, a display that draws nowhere,
// and the virtual clock the game's frames run on.
namespace fuzz {

// Links every built data file but the program's own ("fernhill...") into
// the program directory, once per process: those of FERNHILL_GAME_DATA when
// it is set, else those of `builtData`. Files whose name starts with `skip`
// are left out ("" leaves none out). Returns the data folder; aborts with
// one line when the data files are not built there.
const std::string& linkGameData(const char* builtData, const char* skip = "");

// A display that presents nothing, plays nothing and names the platform.
class QuietDisplay : public Vdisplay {
public:
    explicit QuietDisplay(bool pocketPc);
    void repaint(int32_t, int32_t, int32_t, int32_t) override { }
    bool playWave(Ref<String>) override { return true; }
    Ref<String> platformName() override;
    // Nothing the targets do chooses Exit: a call is a finding.
    void exitProgram(int32_t) override;

private:
    bool m_pocketPc;
};

// Starts the game's clock at 1000 virtual milliseconds; each sleep moves it
// on and then calls onSleep (when set), as a frame of the game ends.
void startVirtualClock(std::function<void()> onSleep = nullptr);
// Gives the clock back to the system.
void stopVirtualClock();

// Aborts with "<target> fuzz: what" when holds is false.
void check(bool holds, const char* target, const char* what);

} // namespace fuzz

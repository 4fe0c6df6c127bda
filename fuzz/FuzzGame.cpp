/*
 * Links the built data files into the private program directory, runs the game on a counter that
 * advances by each sleep instead of real time, and turns failed checks into aborts. Linking
 * happens once per process, while startVirtualClock resets the tick and callback, which are shared
 * file-wide.
 */
#include "fuzz/FuzzGame.h"

#include "fuzz/FuzzFiles.h"
#include "runtime/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

uint32_t s_now;
std::function<void()> s_onSleep;

uint32_t virtualTick() { return s_now; }
void virtualSleep(uint32_t ms)
{
    // Time moves first, so the callback already sees the later tick: a sleep of 20 at 1000 calls
    // it at 1020.
    s_now += ms;
    if (s_onSleep)
        s_onSleep();
}

} // namespace

const std::string& linkGameData(const char* builtData, const char* skip)
{
    // Later calls return this path and ignore their arguments.
    static std::string linked;
    if (!linked.empty())
        return linked;
    const char* data = std::getenv("FERNHILL_GAME_DATA");
    if (!data)
        data = builtData;
    const std::string& dir = programDirectory();
    std::string prefix = skip;
    int count = 0;
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(data, e)) {
        std::string name = entry.path().filename().string();
        // Every name starts with an empty prefix, so without the empty test nothing would be
        // linked.
        if (entry.is_regular_file() && name.rfind("fernhill", 0) != 0
            && (prefix.empty() || name.rfind(prefix, 0) != 0)) {
            // A relative target would resolve against the link's own directory.
            fs::create_symlink(fs::absolute(entry.path()), dir + name);
            ++count;
        }
    }
    if (count == 0 || !fs::exists(fs::path(data) / "golf0.bin") || !fs::exists(dir + "c2_holes_16-18")) {
        std::fprintf(stderr, "fuzz: the game's data files are not built in %s\n", data);
        std::abort();
    }
    linked = fs::absolute(data).string();
    return linked;
}

QuietDisplay::QuietDisplay(bool pocketPc)
    : m_pocketPc(pocketPc)
{
}

Ref<String> QuietDisplay::platformName() { return m_pocketPc ? str("PocketPC") : str("Smartphone"); }

void QuietDisplay::exitProgram(int32_t) { std::abort(); }

void startVirtualClock(std::function<void()> onSleep)
{
    s_now = 1000;
    s_onSleep = std::move(onSleep);
    setClock(virtualTick, virtualSleep);
}

void stopVirtualClock()
{
    setClock(nullptr, nullptr);
    s_onSleep = nullptr;
}

void check(bool holds, const char* target, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "%s fuzz: %s\n", target, what);
        std::abort();
    }
}

} // namespace fuzz

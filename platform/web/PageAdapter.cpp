// The host program in a browser page: the window backend on the page's
// canvas with the page's own services (PageHost), and the headless device
// drawing its screen onto the canvas as it goes, so that the page shows a
// scripted run on the virtual clock, and each of its pictures ("shot") is
// what the canvas shows at that moment.
#include "platform/HostAdapter.h"

#include "platform/Screen.h"
#include "platform/web/Page.h"
#include "platform/web/PageHost.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace device {
namespace {
// The canvas follows a scripted run every 100 virtual milliseconds, and the
// browser gets the time then.
constexpr uint64_t kFrameMs = 100;

struct ShotTimes {
    std::vector<std::pair<uint64_t, std::string>> shots; // in time order
    size_t next = 0;
    uint64_t nextFrame = 0;
};

void presentScreen() { page::present(screenWidth(), screenHeight(), screenPixels()); }

} // namespace

void adaptHeadless(HeadlessOptions& options)
{
    auto times = std::make_shared<ShotTimes>();
    for (const ScriptEvent& e : options.script)
        if (e.kind == ScriptEvent::Shot)
            times->shots.emplace_back(e.time, e.text);
    // Called before the events of its time run, so a picture's screen is
    // the one the shot then takes.
    options.probe = [times](uint64_t now) {
        while (times->next < times->shots.size() && times->shots[times->next].first <= now) {
            presentScreen();
            page::shotTaken(times->shots[times->next++].second);
        }
        if (now >= times->nextFrame) {
            presentScreen();
            page::visit();
            times->nextFrame = now + kFrameMs;
        }
        uint64_t next = times->nextFrame;
        if (times->next < times->shots.size())
            next = std::min(next, times->shots[times->next].first);
        return next;
    };
    options.atFinish = [](int exitCode) {
        presentScreen();
        page::ended(exitCode);
    };
}

void adaptWindow(SdlOptions& options)
{
    // The page lives as long as the program.
    static PageHost host;
    options.host = &host;
    // The zoom and fullscreen are the page's, whatever the settings file says.
    options.scale = 1;
    options.fullscreen = false;
    // The page's canvas is the display: SDL is told so, as one names a
    // display driver on a desktop.
    ::setenv("SDL_VIDEODRIVER", "emscripten", 0);
}

} // namespace device

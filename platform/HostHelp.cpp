#include "platform/HostHelp.h"

#include "platform/HostOptions.h"

#include <algorithm>

namespace device {
namespace {

// The keys the window keeps for itself (platform/sdl/HostKeys.h) and its mouse.
const std::vector<HelpEntry> kWindowKeys = {
    { "Ctrl+1 to Ctrl+8", "zoom factor (at most what fits the display); Ctrl+'+', Ctrl+'-' step it" },
    { "Alt+Enter, F11", "borderless fullscreen on and off" },
    { "F12, PrintScreen", "writes the device screen (unscaled) as a PNG into the pictures folder" },
    { "Shift+F12", "the same of the window as it is shown" },
    { "Ctrl+Up, Ctrl+Down", "the sound's volume a step up or down, shown in the window's title" },
    { "left mouse button", "the pen on a touch screen; leaving the window with it held lifts the pen" },
    { "mouse wheel", "the up and down keys" },
};

// The gamepad's buttons (platform/sdl/Gamepad.h) as the device's keys.
const std::vector<HelpEntry> kGamepad = {
    { "d-pad, left stick", "the direction keys" },
    { "A", "select" },
    { "B", "back" },
    { "X", "\"1\" (the club menu)" },
    { "Y", "\"7\" (the map)" },
    { "left shoulder", "\"3\" (zoom out on the map)" },
    { "right shoulder", "\"1\" (zoom in on the map)" },
    { "Start", "the second soft key" },
    { "left, right trigger", "the sound's volume a step down, up" },
};

const std::vector<HelpEntry> kFiles = {
    { "PREFIX/share/games/fernhill/",
        "the installed game's data files, read-only, with their list fernhill.manifest (the program is "
        "PREFIX/games/fernhill); a missing or damaged file is named and the game does not start" },
    { "$XDG_DATA_HOME/fernhill/fernhillgolf",
        "the save file (default ~/.local/share/fernhill/fernhillgolf): the round in progress, the sound and "
        "golfer settings and the seven best rounds, 40 bytes; the folder also holds links to the data files" },
    { "$XDG_CONFIG_HOME/fernhill/settings.ini",
        "the window's settings (default ~/.config/fernhill/settings.ini): zoom, fullscreen, device, volume and "
        "key remapping, written when they change; options on the command line win over them" },
    { "$XDG_PICTURES_DIR/fernhill-YYYYMMDD-HHMMSS.png",
        "the captures of F12 (else in the folder xdg-user-dir PICTURES names, else in the user's data folder)" },
    { "$XDG_RUNTIME_DIR/fernhill-*.lock", "the single-instance lock of the window (else in /tmp)" },
};

const std::vector<HelpEntry> kExitStatus = {
    { "0", "the game ended: Exit in its main menu, or the window was closed" },
    { "1", "the window could not be made, or the input trace not written" },
    { "2",
        "a fault of the command line or of the data files, or no display to open the window on, named in one line on "
        "standard error" },
    { "4", "headless: the program did not end within 5 s of --end" },
};

std::string optionTerm(const HostOption& o)
{
    return *o.value ? std::string(o.name) + " " + o.value : std::string(o.name);
}

std::vector<HelpSection> optionSections()
{
    const std::pair<OptionGroup, const char*> groups[] = { { OptionGroup::DeviceAndFiles, "device and files" },
        { OptionGroup::Window, "window (default)" }, { OptionGroup::Headless, "headless" } };
    std::vector<HelpSection> out;
    for (const auto& [group, title] : groups) {
        HelpSection s { title, {} };
        for (const HostOption& o : hostOptions())
            if (o.group == group)
                s.entries.push_back({ optionTerm(o), o.text });
        out.push_back(std::move(s));
    }
    return out;
}

// The names, each once, in their order, with commas between.
std::string joinOnce(const std::vector<std::string>& names)
{
    std::vector<std::string> seen;
    std::string out;
    for (const std::string& n : names) {
        if (n.empty() || std::find(seen.begin(), seen.end(), n) != seen.end())
            continue;
        seen.push_back(n);
        out += out.empty() ? n : ", " + n;
    }
    return out;
}

// The program's keys on a device, by screen, named as the desktop's keys.
std::vector<HelpSection> keyScreens(const Profile& profile, ProgramKeysFunction keys)
{
    bool motoQ = profile.oemInfo && std::u16string(profile.oemInfo) == u"MotoQ";
    std::vector<HelpSection> screens;
    for (const ProgramKey& k : keys(profile.touchScreen, motoQ)) {
        std::vector<std::string> names;
        for (WPARAM vk : k.virtualKeys)
            names.push_back(desktopKeyName(vk));
        for (char c : k.characters)
            names.emplace_back(1, c);
        if (k.pen)
            names.emplace_back(k.pen);
        std::string term = joinOnce(names);
        if (term.empty())
            continue; // no key of the desktop gives it
        auto s = std::find_if(screens.begin(), screens.end(), [&](auto& x) { return x.title == k.screen; });
        if (s == screens.end())
            s = screens.insert(screens.end(), HelpSection { k.screen, {} });
        s->entries.push_back({ term, k.action });
    }
    return screens;
}

bool sameScreens(const std::vector<HelpSection>& a, const std::vector<HelpSection>& b)
{
    auto same = [](const HelpSection& x, const HelpSection& y) {
        return x.title == y.title
            && std::equal(x.entries.begin(), x.entries.end(), y.entries.begin(), y.entries.end(),
                [](auto& e, auto& f) { return e.term == f.term && e.text == f.text; });
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

HostHelp baseHelp()
{
    HostHelp h;
    h.options = optionSections();
    h.more = { { "keys in the window", kWindowKeys }, { "gamepad", kGamepad }, { "files", kFiles },
        { "exit status", kExitStatus } };
    return h;
}

} // namespace

std::string desktopKeyName(WPARAM vk)
{
    struct Name {
        WPARAM virtualKey;
        const char* name;
    };
    static const Name kNames[] = { { VK_BACK, "Backspace" }, { VK_TAB, "Tab" }, { VK_RETURN, "Enter" },
        { VK_SHIFT, "Shift" }, { VK_CONTROL, "Ctrl" }, { VK_ESCAPE, "Escape" }, { VK_SPACE, "Space" },
        { VK_LEFT, "Left" }, { VK_UP, "Up" }, { VK_RIGHT, "Right" }, { VK_DOWN, "Down" }, { VK_SLASH, "/" } };
    for (const Name& n : kNames)
        if (n.virtualKey == vk)
            return n.name;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, char(vk));
    // F11 and F12 belong to the window.
    constexpr WPARAM kF11 = VK_F1 + 10, kF24 = VK_F1 + 23;
    if ((vk >= VK_F1 && vk < kF11) || (vk > kF11 + 1 && vk <= kF24))
        return "F" + std::to_string(vk - VK_F1 + 1);
    return "";
}

HostHelp hostHelp(const Profile& profile, ProgramKeysFunction keys)
{
    HostHelp h = baseHelp();
    h.keys.push_back({ { &profile }, keyScreens(profile, keys) });
    return h;
}

HostHelp hostHelpForEveryDevice(ProgramKeysFunction keys)
{
    HostHelp h = baseHelp();
    for (const Profile& p : profiles()) {
        std::vector<HelpSection> screens = keyScreens(p, keys);
        auto kind = std::find_if(h.keys.begin(), h.keys.end(), [&](auto& k) { return sameScreens(k.screens, screens); });
        if (kind != h.keys.end())
            kind->profiles.push_back(&p);
        else
            h.keys.push_back({ { &p }, std::move(screens) });
    }
    return h;
}

} // namespace device

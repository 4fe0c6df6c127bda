// The game program's keys as the host program's help lists them. The keys
// of the aiming screen and of the map are their key bars' items, in the
// bars' order, each with what it does; the keys no bar shows follow. Each
// game key is named by the device keys that give it (translateKey read
// backwards), so the help follows the shell's and the game's own tables.

#include "game/KeyBars.h"
#include "shell/Input.h"
#include "sprites/GameKeys.h"

#include <cstring>

namespace {

// What one game key does, with the other game keys that do the same (the
// direction key beside a keypad digit, the select key beside "5").
struct KeyUse {
    int32_t key;
    const char* action;
    int32_t same[2];
};

// The items of the aiming screen's key bar, by their keys.
constexpr KeyUse kAimingBar[] = {
    { keybars::aiming::kClub, "the club menu (up and down choose, select takes the club)", {} },
    { keybars::aiming::kLeft, "turns the aim left", { gamekey::kLeft } },
    { keybars::aiming::kSwing, "starts the swing meter (select again strikes the ball)",
        { gamekey::kSelect, gamekey::kSpace } },
    { keybars::aiming::kRight, "turns the aim right", { gamekey::kRight } },
    { keybars::aiming::kMap, "the overhead map of the hole", {} },
    { keybars::aiming::kMenu, "back to the main menu", { gamekey::kBack } },
};
// The aiming screen's keys that its bar does not show.
constexpr KeyUse kAimingMore[] = {
    { keybars::aiming::kCameraUp, "raises the camera", { gamekey::kUp } },
    { keybars::aiming::kCameraDown, "lowers the camera", { gamekey::kDown } },
    { keybars::aiming::kFreeLook, "free look: the camera leaves the ball", {} },
    { keybars::aiming::kKeyHelp, "hides the key bar, or shows it again", { gamekey::kSoftKey2 } },
};
constexpr KeyUse kMapBar[] = {
    { keybars::map::kZoomIn, "zooms in", { gamekey::kPlus } },
    { keybars::map::kZoomOut, "zooms out", { gamekey::kMinus } },
    { keybars::map::kUp, "scrolls up", { gamekey::kUp } },
    { keybars::map::kDown, "scrolls down", { gamekey::kDown } },
    { keybars::map::kLeft, "scrolls left", { gamekey::kLeft } },
    { keybars::map::kRight, "scrolls right", { gamekey::kRight } },
    { keybars::map::kBack, "back to the aim", { gamekey::kBack, keybars::map::kToggle } },
};
constexpr KeyUse kMapMore[] = {
    { keybars::map::kKeyHelp, "hides the key bar, or shows it again", { gamekey::kSoftKey2 } },
};
constexpr KeyUse kSwingKeys[] = {
    { '5', "strikes the ball with the power the meter shows", { gamekey::kSelect, gamekey::kSpace } },
    { gamekey::kSoftKey2, "takes the swing back", {} },
};
constexpr KeyUse kFlightKeys[] = {
    { keybars::aiming::kMap, "follows the ball on the map", { gamekey::kSelect, gamekey::kSpace } },
};
constexpr KeyUse kFreeLookKeys[] = {
    { gamekey::kLeft, "turns left", { '4' } },
    { gamekey::kRight, "turns right", { '6' } },
    { gamekey::kUp, "moves forward", { '2' } },
    { gamekey::kDown, "moves back", { '8' } },
    { gamekey::kBack, "back to the aim", { gamekey::kSoftKey2 } },
};
constexpr KeyUse kMenuKeys[] = {
    { gamekey::kUp, "the item above", {} },
    { gamekey::kDown, "the item below", {} },
    { gamekey::kSelect, "takes the item", {} },
    { gamekey::kBack, "back", { '9' } },
};

// The pen on a touch screen.
struct PenUse {
    const char* screen;
    const char* action;
    const char* pen;
};
constexpr PenUse kPenUses[] = {
    { "aiming", "turns the aim", "tap left or right of the ball" },
    { "aiming", "turns the aim and moves the camera up and down", "drag" },
    { "aiming", "starts the swing meter", "tap the golfer" },
    { "aiming", "what the icon's key does", "tap an icon of the key bar" },
    { "the swing meter", "strikes the ball", "tap" },
    { "the map", "scrolls the map", "drag" },
    { "menus", "takes the item", "tap it" },
};

const KeyUse* findUse(const KeyUse* uses, size_t count, int32_t key)
{
    for (size_t i = 0; i < count; ++i)
        if (uses[i].key == key)
            return &uses[i];
    return nullptr;
}

void addKeyUse(std::vector<ProgramKey>& out, const char* screen, const KeyUse& use, bool motoQ)
{
    ProgramKey k { screen, use.action, {}, {}, nullptr };
    for (int32_t key : { use.key, use.same[0], use.same[1] }) {
        if (key == gamekey::kNone)
            continue;
        std::vector<WPARAM> codes;
        std::string characters;
        deviceKeysOf(key, motoQ, codes, characters);
        k.virtualKeys.insert(k.virtualKeys.end(), codes.begin(), codes.end());
        k.characters += characters;
    }
    out.push_back(std::move(k));
}

template<size_t N> void addKeyUses(std::vector<ProgramKey>& out, const char* screen, const KeyUse (&uses)[N], bool motoQ)
{
    for (const KeyUse& use : uses)
        addKeyUse(out, screen, use, motoQ);
}

// A bar's items in the bar's order.
template<size_t N, size_t M>
void addBar(std::vector<ProgramKey>& out, const char* screen, const keybars::TextItem (&bar)[N],
    const KeyUse (&uses)[M], bool motoQ)
{
    for (const keybars::TextItem& item : bar) {
        const KeyUse* use = findUse(uses, M, item.key);
        // A key without its words here is named by its label's.
        KeyUse byLabel { item.key, item.label + 2, {} };
        addKeyUse(out, screen, use ? *use : byLabel, motoQ);
    }
}

} // namespace

std::vector<ProgramKey> programKeys(bool touchScreen, bool motoQ)
{
    std::vector<ProgramKey> keys;
    addBar(keys, "aiming", keybars::kAimingTexts, kAimingBar, motoQ);
    addKeyUses(keys, "aiming", kAimingMore, motoQ);
    addKeyUses(keys, "the swing meter", kSwingKeys, motoQ);
    addKeyUses(keys, "the ball in flight", kFlightKeys, motoQ);
    addBar(keys, "the map", keybars::kMapTexts, kMapBar, motoQ);
    addKeyUses(keys, "the map", kMapMore, motoQ);
    addKeyUses(keys, "free look", kFreeLookKeys, motoQ);
    addKeyUses(keys, "menus", kMenuKeys, motoQ);
    if (touchScreen) {
        for (const PenUse& p : kPenUses) {
            // After the last key of its screen.
            auto at = keys.end();
            for (auto i = keys.begin(); i != keys.end(); ++i)
                if (std::strcmp(i->screen, p.screen) == 0)
                    at = i + 1;
            keys.insert(at, ProgramKey { p.screen, p.action, {}, {}, p.pen });
        }
    }
    return keys;
}

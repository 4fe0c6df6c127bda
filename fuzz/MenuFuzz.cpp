// The game's set-up and menus on a damaged picture library. The input's
// first byte says how the library lies: even, the rest is the whole library
// in one part (golf0.bin); odd, the rest is its first part and the game's
// own parts follow it, so that a first part cut short or damaged makes the
// reader go on in golf1.bin, in step or not. A 240 x 320 Pocket PC game
// (its menus laid out as buttons) is made as start-up makes it on the
// game's other data files: set-up, the title screen with the first hole
// behind the main menu, then the course menu and back, help, the about
// panel, and a round started with a frame of aiming. The main menu must
// hold its five items, and at the end of every frame each menu on the
// screen must show its labels with their middles on the screen.

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzGame.h"
#include "game/Golf.h"
#include "sprites/GameKeys.h"
#include "sprites/Vfont.h"
#include "sprites/Vmenu.h"
#include "sprites/Vtext.h"

#include <filesystem>
#include <initializer_list>
#include <string>

#ifndef FERNHILL_FUZZ_GAME_DATA
#error "FERNHILL_FUZZ_GAME_DATA names the folder of the built data files"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

void check(bool holds, const char* what) { fuzz::check(holds, "menus", what); }

// The game's own parts after the first: linked, or taken away.
void useGameParts(const std::string& data, bool use)
{
    for (int part = 1;; ++part) {
        std::string name = "golf" + std::to_string(part) + ".bin";
        fs::path built = fs::path(data) / name;
        if (!fs::exists(built))
            return;
        fuzz::removeProgramFile(name.c_str());
        if (use)
            fs::create_symlink(built, fuzz::programDirectory() + name);
    }
}

// A menu item's label: the item itself, or the text on its button.
Vtext* labelOf(Vsprite* item)
{
    if (auto* text = dynamic_cast<Vtext*>(item))
        return text;
    return item ? dynamic_cast<Vtext*>(item->m_firstChild.get()) : nullptr;
}

Golf* s_game;

// The end of a frame: every text menu (or button column) on the game shows
// each label with its middle on the screen, as the last layout put it.
void checkMenusOnScreen()
{
    for (Vsprite* child = s_game->m_firstChild.get(); child; child = child->m_next.get()) {
        auto* menu = dynamic_cast<Vmenu*>(child);
        if (!menu || menu->m_iconSize != 0)
            continue;
        for (Vsprite* item = menu->m_firstChild.get(); item; item = item->m_next.get()) {
            Vtext* label = labelOf(item);
            if (!label)
                continue;
            int64_t x = (int64_t(label->m_left) + label->m_right) / 2;
            int64_t y = (int64_t(label->m_top) + label->m_bottom) / 2;
            check(x >= 0 && x <= kWidth && y >= 0 && y <= kHeight, "a menu's label lies on the screen");
        }
    }
}

// Puts keys in the game's queue, as the window thread does.
void press(Golf& game, std::initializer_list<int32_t> keys)
{
    for (int32_t key : keys) {
        game.keyDown(key);
        game.keyUp(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& built = fuzz::linkGameData(FERNHILL_FUZZ_GAME_DATA, "golf");
    if (size == 0)
        return 0;
    // A fresh install each time: no save file from the round before.
    fuzz::removeProgramFile("fernhillgolf");
    useGameParts(built, data[0] & 1);
    fuzz::removeProgramFile("golf0.bin");
    fuzz::writeProgramFile("golf0.bin", data + 1, size - 1);

    Ref<fuzz::QuietDisplay> display = create<fuzz::QuietDisplay>(true);
    Ref<Golf> game = create<Golf>();
    s_game = game.get();
    fuzz::startVirtualClock(checkMenusOnScreen);
    game->setDisplay(display);
    game->setSize(kWidth, kHeight);
    game->m_pictures = create<Vilib>(display, str("golf"));
    game->init();

    // The title screen's first pass: the first hole behind the main menu.
    game->runPass();
    check(game->m_state == Golf::kStateTitle && game->m_mainMenu->hasParent(), "the main menu is up");
    std::string items;
    for (Vsprite* item = game->m_mainMenu->m_firstChild.get(); item; item = item->m_next.get()) {
        Vtext* label = labelOf(item);
        items += std::string(label && label->m_text ? label->m_text->chars() : "?") + ";";
    }
    check(items == "New Game;Sound: on;Help;About;Exit;", "the main menu holds its five items");
    checkMenusOnScreen();

    // The course menu and back, help and back, the about panel and away.
    press(*game, { 'N', gamekey::kBack });
    game->runPass();
    press(*game, { 'H', gamekey::kBack });
    game->runPass();
    press(*game, { 'A', gamekey::kSelect });
    game->runPass();
    game->runPass(); // the menu comes back after the panel
    check(game->m_state == Golf::kStateTitle && game->m_mainMenu->hasParent(), "back at the main menu");

    // A round on the first course: its hole set up and a frame of aiming.
    press(*game, { 'N', '1' });
    game->runPass();
    game->runPass();
    game->runPass();
    check(game->m_state == Golf::kStateAiming, "the round's first shot is being aimed");

    fuzz::stopVirtualClock();
    game->removeTree();
    s_game = nullptr;
    game = nullptr;
    display = nullptr;
    setDefaultFont(nullptr);
    setIconLibrary(nullptr);
    setPocketPc(false);
    return 0;
}

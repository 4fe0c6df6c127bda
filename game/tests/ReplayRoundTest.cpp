// Replays across program runs: a saved round resumed with its strokes after a
// restart, sound off surviving it, sound on kept whatever the device does
// with it, a new round on each course, the pen on a Pocket PC, and the same
// script twice giving the same bytes.

#include "game/SaveBlock.h"
#include "game/tests/GameReplay.h"

#include "platform/Device.h"
#include "platform/HostInput.h"
#include "platform/Profiles.h"
#include "platform/Resources.h"
#include "platform/WideText.h"
#include "platform/MediaFiles.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The item of a menu on the game whose text is the given one.
Vsprite* itemNamed(Golf& g, const std::string& text)
{
    // Looks at the items of menus that are direct children of the game. The text must match
    // exactly, and the first match wins.
    for (Vsprite* m = g.m_firstChild.get(); m; m = m->m_next.get())
        if (dynamic_cast<Vmenu*>(m))
            for (Vsprite* item = m->m_firstChild.get(); item; item = item->m_next.get())
                if (shownText(item) == text)
                    return item;
    // Also the answer while the menu is not on the screen, so callers test the result before
    // tapping.
    return nullptr;
}

// A pen tap on the middle of a sprite's bounds (screen pixels of a device
// that shows the game at scale).
void tapOn(Vsprite* s, int scale = 1)
{
    // The middle is rounded in game pixels and scaled afterwards: edges 10 and 21 give 15, which
    // is 30 at scale 2.
    int x = (s->m_left + s->m_right) / 2 * scale, y = (s->m_top + s->m_bottom) / 2 * scale;
    device::postPen(WM_LBUTTONDOWN, x, y);
    device::postPen(WM_LBUTTONUP, x, y);
}

bool silent(const std::string& wav)
{
    // Skips the 44 bytes of a plain PCM WAV header, whose fields are not zero. A string no longer
    // than that has no samples and counts as silent.
    for (size_t i = 44; i < wav.size(); ++i)
        if (wav[i] != 0)
            return false;
    return true;
}

class ReplayRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests need not check for the
        // data files themselves.
        if (!m_dir.ready())
            GTEST_SKIP() << "the game's data files are not built";
    }
    ProgramDirectory m_dir;
};

TEST_F(ReplayRoundTest, ASavedRoundIsResumedWithItsStrokesAndSoundStaysOff)
{
    // Hole index 5, 24 strokes, course 1, sound off. Both profiles start from this one save, which
    // works because each run must leave it as it was.
    m_dir.write("fernhillgolf", savedRound(5, 24, 1, 1));
    for (const char* profile : { "pocketpc", "smartphone" }) {
        SCOPED_TRACE(profile);
        GameReplay replay(profile, m_dir.path());
        replay.script("3000 key enter\n4500 close");
        // Reads the menu just before the Enter at 3000, while the highlighted item can still be
        // seen.
        replay.probe(2900, [](Golf& g, GameReplay::Report& out) {
            out.add("selected", shownText(g.m_mainMenu->m_selected.get()));
            out.add("sound", shownText(g.m_soundItem.get()));
        });
        replay.probe(4000, [](Golf& g, GameReplay::Report& out) {
            out.add("state", g.m_state);
            out.add("hole", shownText(g.m_hudHole.get()));
            out.add("score", shownText(g.m_hudScore.get()));
            out.add("file", g.m_holeFile->chars());
        });
        std::string out = m_dir.path() + "/" + profile;
        GameReplay::Result r = replay.run(out);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.report["selected"], "Resume");
        EXPECT_EQ(r.report["sound"], "Sound: off");
        EXPECT_EQ(r.report["state"], "6");
        EXPECT_EQ(r.report["hole"], "Hole 6");
        EXPECT_EQ(r.report["score"], "Score 24");
        // The course data comes in files of three holes; index 5 is the sixth hole and so lies in
        // 4-6.
        EXPECT_EQ(r.report["file"], "c1_holes_4-6");
        EXPECT_TRUE(silent(readAll(out + "/sound.wav"))) << "no music with sound off";
        EXPECT_EQ(m_dir.file("fernhillgolf"), savedRound(5, 24, 1, 1)) << "nothing changed the save";
    }
}

// Sound stays on in a fresh run whatever the device does with it: recorded,
// played and not kept (a headless run without --wav), or no wave-out device
// at all. The display reports every sound as played, so the game never
// switches sound off by itself: the title music, the swing and the hit are
// asked for, and neither the menu nor the save written after the course is
// chosen says "Sound: off".
TEST_F(ReplayRoundTest, AFreshRunKeepsTheSoundOnWhateverTheDeviceDoesWithIt)
{
    using Sound = GameReplay::Sound;
    const struct {
        const char* what;
        Sound sound;
        bool streamOpens;
    } cases[] = {
        { "recorded", Sound::Recorded, true },
        { "not kept", Sound::NotRecorded, true },
        { "no wave-out device", Sound::NoDevice, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramDirectory dir;
        GameReplay replay("pocketpc", dir.path());
        replay.sound(c.sound);
        // New Game, the first course, a swing struck; back to the menu once
        // the ball is at rest.
        replay.script("2600 key enter\n3600 key enter\n8100 key enter\n8700 key enter\n18000 key back\n"
                      "19000 close");
        replay.probe(18900, [](Golf& g, GameReplay::Report& out) {
            out.add("state", g.m_state);
            out.add("soundOff", g.m_soundOff);
            out.add("soundItem", shownText(g.m_soundItem.get()));
            out.add("strokes", g.m_holeStrokes);
            out.add("opens", device::counters().waveOutOpen.load());
            out.add("writes", device::counters().waveOutWrite.load());
        });
        GameReplay::Result r = replay.run(dir.path() + "/out");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.report["state"], "9") << "back in the main menu";
        EXPECT_EQ(r.report["strokes"], "1") << "the ball was struck";
        EXPECT_EQ(r.report["soundOff"], "0");
        EXPECT_EQ(r.report["soundItem"], "Sound: on");
        EXPECT_GE(std::stoi(r.report["opens"]), 1) << "the sounds were asked for";
        if (c.streamOpens)
            EXPECT_GT(std::stoi(r.report["writes"]), 0) << "and played";
        else
            EXPECT_EQ(r.report["writes"], "0") << "nothing to play them on";
        std::vector<uint8_t> save = dir.file("fernhillgolf");
        ASSERT_EQ(save.size(), 40u) << "the course's choice saved the block";
        EXPECT_EQ(save[4] & saveblock::kSoundOffBit, 0) << "the saved settings keep the sound on";
        EXPECT_EQ(fs::exists(dir.path() + "/out/sound.wav"), c.sound == Sound::Recorded);
    }
}

TEST_F(ReplayRoundTest, ANewRoundOnEachCourse)
{
    // New Game, course k by its key, then back to the menu, for k = 0..2.
    std::ostringstream script;
    // The probe times are collected while the script is built, so the two stay in step when a
    // delay is changed.
    std::vector<uint64_t> looks;
    // The clock of the script. Course 0 is chosen at 3000 and looked at at 4950; Back follows at
    // 5100, Up at 5600, Enter at 5700 and key 2 at 6200, with the next look at 8150.
    uint64_t t = 2500;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // From the aim to the menu: Resume is highlighted the first time
            // (the menu gains it), New Game stays highlighted after that.
            script << t << " key back\n";
            t += 500;
            if (k == 1)
                script << t << " key up\n";
            t += 100;
        }
        script << t << " key enter\n"; // New Game
        t += 500;
        script << t << " key " << k + 1 << "\n"; // the course's key

        t += 2000;
        // Just before the picture, and 1950 after the course's key, so the hole has had time to
        // load.
        looks.push_back(t - 50);
        script << t << " shot course" << k << "\n";
        t += 100;
    }
    script << t << " close\n";
    GameReplay replay("motoq", m_dir.path());
    replay.script(script.str());
    // The probes run later, inside replay.run, so k is captured by value; it also numbers the
    // entries, as all three courses share one report.
    for (int k = 0; k < 3; ++k)
        replay.probe(looks[size_t(k)], [k](Golf& g, GameReplay::Report& out) {
            // Without a hole file the entry is empty, so the comparison below fails instead of the
            // probe reading through null.
            out.add("file" + std::to_string(k), g.m_holeFile ? g.m_holeFile->chars() : "");
            out.add("state" + std::to_string(k), g.m_state);
            out.add("hud" + std::to_string(k), shownText(g.m_hudHole.get()) + "|" + shownText(g.m_hudPar.get()));
        });
    GameReplay::Result r = replay.run(m_dir.path() + "/out");
    EXPECT_EQ(r.exitCode, 0);
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k);
        EXPECT_EQ(r.report["file" + n], "c" + n + "_holes_1-3");
        EXPECT_EQ(r.report["state" + n], "6");
        EXPECT_EQ(r.report["hud" + n], "Hole 1|Par 4 - 1");
    }
    std::vector<uint8_t> save = m_dir.file("fernhillgolf");
    // Stops here on a wrong size, since byte 10, the course, is read next.
    ASSERT_EQ(save.size(), 40u);
    EXPECT_EQ(save[10], 2) << "the last round chosen is saved";
}

TEST_F(ReplayRoundTest, ThePenPlaysOnAPocketPC)
{
    // The VGA device shows the game at twice its size, so pen positions taken from sprites must be
    // doubled.
    for (auto [profile, scale] : { std::pair { "pocketpc", 1 }, std::pair { "pocketpc-vga", 2 } }) {
        SCOPED_TRACE(profile);
        // A directory for each profile, so the second does not start with the round saved by the
        // first.
        ProgramDirectory dir;
        GameReplay replay(profile, dir.path());
        // The script does nothing but end the run. The taps come from probes, which can look up
        // where a sprite is at that moment.
        replay.script("12000 close");
        GameReplay::Report seen;
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        int s = scale;
        // Builds a probe that finds a menu item by its text and taps it. The pointer to the text
        // is kept until the run, which is fine for the literals passed here.
        auto tapItem = [s](const char* text) {
            return [text, s](Golf& g, GameReplay::Report& out) {
                Vsprite* item = itemNamed(g, text);
                // Reported even when nothing was found, so a missing item shows up as "0" and not
                // just as a later step going wrong.
                out.add(std::string("found ") + text, item ? 1 : 0);
                if (item)
                    tapOn(item, s);
            };
        };
        replay.probe(2500, tapItem("Help"));
        // Help counts as open when the main menu has been taken off the screen; the check at 4200
        // is the reverse.
        replay.probe(3500, [](Golf& g, GameReplay::Report& out) { out.add("help", g.m_mainMenu->hasParent() ? 0 : 1); });
        // The close mark of the help screen, top right of the text.
        replay.probe(3600, [s](Golf& g, GameReplay::Report&) {
            for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
                if (c->m_pictureIndex == 18)
                    tapOn(c, s);
        });
        replay.probe(4200, [](Golf& g, GameReplay::Report& out) { out.add("menuBack", g.m_mainMenu->hasParent() ? 1 : 0); });
        replay.probe(4300, tapItem("New Game"));
        replay.probe(4800, tapItem("Maritime Moors"));
        // Waits 2200 after the tap on the course, so the hole is loaded and the aiming screen
        // stands.
        replay.probe(7000, [](Golf& g, GameReplay::Report& out) {
            out.add("course", g.m_course);
            out.add("state", g.m_state);
            out.add("aim", g.m_aimAngle);
        });
        // The map icon of the aiming bar.
        replay.probe(7100, [s](Golf& g, GameReplay::Report&) {
            // A cell of the bar is found by its tag, the character of the key it stands for, and
            // not by its place, which differs between screens.
            for (Vsprite* cell = g.m_playKeys->m_firstChild.get(); cell; cell = cell->m_next.get())
                if (cell->m_tag == '7')
                    tapOn(cell, s);
        });
        replay.probe(8000, [](Golf& g, GameReplay::Report& out) { out.add("map", g.m_state); });
        replay.probe(8100, [s](Golf& g, GameReplay::Report&) {
            for (Vsprite* cell = g.m_mapKeys->m_firstChild.get(); cell; cell = cell->m_next.get())
                if (cell->m_tag == '9')
                    tapOn(cell, s);
        });
        replay.probe(9000, [](Golf& g, GameReplay::Report& out) { out.add("aimAgain", g.m_state); });
        // A tap right of the golfer turns the aim.
        replay.probe(9100, [s](Golf& g, GameReplay::Report& out) {
            // Read in the same probe as the tap, so no other turn can come between the two.
            out.add("aimBefore", g.m_aimAngle);
            // Ten game pixels past the golfer's right edge, added before scaling so the gap looks
            // the same on both devices.
            int x = (g.m_golfer->m_right + 10) * s, y = g.m_ballSprite->m_top * s;
            device::postPen(WM_LBUTTONDOWN, x, y);
            device::postPen(WM_LBUTTONUP, x, y);
        });
        replay.probe(9800, [](Golf& g, GameReplay::Report& out) { out.add("aimAfter", g.m_aimAngle); });
        GameReplay::Result r = replay.run(dir.path() + "/out");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.report["found Help"], "1");
        EXPECT_EQ(r.report["help"], "1") << "the Help button opened help";
        EXPECT_EQ(r.report["menuBack"], "1") << "the close mark ended it";
        EXPECT_EQ(r.report["found Maritime Moors"], "1");
        EXPECT_EQ(r.report["course"], "2");
        EXPECT_EQ(r.report["state"], "6");
        EXPECT_EQ(r.report["map"], "4") << "the map icon";
        EXPECT_EQ(r.report["aimAgain"], "6") << "the menu icon of the map";
        // One tap turns by 128 units and the sum wraps: 32700 would become 60.
        EXPECT_EQ(std::stoi(r.report["aimAfter"]), (std::stoi(r.report["aimBefore"]) + 128) & 0x7FFF);
    }
}

#ifdef FERNHILL_GAME_PROGRAM
// The real program file, twice on the same script: every shot, the sound,
// the save file and the log are the same bytes.
TEST_F(ReplayRoundTest, TheSameScriptTwiceGivesTheSameBytes)
{
    // Each line is a time and an action. The name after "shot" becomes a PNG file, so a shot added
    // here must join the list read below to be compared.
    const char* script = "400 shot title\n2400 shot menu\n2500 key enter\n3000 key enter\n5000 shot aim\n"
                         "5100 key 4\n5200 key 4\n5300 key 4\n5400 key 4\n5500 key 4\n6000 shot turned\n"
                         "6100 key 7\n7000 shot map\n7100 key 1\n7500 shot zoomed\n7600 key back\n"
                         "8200 key 1\n8800 shot clubs\n8900 key 5\n9400 key 5\n9600 key 5\n10500 shot swung\n"
                         "12500 shot flown\n";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(m_dir.path() + "/script.txt") << script;
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        // An empty program directory for each run; with a shared one the second would find the
        // first's save and show another menu. It is gone after the loop body, so the save is read
        // before that.
        ProgramDirectory dir;
        std::string out = m_dir.path() + "/run" + std::to_string(run);
        fs::create_directories(out);
        std::string command = std::string("'") + FERNHILL_GAME_PROGRAM + "' --headless --device pocketpc-sideways"
            + " --program-dir '" + dir.path() + "' --script '" + m_dir.path() + "/script.txt' --out '" + out
            + "' --wav '" + out + "/sound.wav' --log '" + out + "/log.txt'";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so a normal exit is checked before
        // the code is taken from it.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::string all;
        for (const char* f : { "title.png", "menu.png", "aim.png", "turned.png", "map.png", "zoomed.png", "clubs.png",
                 "swung.png", "flown.png", "sound.wav", "log.txt" }) {
            std::string bytes = readAll(out + "/" + f);
            // Two missing files would compare as equal, so each must have content.
            EXPECT_FALSE(bytes.empty()) << f;
            all += std::string(f) + ":" + bytes;
        }
        all += "save:" + readAll(dir.path() + "/fernhillgolf");
        runs.push_back(all);
    }
    // Compared inside EXPECT_TRUE so that a failure prints the message; EXPECT_EQ would print both
    // strings, with all their image and sound bytes.
    EXPECT_TRUE(runs[0] == runs[1]) << "the two runs differ";
    // Equal runs would prove little if the keys did nothing, so the five presses of 4 must change
    // the picture.
    EXPECT_NE(readAll(m_dir.path() + "/run0/aim.png"), readAll(m_dir.path() + "/run0/turned.png"))
        << "the turn shows";
    EXPECT_NE(readAll(m_dir.path() + "/run0/swung.png"), readAll(m_dir.path() + "/run0/flown.png"))
        << "the ball flies on";
}

// The program in a real window (SDL under a virtual X server): the window
// shows the device screen scaled up, and the game reaches the aiming screen.
TEST_F(ReplayRoundTest, TheGameRunsInAWindow)
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the X and SDL libraries are not instrumented";
#endif
    // The shell's command -v fails when the tool is not on the path, and the test is then skipped,
    // not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    std::string out = m_dir.path() + "/window";
    fs::create_directories(out);
    // The device picture is taken at 5500 and the window's at 6000, so both show the aiming
    // screen, before the program quits at 7000.
    std::ofstream(out + "/script.txt") << "2600 key enter\n3200 key enter\n5500 shot device\n";
    // The dummy audio driver needs no sound hardware, and -a lets xvfb-run pick a free display
    // number, so runs side by side do not collide.
    std::string command = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' '"
        + std::string(FERNHILL_GAME_PROGRAM) + "' --device pocketpc --scale 2 --program-dir '" + m_dir.path()
        + "' --script '" + out + "/script.txt' --out '" + out + "' --screenshot '" + out
        + "/window.png' --screenshot-at 6000 --quit-after 7000 --instance-lock '" + out + "/lock' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    std::vector<uint32_t> device, window;
    ASSERT_TRUE(device::readPng(out + "/device.png", dw, dh, device));
    ASSERT_TRUE(device::readPng(out + "/window.png", ww, wh, window));
    // The loop below indexes the window's pixels by twice the device's coordinates, so it must not
    // run unless the sizes match exactly.
    ASSERT_EQ(ww, 2 * dw);
    ASSERT_EQ(wh, 2 * dh);
    int same = 0;
    // Compares every seventh pixel of every seventh row with the top left pixel of its 2 by 2
    // block in the window.
    for (int y = 0; y < dh; y += 7)
        for (int x = 0; x < dw; x += 7)
            same += window[size_t(2 * y) * size_t(ww) + size_t(2 * x)] == device[size_t(y) * size_t(dw) + size_t(x)];
    // Nine tenths is enough, as the two pictures are taken half a second apart. For a 240 by 320
    // screen the limit is 34 * 45 * 9 / 10 = 1377 equal samples.
    EXPECT_GT(same, (dw / 7) * (dh / 7) * 9 / 10) << "the window shows the device screen, doubled";
    // This run used m_dir as its program directory, so a full save there shows that the keys
    // started a round.
    std::vector<uint8_t> save = m_dir.file("fernhillgolf");
    EXPECT_EQ(save.size(), 40u) << "a round was started in the window";
}
#endif

} // namespace

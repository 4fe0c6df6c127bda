// Starts the real program (shell and the test scene) on the headless device,
// sends it a script of input and checks the frames, the sound and the exit.

#include "platform/SingleInstance.h"
#include "platform/SystemBars.h"
#include "platform/tests/ScreenShot.h"
#include "shell/tests/demo/DemoViewport.h"
#include "sprites/GameKeys.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kScript = R"(# keys, characters and the pen
50 shot before-input
100 key right
150 key right
200 char e
250 down 5
300 up 5
400 tap 60 100
500 pen-down 120 160
520 pen-move 130 150
540 pen-up 130 150
600 shot after-input
700 down ctrl
710 key q
720 up ctrl
800 shot after-ctrl
900 close
)";

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/fernhill-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // The beep the scene plays for every key: 2000 samples of a ramp.
        std::vector<uint8_t> wav(44, 0);
        const uint32_t bytes = 4000;
        std::memcpy(wav.data(), "RIFF", 4);
        std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
        wav[16] = 16, wav[20] = 1, wav[22] = 1, wav[24] = 0x40, wav[25] = 0x1F, wav[32] = 2, wav[34] = 16;
        std::memcpy(wav.data() + 36, "data", 4);
        wav[40] = uint8_t(bytes), wav[41] = uint8_t(bytes >> 8);
        for (int i = 0; i < 2000; ++i) {
            int16_t s = int16_t(i * 8 - 8000);
            wav.push_back(uint8_t(s));
            wav.push_back(uint8_t(uint16_t(s) >> 8));
        }
        m_beep.assign(wav.begin() + 44, wav.end());
        std::ofstream(m_dir + "/demo-beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        std::ofstream(m_dir + "/script.txt") << kScript;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program; the exit code.
    int run(const std::string& device, const std::string& out, const std::string& extra = "")
    {
        fs::create_directories(out);
        std::string command = std::string("'") + FERNHILL_DEMO_PROGRAM + "' --headless --device " + device
            + " --program-dir '" + m_dir + "' --script '" + m_dir + "/script.txt' --out '" + out + "' --wav '" + out
            + "/sound.wav' --log '" + out + "/log.txt' " + extra;
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string m_dir;
    std::vector<uint8_t> m_beep;
};

TEST_F(EndToEndTest, ScriptedInputReachesTheSceneAndItsSoundIsRecorded)
{
    std::string out = m_dir + "/pocketpc";
    ASSERT_EQ(run("pocketpc", out), 0);
    ScreenShot before = loadScreenShot(out + "/before-input.png");
    ASSERT_EQ(before.width, 240);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(before.at(8 + i * 24 + 10, 18), 0u) << "echo box " << i << " before any key";
    EXPECT_EQ(before.at(112 + 8, 152 + 8), shownOnScreen(0xFFD000)) << "the cursor starts in the middle";
    EXPECT_NE(before.at(60, 200), shownOnScreen(0xFF0000)) << "no pen mark before a touch";
    EXPECT_NE(before.at(60, 200), before.at(60, 300)) << "a vertical gradient";

    ScreenShot p = loadScreenShot(out + "/after-input.png");
    ASSERT_EQ(p.width, 240);
    ASSERT_EQ(p.height, 320);
    // The echo boxes, newest first: the pen touch and the tap (select), the
    // held 5 key, the character e, right twice.
    const int32_t keys[] = { gamekey::kSelect, gamekey::kSelect, '5', 'e', gamekey::kRight, gamekey::kRight };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.at(8 + i * 24 + 10, 18), shownOnScreen(uint32_t(DemoViewport::keyColor(keys[i])) & 0xFFFFFF))
            << "echo box " << i;
    EXPECT_EQ(p.at(8 + 6 * 24 + 10, 18), 0u) << "no seventh key";
    // The cursor: centred (112, 152), right twice (+16), then dragged by (10, -10).
    EXPECT_EQ(p.at(112 + 16 + 10 + 8, 152 - 10 + 8), shownOnScreen(0xFFD000));
    // The pen mark where the pen was lifted.
    EXPECT_EQ(p.at(130, 150), shownOnScreen(0xFF0000));

    // Ctrl+Q delivered nothing: the echo is unchanged.
    ScreenShot after = loadScreenShot(out + "/after-ctrl.png");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(after.at(8 + i * 24 + 10, 18), p.at(8 + i * 24 + 10, 18)) << "echo box " << i;

    // The first beep starts at the first frame after the first key (100 ms
    // into the run, frames every 16 ms): whole, after silence.
    std::string wav = readAll(out + "/sound.wav");
    ASSERT_GT(wav.size(), 44u + 1600 + m_beep.size());
    EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
    const uint8_t* samples = reinterpret_cast<const uint8_t*>(wav.data()) + 44;
    size_t start = 0;
    while (start + 1 < wav.size() - 44 && samples[start] == 0 && samples[start + 1] == 0)
        start += 2;
    EXPECT_GE(start, size_t(100 * 8 * 2));
    EXPECT_LE(start, size_t((100 + 17) * 8 * 2));
    EXPECT_TRUE(std::equal(m_beep.begin(), m_beep.end(), samples + start));
    std::string log = readAll(out + "/log.txt");
    EXPECT_NE(log.find("exit 0"), std::string::npos) << log;
    EXPECT_NE(log.find("wave-open 1\n"), std::string::npos) << log;
}

TEST_F(EndToEndTest, TheSameScriptGivesTheSameBytes)
{
    ASSERT_EQ(run("pocketpc-sideways", m_dir + "/one"), 0);
    ASSERT_EQ(run("pocketpc-sideways", m_dir + "/two"), 0);
    for (const char* f : { "after-input.png", "after-ctrl.png", "sound.wav", "log.txt" }) {
        std::string a = readAll(m_dir + "/one/" + f), b = readAll(m_dir + "/two/" + f);
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_TRUE(a == b) << f << " differs between runs";
    }
}

TEST_F(EndToEndTest, EveryPocketPCProfileShowsTheSameScene)
{
    ASSERT_EQ(run("pocketpc", m_dir + "/upright"), 0);
    ASSERT_EQ(run("pocketpc-sideways", m_dir + "/sideways"), 0);
    ASSERT_EQ(run("pocketpc-sideways270", m_dir + "/sideways270"), 0);
    ASSERT_EQ(run("pocketpc-vga", m_dir + "/vga"), 0);
    ScreenShot upright = loadScreenShot(m_dir + "/upright/after-input.png");
    EXPECT_TRUE(upright.rgb == loadScreenShot(m_dir + "/sideways/after-input.png").rgb)
        << "the raw path on a sideways frame buffer shows the same picture";
    EXPECT_TRUE(upright.rgb == loadScreenShot(m_dir + "/sideways270/after-input.png").rgb);
    // Double size: the same scene at half the size, every pixel doubled
    // (pen positions are halved, so the vga script's touches land elsewhere:
    // compare only the echo row and the sweeping bar area above the touches).
    ScreenShot vga = loadScreenShot(m_dir + "/vga/after-input.png");
    ASSERT_EQ(vga.width, 480);
    int mismatches = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 240; ++x)
            for (int k = 0; k < 4; ++k)
                if (vga.at(2 * x + k % 2, 2 * y + k / 2) != upright.at(x, y))
                    ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(EndToEndTest, SmartphoneGameIsAsTallAsTheWindowBottom)
{
    ASSERT_EQ(run("smartphone", m_dir + "/sp"), 0);
    ScreenShot p = loadScreenShot(m_dir + "/sp/after-input.png");
    ASSERT_EQ(p.width, 176);
    ASSERT_EQ(p.height, 220);
    EXPECT_EQ(p.at(2, 2), shownOnScreen(device::kTitleBarColour)) << "the system's title bar is not the game's";
    // A keypad phone has no pen: the newest key is the held 5.
    EXPECT_EQ(p.at(8 + 10, 26 + 18), shownOnScreen(uint32_t(DemoViewport::keyColor('5')) & 0xFFFFFF));
    // The game reaches the screen's bottom row, over the soft-key bar.
    ScreenShot before = loadScreenShot(m_dir + "/sp/before-input.png");
    for (int y : { 194, 206, 219 })
        EXPECT_NE(before.at(88, y), shownOnScreen(device::kTitleBarColour)) << "row " << y;
}

TEST_F(EndToEndTest, ASecondStartAsksTheFirstToComeForwardAndEndsWithZero)
{
    // This test plays the first instance: it holds the lock and listens.
    std::atomic<int> requests { 0 };
    device::SingleInstance first(m_dir + "/instance.lock");
    ASSERT_TRUE(first.acquire([&] { ++requests; }));
    ASSERT_EQ(run("pocketpc", m_dir + "/second", "--instance-lock '" + m_dir + "/instance.lock'"), 0);
    for (int i = 0; i < 200 && requests == 0; ++i)
        usleep(10000);
    EXPECT_EQ(requests.load(), 1);
    EXPECT_FALSE(fs::exists(m_dir + "/second/after-input.png")) << "the second instance showed nothing";
}

// The window backend under a virtual X server: the host window shows the
// device screen scaled up by a whole factor, and the sound reaches SDL's
// (file-writing) audio output.
TEST_F(EndToEndTest, TheWindowShowsTheDeviceScreenScaledUp)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the X and SDL libraries are not instrumented";
#endif
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    std::string out = m_dir + "/window";
    fs::create_directories(out);
    std::ofstream(m_dir + "/window.txt") << "300 key right\n400 tap 60 100\n900 shot device\n1200 close\n";
    std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + out
        + "/audio.raw' xvfb-run -a -s '-screen 0 1280x1024x24' '" + FERNHILL_DEMO_PROGRAM
        + "' --device pocketpc --scale 2 --program-dir '" + m_dir + "' --script '" + m_dir + "/window.txt' --out '"
        + out + "' --screenshot '" + out + "/window.png' --screenshot-at 1000 --instance-lock '" + m_dir
        + "/window.lock' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    ScreenShot device = loadScreenShot(out + "/device.png");
    ScreenShot window = loadScreenShot(out + "/window.png");
    ASSERT_EQ(device.width, 240);
    ASSERT_EQ(window.width, 480);
    ASSERT_EQ(window.height, 640);
    // Nearest neighbour: every device pixel is a 2 x 2 block. The bar sweeps
    // between the two pictures, so compare the echo row only, where nothing
    // moves but the bar.
    int blocks = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            uint32_t p = window.at(2 * x, 2 * y);
            blocks += p != window.at(2 * x + 1, 2 * y) || p != window.at(2 * x, 2 * y + 1);
        }
    EXPECT_EQ(blocks, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window.at(2 * (8 + i * 24 + 10), 2 * 18), device.at(8 + i * 24 + 10, 18)) << "echo box " << i;
    EXPECT_EQ(device.at(8 + 10, 18), shownOnScreen(uint32_t(DemoViewport::keyColor(5)) & 0xFFFFFF));
    EXPECT_EQ(window.at(120, 200), shownOnScreen(0xFF0000)) << "the pen mark at (60, 100)";
    std::string raw = readAll(out + "/audio.raw");
    std::vector<uint8_t> audio(raw.begin(), raw.end());
    auto at = std::search(audio.begin(), audio.end(), m_beep.begin(), m_beep.end());
    EXPECT_NE(at, audio.end()) << "the beep was played through the sound output";
}

} // namespace

#include "game/tests/GameFixture.h"

#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "sprites/Vfont.h"
#include "sprites/Vmenu.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

RecordingDisplay::RecordingDisplay(bool pocketPc)
    : m_pocketPc(pocketPc)
{
}

void RecordingDisplay::repaint(int32_t, int32_t, int32_t, int32_t) { ++m_repaints; }

bool RecordingDisplay::playWave(Ref<String> name)
{
    m_sounds.push_back(name ? name->chars() : "");
    return true;
}

Ref<String> RecordingDisplay::platformName() { return m_pocketPc ? str("PocketPC") : str("Smartphone"); }

void RecordingDisplay::exitProgram(int32_t code) { m_exitCode = code; }

namespace {

uint32_t s_now;
std::multimap<uint32_t, std::function<void()>> s_events;
// The game whose state loop runFor stops at the deadline.
Golf* s_running;
uint32_t s_deadline;

void runDue()
{
    while (!s_events.empty() && s_events.begin()->first <= s_now) {
        auto action = std::move(s_events.begin()->second);
        s_events.erase(s_events.begin());
        action();
    }
    if (s_running && s_now >= s_deadline)
        s_running->m_suspended = 1;
}

uint32_t virtualTick() { return s_now; }

void virtualSleep(uint32_t ms)
{
    // Whole milliseconds, so scheduled input lands on its time.
    for (uint32_t i = 0; i < ms; ++i) {
        ++s_now;
        runDue();
    }
}

std::string dataDirectory()
{
    if (const char* d = std::getenv("FERNHILL_GAME_DATA"))
        return d;
    if (const char* b = std::getenv("FERNHILL_BUILD_DIR"))
        return std::string(b) + "/data";
    return "";
}

} // namespace

namespace testclock {
uint32_t now() { return s_now; }
void set(uint32_t ms) { s_now = ms; }
void at(uint32_t ms, std::function<void()> action) { s_events.emplace(ms, std::move(action)); }
} // namespace testclock

void GameTest::SetUp()
{
    std::string data = dataDirectory();
    if (data.empty() || !fs::exists(data + "/golf0.bin") || !fs::exists(data + "/f13.bin"))
        GTEST_SKIP() << "the game's data files are not built (" << data << ")";
    char pattern[] = "/tmp/fernhill-game-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    for (const auto& entry : fs::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "fernhillgolf" && name.rfind("fernhill", 0) != 0)
            fs::create_symlink(fs::absolute(entry.path()), m_dir + "/" + name);
    }
    ASSERT_TRUE(setProgramDirectory(m_dir.c_str()));
    s_now = 1000;
    s_events.clear();
    s_running = nullptr;
    setClock(virtualTick, virtualSleep);
    fx::resetRandom();
}

void GameTest::TearDown()
{
    if (m_game) {
        m_game->removeTree();
        m_game = nullptr;
    }
    m_display = nullptr;
    s_events.clear();
    s_running = nullptr;
    setClock(nullptr, nullptr);
    setDefaultFont(nullptr);
    setIconLibrary(nullptr);
    setPocketPc(false);
    setFileCalls(nullptr);
    if (!m_dir.empty())
        fs::remove_all(m_dir);
}

Golf& GameTest::bind(int32_t width, int32_t height, bool pocketPc)
{
    m_display = create<RecordingDisplay>(pocketPc);
    m_game = create<Golf>();
    m_game->setDisplay(m_display);
    m_game->setSize(width, height);
    return *m_game;
}

Golf& GameTest::start(int32_t width, int32_t height, bool pocketPc)
{
    bind(width, height, pocketPc);
    m_game->m_pictures = create<Vilib>(m_display, str("golf"));
    m_game->init();
    return *m_game;
}

void GameTest::playHole(int32_t course, int32_t hole)
{
    m_game->m_course = course;
    m_game->m_holesPlayed = hole;
    if (!m_game->m_terrainView)
        m_game->makeTerrainView();
    m_game->startHole();
}

void GameTest::press(int32_t key)
{
    m_game->keyDown(key);
    m_game->keyUp(key);
}

void GameTest::tap(int32_t x, int32_t y)
{
    m_game->m_penX = x;
    m_game->m_penY = y;
    m_game->keyDown(5);
    m_game->keyUp(5);
}

void GameTest::drag(int32_t dx, int32_t dy)
{
    m_game->m_penDX += dx;
    m_game->m_penDY += dy;
}

void GameTest::runFor(uint32_t ms)
{
    uint32_t end = s_now + ms;
    guard(end);
    while (s_now < end && m_game->isActive())
        m_game->runPass();
    unguard();
}

bool GameTest::runUntilState(int32_t state, uint32_t ms)
{
    uint32_t end = s_now + ms;
    guard(end);
    while (m_game->m_state != state && s_now < end && m_game->isActive())
        m_game->runPass();
    unguard();
    return m_game->m_state == state;
}

void GameTest::pass()
{
    guard(s_now + kGuardMs);
    m_game->runPass();
    unguard();
}

void GameTest::guard(uint32_t end)
{
    // A modal loop that never gets the key it waits for is stopped (and the
    // test sees an inactive game) instead of running for ever.
    s_running = m_game.get();
    s_deadline = end + kGuardMs;
}

void GameTest::unguard()
{
    s_running = nullptr;
    m_game->m_suspended = 0;
}

std::vector<uint8_t> GameTest::savedBytes() const
{
    std::ifstream in(m_dir + "/fernhillgolf", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void GameTest::writeSave(const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(m_dir + "/fernhillgolf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool GameTest::saveExists() const { return fs::exists(m_dir + "/fernhillgolf"); }

std::string textOf(Vtext& text) { return text.m_text ? text.m_text->chars() : ""; }

std::string lineOf(Vtext& text)
{
    std::string s = textOf(text);
    for (int32_t i = text.m_digitCount - 1; i >= 0; --i)
        s += char(text.m_digits[i]);
    return s;
}

namespace {
Vtext* textOfItem(Vsprite* item)
{
    if (auto* t = dynamic_cast<Vtext*>(item))
        return t;
    for (Vsprite* c = item->m_firstChild.get(); c; c = c->m_next.get()) {
        if (auto* t = dynamic_cast<Vtext*>(c))
            return t;
    }
    return nullptr;
}
} // namespace

std::vector<std::string> menuTexts(Vmenu& menu)
{
    std::vector<std::string> texts;
    for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get()) {
        Vtext* t = textOfItem(item);
        texts.push_back(t ? textOf(*t) : "");
    }
    return texts;
}

std::string selectedText(Vmenu& menu)
{
    Vtext* t = menu.m_selected ? textOfItem(menu.m_selected.get()) : nullptr;
    return t ? textOf(*t) : "";
}

std::string menuKeys(Vmenu& menu)
{
    std::string keys;
    for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get())
        keys += char(item->m_tag);
    return keys;
}

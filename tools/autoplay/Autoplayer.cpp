#include "tools/autoplay/Autoplayer.h"

#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "game/Clubs.h"
#include "game/Courses.h"
#include "game/tests/TestData.h"
#include "platform/HostInput.h"
#include "platform/Platform.h"
#include "sprites/GameKeys.h"
#include "sprites/Vtext.h"
#include "tools/holecheck/HoleMap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr uint64_t kNever = UINT64_MAX;
// A key waits at least this long (virtual ms) and two frames after the last
// one, so that the screen has answered it.
constexpr uint64_t kKeyGapMs = 50;
constexpr uint32_t kKeyGapFrames = 2;
// The result panel and the top scores stay up this long before the player
// reads on.
constexpr uint64_t kReadingMs = 400;
// A key that had no effect after this long is pressed again.
constexpr uint64_t kRepeatMs = 1000;
// Fifty virtual hours: more than any run of rounds takes.
constexpr uint64_t kLastResortMs = 180000000;

bool onScreen(const Vsprite* s) { return s && s->m_parent; }

int32_t headingDiff(int32_t a, int32_t b) { return ((a - b + 16384) & 0x7FFF) - 16384; }

// The key that picks a club in the club menu: the first character of its label.
int32_t clubKey(int32_t club) { return clubs::label(club)->chars()[0]; }

const char* outcomeName(stroke::Outcome o)
{
    switch (o) {
    case stroke::Outcome::Holed:
        return "holed";
    case stroke::Outcome::InWater:
        return "water";
    case stroke::Outcome::OutOfBounds:
        return "out";
    case stroke::Outcome::Flying:
        return "endless";
    default:
        return "rest";
    }
}

// The top-score panel: the game's child whose first line reads "Top Scores".
Vsprite* topScorePanel(Golf& g)
{
    for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
        if (c->m_firstChild && shownText(c->m_firstChild.get()) == "Top Scores")
            return c;
    return nullptr;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::string s = readAll(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

// The stroke being prepared at the current lie.
struct Autoplayer::Shot {
    int32_t course, hole, strokes, x, z;
    ShotPlanner::Plan plan; // chosen while aiming
    ShotPlanner::Plan final; // the power chosen once the meter runs
    ShotPlanner::Situation situation;
    bool detour = false; // played into trouble on purpose
    stroke::Outcome wanted = stroke::Outcome::AtRest;
    bool powerChosen = false;
    int32_t targetPower = 0;
    bool released = false; // select pressed to stop the meter
};

Autoplayer::Autoplayer(Options options)
    : m_options(std::move(options))
{
}

Autoplayer::~Autoplayer() = default;

PlayRecord Autoplayer::play(
    const std::string& profile, const std::string& outputDirectory, Options options, const std::string& script)
{
    GameReplay replay(profile, options.programDirectory);
    if (!script.empty())
        replay.script(script);
    // The player closes the program when it is done; this only bounds a run
    // that went wrong beyond the player's patience.
    replay.script(std::to_string(kLastResortMs) + " close");
    auto player = std::make_shared<Autoplayer>(std::move(options));
    replay.player([player](Golf& g, uint64_t now, GameReplay::Report& out) { return (*player)(g, now, out); });
    GameReplay::Result result = replay.run(outputDirectory);
    PlayRecord record = PlayRecord::fromReport(result.report);
    record.exitCode = result.exitCode;
    return record;
}

uint64_t Autoplayer::operator()(Golf& g, uint64_t now, GameReplay::Report& out)
{
    m_firstCallAtTime = now != m_lastCallTime;
    m_lastCallTime = now;
    if (m_done || !g.m_mainMenu || !g.m_resultPanel)
        return kNever; // done, or the game is not set up yet
    countFrame(g);
    if (g.m_state != m_state) {
        int32_t from = m_state;
        m_state = g.m_state;
        onStateChange(g, from, now, out);
    }
    if (m_lastProgress == 0)
        m_lastProgress = now;
    if (now - m_lastProgress > m_options.patienceMs) {
        reportStroke(g, out); // the stroke that did not end
        finish(out, now, "no stroke for " + std::to_string(m_options.patienceMs) + " ms in state "
                + std::to_string(g.m_state));
        return kNever;
    }
    if (m_strokes > m_options.mostStrokes) {
        finish(out, now, "hole " + std::to_string(m_hole + 1) + " of course " + std::to_string(m_course)
                + " not finished in " + std::to_string(m_options.mostStrokes) + " strokes");
        return kNever;
    }
    switch (g.m_state) {
    case Golf::kStateTitle:
        onTitle(g, now);
        break;
    case Golf::kStateAiming:
        onAiming(g, now, out);
        break;
    case Golf::kStateSwingMeter:
        onMeter(g, now);
        break;
    case Golf::kStateHoleResult:
        onResult(g, now, out);
        break;
    case Golf::kStateMap:
        // After an out of bounds: leave the map for the replay.
        if (settled(g, now))
            press(g, '7', now);
        break;
    case Golf::kStateFreeLook:
        if (settled(g, now))
            press(g, gamekey::kBack, now);
        break;
    default:
        break; // the swing, the flight, the water: nothing to press
    }
    return kNever;
}

void Autoplayer::countFrame(Golf& g)
{
    if (g.m_frameTick == m_frameTick)
        return;
    m_frameTick = g.m_frameTick;
    ++m_frames;
    if (!m_options.hashFrames)
        return;
    const IntArray& pixels = g.m_pixels;
    uint64_t h = m_frameHash ^ 0x9E3779B97F4A7C15ull;
    for (int32_t i = 0; i < pixels.length(); ++i)
        h = (h ^ uint32_t(pixels[i])) * 0x100000001B3ull;
    m_frameHash = h;
}

void Autoplayer::onStateChange(Golf& g, int32_t from, uint64_t now, GameReplay::Report& out)
{
    int32_t to = g.m_state;
    if (from == Golf::kStateSwingMeter && (to == Golf::kStateSwing || to == Golf::kStatePutt)) {
        ++m_strokes;
        m_strokeInPlay = true;
        m_lastProgress = now;
    }
    // The stroke ends at rest (aiming again), in the cup, in the water or
    // out of bounds (the map comes up); a short putt may end within the
    // putt's own pictures, so the flight states need not be seen.
    bool ended = to == Golf::kStateAiming || to == Golf::kStateHoleResult || to == Golf::kStateWater
        || to == Golf::kStateMap;
    if (m_strokeInPlay && ended) {
        m_strokeInPlay = false;
        if (to == Golf::kStateWater || to == Golf::kStateMap) {
            ++m_strokes; // the penalty
            ++m_penalties;
        }
        reportStroke(g, out);
    }
    if (from == Golf::kStateHoleResult)
        m_resultVisit = m_topScoresVisit = Visit {};
}

void Autoplayer::reportStroke(Golf& g, GameReplay::Report& out)
{
    if (!m_shot)
        return;
    const ShotPlanner::Plan& p = m_shot->final;
    StrokeRecord s;
    s.course = m_shot->course;
    s.hole = m_shot->hole;
    s.number = m_shot->strokes + 1;
    s.club = p.club;
    s.power = p.power;
    s.aim = p.aim;
    s.windSpeed = m_shot->situation.windSpeed;
    s.windDir = m_shot->situation.windDir;
    s.predicted = outcomeName(p.predicted.outcome);
    s.predictedX = p.predicted.x;
    s.predictedZ = p.predicted.z;
    switch (g.m_state) {
    case Golf::kStateAiming:
        s.outcome = "rest";
        break;
    case Golf::kStateHoleResult:
        s.outcome = "holed";
        break;
    case Golf::kStateWater:
        s.outcome = "water";
        break;
    case Golf::kStateMap:
        s.outcome = "out";
        break;
    default:
        s.outcome = "flying";
        break;
    }
    s.x = g.m_ballSprite->m_worldX;
    s.z = g.m_ballSprite->m_worldZ;
    ::reportStroke(out, s);
}

void Autoplayer::onTitle(Golf& g, uint64_t now)
{
    if (!settled(g, now))
        return;
    if (onScreen(g.m_mainMenu.get())) {
        int32_t wanted = m_options.resume ? 'R' : 'N';
        const Vsprite* selected = g.m_mainMenu->m_selected.get();
        press(g, selected && selected->m_tag == wanted ? gamekey::kSelect : gamekey::kDown, now);
        return;
    }
    // The course menu (New Game) takes the course's key.
    if (!m_options.resume && m_pressed)
        press(g, '1' + m_options.course, now);
}

void Autoplayer::onAiming(Golf& g, uint64_t now, GameReplay::Report& out)
{
    if (g.m_course != m_course || g.m_holesPlayed != m_hole) {
        if (m_holesFinished >= m_options.holes) {
            out.add("next", std::to_string(g.m_course) + "|" + std::to_string(g.m_holesPlayed));
            finish(out, now, "");
            return;
        }
        bool first = m_course < 0;
        m_course = g.m_course;
        m_hole = g.m_holesPlayed;
        m_strokes = first ? g.m_holeStrokes : 0;
        m_penalties = 0;
        m_shot.reset();
    }
    if (onScreen(g.m_clubMenu.get())) {
        if (settled(g, now))
            press(g, m_shot ? clubKey(m_shot->plan.club) : '0', now);
        return;
    }
    loadHole(g);
    if (!m_shot || m_shot->strokes != g.m_holeStrokes || m_shot->x != g.m_ballSprite->m_worldX
        || m_shot->z != g.m_ballSprite->m_worldZ)
        startShot(g);
    if (!settled(g, now))
        return;
    const ShotPlanner::Plan& p = m_shot->plan;
    if (!g.m_keyBarShown)
        press(g, '0', now); // the key help away
    else if (g.m_club != p.club)
        press(g, '1', now); // the club menu
    else if (g.m_aimAngle != p.aim)
        press(g, headingDiff(p.aim, g.m_aimAngle) < 0 ? gamekey::kLeft : gamekey::kRight, now);
    else
        press(g, gamekey::kSelect, now); // the swing
}

void Autoplayer::onMeter(Golf& g, uint64_t now)
{
    if (!m_shot)
        return;
    Shot& shot = *m_shot;
    if (!shot.powerChosen) {
        // The wind no longer changes: choose among the values the meter will
        // pass, one 16 ms frame apart.
        int32_t step = 16 << 11;
        if (g.m_club != clubs::kPutter)
            step += step >> 1;
        std::vector<int32_t> meter;
        for (int32_t p = g.m_power > 0 ? g.m_power : step; p < ShotPlanner::kFullPower; p += step)
            meter.push_back(p);
        meter.push_back(ShotPlanner::kFullPower);
        // Those near the power planned (within 12 of the meter's 200 steps),
        // or every one for a stroke into trouble.
        std::vector<int32_t> powers;
        for (int32_t p : meter)
            if (shot.detour || std::abs(p - shot.plan.power) <= 12 * (ShotPlanner::kFullPower / 200))
                powers.push_back(p);
        if (powers.empty())
            powers = meter; // the meter is past them already
        ShotPlanner::Situation s = situation(g);
        shot.situation = s;
        auto start = std::chrono::steady_clock::now();
        ShotPlanner::Plan best
            = m_planner->choosePower(s, g.m_club, g.m_aimAngle, powers, shot.detour ? &shot.wanted : nullptr);
        m_planning += std::chrono::steady_clock::now() - start;
        shot.final = best;
        shot.targetPower = best.power;
        shot.powerChosen = true;
    }
    // Select now ends the swing at the next pass, at the value shown now.
    if (g.m_power > 0 && g.m_power >= shot.targetPower && g.m_keyHead == g.m_keyTail
        && (!shot.released || now >= m_pressedAt + kKeyGapMs))
    {
        press(g, gamekey::kSelect, now);
        shot.released = true;
    }
}

void Autoplayer::onResult(Golf& g, uint64_t now, GameReplay::Report& out)
{
    if (onScreen(g.m_resultPanel.get())) {
        if (!readNow(g, now, m_resultVisit))
            return;
        HoleRecord h;
        h.course = m_course;
        h.hole = m_hole;
        h.par = courses::par(m_hole);
        h.counted = m_strokes;
        h.penalties = m_penalties;
        h.headline = shownText(g.m_resultTitle.get());
        h.holeLine = shownText(g.m_resultHole.get());
        h.strokesLine = shownText(g.m_resultStrokes.get());
        h.roundLine = shownText(g.m_resultRound.get());
        h.scoreLine = shownText(g.m_resultScore.get());
        h.save = fileBytes(m_options.programDirectory + "/fernhillgolf");
        reportHole(out, h);
        char name[16];
        std::snprintf(name, sizeof name, "h%02d", int(m_hole + 1));
        picture(name);
        ++m_holesFinished;
        m_lastProgress = now;
        press(g, gamekey::kSelect, now);
        return;
    }
    Vsprite* panel = topScorePanel(g);
    if (!panel || !readNow(g, now, m_topScoresVisit))
        return;
    TopScoresRecord t;
    t.course = m_course;
    for (Vsprite* line = panel->m_firstChild.get(); line; line = line->m_next.get())
        t.lines.push_back(shownText(line));
    t.save = fileBytes(m_options.programDirectory + "/fernhillgolf");
    reportTopScores(out, t);
    picture("top");
    ++m_round;
    press(g, gamekey::kSelect, now);
}

void Autoplayer::picture(const std::string& what)
{
    if (m_options.pictures)
        GameReplay::shot("r" + std::to_string(m_round) + "-c" + std::to_string(m_course) + "-" + what);
}

bool Autoplayer::readNow(Golf& g, uint64_t now, Visit& v)
{
    // A screen is read when the player leaves it (the hole's result panel
    // goes up before the save file is written), after a moment to look.
    if (!v.seen) {
        v.seen = true;
        v.shownAt = now;
    }
    if (now < v.shownAt + kReadingMs || !settled(g, now))
        return false;
    if (!v.read) {
        v.read = true;
        return true;
    }
    if (now >= m_pressedAt + kRepeatMs)
        press(g, gamekey::kSelect, now); // the key to leave it went astray
    return false;
}

void Autoplayer::loadHole(Golf& g)
{
    std::string file = holeFileName(g.m_course, g.m_holesPlayed / kHolesPerFile);
    if (file == m_loadedFile)
        return;
    m_terrain = loadHoleMap(g.m_course, g.m_holesPlayed / kHolesPerFile).terrain;
    m_loadedFile = file;
}

ShotPlanner::Situation Autoplayer::situation(Golf& g)
{
    ShotPlanner::Situation s;
    s.x = g.m_ballSprite->m_worldX;
    s.y = g.m_ballSprite->m_worldY;
    s.z = g.m_ballSprite->m_worldZ;
    s.aim = g.m_aimAngle;
    s.windSpeed = g.m_windSpeed;
    s.windDir = g.m_windDir;
    const Vphob& b = *g.m_ball;
    s.ball.onGround = b.m_onGround != 0;
    s.ball.altitude = b.m_altitude;
    s.ball.friction = b.m_friction;
    s.ball.restitution = b.m_restitution;
    s.ball.normal[0] = b.m_normal->m_x;
    s.ball.normal[1] = b.m_normal->m_y;
    s.ball.normal[2] = b.m_normal->m_z;
    s.ball.tangent[0] = b.m_tangent->m_x;
    s.ball.tangent[1] = b.m_tangent->m_y;
    s.ball.tangent[2] = b.m_tangent->m_z;
    s.ball.lastFlagDistance = g.m_lastFlagDistance;
    const HolePositions& hole = holePositions(g.m_course, g.m_holesPlayed);
    s.fromTee = (s.x >> 15) == hole.teeX && (s.z >> 15) == hole.teeZ;
    s.aimPointX = hole.aimX << 15;
    s.aimPointZ = hole.aimZ << 15;
    return s;
}

void Autoplayer::startShot(Golf& g)
{
    const Vsprite& flag = *g.m_flag;
    m_model = std::make_unique<ShotModel>(m_terrain, flag.m_worldX, flag.m_worldY, flag.m_worldZ);
    m_planner = std::make_unique<ShotPlanner>(*m_model, flag.m_worldX, flag.m_worldZ);
    m_shot = std::make_unique<Shot>();
    m_shot->course = g.m_course;
    m_shot->hole = g.m_holesPlayed;
    m_shot->strokes = g.m_holeStrokes;
    m_shot->x = g.m_ballSprite->m_worldX;
    m_shot->z = g.m_ballSprite->m_worldZ;
    m_shot->situation = situation(g);
    auto start = std::chrono::steady_clock::now();
    m_shot->plan = m_planner->plan(m_shot->situation);
    for (const Detour& d : m_options.detours)
        if (d.course == g.m_course && d.hole == g.m_holesPlayed && g.m_holeStrokes == 0) {
            m_shot->plan = m_planner->detour(m_shot->situation, d.outcome, m_shot->detour);
            m_shot->wanted = d.outcome;
        }
    m_planning += std::chrono::steady_clock::now() - start;
}

bool Autoplayer::settled(Golf& g, uint64_t now)
{
    if (g.m_keyHead.load() != g.m_keyTail.load())
        return false; // a key is still waiting
    if (!m_pressed)
        return true;
    if (now < m_pressedAt + kKeyGapMs || g.m_frameTick - m_pressTick < kKeyGapFrames * Golf::kFrameMs)
        return false;
    // While aiming, an answered key shows as the aim mark moving on: the
    // pass that took it has ended (with any redraw that flushes the keys).
    if (g.m_state == Golf::kStateAiming && !onScreen(g.m_clubMenu.get()))
        return g.m_aimRun != m_pressAimRun;
    return true;
}

void Autoplayer::press(Golf& g, int32_t key, uint64_t now)
{
    m_pressed = true;
    m_pressedAt = now;
    m_pressTick = g.m_frameTick;
    m_pressAimRun = g.m_aimRun;
    int vk = 0;
    switch (key) {
    case gamekey::kSelect:
        vk = VK_RETURN;
        break;
    case gamekey::kLeft:
    case gamekey::kRight:
    case gamekey::kDown:
    case gamekey::kBack:
        vk = key == gamekey::kLeft ? VK_LEFT : key == gamekey::kRight ? VK_RIGHT : key == gamekey::kDown ? VK_DOWN : VK_BACK;
        break;
    default:
        // Digits are keys of their own; "9", "#" and "*" come as characters.
        if (key >= '0' && key <= '8')
            vk = key;
        break;
    }
    char line[48];
    auto at = static_cast<unsigned long long>(scriptTime(now));
    if (vk != 0) {
        device::postKey(vk, true);
        device::postKey(vk, false);
        std::snprintf(line, sizeof line, "%llu key 0x%02x\n", at, unsigned(vk));
    } else {
        device::postChar(key);
        std::snprintf(line, sizeof line, "%llu char %d\n", at, int(key));
    }
    m_input += line;
}

uint64_t Autoplayer::scriptTime(uint64_t now) const
{
    // A script's event runs at the first stop at or after its time, before
    // any thread runs then: at the first stop of a time it is the same point
    // of the run, later stops of that time are matched by the next
    // millisecond.
    return m_firstCallAtTime ? now : now + 1;
}

void Autoplayer::finish(GameReplay::Report& out, uint64_t now, const std::string& failure)
{
    m_done = true;
    if (!failure.empty())
        out.add("failure", failure);
    out.add("finished", failure.empty() ? "1" : "0");
    out.add("frames", int64_t(m_frames));
    out.add("virtualMs", int64_t(now));
    out.add("planningMs", int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(m_planning).count()));
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(m_frameHash));
    out.add("frameHash", hash);
    m_input += std::to_string(scriptTime(now)) + " close\n";
    out.add("input", m_input);
    device::postClose();
}

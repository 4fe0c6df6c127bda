// Golf: the seven best rounds, entered and shown.

#include "game/Golf.h"

#include "game/Courses.h"
#include "game/SaveBlock.h"

#include "sprites/GameKeys.h"

namespace {
constexpr int32_t kEntryBytes = 4; // the total, then the course
constexpr int32_t kCourseWord = 2;

// Entries count from 0: entry 2 has its total 8 bytes past kTopScores and its course at 10.
int32_t entryOffset(int32_t i) { return saveblock::kTopScores + kEntryBytes * i; }

bool endsTopScores(int32_t k)
{
    return k == gamekey::kSelect || k == gamekey::kSoftKey2 || k == gamekey::kBack || k == gamekey::kEnter
        || k == '5' || k == gamekey::kSpace;
}
} // namespace

// Takes the total and course from the round's fields, so it must run before m_course moves on. A
// total worse than every entry of a full table changes nothing.
void Golf::insertTopScore()
{
    int32_t s = m_roundStrokes;
    for (int32_t i = 0; i < saveblock::kTopScoreEntries; ++i) {
        int32_t e = getSavedWord(entryOffset(i));
        // Lower totals rank higher and a stored 0 marks a free entry. With 70, 75, 0 stored, a new
        // 75 passes the first and goes in second.
        if (e != 0 && s > e)
            continue;
        // Equal totals: the later round goes above. The old last entry drops out.
        for (int32_t j = saveblock::kTopScoreEntries - 1; j > i; --j) {
            // Going from the bottom up, each entry is copied before it is overwritten; top down,
            // entry i would repeat in all below it.
            setSavedWord(entryOffset(j), getSavedWord(entryOffset(j - 1)));
            setSavedWord(entryOffset(j) + kCourseWord, getSavedWord(entryOffset(j - 1) + kCourseWord));
        }
        setSavedWord(entryOffset(i), s);
        setSavedWord(entryOffset(i) + kCourseWord, m_course);
        return;
    }
}

void Golf::showTopScores()
{
    Ref<Vsprite> panel = create<Vsprite>();
    panel->setColor(kMenuColor);
    // As wide as the widest line the table can hold.
    panel->setSize(create<Vtext>(str("\tMaritime Moors"))->m_width, 0);
    panel->addText(str("Top Scores"));
    for (int32_t i = 0; i < saveblock::kTopScoreEntries; ++i) {
        int32_t strokes = getSavedWord(entryOffset(i));
        if (strokes == 0) {
            panel->addText(str("--\t--"));
            continue;
        }
        m_scratch->clear();
        m_scratch->append(strokes);
        m_scratch->appendChar('\t');
        // Without a course name the line still shows the total.
        if (Ref<String> name = courses::name(getSavedWord(entryOffset(i) + kCourseWord)))
            m_scratch->append(name);
        panel->addText(m_scratch->toString());
    }
    addTail(panel);
    panel->setPosition(0, 0);
    // Holds the caller here, drawing its own frames, until a closing key or the game turns
    // inactive.
    while (isActive()) {
        if (checkResize()) {
            panel->removeFromParent();
            addTail(panel);
        }
        if (endsTopScores(nextKey()))
            break;
        render();
        waitFrame(kFrameMs);
    }
    panel->removeFromParent();
    panel->removeTree();
}

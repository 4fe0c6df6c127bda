// Golf: the end of a hole, its score and the result panel.

#include "game/Golf.h"

#include "game/Courses.h"

namespace {
// The result panel's headline by the hole's par minus its strokes.
Ref<String> headline(int32_t underPar)
{
    switch (underPar) {
    case 0:
        return str("Par");
    case 1:
        return str("Birdie!");
    case 2:
        return str("Eagle!");
    case 3:
        return str("Double Eagle!");
    default:
        return str("Scorecard"); // over par, or four and more under it
    }
}
} // namespace

void Golf::holeFinished()
{
    m_state = kStateHoleResult;
    fillResultPanel(headline(courses::par(m_holesPlayed) - m_holeStrokes));
    m_roundStrokes += m_holeStrokes;
    render();
    m_holesPlayed += 1;
    if (m_holesPlayed == kHolesPerCourse) {
        insertTopScore();
        // A restart after this begins a new round on the same course.
        m_holesPlayed = 0;
        m_roundStrokes = 0;
    }
    saveState();
    playSound(str("music"));
}

void Golf::fillResultPanel(Ref<String> headline)
{
    int32_t par = courses::par(m_holesPlayed);
    m_resultTitle->setText(headline);
    m_resultTitle->setPosition((m_resultPanel->m_width - m_resultTitle->m_width) / 2, 0);

    m_scratch->clear();
    m_scratch->append(str("Hole "));
    m_scratch->append(m_holesPlayed + 1);
    appendSigned(str(":\t"), m_holeStrokes - par);
    m_resultHole->setText(m_scratch->toString());

    m_resultStrokes->setNumber(m_holeStrokes);

    // This hole is not in m_roundStrokes yet.
    int32_t strokes = m_roundStrokes + m_holeStrokes;
    m_scratch->clear();
    appendSigned(str("Round:\t"), strokes - courses::parThrough(m_holesPlayed));
    m_resultRound->setText(m_scratch->toString());

    m_resultScore->setNumber(strokes);
    m_resultPanel->removeFromParent();
    addCentredOnScreen(m_resultPanel);
}

void Golf::appendSigned(Ref<String> label, int32_t n)
{
    m_scratch->append(label);
    if (n < 0) {
        m_scratch->appendChar('-');
        m_scratch->append(-n);
    } else {
        m_scratch->appendChar('+');
        m_scratch->append(n);
    }
}

// Golf: the saved-state block's words and writing the save file.

#include "game/SaveBlock.h"

#include "game/Golf.h"
#include "game/Pictures.h"

#include "runtime/Assert.h"

int32_t Golf::getSavedWord(int32_t offset)
{
    VERIFY(offset >= 0 && offset + 1 < m_saveBlock.length());
    return m_saveBlock[offset] | (m_saveBlock[offset + 1] << 8);
}

void Golf::setSavedWord(int32_t offset, int32_t value)
{
    VERIFY(offset >= 0 && offset + 1 < m_saveBlock.length());
    m_saveBlock[offset] = uint8_t(value);
    m_saveBlock[offset + 1] = uint8_t(value >> 8);
}

void Golf::saveState()
{
    int32_t flags = m_soundOff ? saveblock::kSoundOffBit : 0;
    if (m_golferBase == pictures::kFemaleGolfer)
        flags += saveblock::kFemaleBit;
    setSavedWord(saveblock::kHolesPlayed, m_holesPlayed);
    setSavedWord(saveblock::kCourse, m_course);
    setSavedWord(saveblock::kRoundStrokes, m_roundStrokes);
    setSavedWord(saveblock::kSettings, flags);
    // A save that cannot be written changes nothing: play goes on with the
    // block in memory, and the previous file stays whole.
    if (m_display)
        m_display->writeFile(str(saveblock::kFileName), m_saveBlock);
}

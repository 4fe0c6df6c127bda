/*
 * Splits a picture into a red-blue plane and a green plane, and keeps the results in a small ring
 * of entries found again by the address of the pixel array.
 */
#include "course/SplitTextures.h"

#include "runtime/Assert.h"

SplitTextures::Split SplitTextures::of(const IntArray& pixels)
{
    constexpr int32_t kTexels = 64 * 64;
    VERIFY(pixels.length() >= kTexels);
    for (const Entry& e : m_entries)
        if (!e.source.isNull() && e.source.data() == pixels.data())
            return { reinterpret_cast<const uint32_t*>(e.redBlue.data()), e.green.data() };
    // The oldest entry makes room.
    Entry& e = m_entries[m_next];
    m_next = (m_next + 1) % kEntries;
    // An entry's planes are allocated once and then overwritten, so pointers returned for the
    // picture that made room now read the new one.
    if (e.redBlue.isNull()) {
        e.redBlue = allocInt(kTexels);
        e.green = allocByte(kTexels);
    }
    e.source = pixels;
    for (int32_t i = 0; i < kTexels; ++i) {
        SplitColor c = SplitColor::of(pixels[i]);
        e.redBlue[i] = int32_t(c.redBlue);
        e.green[i] = uint8_t(c.green);
    }
    return { reinterpret_cast<const uint32_t*>(e.redBlue.data()), e.green.data() };
}

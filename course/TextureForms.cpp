/*
 * Converts ground pictures into the two layouts the rays read and caches both kinds in one ring of
 * entries. A request first looks for its picture with find; on a miss, make claims the next entry
 * and the caller fills its form. Returned pointers stay usable only until the ring comes round to
 * that entry again.
 */
#include "course/TextureForms.h"

#include "runtime/Assert.h"

static_assert(sizeof(SplitColor) == 8);

TextureForms::Entry* TextureForms::find(const IntArray& pixels, int32_t width, int32_t height)
{
    // The size is part of the key because both forms share the entries: a split form is stored as
    // 0 x 0, which tiled never asks for.
    for (Entry& e : m_entries)
        if (!e.source.isNull() && e.source.data() == pixels.data() && e.width == width && e.height == height)
            return &e;
    return nullptr;
}

TextureForms::Entry& TextureForms::make(const IntArray& pixels, int32_t width, int32_t height, int32_t words)
{
    // The oldest entry makes room.
    Entry& e = m_entries[m_next];
    m_next = (m_next + 1) % kEntries;
    // A split form takes 8450 words and a tiled one 4096, so an entry that changes kind needs a
    // new array.
    if (e.form.length() != words)
        e.form = allocInt(words);
    e.source = pixels;
    e.width = width;
    e.height = height;
    return e;
}

const SplitColor* TextureForms::split(const IntArray& pixels)
{
    VERIFY(pixels.length() >= kSize * kSize);
    if (Entry* e = find(pixels, 0, 0))
        return reinterpret_cast<const SplitColor*>(e->form.data());
    Entry& e = make(pixels, 0, 0, 2 * kSplitRow * kSplitRow);
    SplitColor* split = reinterpret_cast<SplitColor*>(e.form.data());
    for (int32_t row = 0; row < kSplitRow; ++row)
        for (int32_t column = 0; column < kSplitRow; ++column)
            split[row * kSplitRow + column] = SplitColor::of(pixels[(row % kSize) * kSize + column % kSize]);
    return split;
}

const int32_t* TextureForms::tiled(const IntArray& pixels, int32_t width, int32_t height)
{
    // Dividing by width, already known to be at least 1, avoids a product that could overflow.
    VERIFY(width >= 1 && height >= 1 && pixels.length() / width >= height);
    if (Entry* e = find(pixels, width, height))
        return e->form.data();
    Entry& e = make(pixels, width, height, kSize * kSize);
    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
            e.form[row * kSize + column] = pixels[(row % height) * width + column % width];
    return e.form.data();
}

/*
 * Small stateless helpers: an integer-only angle approximation, fixed-point text, a logical shift
 * and debug lines that print a null message as empty.
 */
#include "sprites/V.h"

#include "runtime/Fixed.h"
#include "runtime/StringBuffer.h"

#include <cstdio>

int32_t V::atan2(int32_t y, int32_t x)
{
    // Widened first, since negating the lowest int32_t would overflow.
    int64_t ax = x < 0 ? -int64_t(x) : int64_t(x);
    int64_t ay = y < 0 ? -int64_t(y) : int64_t(y);
    int64_t s = ax + ay;
    if (s == 0)
        s = 1;
    int32_t r;
    int32_t base;
    if (x >= 0) {
        r = int32_t(((int64_t(x) - ay) * 32768) / s);
        base = 4096;
    } else {
        r = int32_t(((int64_t(x) + ay) * 32768) / s);
        base = 12288;
    }
    int32_t r3 = fx::fmul(fx::fmul(r, r), r);
    // The cubic meets the axes exactly: for x > 0, y = 0, r is 32768 and 4096 + 1023 - 5119 = 0.
    int32_t angle = base + fx::fmul(r3, 1023) - fx::fmul(r, 5119);
    return y < 0 ? -angle : angle;
}

Ref<String> V::fixedToString(int32_t value)
{
    Ref<StringBuffer> text = create<StringBuffer>(str(" "));
    // The shift rounds down: -16384 (minus a half) gives -1.
    text->append(value >> 15);
    return text->toString();
}

int32_t V::ushr(int32_t value, int32_t n)
{
    uint32_t shift = uint32_t(n) & 0xFF;
    // C++ leaves shifts of 32 or more undefined.
    if (shift >= 32)
        return 0;
    return int32_t(uint32_t(value) >> shift);
}

void V::debugPrint2(Ref<String> message, int32_t a, int32_t b)
{
    std::printf("%s %d %d\n", message ? message->chars() : "", int(a), int(b));
}

void V::debugPrint1(Ref<String> message, int32_t a) { std::printf("%s %d\n", message ? message->chars() : "", int(a)); }

void V::debugPrint(Ref<String> message)
{
    std::printf("%s\n", message ? message->chars() : "");
    // Also pushes out lines the other two left buffered.
    std::fflush(stdout);
}

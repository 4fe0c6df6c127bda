#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>

// The base of every graphics and game class: a few small helpers shared by
// all of them. Every method of this family is virtual, in a fixed slot order.
class V : public Object {
public:
    // Angle of the vector (x, y) in 1/32768 of a turn, anticlockwise from +x
    // with y up; a cubic approximation. atan2(0, 0) is 4096.
    virtual int32_t atan2(int32_t y, int32_t x);
    // " " and the integer part (value >> 15) in decimal.
    virtual Ref<String> fixedToString(int32_t value);
    // Logical shift right; n is taken by its low 8 bits, n >= 32 gives 0.
    virtual int32_t ushr(int32_t value, int32_t n);
    // Debug lines on standard output: the message and the numbers in decimal.
    virtual void debugPrint2(Ref<String> message, int32_t a, int32_t b);
    virtual void debugPrint1(Ref<String> message, int32_t a);
    virtual void debugPrint(Ref<String> message);
};

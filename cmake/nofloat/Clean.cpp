// The same function in fixed point: both floating-point checks accept it.
// Decimals such as 0.5 and the word double may appear in // comments and in
// string literals.
#include <cstdint>

int32_t cleanScaledWidth(int32_t width, int32_t scaleFixed)
{
    return int32_t((int64_t(width) * scaleFixed) >> 15); // 1.0 = 32768
}

const char* cleanLabel() { return "scale 1.5, not a double"; }
char cleanSeparator() { return '.'; }

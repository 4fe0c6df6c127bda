// The same function in fixed point: both floating-point checks accept it.
#include <cstdint>

int32_t cleanScaledWidth(int32_t width, int32_t scaleFixed)
{
    return int32_t((int64_t(width) * scaleFixed) >> 15); // 1.0 = 32768
}

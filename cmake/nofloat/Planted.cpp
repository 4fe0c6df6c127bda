// A game-style function with a double slipped in: on the soft-float build the
// conversion and the product become calls to __aeabi_* helpers, and both
// floating-point checks must reject this file.
#include <cstdint>

int32_t plantedScaledWidth(int32_t width, int32_t scaleFixed)
{
    double scale = scaleFixed / 32768.0;
    return int32_t(width * scale);
}

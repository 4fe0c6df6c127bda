// The wind arrow: the input is read as the shape file "arrow" into the 24 x
// 24 polygon at angles as the wind turns, then drawn and looked up as the
// heads-up display does.

#include "course/HoleFile.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "fuzz/FuzzFiles.h"
#include "runtime/Fixed.h"

namespace {

constexpr int32_t kSide = kWindArrowSize;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeProgramFile("arrow", data, size);
    Ref<Vswf> reader = create<Vswf>();
    Ref<Vpolyn> arrow = create<Vpolyn>();
    IntArray frame = allocInt(kSide * kSide);
    // Straight up, one of the 32 wind directions, and an angle between them.
    int32_t odd = int32_t((size * 40503u) & 0x7FFF);
    for (int32_t angle : { 0, 11 * kArrowTurnStep, odd }) {
        reader->load(arrow, str("arrow"), kSide, kSide, kArrowEdgeCapacity, kArrowColorCapacity, angle);
        arrow->setScale(fx::kOne);
        arrow->refresh();
        arrow->renderChangeDetect(0, 0, fx::kOne);
        arrow->draw(frame, kSide, kSide, 0, 0, kSide, kSide);
        for (int32_t y = 0; y < kSide; y += 5)
            for (int32_t x = 0; x < kSide; x += 3)
                arrow->regionAt((x << 15) + 16384, (y << 15) + 16384);
    }
    return 0;
}

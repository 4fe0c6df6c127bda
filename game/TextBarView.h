#pragma once

#include <algorithm>
#include <cstdint>

// The eye height and the sky rows of the aiming screen when its key bar is
// text, by the screen's height: taller screens look from higher up.
struct TextBarView {
    int32_t eyeHeight;
    int32_t skyRows;
};

constexpr TextBarView textBarView(int32_t screenHeight)
{
    struct Row {
        int32_t minHeight, eyeHeight, skyOffset; // sky rows = screen height - skyOffset
    };
    constexpr Row kRows[] = { { 401, 218440, 380 }, { 294, 141986, 220 }, { 161, 101028, 160 }, { 0, 81915, 128 } };
    for (const Row& row : kRows) {
        if (screenHeight >= row.minHeight)
            return { row.eyeHeight, std::max(screenHeight - row.skyOffset, 0) };
    }
    return { kRows[3].eyeHeight, 0 };
}

/*
 * Asks the device for its frame buffer and orientation and checks the answers against the screen
 * itself. A pixel is written into the reported memory at an offset built from the strides and then
 * read back through screenPixel, so a wrong layout shows up as a wrong pixel. The fixture starts
 * an upright device before each test; the second test restarts it with the sideways profile, where
 * memory rows and screen rows differ.
 */
#include "platform/Screen.h"
#include "platform/tests/DeviceTest.h"

#include <cstring>

// The raw frame-buffer escape and the orientation query, as the profile has
// them.

class DeviceFactsTest : public DeviceTest { };

TEST_F(DeviceFactsTest, TheEscapeDescribesTheFrameBufferAndTheOrientationIsReported)
{
    HDC dc = GetDC(nullptr);
    RawFrameBufferInfo info {};
    EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 1);
    // Eight bytes are too few for the structure, which gives -1; an escape the device does not
    // know gives 0.
    EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, 8, reinterpret_cast<char*>(&info)), -1);
    EXPECT_EQ(ExtEscape(dc, 12345, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(info.wFormat, FORMAT_565);
    EXPECT_EQ(info.wBPP, 16);
    EXPECT_EQ(info.cxStride, 2);
    EXPECT_EQ(info.cyStride, 480);
    EXPECT_EQ(info.cxPixels, 240);
    EXPECT_EQ(info.cyPixels, 320);
    EXPECT_EQ(info.pFramePointer, device::frameBufferMemory());
    uint16_t white = 0xFFFF;
    // Row 7 starts at byte 7 * 480 = 3360 and pixel 3 lies 6 bytes further, at 3366.
    std::memcpy(static_cast<uint8_t*>(info.pFramePointer) + 7 * 480 + 3 * 2, &white, 2);
    EXPECT_EQ(device::screenPixel(3, 7), 0xFFFFFFu);

    DEVMODEW mode {};
    mode.dmFields = DM_DISPLAYORIENTATION;
    // No valid orientation, so the value checked below must have been written by the call.
    mode.dmDisplayOrientation = 99;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmDisplayOrientation, DMDO_0);
}

TEST_F(DeviceFactsTest, SidewaysFrameBufferMemoryRunsAlongTheScreenColumns)
{
    restart("pocketpc-sideways");
    HDC dc = GetDC(nullptr);
    RawFrameBufferInfo info {};
    ASSERT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 1);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(info.cxPixels, 320);
    EXPECT_EQ(info.cyPixels, 240);
    // Memory column c, row r shows at screen (239 - r, c).
    uint16_t red = 0xF800;
    // Row 10, column 30 of the memory, which by the rule above is screen pixel (229, 30). 0xF800
    // has all five red bits set and widens to 0xFF0000.
    std::memcpy(static_cast<uint8_t*>(info.pFramePointer) + 10 * info.cyStride + 30 * info.cxStride, &red, 2);
    EXPECT_EQ(device::screenPixel(239 - 10, 30), 0xFF0000u);
    DEVMODEW mode {};
    mode.dmFields = DM_DISPLAYORIENTATION;
    ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr);
    EXPECT_EQ(mode.dmDisplayOrientation, DMDO_90);
}

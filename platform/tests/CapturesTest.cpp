// Captures: named after the time, never over an older one, written whole.

#include "platform/Captures.h"
#include "platform/MediaFiles.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <set>

TEST(Captures, NamedAfterTheLocalTimeAndNeverOverAnOlderOne)
{
    // tm counts years from 1900 and months from 0, so these fields read 31 January 2024, 14:05:09.
    std::tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    std::set<std::string> taken;
    // Stands in for the disk: a name counts as taken once it is inserted into the set.
    auto exists = [&](const std::string& p) { return taken.count(p) > 0; };
    EXPECT_EQ(device::captureName("/pics", t, "", exists), "/pics/fernhill-20240131-140509.png");
    taken.insert("/pics/fernhill-20240131-140509.png");
    EXPECT_EQ(device::captureName("/pics", t, "", exists), "/pics/fernhill-20240131-140509-2.png");
    taken.insert("/pics/fernhill-20240131-140509-2.png");
    EXPECT_EQ(device::captureName("/pics", t, "", exists), "/pics/fernhill-20240131-140509-3.png");
    // The suffix belongs to the name that is looked up, so the taken plain names do not force a
    // number here.
    EXPECT_EQ(device::captureName("/pics", t, "-window", exists), "/pics/fernhill-20240131-140509-window.png");
}

TEST(Captures, WritesThePixelsIntoAFolderItMakes)
{
    TempFolder dir;
    std::vector<uint32_t> rgb(6 * 4);
    // The mask keeps the top byte zero, as in 0x00RRGGBB, so the pixels read back can be compared
    // whole.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint32_t(i * 0x0A1B2C) & 0xFFFFFF;
    std::string error;
    std::string first = device::writeCapture(dir / "Pictures", "", 6, 4, rgb, error);
    ASSERT_FALSE(first.empty()) << error;
    std::string second = device::writeCapture(dir / "Pictures", "", 6, 4, rgb, error);
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second) << "two captures in one second are two files";
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(device::readPng(second, w, h, back));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(back, rgb);

    // A plain file where a parent folder is needed makes creating the folder fail. Only the start
    // of the message is compared, which leaves room for a reason after it.
    dir.write("file", "x");
    EXPECT_EQ(device::writeCapture(dir / "file/Pictures", "", 6, 4, rgb, error), "");
    EXPECT_EQ(error.rfind("cannot make the folder " + dir / "file/Pictures", 0), 0u) << error;
    EXPECT_EQ(device::writeCapture("", "", 6, 4, rgb, error), "");
    EXPECT_EQ(error, "there is no pictures folder or data folder to write it to");
}

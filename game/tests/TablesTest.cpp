// The game's fixed tables: courses, par, hole files and clubs.

#include "game/Clubs.h"
#include "game/Courses.h"

#include "course/HoleFile.h"
#include "course/HoleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(CourseTable, LabelsNamesAndPrefixesOfTheThreeCourses)
{
    const char* labels[] = { "1 Fernhill Classic", "2 Desert Palms", "3 Maritime Moors" };
    const char* names[] = { "Fernhill Classic", "Desert Palms", "Maritime Moors" };
    const char* prefixes[] = { "c0_", "c1_", "c2_" };
    // Each lookup hands back a string object, so the texts are compared through chars(). The
    // prefix goes in front of a hole file's name: "c1_" and "holes_4-6" give the "c1_holes_4-6"
    // that the title menu's tests expect.
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_STREQ(courses::menuLabel(c)->chars(), labels[c]);
        EXPECT_STREQ(courses::name(c)->chars(), names[c]);
        EXPECT_STREQ(courses::filePrefix(c)->chars(), prefixes[c]);
    }
    // A bad index is treated in two ways: name() gives null, so a caller has to check before it
    // reads chars(), while filePrefix() still gives a usable string.
    EXPECT_EQ(courses::name(3), nullptr) << "an index outside 0..2 has no name";
    EXPECT_EQ(courses::name(-1), nullptr);
    EXPECT_STREQ(courses::filePrefix(7)->chars(), "c2_") << "any other course reads the last prefix";
}

TEST(CourseTable, EveryCourseIndexReadsARowAndTheMenuKeysPickTheirCourses)
{
    struct Case {
        int32_t course;
        // Indices on both sides of 0..2, out to INT32_MIN, fold onto row 2, so a row taken from
        // courseRow() stays inside the table.
        int32_t row;
    } rows[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 2 }, { 65535, 2 }, { -1, 2 }, { INT32_MIN, 2 } };
    for (const Case& c : rows)
        EXPECT_EQ(courseRow(c.course), c.row) << "course " << c.course;
    for (int32_t c = 0; c < kCourseCount; ++c) {
        // The key is the label's first character, '1' for course 0, and courseOfMenuKey() must
        // turn it back into the same index. A label that starts differently changes the key too.
        EXPECT_EQ(courses::menuKey(c), courses::menuLabel(c)->chars()[0]);
        EXPECT_EQ(courses::courseOfMenuKey(courses::menuKey(c)), c);
    }
    EXPECT_EQ(courses::menuKey(kCourseCount), 0) << "no key outside the courses";
    EXPECT_EQ(courses::menuKey(-1), 0);
    // '4' is the first digit past the courses; 'P' and 'B' work the golfer toggle and Back in the
    // same menu. The answer is -1 because 0 is a real course.
    const int32_t otherKeys[] = { 0, '0', '4', '9', 'P', 'B' };
    for (int32_t key : otherKeys)
        EXPECT_EQ(courses::courseOfMenuKey(key), -1) << "key " << key;
}

TEST(CourseTable, ParRepeatsFourThreeFiveAndTheRoundIsSeventyTwo)
{
    // The three pars add up to 12, and six repeats make 72. parThrough() counts the hole it is
    // given: 4 for hole 0, 7 for hole 1.
    const int32_t pattern[3] = { 4, 3, 5 };
    int32_t sum = 0;
    for (int32_t hole = 0; hole < 18; ++hole) {
        EXPECT_EQ(courses::par(hole), pattern[hole % 3]) << "hole " << hole;
        sum += courses::par(hole);
        EXPECT_EQ(courses::parThrough(hole), sum);
    }
    EXPECT_EQ(sum, courses::kParOfRound);
    EXPECT_EQ(courses::par(17), 5);
}

TEST(CourseTable, ThreeHolesShareEachFile)
{
    struct Case {
        // Holes count from 0 and file names from 1, so hole 8 is the ninth and the last in
        // "holes_7-9". The cases sit on the first or last hole of a file.
        int32_t hole;
        const char* file;
    } cases[] = { { 0, "holes_1-3" }, { 2, "holes_1-3" }, { 3, "holes_4-6" }, { 8, "holes_7-9" },
        { 9, "holes_10-12" }, { 14, "holes_13-15" }, { 15, "holes_16-18" }, { 17, "holes_16-18" } };
    for (const Case& c : cases)
        EXPECT_STREQ(courses::holeFile(c.hole)->chars(), c.file) << "hole " << c.hole;
    // The entries are the hole-file layer's names, one string per file.
    EXPECT_EQ(courses::holeFile(0).get(), courses::holeFile(2).get());
    EXPECT_STREQ(courses::holeFile(3)->chars(), kHoleFileNames[1]);
}

TEST(ClubTable, CarriesLaunchesAndLabels)
{
    struct Row {
        const char* label;
        int32_t yards;
        // Angles run 32768 to a full turn, as the stroke's aims do, so 1092 is about 12 degrees
        // and 5461 about 60.
        int32_t launch;
    } rows[] = { { "1 1W-250", 250, 1092 }, { "2 3W-230", 230, 1365 }, { "3 3i-200", 200, 1456 },
        { "4 4i-185", 185, 1820 }, { "5 5i-170", 170, 2184 }, { "6 6i-155", 155, 2548 }, { "7 7i-140", 140, 2912 },
        { "8 8i-125", 125, 3276 }, { "9 9i-110", 110, 3640 }, { "# PW-60", 60, 5461 } };
    for (int32_t club = 0; club < 10; ++club) {
        EXPECT_STREQ(clubs::label(club)->chars(), rows[club].label);
        EXPECT_EQ(clubs::row(club).carry, rows[club].yards * clubs::kUnitsPerYard) << rows[club].label;
        EXPECT_EQ(clubs::row(club).launch, rows[club].launch) << rows[club].label;
    }
    EXPECT_STREQ(clubs::label(clubs::kPutter)->chars(), "* PT-100");
    EXPECT_EQ(clubs::row(clubs::kPutter).carry, 100 * clubs::kUnitsPerFoot) << "the putter carries 100 feet";
    EXPECT_EQ(clubs::row(clubs::kPutter).launch, 0) << "a roll";
    // The numbers on the labels can't be compared directly: the putter's 100 is in feet, about 33
    // yards, and the wedge's 60 is in yards. The order holds for the carries.
    for (int32_t club = 1; club < clubs::kCount; ++club)
        EXPECT_LT(clubs::row(club).carry, clubs::row(club - 1).carry) << "shorter down the bag";
}

} // namespace

// The course table: names, menu labels, file prefixes, pars and hole files.

#include "game/Courses.h"

#include "course/HoleFile.h"
#include "runtime/Assert.h"
#include "sprites/GameKeys.h"

namespace {

// Each group of three adds up to 12, so the six groups give kParOfRound, 72.
constexpr int8_t kPar[kHolesPerCourse] = { 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5 };

// The first characters must differ, since courseOfMenuKey returns the first course that matches.
const Ref<String> kMenuLabels[kCourseCount]
    = { str("1 Fernhill Classic"), str("2 Desert Palms"), str("3 Maritime Moors") };
const Ref<String> kNames[kCourseCount] = { str("Fernhill Classic"), str("Desert Palms"), str("Maritime Moors") };
const Ref<String> kPrefixes[kCourseCount]
    = { str(kCourseFilePrefixes[0]), str(kCourseFilePrefixes[1]), str(kCourseFilePrefixes[2]) };

// One entry per hole index, three holes to a file.
struct HoleFileTable {
    Ref<String> entries[kHolesPerCourse];
    HoleFileTable()
    {
        // The division gives neighbouring holes the same file: indexes 3, 4 and 5 all take entry
        // 1.
        for (int32_t hole = 0; hole < kHolesPerCourse; ++hole)
            entries[hole] = str(kHoleFileNames[hole / kHolesPerFile]);
    }
};
const HoleFileTable kHoleFiles;

} // namespace

namespace courses {

Ref<String> menuLabel(int32_t course)
{
    VERIFY(course >= 0 && course < kCourseCount);
    return kMenuLabels[course];
}

// Unlike menuLabel, this accepts an index out of range and answers null.
Ref<String> name(int32_t course) { return course >= 0 && course < kCourseCount ? kNames[course] : nullptr; }

Ref<String> filePrefix(int32_t course) { return kPrefixes[courseRow(course)]; }

int32_t menuKey(int32_t course)
{
    return course >= 0 && course < kCourseCount ? kMenuLabels[course]->chars()[0] : gamekey::kNone;
}

// Compares with each label's first character, so '2' gives course 1.
int32_t courseOfMenuKey(int32_t key)
{
    for (int32_t course = 0; course < kCourseCount; ++course) {
        if (menuKey(course) == key)
            return course;
    }
    return -1;
}

int32_t par(int32_t hole)
{
    VERIFY(hole >= 0 && hole < kHolesPerCourse);
    return kPar[hole];
}

// Hole 4 gives 4 + 3 + 5 + 4 + 3 = 19. A negative hole gives 0, as the loop does not run, while
// one past 17 fails the check in par.
int32_t parThrough(int32_t hole)
{
    int32_t sum = 0;
    for (int32_t h = 0; h <= hole; ++h)
        sum += par(h);
    return sum;
}

Ref<String> holeFile(int32_t hole)
{
    VERIFY(hole >= 0 && hole < kHolesPerCourse);
    return kHoleFiles.entries[hole];
}

} // namespace courses

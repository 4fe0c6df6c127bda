#pragma once

#include "course/HoleTable.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>

// The game's fixed course data: three courses of eighteen holes each, the par
// of every hole (the same on every course), and the shape file that holds each
// hole. Three consecutive holes share one file; the file opened is the
// course's prefix followed by the hole's file name, for example "c1_" and
// "holes_4-6". The string tables are made by static initialisers before the
// game object exists and live until the program ends.
//
// Courses are indexed 0..2 (the game's m_course), holes 0..17 (m_holesPlayed).
namespace courses {

constexpr int32_t kParOfRound = 72;

// "1 Fernhill Classic", "2 Desert Palms", "3 Maritime Moors": the course
// menu's labels, whose first character is the key that picks the course.
// REQUIRES: 0 <= course < 3.
Ref<String> menuLabel(int32_t course);
// "Fernhill Classic" ...: the name the top scores show; null outside 0..2.
Ref<String> name(int32_t course);
// The key that picks the course in the course menu, its label's first
// character ("1" for course 0); gamekey::kNone outside 0..2.
int32_t menuKey(int32_t course);
// The course whose menu key is key, or -1.
int32_t courseOfMenuKey(int32_t key);
// "c0_", "c1_" or "c2_" (course 0, 1, anything else: courseRow).
Ref<String> filePrefix(int32_t course);
// The par of hole index 0..17 (4, 3, 5 for the three holes of every file).
int32_t par(int32_t hole);
// The sum of the pars of holes 0..hole.
int32_t parThrough(int32_t hole);
// "holes_1-3" for hole indexes 0..2, ... "holes_16-18" for 15..17.
Ref<String> holeFile(int32_t hole);
// The course played after a round of course: the next one, after the last
// the first.
constexpr int32_t nextCourse(int32_t course) { return course + 1 >= kCourseCount ? 0 : course + 1; }

} // namespace courses

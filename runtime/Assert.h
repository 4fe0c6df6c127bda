#pragma once

// Always-on check of an internal invariant. Unlike assert() it stays in
// release builds: a broken invariant ends the program with the condition and
// its place on standard error instead of running on with corrupt state.
[[noreturn]] void verifyFailed(const char* condition, const char* file, int line);

#define VERIFY(condition) ((condition) ? static_cast<void>(0) : verifyFailed(#condition, __FILE__, __LINE__))

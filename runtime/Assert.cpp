/*
 * Reports a broken invariant on standard error, then aborts without unwinding the stack.
 */
#include "runtime/Assert.h"

#include <cstdio>
#include <cstdlib>

void verifyFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: VERIFY(%s) failed\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

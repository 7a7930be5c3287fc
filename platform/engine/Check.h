#pragma once
// The two checks of the program:
// - HR_ASSERT(cond): a programmer error (a broken invariant). Debug builds print the expression,
//   file and line and abort; release builds compile it away.
// - HR_CHECK(cond, retval, fmt, ...): a bad call that can be refused. Logs one error line and
//   returns `retval` from the calling function (write HR_CHECK_VOID for functions returning void).
//   It never crashes.

#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>

#ifdef NDEBUG
#define HR_ASSERT(cond) ((void)0)
#else
#define HR_ASSERT(cond)                                                                             \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
#endif

#define HR_CHECK(cond, retval, ...)                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ::hr::Log::Error(__VA_ARGS__);                                                         \
            return retval;                                                                         \
        }                                                                                          \
    } while (0)

#define HR_CHECK_VOID(cond, ...)                                                                   \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ::hr::Log::Error(__VA_ARGS__);                                                         \
            return;                                                                                \
        }                                                                                          \
    } while (0)

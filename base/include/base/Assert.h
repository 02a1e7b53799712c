#pragma once
// PELLORAN_ASSERT(condition): states an internal invariant, something that holds unless the code
// around it is wrong. Debug builds stop at a broken one with its place and text on stderr; release
// builds (NDEBUG) compile it away without evaluating the condition.
//
//     PELLORAN_ASSERT(order.size() == columns.size());
//
// Not for input checks: a public entry given a bad index returns its neutral value instead.
#include <cstdio>
#include <cstdlib>

namespace base {

[[noreturn]] inline void invariantFailed(const char* condition, const char* file, int line) noexcept
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace base

#ifdef NDEBUG
#define PELLORAN_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define PELLORAN_ASSERT(condition)                       \
    (static_cast<bool>(condition) ? static_cast<void>(0) \
                                  : ::base::invariantFailed(#condition, __FILE__, __LINE__))
#endif

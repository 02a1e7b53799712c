// The invariant assertion: in a debug build a broken invariant stops the program with its place
// and text, and a kept one costs one evaluation; in a release build the condition is not even
// evaluated.
#include "base/Assert.h"

#include <gtest/gtest.h>

namespace {

#ifdef NDEBUG

TEST(Assert, ReleaseBuildDoesNotEvaluateTheCondition)
{
    int evaluations = 0;
    PELLORAN_ASSERT(++evaluations == 0);
    PELLORAN_ASSERT(false);
    EXPECT_EQ(0, evaluations);
}

#else

TEST(Assert, KeptInvariantIsEvaluatedOnce)
{
    int evaluations = 0;
    PELLORAN_ASSERT(++evaluations == 1);
    EXPECT_EQ(1, evaluations);
}

TEST(AssertDeathTest, BrokenInvariantStopsWithItsPlaceAndText)
{
    const int columns = 2;
    EXPECT_DEATH(PELLORAN_ASSERT(columns == 3),
                 "AssertTest\\.cpp:[0-9]+: invariant broken: columns == 3");
}

#endif

}  // namespace

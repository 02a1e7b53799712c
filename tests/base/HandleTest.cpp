// The generic owner, on handles whose closing is counted: each is freed exactly once, moves pass
// ownership, a handle the traits call invalid is never freed, and non-owning handles free nothing.
#include "base/Handle.h"

#include <gtest/gtest.h>

#include <map>
#include <type_traits>
#include <utility>

namespace {

// Handles are small numbers; -1 is the empty value besides 0, as INVALID_HANDLE_VALUE is.
std::map<int, int> closes;

struct CountedTraits {
    using Type = int;
    static bool valid(int h) noexcept { return h != 0 && h != -1; }
    static void close(int h) noexcept { ++closes[h]; }
};
using Owner = base::HandleT<CountedTraits, true>;
using View = base::HandleT<CountedTraits, false>;

static_assert(!std::is_copy_constructible_v<Owner> && std::is_nothrow_move_constructible_v<Owner>);
static_assert(!std::is_copy_assignable_v<Owner> && std::is_nothrow_move_assignable_v<Owner>);
static_assert(std::is_copy_constructible_v<View> && std::is_copy_assignable_v<View>);

class Handle : public ::testing::Test {
protected:
    void SetUp() override { closes.clear(); }
};

TEST_F(Handle, FreesOnceWhereverItWasMoved)
{
    {
        Owner first(7);
        Owner second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(0, first.get());
        Owner third;
        third = std::move(second);
        Owner& same = third;
        third = std::move(same);  // onto itself: still held
        EXPECT_TRUE(third);
        EXPECT_EQ(7, third.get());
        EXPECT_TRUE(closes.empty());
    }
    EXPECT_EQ((std::map<int, int>{{7, 1}}), closes);
}

TEST_F(Handle, MoveAssignmentFreesWhatTheTargetHeld)
{
    Owner target(1);
    Owner source(2);
    target = std::move(source);
    EXPECT_EQ((std::map<int, int>{{1, 1}}), closes);
    EXPECT_EQ(2, target.get());
}

TEST_F(Handle, ResetFreesTheOldAndReleaseGivesUp)
{
    Owner owner(3);
    owner.reset(4);
    EXPECT_EQ(1, closes[3]);
    EXPECT_EQ(4, owner.release());
    EXPECT_FALSE(owner);
    owner.reset();
    EXPECT_EQ(0, closes[4]);
}

TEST_F(Handle, InvalidValuesAreEmptyAndNeverFreed)
{
    {
        Owner none(-1);
        EXPECT_FALSE(none);
        none.reset(0);
        EXPECT_FALSE(none);
    }
    EXPECT_TRUE(closes.empty());
}

// Descriptors: 0 is a real handle, -1 the empty one. Neither a default owner nor one moved from,
// released or reset may free 0.
struct DescriptorTraits {
    using Type = int;
    static constexpr int empty = -1;
    static bool valid(int h) noexcept { return h >= 0; }
    static void close(int h) noexcept { ++closes[h]; }
};
using Descriptor = base::HandleT<DescriptorTraits, true>;

TEST_F(Handle, AnEmptyValueOfTheTraitsKeepsZeroAHandle)
{
    {
        Descriptor none;
        EXPECT_FALSE(none);
        EXPECT_EQ(-1, none.get());
        Descriptor zero(0);
        EXPECT_TRUE(zero);
        Descriptor moved(std::move(zero));
        EXPECT_EQ(-1, zero.get());
        Descriptor other(4);
        EXPECT_EQ(4, other.release());
        EXPECT_EQ(-1, other.get());
        other.reset(5);
        other.reset();
        EXPECT_EQ(-1, other.get());
    }
    EXPECT_EQ((std::map<int, int>{{0, 1}, {5, 1}}), closes);
}

TEST_F(Handle, NonOwningHandleFreesNothing)
{
    {
        View view(5);
        View copy = view;
        EXPECT_EQ(5, copy.get());
        copy.reset(6);
        EXPECT_TRUE(copy);
    }
    EXPECT_TRUE(closes.empty());
}

}  // namespace

// The COM reference on an object that counts its references: exactly one reference per owner,
// whatever is copied, moved, shared or put over.
#include "base/ComPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Only what ComPtr needs of an interface.
struct Counted {
    unsigned long AddRef() { return ++references; }
    unsigned long Release() { return --references; }
    unsigned long references = 1;
};

TEST(ComPtr, HoldsExactlyOneReferencePerOwner)
{
    Counted object;
    {
        base::ComPtr<Counted> taken(&object);  // takes over the creator's reference
        EXPECT_EQ(1u, object.references);
        base::ComPtr<Counted> copy = taken;
        EXPECT_EQ(2u, object.references);
        base::ComPtr<Counted> moved = std::move(copy);
        EXPECT_EQ(2u, object.references);
        EXPECT_FALSE(copy);
        base::ComPtr<Counted> shared = base::ComPtr<Counted>::share(&object);
        EXPECT_EQ(3u, object.references);
        shared = moved;  // both on the same object: one reference each still
        EXPECT_EQ(3u, object.references);
        const base::ComPtr<Counted>& same = shared;
        shared = same;
        EXPECT_EQ(3u, object.references);
        *shared.put() = nullptr;  // put drops the reference before handing out the slot
        EXPECT_EQ(2u, object.references);
    }
    EXPECT_EQ(0u, object.references);
}

TEST(ComPtr, ReleaseHandsTheReferenceToTheCaller)
{
    Counted object;
    Counted* raw = nullptr;
    {
        base::ComPtr<Counted> held(&object);
        raw = held.release();
        EXPECT_FALSE(held);
    }
    EXPECT_EQ(&object, raw);
    EXPECT_EQ(1u, object.references);
    base::ComPtr<Counted> again(raw);
    again.reset();
    EXPECT_EQ(0u, object.references);
}

}  // namespace

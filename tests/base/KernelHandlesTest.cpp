// The kernel owners on real kernel objects: INVALID_HANDLE_VALUE counts as empty, the handle is
// closed with its owner, the global lock is undone at the end of its scope, and local memory is
// held as the pointer type the system handed out.
#include "base/win/KernelHandles.h"

#include <shellapi.h>

#include <gtest/gtest.h>

namespace {

bool isOpen(HANDLE h)
{
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

TEST(KernelHandle, TreatsInvalidValueAsEmptyAndClosesWithItsOwner)
{
    base::KernelHandle none(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none);
    HANDLE raw = nullptr;
    {
        base::KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(event);
        raw = event.get();
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw));
}

TEST(GlobalMemory, LockLastsItsScope)
{
    base::GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, 4));
    ASSERT_TRUE(memory);
    {
        base::GlobalLockGuard<DWORD> lock(memory.get());
        ASSERT_NE(nullptr, lock.get());
        *lock.get() = 0x12345678;
        EXPECT_EQ(1u, GlobalFlags(memory.get()) & GMEM_LOCKCOUNT);
    }
    EXPECT_EQ(0u, GlobalFlags(memory.get()) & GMEM_LOCKCOUNT);
    base::GlobalLockGuard<DWORD> none(nullptr);
    EXPECT_EQ(nullptr, none.get());
}

// Wine answers LocalFlags on a freed block as on a live one, so only the holding is checked.
TEST(LocalMemory, HoldsWhatTheSystemAllocatedAsItsOwnType)
{
    int count = 0;
    base::LocalMemory<LPWSTR*> argv(CommandLineToArgvW(L"a \"b c\"", &count));
    ASSERT_TRUE(argv);
    EXPECT_EQ(2, count);
    EXPECT_STREQ(L"b c", argv.get()[1]);
    argv.reset();
    EXPECT_FALSE(argv);
}

}  // namespace

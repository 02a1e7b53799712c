// The window and drawing owners: each frees its handle exactly once, moves pass ownership,
// non-owning handles free nothing, and the scope guards put the DC back as they found it. The
// base layer's owners have tests of their own (tests/base/).
#include "winlayer/Handles.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

using namespace winlayer;

namespace {

bool alive(HGDIOBJ object) { return GetObjectType(object) != 0; }

static_assert(!std::is_copy_constructible_v<Font> && std::is_nothrow_move_constructible_v<Font>);
static_assert(!std::is_copy_assignable_v<Bitmap> && std::is_move_assignable_v<Bitmap>);
static_assert(std::is_copy_constructible_v<FontT<false>>);
static_assert(!std::is_copy_constructible_v<SelectObjectGuard>);

TEST(Owner, FreesOnceAndMovesOwnership)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    {
        Pen first(pen);
        Pen second(std::move(first));
        EXPECT_EQ(nullptr, first.get());
        EXPECT_EQ(pen, second.get());
        Pen third;
        third = std::move(second);
        EXPECT_TRUE(alive(pen));
        EXPECT_FALSE(second);
        EXPECT_TRUE(third);
    }
    EXPECT_FALSE(alive(pen));
}

TEST(Owner, ResetFreesTheOldAndReleaseGivesUp)
{
    HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
    HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
    Brush brush(a);
    brush.reset(b);
    EXPECT_FALSE(alive(a));
    EXPECT_EQ(b, brush.release());
    brush.reset();
    EXPECT_TRUE(alive(b));
    DeleteObject(b);
}

TEST(Owner, NonOwningHandleFreesNothing)
{
    HFONT font =
        CreateFontW(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    {
        FontT<false> view(font);
        FontT<false> copy = view;
        EXPECT_EQ(font, copy.get());
    }
    EXPECT_TRUE(alive(font));
    Font owner(font);
}

TEST(Guards, SelectObjectPutsThePreviousObjectBack)
{
    MemoryDC dc(nullptr);
    ASSERT_TRUE(dc);
    const HGDIOBJ originalPen = GetCurrentObject(dc.get(), OBJ_PEN);
    Pen pen(CreatePen(PS_SOLID, 3, RGB(9, 9, 9)));
    {
        SelectObjectGuard select(dc.get(), pen.get());
        EXPECT_EQ(pen.get(), GetCurrentObject(dc.get(), OBJ_PEN));
        Pen inner(CreatePen(PS_DOT, 1, RGB(8, 8, 8)));
        {
            SelectObjectGuard nested(dc.get(), inner.get());
            EXPECT_EQ(inner.get(), GetCurrentObject(dc.get(), OBJ_PEN));
        }
        EXPECT_EQ(pen.get(), GetCurrentObject(dc.get(), OBJ_PEN));
    }
    EXPECT_EQ(originalPen, GetCurrentObject(dc.get(), OBJ_PEN));
}

TEST(Guards, SavedDCRestoresState)
{
    MemoryDC dc(nullptr);
    SetTextColor(dc.get(), RGB(1, 2, 3));
    {
        SavedDC saved(dc.get());
        SetTextColor(dc.get(), RGB(4, 5, 6));
        SetBkMode(dc.get(), TRANSPARENT);
    }
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(dc.get()));
    EXPECT_EQ(OPAQUE, GetBkMode(dc.get()));
}

HWND popup(HWND owner = nullptr)
{
    return CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(WindowOwner, DestroysItsWindowOnceAndSkipsOneTheSystemTookAlong)
{
    HWND window = popup();
    ASSERT_NE(nullptr, window);
    {
        OwnedWindow owner(window);
        OwnedWindow moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));

    // An owned popup goes with its owner; its owner object then finds nothing left to destroy.
    HWND top = popup();
    OwnedWindow owned(popup(top));
    ASSERT_TRUE(owned);
    const HWND stale = owned.get();
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(stale));
    owned.reset();
    EXPECT_FALSE(owned);
}

}  // namespace

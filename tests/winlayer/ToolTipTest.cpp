// The tooltip wrapper on a real tooltip control: one tool per id, texts cut to the longest the
// control shows, and the control's end with its object or with the window that owns it.
#include "winlayer/ToolTip.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

using winlayer::ToolTip;

namespace {

class ToolTipTest : public testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        ASSERT_TRUE(tip.create(owner));
    }
    void TearDown() override
    {
        tip.destroy();
        DestroyWindow(owner);
    }

    int toolCount() const
    {
        return static_cast<int>(SendMessageW(tip.window(), TTM_GETTOOLCOUNT, 0, 0));
    }
    // The tool's text and rectangle as the control holds them; false when it has no such tool.
    bool tool(UINT_PTR id, std::wstring& text, RECT& rect) const
    {
        std::wstring buffer(ToolTip::kMaxText + 1, L'\0');
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = owner;
        info.uId = id;
        info.lpszText = buffer.data();
        if (!SendMessageW(tip.window(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)))
            return false;
        text = buffer.c_str();
        rect = info.rect;
        return true;
    }

    HWND owner = nullptr;
    ToolTip tip;
};

TEST_F(ToolTipTest, ControlIsAToolTipOfTheOwnerThatWrapsNoText)
{
    wchar_t name[64] = {};
    GetClassNameW(tip.window(), name, 64);
    EXPECT_STREQ(name, TOOLTIPS_CLASSW);
    EXPECT_EQ(GetWindow(tip.window(), GW_OWNER), owner);
    EXPECT_EQ(SendMessageW(tip.window(), TTM_GETMAXTIPWIDTH, 0, 0), 32767);
}

TEST_F(ToolTipTest, SettingAToolAgainReplacesItAndRemovingEndsIt)
{
    tip.setTool(owner, 7, RECT{0, 0, 50, 20}, L"first");
    tip.setTool(owner, 7, RECT{10, 20, 60, 40}, L"second");
    tip.setTool(owner, 8, RECT{0, 40, 50, 60}, L"other");
    EXPECT_EQ(toolCount(), 2);
    std::wstring text;
    RECT rect{};
    ASSERT_TRUE(tool(7, text, rect));
    EXPECT_EQ(text, L"second");
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 40);

    tip.removeTool(owner, 7);
    EXPECT_FALSE(tool(7, text, rect));
    EXPECT_TRUE(tool(8, text, rect));
}

TEST_F(ToolTipTest, LongTextIsCutToTheLongestShown)
{
    const std::wstring longText(ToolTip::kMaxText + 100, L'x');
    tip.setTool(owner, 1, RECT{0, 0, 50, 20}, longText);
    std::wstring text;
    RECT rect{};
    ASSERT_TRUE(tool(1, text, rect));
    EXPECT_EQ(text.size(), ToolTip::kMaxText);
}

TEST_F(ToolTipTest, ControlGoesWithItsObjectOrWithItsOwner)
{
    HWND control = tip.window();
    ASSERT_TRUE(tip.create(owner));  // a second create replaces the first control
    EXPECT_FALSE(IsWindow(control));
    control = tip.window();
    tip.destroy();
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(tip.exists());

    ASSERT_TRUE(tip.create(owner));
    control = tip.window();
    DestroyWindow(owner);
    owner = nullptr;
    EXPECT_FALSE(IsWindow(control));
    tip.forget();
    EXPECT_FALSE(tip.exists());
    // With no control every call is a no-op.
    tip.setTool(nullptr, 1, RECT{}, L"x");
    tip.activate(true);
}

}  // namespace

// The list's own date field (the date editor outside the light system palette) through MSAA, as a
// screen reader reads it: the role a real date picker answers here, the date shown as the value,
// the focus, and the value change a WinEvent hook hears when a key steps a part.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Msaa.h"
#include "Showcase.h"
#include "tests/support/RealInput.h"
#include "winlayer/ColourMode.h"
#include "winlayer/Window.h"

using namespace listctrl;

namespace {

std::wstring value(IAccessible* object) { return msaa::text(&IAccessible::get_accValue, object); }

class MsaaDateField : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        winlayer::setColourMode(winlayer::ColourMode::dark);
        ShowcaseOptions options;
        options.rows = 8;
        ASSERT_NE(window.createShowcase(options), nullptr);
        ShowWindow(window.hwnd(), SW_SHOW);
        SetForegroundWindow(window.hwnd());
        SetFocus(window.list.hwnd());
        driver::pumpFor(100);
    }
    void TearDown() override
    {
        if (window.hwnd())
            DestroyWindow(window.hwnd());
        driver::pumpMessages();
        winlayer::setColourMode(std::nullopt);
        OleUninitialize();
    }

    // The role a system date picker answers, read from a real one beside the list.
    LONG pickerRole()
    {
        HWND picker = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 120,
                                      20, window.hwnd(), nullptr, nullptr, nullptr);
        EXPECT_NE(picker, nullptr);
        const LONG role = msaa::role(msaa::fromWindow(picker).get());
        DestroyWindow(picker);
        return role;
    }

    // The editor of a date cell, opened and holding the focus.
    HWND openField(int32_t item, int32_t position)
    {
        EXPECT_TRUE(window.list.editItem(item, position));
        driver::pumpFor(100);
        HWND field = GetFocus();
        wchar_t kind[64] = {};
        GetClassNameW(field, kind, 64);
        EXPECT_STREQ(kind, L"PelloranListDateField");
        return field;
    }

    CShowcaseWindow window;
};

// Role, value and focus as read; Up steps the selected part, the value follows what is shown and
// the hook hears the change.
TEST_F(MsaaDateField, ReadsAsAPickerAndAnnouncesItsValue)
{
    const LONG role = pickerRole();
    ASSERT_GT(role, 0);
    HWND field = openField(1, SHOW_DATE);
    msaa::Accessible object = msaa::fromWindow(field);
    ASSERT_TRUE(object);
    EXPECT_EQ(msaa::role(object.get()), role);
    EXPECT_NE(msaa::state(object.get()) & STATE_SYSTEM_FOCUSED, 0);
    const std::wstring before = value(object.get());
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, winlayer::windowText(field));

    msaa::EventRecorder recorder(GetCurrentProcessId());
    ASSERT_NE(recorder.hook, nullptr);
    realinput::key(VK_UP);
    const std::wstring after = value(object.get());
    EXPECT_NE(after, before);
    EXPECT_EQ(after, winlayer::windowText(field));
    const msaa::Event changed{EVENT_OBJECT_VALUECHANGE, field, OBJID_CLIENT, CHILDID_SELF};
    const std::vector<msaa::Event> events = msaa::EventRecorder::of(field);
    EXPECT_EQ(std::count(events.begin(), events.end(), changed), 1);

    realinput::key(VK_ESCAPE);
    EXPECT_FALSE(window.list.editState().editing);
}

// A cell that may hold no date and holds none: the value is empty while the box is clear, and
// the date shown once Space ticks it, announced.
TEST_F(MsaaDateField, ValueIsEmptyWhileTheBoxIsClear)
{
    HWND field = openField(3, SHOW_DUE);
    msaa::Accessible object = msaa::fromWindow(field);
    ASSERT_TRUE(object);
    EXPECT_EQ(value(object.get()), L"");

    msaa::EventRecorder recorder(GetCurrentProcessId());
    ASSERT_NE(recorder.hook, nullptr);
    realinput::key(VK_SPACE);
    const std::wstring ticked = value(object.get());
    EXPECT_FALSE(ticked.empty());
    EXPECT_EQ(ticked, winlayer::windowText(field));
    const msaa::Event changed{EVENT_OBJECT_VALUECHANGE, field, OBJID_CLIENT, CHILDID_SELF};
    const std::vector<msaa::Event> events = msaa::EventRecorder::of(field);
    EXPECT_EQ(std::count(events.begin(), events.end(), changed), 1);

    realinput::key(VK_ESCAPE);
}

}  // namespace

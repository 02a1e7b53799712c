// The real pelloran.exe read from another process through the flat UI Automation client API:
// the used list as a DataGrid holding a Header of HeaderItems, then one DataItem per tag whose
// first cell is its check box, with names and automation ids, reached by fragment navigation;
// then, with the client connected, a box cleared and OK.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <string>

#include "UiaClient.h"
#include "tests/support/TwoTaggedFiles.h"

namespace {

using uiaclient::Node;

TEST(UiaProgram, UsedListIsAGridOfTagsBelowItsHeader)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    ASSERT_TRUE(uiaclient::api().complete());
    {
        support::TwoTaggedFiles run(driver::windowsPath(PELLORAN_EXE), "w\r\n");
        ASSERT_NE(run.dialog, nullptr);
        HWND dialog = run.dialog;
        driver::ProgramRun& program = *run.program;

        Node list = Node::fromWindow(GetDlgItem(dialog, 1000));
        ASSERT_TRUE(list);
        EXPECT_EQ(list.controlType(), uiaclient::kDataGrid);
        EXPECT_EQ(list.name(), L"Used Tags");

        Node header = list.go(NavigateDirection_FirstChild);
        EXPECT_EQ(header.controlType(), uiaclient::kHeader);
        EXPECT_EQ(header.text(UIA_AutomationIdPropertyId), L"header");
        Node item = header.go(NavigateDirection_FirstChild);
        const wchar_t* titles[] = {L"Tagged", L"Used Tags", L"Values"};
        for (const wchar_t* title : titles) {
            EXPECT_EQ(item.controlType(), uiaclient::kHeaderItem);
            EXPECT_EQ(item.name(), title);
            item = item.go(NavigateDirection_NextSibling);
        }
        EXPECT_FALSE(item);  // three columns, no more

        struct Row {
            const wchar_t* name;
            const wchar_t* value;
        } rows[] = {{L"x", L""}, {L"m", L""}, {L"z", L"late"}};
        Node row = header.go(NavigateDirection_NextSibling);
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            ASSERT_TRUE(row);
            EXPECT_EQ(row.controlType(), uiaclient::kDataItem);
            EXPECT_EQ(row.name(), rows[r].name);
            EXPECT_EQ(row.text(UIA_AutomationIdPropertyId), L"row " + std::to_wstring(r));
            Node box = row.go(NavigateDirection_FirstChild);
            EXPECT_EQ(box.controlType(), uiaclient::kCheckBox);
            EXPECT_EQ(box.name(), rows[r].name);
            EXPECT_EQ(box.text(UIA_HelpTextPropertyId), L"Tagged");
            Node value = row.go(NavigateDirection_LastChild);
            EXPECT_EQ(value.controlType(), uiaclient::kText);
            EXPECT_EQ(value.name(), rows[r].value);
            EXPECT_EQ(value.go(NavigateDirection_PreviousSibling).name(), rows[r].name);
            EXPECT_EQ(value.go(NavigateDirection_Parent).name(), rows[r].name);
            row = row.go(NavigateDirection_NextSibling);
        }
        EXPECT_FALSE(row);
        EXPECT_EQ(list.go(NavigateDirection_LastChild).name(), L"z");

        Node free = Node::fromWindow(GetDlgItem(dialog, 1001));
        EXPECT_EQ(free.name(), L"Free Tags");
        EXPECT_EQ(free.go(NavigateDirection_LastChild).name(), L"w");

        // With a UI Automation client connected the list raises its events too: a box ticked by
        // MSAA (Wine reads no patterns) still reaches the streams.
        IAccessible* used = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(GetDlgItem(dialog, 1000), (DWORD)OBJID_CLIENT,
                                             IID_IAccessible, reinterpret_cast<void**>(&used)),
                  S_OK);
        VARIANT zBox;
        VariantInit(&zBox);
        zBox.vt = VT_I4;
        zBox.lVal = -(1024 * 3 + 1);                      // row 2's box
        EXPECT_EQ(used->accDoDefaultAction(zBox), S_OK);  // z: -1 -> 0
        used->Release();
        program.click(IDOK);
        EXPECT_EQ(program.waitForExit(), 1u);
        EXPECT_EQ(fixture::readStream(run.a), "x m");
        EXPECT_EQ(fixture::readStream(run.b), "m");
    }
    CoUninitialize();
}

}  // namespace

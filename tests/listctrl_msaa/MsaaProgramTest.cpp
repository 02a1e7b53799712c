// The real pelloran.exe as a screen reader reaches it from another process: the used list's rows
// with their names, values and check states; a hit test at a row's box; a box cleared and a free
// tag ticked by their default actions, with the WinEvents a hook receives; then OK, after which
// the tag streams show exactly those states.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "Msaa.h"
#include "tests/support/TwoTaggedFiles.h"

namespace {

constexpr int kUsedListId = 1000;
constexpr int kFreeListId = 1001;
constexpr LONG rowId(LONG row) { return row + 2; }
constexpr LONG cellId(LONG row, LONG index) { return -(1024 * (row + 1) + index + 1); }

class Ole {
public:
    Ole() { ok = SUCCEEDED(OleInitialize(nullptr)); }
    ~Ole()
    {
        if (ok)
            OleUninitialize();
    }
    Ole(const Ole&) = delete;
    Ole& operator=(const Ole&) = delete;
    bool ok = false;
};

TEST(MsaaProgram, ScreenReaderReadsTicksAndConfirms)
{
    Ole ole;
    ASSERT_TRUE(ole.ok);
    support::TwoTaggedFiles run(driver::windowsPath(PELLORAN_EXE), "w\r\nv\r\nu\r\n");
    ASSERT_NE(run.dialog, nullptr);
    HWND dialog = run.dialog;
    driver::ProgramRun& program = *run.program;
    const std::wstring& a = run.a;
    const std::wstring& b = run.b;
    HWND usedWindow = GetDlgItem(dialog, kUsedListId);
    HWND freeWindow = GetDlgItem(dialog, kFreeListId);
    msaa::Accessible used = msaa::fromWindow(usedWindow);
    msaa::Accessible free = msaa::fromWindow(freeWindow);
    ASSERT_TRUE(used);
    ASSERT_TRUE(free);

    // Every tag of the selection with its state and value, in catalogue order.
    EXPECT_EQ(msaa::role(used.get()), ROLE_SYSTEM_TABLE);
    EXPECT_EQ(msaa::name(used.get()), L"Used Tags");
    ASSERT_EQ(msaa::childCount(used.get()), 4);  // the header and three rows
    msaa::Accessible header = msaa::childObject(used.get(), 1);
    EXPECT_EQ(msaa::name(header.get(), 1), L"Tagged");
    EXPECT_EQ(msaa::name(header.get(), 2), L"Used Tags");
    EXPECT_EQ(msaa::name(header.get(), 3), L"Values");
    struct Row {
        const wchar_t* name;
        LONG check;
        const wchar_t* value;
    } rows[] = {{L"x", STATE_SYSTEM_MIXED, L""},
                {L"m", STATE_SYSTEM_CHECKED, L""},
                {L"z", STATE_SYSTEM_MIXED, L"late"}};
    for (LONG r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        msaa::Accessible row = msaa::childObject(used.get(), rowId(r));
        ASSERT_TRUE(row);
        EXPECT_EQ(msaa::name(row.get()), rows[r].name);
        EXPECT_EQ(msaa::role(row.get(), 1), ROLE_SYSTEM_CHECKBUTTON);
        EXPECT_EQ(msaa::description(row.get(), 1), L"Tagged");
        EXPECT_EQ(msaa::state(row.get(), 1) & msaa::kCheckStates, rows[r].check);
        EXPECT_EQ(msaa::name(row.get(), 3), rows[r].value);
    }
    ASSERT_EQ(msaa::childCount(free.get()), 4);  // w, v, u
    msaa::Accessible v = msaa::childObject(free.get(), rowId(1));
    EXPECT_EQ(msaa::name(v.get()), L"v");
    EXPECT_EQ(msaa::state(v.get(), 1) & msaa::kCheckStates, 0);

    // The point of m's box leads to m's box.
    msaa::Accessible m = msaa::childObject(used.get(), rowId(1));
    const POINT box = msaa::centre(msaa::location(m.get(), 1));
    msaa::Accessible hit;
    VARIANT hitId;
    VariantInit(&hitId);
    ASSERT_EQ(AccessibleObjectFromPoint(box, hit.put(), &hitId), S_OK);
    ASSERT_EQ(hitId.vt, VT_I4);
    EXPECT_EQ(msaa::role(hit.get(), hitId.lVal), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(msaa::name(hit.get(), hitId.lVal), L"m");

    DWORD processId = 0;
    GetWindowThreadProcessId(dialog, &processId);
    msaa::EventRecorder recorder(processId);
    ASSERT_NE(recorder.hook, nullptr);

    // The selection moves to x with the focus; then z's box is cleared (-1 -> 0): off every file.
    ASSERT_EQ(used->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, msaa::child(rowId(0))),
              S_OK);
    msaa::Accessible z = msaa::childObject(used.get(), rowId(2));
    ASSERT_EQ(z->accDoDefaultAction(msaa::child(1)), S_OK);
    EXPECT_EQ(msaa::state(z.get(), 1) & msaa::kCheckStates, 0);
    driver::pumpFor(500);
    std::vector<msaa::Event> seen;
    for (const msaa::Event& e : msaa::EventRecorder::of(usedWindow))
        if (e.event != EVENT_OBJECT_LOCATIONCHANGE)
            seen.push_back(e);
    const std::vector<msaa::Event> expected = {
        {EVENT_OBJECT_FOCUS, usedWindow, OBJID_CLIENT, CHILDID_SELF},  // the window's own
        {EVENT_OBJECT_FOCUS, usedWindow, OBJID_CLIENT, CHILDID_SELF},  // no focus row yet
        {EVENT_OBJECT_SELECTION, usedWindow, OBJID_CLIENT, rowId(0)},
        {EVENT_OBJECT_FOCUS, usedWindow, OBJID_CLIENT, rowId(0)},
        {EVENT_OBJECT_SELECTION, usedWindow, OBJID_CLIENT, rowId(2)},
        {EVENT_OBJECT_FOCUS, usedWindow, OBJID_CLIENT, cellId(2, 0)},
        {EVENT_OBJECT_STATECHANGE, usedWindow, OBJID_CLIENT, cellId(2, 0)},
    };
    EXPECT_EQ(seen, expected);
    msaa::Accessible source;
    VARIANT sourceId;
    VariantInit(&sourceId);
    ASSERT_EQ(
        AccessibleObjectFromEvent(usedWindow, OBJID_CLIENT, cellId(2, 0), source.put(), &sourceId),
        S_OK);
    EXPECT_EQ(msaa::name(source.get(), sourceId.vt == VT_I4 ? sourceId.lVal : 0), L"z");

    // A sort by the header's default action reorders the rows; the box states go with them.
    msaa::EventRecorder::events().clear();
    ASSERT_EQ(header->accDoDefaultAction(msaa::child(2)), S_OK);
    driver::pumpFor(300);
    bool reordered = false;
    for (const msaa::Event& e : msaa::EventRecorder::of(usedWindow))
        reordered = reordered || (e.event == EVENT_OBJECT_REORDER && e.child == CHILDID_SELF);
    EXPECT_TRUE(reordered);
    EXPECT_EQ(msaa::name(m.get()), L"x");  // m, x, z: row 1 is x now
    EXPECT_EQ(msaa::state(m.get(), 1) & msaa::kCheckStates, STATE_SYSTEM_MIXED);

    // v ticked in the free list: on every file.
    ASSERT_EQ(v->accDoDefaultAction(msaa::child(1)), S_OK);
    EXPECT_EQ(msaa::state(v.get(), 1) & msaa::kCheckStates, STATE_SYSTEM_CHECKED);

    program.click(IDOK);
    EXPECT_EQ(program.waitForExit(), 1u);
    // Each file's mixed tags in its own order, then every tag on all files in catalogue order.
    EXPECT_EQ(fixture::readStream(a), "x m v");
    EXPECT_EQ(fixture::readStream(b), "m v");

    // The program is gone: the objects say so instead of failing strangely.
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(m->get_accName(msaa::child(CHILDID_SELF), &name)));
}

}  // namespace

// A list of this process read and driven through MSAA, as a screen reader does it: the object that
// WM_GETOBJECT hands out, its children, roles, states, rectangles on screen, hit tests,
// navigation, selection, default actions, and the WinEvents a hook receives.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <set>
#include <vector>

#include "Msaa.h"
#include "listctrl/win/ListCtrl.h"
#include "tests/support/Driver.h"
#include "tests/support/UsedTagsWindow.h"

using namespace listctrl;

namespace {

using Seen = support::Notified;
// A reference to the window helper's own record, not a copy, so notifications sent while a test
// runs show up here at once. SetUp empties it, which lets a test compare the whole vector with
// exactly what its own calls caused.
std::vector<Seen>& seen = support::UsedTagsWindow::notified();

// Child ids at the list object: 1 the header, 2 + r row r; -(1024 (r + 1) + index + 1) a cell.
constexpr LONG rowId(LONG row) { return row + 2; }
// Cell ids are negative, which keeps them clear of the header and row ids. cellId(1, 2) is -(1024
// * 2 + 2 + 1) = -2051, and the first cell of all, cellId(0, 0), is -1025. Ids stay unique only
// while index is below 1024; a larger one would run into the ids of the next row.
constexpr LONG cellId(LONG row, LONG index) { return -(1024 * (row + 1) + index + 1); }

// The used-tags list of support::UsedTagsWindow, with its MSAA object.
class MsaaList : public ::testing::Test {
protected:
    // The order matters: OLE is started before any accessible object is asked for, the window is
    // open and has had its messages pumped before its object is fetched, and the notifications of
    // opening are dropped last. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_TRUE(used.open());
        driver::pumpFor(200);
        object = msaa::fromWindow(window());
        ASSERT_TRUE(object);
        seen.clear();
    }
    // The accessible object is released first, while its window still exists and before OLE is
    // shut down; a COM pointer let go after OleUninitialize would call into a closed apartment.
    void TearDown() override
    {
        object = {};
        used.close();
        OleUninitialize();
    }
    HWND window() const { return used.window(); }

    // Expected rectangles come from the list's own geometry rather than from MSAA, so the two can
    // be checked against each other. Only the top left corner is converted to screen coordinates;
    // width and height carry over unchanged. Position -1 stands for the whole row.
    RECT screenCell(int32_t item, int32_t position) const
    {
        ListRect r;
        EXPECT_TRUE(list.getCellRect(item, position, r));
        POINT corner{r.left, r.top};
        ClientToScreen(window(), &corner);
        return RECT{corner.x, corner.y, corner.x + r.width(), corner.y + r.height()};
    }

    std::vector<COLORREF> boxPixels(int row) const { return used.boxPixels(row); }

    support::UsedTagsWindow used;
    // Bound to a member of used, so used has to stay declared before it.
    CListCtrl<int>& list = used.list;
    msaa::Accessible object;
};

TEST_F(MsaaList, ClientObjectHoldsTheHeaderAndTheRows)
{
    EXPECT_EQ(msaa::role(object.get()), ROLE_SYSTEM_TABLE);
    EXPECT_EQ(msaa::name(object.get()), L"Used Tags");
    // Only the bit in question is compared, since the state may carry others that this test does
    // not care about.
    EXPECT_EQ(msaa::state(object.get()) & STATE_SYSTEM_MULTISELECTABLE,
              STATE_SYSTEM_MULTISELECTABLE);

    std::vector<VARIANT> kids = msaa::children(object.get());
    // The header comes first and five rows follow, so row r is found at kids[r + 1].
    ASSERT_EQ(kids.size(), 6u);
    msaa::Accessible header = msaa::objectOf(kids[0]);
    ASSERT_TRUE(header);
    EXPECT_EQ(msaa::role(header.get()), ROLE_SYSTEM_LIST);
    ASSERT_EQ(msaa::childCount(header.get()), 3);
    const wchar_t* titles[] = {L"Tagged", L"Used Tags", L"Values"};
    // Simple child ids start at 1 because 0 is CHILDID_SELF, hence column i is asked for as i + 1.
    for (LONG i = 0; i < 3; ++i) {
        EXPECT_EQ(msaa::role(header.get(), i + 1), ROLE_SYSTEM_COLUMNHEADER);
        EXPECT_EQ(msaa::name(header.get(), i + 1), titles[i]);
    }

    // What each row should read as, in display order: the name from column 1, the check bits of
    // the box in column 0 (0 when neither checked nor mixed), and the text of column 2.
    struct Row {
        const wchar_t* name;
        LONG check;
        const wchar_t* value;
    } rows[] = {{L"x", STATE_SYSTEM_MIXED, L""},
                {L"m", STATE_SYSTEM_CHECKED, L"5"},
                {L"z", STATE_SYSTEM_MIXED, L""},
                {L"b", 0, L""},
                {L"k", 0, L""}};
    for (size_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        msaa::Accessible row = msaa::objectOf(kids[r + 1]);
        ASSERT_TRUE(row);
        EXPECT_EQ(msaa::role(row.get()), ROLE_SYSTEM_ROW);
        EXPECT_EQ(msaa::name(row.get()), rows[r].name);
        EXPECT_EQ(msaa::childCount(row.get()), 3);
        EXPECT_EQ(msaa::role(row.get(), 1), ROLE_SYSTEM_CHECKBUTTON);
        EXPECT_EQ(msaa::name(row.get(), 1), rows[r].name);
        EXPECT_EQ(msaa::description(row.get(), 1), L"Tagged");
        EXPECT_EQ(msaa::state(row.get(), 1) & msaa::kCheckStates, rows[r].check);
        EXPECT_EQ(msaa::role(row.get(), 3), ROLE_SYSTEM_CELL);
        EXPECT_EQ(msaa::name(row.get(), 3), rows[r].value);
        // A cell is a simple child: no object of its own.
        winlayer::ComPtr<IDispatch> none;
        // Called directly because msaa::childObject returns null both for S_FALSE and for a real
        // failure, and here the exact code matters.
        EXPECT_EQ(row->get_accChild(msaa::child(1), none.put()), S_FALSE);

        winlayer::ComPtr<IDispatch> up;
        ASSERT_EQ(row->get_accParent(up.put()), S_OK);
        msaa::Accessible parentObject;
        up->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(parentObject.put()));
        EXPECT_EQ(msaa::name(parentObject.get()), L"Used Tags");
    }
    // A VARIANT has no destructor, so the references that AccessibleChildren handed out are given
    // back here. The objects taken from them with objectOf held references of their own.
    msaa::clear(kids);

    // The list object also names cells by its own ids, as the events do.
    EXPECT_EQ(msaa::name(object.get(), cellId(1, 2)), L"5");
    EXPECT_EQ(msaa::state(object.get(), cellId(0, 0)) & msaa::kCheckStates, STATE_SYSTEM_MIXED);
    // rowId(5) is 7, one past the last row's id of 6. msaa::name turns a failure into an empty
    // string, so the raw calls below tell the reasons apart: a null result pointer is reported as
    // E_POINTER even though the id is bad too, and with a valid pointer the id gives E_INVALIDARG.
    EXPECT_EQ(msaa::name(object.get(), rowId(5)), L"");
    EXPECT_EQ(object->get_accName(msaa::child(rowId(5)), nullptr), E_POINTER);
    BSTR ignored = nullptr;
    EXPECT_EQ(object->get_accName(msaa::child(rowId(5)), &ignored), E_INVALIDARG);
}

TEST_F(MsaaList, RectanglesAndHitTestsAreOnTheScreen)
{
    msaa::Accessible row = msaa::childObject(object.get(), rowId(2));
    ASSERT_TRUE(row);
    const RECT cell = screenCell(2, 1);
    // Child ids in a row count from 1, so the cell at position 1 is child 2.
    const RECT located = msaa::location(row.get(), 2);
    EXPECT_TRUE(EqualRect(&located, &cell));
    const RECT wholeRow = screenCell(2, -1);
    const RECT rowLocated = msaa::location(row.get());
    EXPECT_TRUE(EqualRect(&rowLocated, &wholeRow));

    // The list answers with the row object, the row with its cell's number.
    const POINT point = msaa::centre(cell);
    VARIANT hit;
    ASSERT_EQ(object->accHitTest(point.x, point.y, &hit), S_OK);
    msaa::Accessible hitRow = msaa::objectOf(hit);
    // objectOf took its own reference through QueryInterface, so the one in the VARIANT must be
    // released before hit is used for the next call.
    VariantClear(&hit);
    ASSERT_TRUE(hitRow);
    EXPECT_EQ(msaa::name(hitRow.get()), L"z");
    ASSERT_EQ(hitRow->accHitTest(point.x, point.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);

    // The system's own resolution from a point reaches the same cell.
    msaa::Accessible fromPoint;
    VARIANT id;
    VariantInit(&id);
    ASSERT_EQ(AccessibleObjectFromPoint(point, fromPoint.put(), &id), S_OK);
    // The system may return either an object with a child id or an object that is itself the
    // target; without a VT_I4 id the object is asked about itself, 0 being CHILDID_SELF.
    EXPECT_EQ(msaa::name(fromPoint.get(), id.vt == VT_I4 ? id.lVal : 0), L"z");
    EXPECT_EQ(msaa::role(fromPoint.get(), id.vt == VT_I4 ? id.lVal : 0), ROLE_SYSTEM_CELL);

    RECT client{};
    GetClientRect(window(), &client);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners; the null target
    // window means the screen.
    MapWindowPoints(window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    ASSERT_EQ(object->accHitTest(client.left + 5, client.top + 2, &hit), S_OK);
    msaa::Accessible header = msaa::objectOf(hit);
    VariantClear(&hit);
    EXPECT_EQ(msaa::role(header.get()), ROLE_SYSTEM_LIST);
    ASSERT_EQ(object->accHitTest(client.left + 5, client.bottom - 3, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);  // below the last row: the list itself
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    // Five pixels left of the client area is outside the list, which is answered by S_FALSE and an
    // empty VARIANT, not by an error.
    EXPECT_EQ(object->accHitTest(client.left - 5, client.top + 40, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST_F(MsaaList, NavigationSelectionAndFocus)
{
    msaa::Accessible row0 = msaa::childObject(object.get(), rowId(0));
    VARIANT to;
    // From the row itself, moving on gives a sibling that is an object; from a cell, moving right
    // gives only the number of the neighbouring cell in the same row.
    ASSERT_EQ(row0->accNavigate(NAVDIR_NEXT, msaa::child(CHILDID_SELF), &to), S_OK);
    msaa::Accessible next = msaa::objectOf(to);
    VariantClear(&to);
    EXPECT_EQ(msaa::name(next.get()), L"m");
    ASSERT_EQ(row0->accNavigate(NAVDIR_RIGHT, msaa::child(1), &to), S_OK);
    EXPECT_EQ(to.vt, VT_I4);
    EXPECT_EQ(to.lVal, 2);
    // Down from a cell lands in the next row's object: named by the list object's id.
    ASSERT_EQ(row0->accNavigate(NAVDIR_DOWN, msaa::child(3), &to), S_OK);
    ASSERT_EQ(to.vt, VT_I4);
    EXPECT_EQ(to.lVal, cellId(1, 2));
    // A row object also resolves the list's negative ids, even for a cell of another row, so a
    // client can pass the id back to the object it navigated from.
    EXPECT_EQ(msaa::name(row0.get(), to.lVal), L"5");
    EXPECT_EQ(row0->accNavigate(NAVDIR_FIRSTCHILD, msaa::child(1), &to), E_INVALIDARG);

    ASSERT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, msaa::child(rowId(3))),
              S_OK);
    EXPECT_EQ(list.selection, (std::set<int32_t>{3}));
    EXPECT_EQ(GetFocus(), window());
    // Taking focus and selection together raises one selection notification, not one for each
    // flag.
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_SELCHANGED, 3, 0}}));
    VARIANT selection;
    ASSERT_EQ(object->get_accSelection(&selection), S_OK);
    EXPECT_EQ(msaa::name(msaa::objectOf(selection).get()), L"b");
    VariantClear(&selection);
    VARIANT focus;
    ASSERT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(msaa::name(msaa::objectOf(focus).get()), L"b");
    VariantClear(&focus);

    ASSERT_EQ(object->accSelect(SELFLAG_ADDSELECTION, msaa::child(rowId(1))), S_OK);
    EXPECT_EQ(list.selection, (std::set<int32_t>{1, 3}));
    ASSERT_EQ(object->get_accSelection(&selection), S_OK);
    // A single selected row came back as an object; with two the answer is an enumerator behind
    // VT_UNKNOWN.
    ASSERT_EQ(selection.vt, VT_UNKNOWN);
    winlayer::ComPtr<IEnumVARIANT> all;
    selection.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(all.put()));
    VariantClear(&selection);
    ASSERT_TRUE(all);
    VARIANT got[3];
    ULONG fetched = 0;
    // Three are requested but two exist, so Next fills two and returns S_FALSE. They come in row
    // order, m (row 1) before b (row 3), although row 3 was selected first.
    EXPECT_EQ(all->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(msaa::name(msaa::objectOf(got[0]).get()), L"m");
    EXPECT_EQ(msaa::name(msaa::objectOf(got[1]).get()), L"b");
    // The array is not initialised, so only the two fetched entries are cleared.
    VariantClear(&got[0]);
    VariantClear(&got[1]);

    // Adding and removing the same row in one call contradict each other, so the combination is
    // refused.
    EXPECT_EQ(
        object->accSelect(SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION, msaa::child(rowId(1))),
        E_INVALIDARG);
    ASSERT_EQ(object->accSelect(SELFLAG_REMOVESELECTION, msaa::child(rowId(1))), S_OK);
    EXPECT_EQ(list.selection, (std::set<int32_t>{3}));
}

TEST_F(MsaaList, DefaultActionTicksTheBoxAsAClick)
{
    msaa::Accessible row = msaa::childObject(object.get(), rowId(3));
    ASSERT_TRUE(row);
    EXPECT_EQ(msaa::defaultAction(row.get(), 1), L"Toggle");
    const std::vector<COLORREF> clear = boxPixels(3);
    const std::vector<COLORREF> ticked = boxPixels(1);
    // If a clear and a ticked box looked the same, the pixel comparison further down would prove
    // nothing.
    ASSERT_NE(clear, ticked);

    ASSERT_EQ(row->accDoDefaultAction(msaa::child(1)), S_OK);  // b: 0 -> 1
    EXPECT_EQ(list.getItemText(3, 0), L"1");
    EXPECT_EQ(msaa::state(row.get(), 1) & msaa::kCheckStates, STATE_SYSTEM_CHECKED);
    // The whole vector is compared, so the order counts as well: selection, then change of value,
    // then click, once each.
    EXPECT_EQ(seen,
              (std::vector<Seen>{{LN_SELCHANGED, 3, 0}, {LN_MODIFIED, 3, 0}, {LN_CLICK, 3, 0}}));
    // Selected rows paint their box over the selection: compare with the box of a selected row.
    list.selection = {1, 3};
    list.focusSubItem = -1;  // no focus-cell look on the box
    // selection and focusSubItem were assigned directly as fields, so a repaint is requested
    // before the boxes are compared.
    list.invalidateWindow();
    EXPECT_EQ(boxPixels(3), boxPixels(1));

    // A header item sorts.
    msaa::Accessible header = msaa::childObject(object.get(), 1);
    ASSERT_EQ(header->accDoDefaultAction(msaa::child(2)), S_OK);
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_EQ(msaa::name(header.get(), 2), L"Used Tags");
    EXPECT_EQ(msaa::description(header.get(), 2), L"sorted ascending");
    // The object held since before the sort stands for a row position, not for the item that was
    // there: it was b at row 3 and now reads x.
    EXPECT_EQ(msaa::name(row.get()), L"x");  // the fourth row now: b, k, m, x, z
    // Only the header's items have a default action; the header as a whole has none.
    EXPECT_EQ(header->accDoDefaultAction(msaa::child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(MsaaList, HookReceivesTheEventsOfTheChanges)
{
    msaa::EventRecorder recorder(GetCurrentProcessId());
    ASSERT_NE(recorder.hook, nullptr);
    SetFocus(window());
    driver::pumpFor(100);
    // Drops whatever taking the focus raised, so that the list compared at the end starts with the
    // toggle.
    msaa::EventRecorder::events().clear();

    msaa::Accessible row = msaa::childObject(object.get(), rowId(2));
    ASSERT_EQ(row->accDoDefaultAction(msaa::child(1)), S_OK);  // z: -1 -> 0
    // An out-of-context hook is called through this thread's message loop, so nothing is recorded
    // until messages are pumped.
    driver::pumpFor(100);
    // The event's ids lead a client back to the element.
    msaa::Accessible source;
    VARIANT id;
    VariantInit(&id);
    ASSERT_EQ(AccessibleObjectFromEvent(window(), OBJID_CLIENT, cellId(2, 0), source.put(), &id),
              S_OK);
    ASSERT_EQ(id.vt, VT_I4);
    EXPECT_EQ(msaa::role(source.get(), id.lVal), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(msaa::name(source.get(), id.lVal), L"z");
    EXPECT_EQ(msaa::state(source.get(), id.lVal) & msaa::kCheckStates, 0);

    // Column 1 also supplies the row's name, so this one edit is expected to announce a name
    // change for the cell and another for the row.
    list.setItemText(4, 1, L"kappa");
    msaa::Accessible header = msaa::childObject(object.get(), 1);
    ASSERT_EQ(header->accDoDefaultAction(msaa::child(2)), S_OK);
    driver::pumpFor(300);

    const HWND w = window();
    using E = msaa::Event;
    // The first three events belong to the toggle, the next two to the edited text and the last
    // three to the sort, after which the focus is reported on the list itself. Equality covers the
    // full sequence, so an extra, missing or reordered event in the hooked range fails the test.
    // Here rowId(2) is 4 and cellId(2, 0) is -3073.
    const std::vector<E> expected = {
        {EVENT_OBJECT_SELECTION, w, OBJID_CLIENT, rowId(2)},
        {EVENT_OBJECT_FOCUS, w, OBJID_CLIENT, cellId(2, 0)},
        {EVENT_OBJECT_STATECHANGE, w, OBJID_CLIENT, cellId(2, 0)},
        {EVENT_OBJECT_NAMECHANGE, w, OBJID_CLIENT, cellId(4, 1)},
        {EVENT_OBJECT_NAMECHANGE, w, OBJID_CLIENT, rowId(4)},
        {EVENT_OBJECT_REORDER, w, OBJID_CLIENT, CHILDID_SELF},
        {EVENT_OBJECT_SELECTIONWITHIN, w, OBJID_CLIENT, CHILDID_SELF},
        {EVENT_OBJECT_FOCUS, w, OBJID_CLIENT, CHILDID_SELF},
    };
    EXPECT_EQ(msaa::EventRecorder::of(w), expected);
}

TEST_F(MsaaList, ObjectsOfGoneElementsAnswerDisconnected)
{
    // A virtual list's last row goes: its object is gone, its id names nothing.
    support::NamedRowsList named;
    ASSERT_TRUE(named.open(used.parent));
    msaa::Accessible rows = msaa::fromWindow(named.list.hwnd());
    msaa::Accessible last = msaa::childObject(rows.get(), rowId(4));
    ASSERT_TRUE(last);
    EXPECT_EQ(msaa::name(last.get()), L"row 4");
    named.list.setItemCount(4);
    BSTR gone = nullptr;
    // The two codes differ on purpose: an object held for the vanished row is disconnected, while
    // the list, still alive, rejects the stale id 6 as a bad argument.
    EXPECT_EQ(last->get_accName(msaa::child(CHILDID_SELF), &gone), RPC_E_DISCONNECTED);
    EXPECT_EQ(rows->get_accName(msaa::child(rowId(4)), &gone), E_INVALIDARG);
    EXPECT_EQ(msaa::childCount(rows.get()), 5);  // the header and four rows

    // Then the whole list.
    msaa::Accessible row = msaa::childObject(object.get(), rowId(1));
    ASSERT_TRUE(row);
    // The accessible objects outlive the window here and must still answer calls with an error.
    // TearDown closes the window again, so close has to bear a second call.
    used.close();
    BSTR name = nullptr;
    EXPECT_EQ(row->get_accName(msaa::child(CHILDID_SELF), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(object->accDoDefaultAction(msaa::child(cellId(1, 0))), RPC_E_DISCONNECTED);
    LONG count = 7;
    EXPECT_EQ(object->get_accChildCount(&count), RPC_E_DISCONNECTED);
}

}  // namespace

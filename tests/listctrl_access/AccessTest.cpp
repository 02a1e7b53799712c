// What a screen reader reads of the list and does with it: elements, names, states, rectangles,
// navigation, child ids, actions and the events that follow the list's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "listctrl/ListAccessibility.h"
#include "tests/support/SelectHost.h"

using namespace listctrl;

// Explicit instantiation compiles all the ordinary members of the model against TestList, also
// those no test calls, so a member that does not fit the list's interface breaks the build here.
// It has to stay outside the unnamed namespace below, because a template can only be instantiated
// from a namespace that encloses its own.
template class listctrl::CListAccessibility<TestList>;

namespace {

using E = AccessElement;

// Records what the list tells of its changes, and what the accessibility model makes of it.
class AccessHost : public SelectHost {
public:
    // Not owned, and used by listChanged without a null check: it must be set before the list it
    // observes is filled through build().
    CListAccessibility<TestList>* model = nullptr;
    // Grows in the order the model returns the events, across changes, until a test clears it.
    std::vector<AccessEvent> events;
    void listChanged(ListChange change, int32_t item, int32_t index) override
    {
        // The model is asked during the change itself, so its answer reflects the list as it
        // stands at that moment and not at the end of the gesture.
        for (const AccessEvent& event : model->eventsFor(change, item, index))
            events.push_back(event);
    }
};

// Columns by index (and first position): 0 three-state box named "Tagged" by the application
// (21 px), 1 "Name" (80), 2 "When" date (100), 3 "Done" progress (60), 4 "Site" link (80),
// 5 "On" two-state box (40): 381 pixels in a 400 x 200 window, rows 0 .. 8 in view. 12 rows: row i
// has "-1", "item i", 5 January 2024 13:30, "50", "site i", "0".
class Access : public ::testing::Test {
protected:
    void SetUp() override { build(list, host); }

    // Takes the list and host as parameters so that a test can make further identical pairs beside
    // the fixture's own. The host's model must be set already.
    void build(TestList& l, AccessHost& h)
    {
        attachHost(l, h);
        h.size = ListPoint{400, 200};
        // The title is empty, so a name for this column can only come from setColumnName. The
        // width passed is 0, yet the column takes 21 pixels: the next one starts at x = 21.
        l.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        l.addColumn(L"Name", 80, -1, false, CELL_TEXT, 0);
        l.addColumn(L"When", 100, -1, false, CELL_DATETIME, 0);
        l.addColumn(L"Done", 60, -1, false, CELL_PROGRESS, 0);
        l.addColumn(L"Site", 80, -1, false, CELL_LINK, 0);
        l.addColumn(L"On", 40, -1, false, CELL_CHECKBOX, 0);
        for (int i = 0; i < 12; ++i) {
            // Creates the row with its text for column 0; the setItemText calls after it rely on
            // the new row having index i, that is, on rows being appended.
            l.addItem(L"-1", -1, 0, 0);
            l.setItemText(i, 1, L"item " + std::to_wstring(i));
            l.setItemText(i, 2, L"20240105133000");
            l.setItemText(i, 3, L"50");
            l.setItemText(i, 4, L"site " + std::to_wstring(i));
            l.setItemText(i, 5, L"0");
        }
        // Drops whatever attaching and filling reported, so that a test can compare the full
        // record with what its own actions caused.
        h.notifications.clear();
        h.events.clear();
    }

    // Changes the display order only: a column keeps its index and gets a new position. "to"
    // counts positions after the removal. The column array is edited directly, so a test that
    // wants the column order event calls listChanged itself.
    void moveColumn(int32_t from, int32_t to)
    {
        // A copy, because erase would leave a reference pointing at the column that moved up into
        // the gap.
        CellColumn column = list.columns[from];
        list.columns.erase(list.columns.begin() + from);
        list.columns.insert(list.columns.begin() + to, column);
        list.recomputeTotalWidth();
    }

    // The middle of a cell keeps clicks and hit tests off the column boundaries, where the row is
    // hit instead of a cell.
    static ListPoint centre(const ListRect& r)
    {
        return ListPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The order of these three matters: the model is built on the list, so the list must be
    // constructed before it and destroyed after it, and the host outlives both.
    AccessHost host;
    TestList list;
    CListAccessibility<TestList> access{list};

public:
    // Runs before SetUp, so the model is in place when build() starts to change the list.
    Access()
    {
        host.model = &access;
        access.setListName(L"Used");
        access.setColumnName(0, L"Tagged");
    }
};

TEST_F(Access, TreeFollowsTheDisplayOrder)
{
    const E table = E::listElement();
    // The header counts as the first child: 1 + 12 rows = 13. Child n is therefore row n - 1, and
    // child 12 is row 11.
    EXPECT_EQ(access.childCount(table), 13);
    EXPECT_EQ(access.child(table, 0), E::headerElement());
    EXPECT_EQ(access.child(table, 12), E::rowElement(11));
    EXPECT_TRUE(access.child(table, 13).isNone());
    EXPECT_EQ(access.childCount(E::headerElement()), 6);
    EXPECT_EQ(access.childCount(E::rowElement(3)), 6);
    EXPECT_EQ(access.childCount(E::cell(3, 1)), 0);

    moveColumn(2, 0);  // "When" first
    EXPECT_EQ(access.child(E::headerElement(), 0), E::headerItem(2));
    // Children are counted by position, but a cell carries its column index. With "When" in front
    // the order is 2, 0, 1, 3, 4, 5, so child 1 is column 0.
    EXPECT_EQ(access.child(E::rowElement(3), 1), E::cell(3, 0));
    EXPECT_EQ(access.positionOf(E::cell(3, 2)), 0);
    EXPECT_EQ(access.parent(E::cell(3, 2)), E::rowElement(3));
    EXPECT_EQ(access.parent(E::headerItem(4)), E::headerElement());
    EXPECT_EQ(access.parent(E::rowElement(3)), table);

    // Rows and columns that are not there.
    for (const E& gone : {E::rowElement(12), E::rowElement(-1), E::cell(0, 6), E::headerItem(6)}) {
        // An element is a plain value that can outlast its row or column. Each query has to answer
        // with an empty result then; the state is 0, without even the off-screen bit.
        EXPECT_FALSE(access.exists(gone));
        EXPECT_TRUE(access.parent(gone).isNone());
        EXPECT_EQ(access.name(gone), L"");
        EXPECT_EQ(access.state(gone), 0u);
        ListRect r;
        EXPECT_FALSE(access.location(gone, r));
    }
}

TEST_F(Access, NamesRolesDescriptionsAndValues)
{
    struct Case {
        E element;
        AccessRole role;
        const wchar_t* name;
        const wchar_t* description;
        const wchar_t* value;
    } cases[] = {
        {E::listElement(), AccessRole::table, L"Used", L"", L""},
        {E::headerElement(), AccessRole::header, L"", L"", L""},
        {E::headerItem(0), AccessRole::columnHeader, L"Tagged", L"", L""},
        {E::headerItem(2), AccessRole::columnHeader, L"When", L"", L""},
        {E::rowElement(2), AccessRole::row, L"item 2", L"", L""},
        {E::cell(2, 0), AccessRole::checkBox, L"item 2", L"Tagged", L""},
        {E::cell(2, 1), AccessRole::cell, L"item 2", L"Name", L""},
        {E::cell(2, 2), AccessRole::cell, L"05.01.2024 13:30:00", L"When", L""},
        {E::cell(2, 3), AccessRole::progressBar, L"Done", L"Done", L"50%"},
        {E::cell(2, 4), AccessRole::link, L"site 2", L"Site", L""},
        {E::cell(2, 5), AccessRole::checkBox, L"item 2", L"On", L""},
    };
    // A box has no text to read, so it takes the row's name and is told apart by its description,
    // the column name. A progress cell is named by its column and is the only kind here with a
    // value.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.element.kind) << " " << c.element.row
                                        << " " << c.element.column);
        EXPECT_EQ(access.role(c.element), c.role);
        EXPECT_EQ(access.name(c.element), c.name);
        EXPECT_EQ(access.description(c.element), c.description);
        EXPECT_EQ(access.value(c.element), c.value);
    }

    list.setItemText(2, 3, L"150");
    EXPECT_EQ(access.value(E::cell(2, 3)), L"100%");  // as the bar is painted

    // The first sort of a column is ascending and a second one on the same column reverses it; the
    // other headers keep an empty description.
    list.sortColumn(1);
    EXPECT_EQ(access.description(E::headerItem(1)), L"sorted ascending");
    EXPECT_EQ(access.description(E::headerItem(2)), L"");
    list.sortColumn(1);
    EXPECT_EQ(access.description(E::headerItem(1)), L"sorted descending");
}

TEST_F(Access, RowIsNamedByTheFirstTextColumnOnScreen)
{
    // The order becomes 3, 0, 1, 2, 4, 5. The progress bar and the box are passed over as names,
    // which leaves "Name" as the first text column.
    moveColumn(3, 0);  // progress, box, Name, When, ...
    EXPECT_EQ(access.name(E::rowElement(4)), L"item 4");
    // Position 3 now holds "When", not "Done", because the first move shifted it. A date counts as
    // text, so it takes over as the row's name, in its displayed form.
    moveColumn(3, 0);  // When, progress, box, Name, ...
    EXPECT_EQ(access.name(E::rowElement(4)), L"05.01.2024 13:30:00");
    // The box follows the same rule, since its name is the row's.
    EXPECT_EQ(access.name(E::cell(4, 0)), L"05.01.2024 13:30:00");
}

TEST(AccessCheckMark, FollowsThePaintedBox)
{
    struct Case {
        CellFormat format;
        const wchar_t* text;
        AccessState state;
        const wchar_t* action;
    } cases[] = {
        {CELL_CHECKBOX, L"1", ACCESS_CHECKED, L"Uncheck"},
        {CELL_CHECKBOX, L"7", ACCESS_CHECKED, L"Uncheck"},
        {CELL_CHECKBOX, L"0", 0, L"Check"},
        {CELL_CHECKBOX, L"-1", 0, L"Check"},  // a two-state box is never mixed
        {CELL_CHECKBOX, L"yes", 0, L"Check"},
        {CELL_CHECKBOX3, L"-1", ACCESS_MIXED, L"Toggle"},
        {CELL_CHECKBOX3, L"-9", ACCESS_MIXED, L"Toggle"},
        {CELL_CHECKBOX3, L"0", 0, L"Toggle"},
        {CELL_CHECKBOX3, L"3", ACCESS_CHECKED, L"Toggle"},
    };
    // The text is read as a number and only its sign counts: 7 ticks a box like 1, and "yes"
    // counts as 0. A negative number is mixed in a three-state box and clear in a two-state one.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << testing::PrintToString(c.text));
        TestList list;
        CListAccessibility<TestList> access(list);
        list.addColumn(L"Box", 30, -1, false, c.format, 0);
        list.addItem(c.text, -1, 0, 0);
        // Masked to the two check bits, because the state may carry others, such as the off-screen
        // bit, that this test does not set up.
        EXPECT_EQ(access.state(E::cell(0, 0)) & (ACCESS_CHECKED | ACCESS_MIXED), c.state);
        EXPECT_EQ(access.defaultAction(E::cell(0, 0)), c.action);
    }
}

TEST_F(Access, StatesOfRowsAndCells)
{
    list.setCellFocus(true);
    // Without a modifier the row replaces the selection; with LMK_CONTROL the next call adds to it
    // and moves the focus to row 5.
    list.selectItem(3, 1, 0);
    list.selectItem(5, 1, LMK_CONTROL);  // 3 and 5 selected, 5 focused
    EXPECT_EQ(access.state(E::rowElement(3)) & (ACCESS_SELECTED | ACCESS_FOCUSED), ACCESS_SELECTED);
    EXPECT_EQ(access.state(E::rowElement(4)) & ACCESS_SELECTED, 0u);
    EXPECT_EQ(access.focusElement(), E::rowElement(5));  // several selected: no focus cell
    EXPECT_TRUE(access.state(E::rowElement(5)) & ACCESS_FOCUSED);
    // Back to a single selected row, so the focus can lie on a cell again. Exactly one of the two
    // carries the focus bit: the cell has it and its row does not.
    list.selectItem(6, 2, 0);
    EXPECT_EQ(access.focusElement(), E::cell(6, 2));
    EXPECT_TRUE(access.state(E::cell(6, 2)) & ACCESS_FOCUSED);
    EXPECT_FALSE(access.state(E::rowElement(6)) & ACCESS_FOCUSED);

    host.focused = false;  // the window lost the keyboard focus
    EXPECT_TRUE(access.focusElement().isNone());
    EXPECT_FALSE(access.state(E::cell(6, 2)) & ACCESS_FOCUSED);

    EXPECT_FALSE(access.state(E::rowElement(8)) & ACCESS_OFFSCREEN);  // partly in view
    EXPECT_TRUE(access.state(E::rowElement(9)) & ACCESS_OFFSCREEN);
    EXPECT_TRUE(access.state(E::cell(9, 1)) & ACCESS_OFFSCREEN);
    EXPECT_TRUE(access.state(E::cell(1, 4)) & ACCESS_LINKED);
    // With the read-only flag a click can only select the row, so the default action changes from
    // "Check" to "Select".
    list.ownCellStyle(1, 5)->flags = CELLF_READONLY;
    EXPECT_TRUE(access.state(E::cell(1, 5)) & ACCESS_READONLY);
    EXPECT_EQ(access.defaultAction(E::cell(1, 5)), L"Select");
}

TEST_F(Access, LocationsComeFromTheGeometryAndHitTestsFindThem)
{
    list.vpos = 20;  // one row scrolled off the top: rows 1 .. 9 in view
    for (int32_t row = 1; row <= 9; ++row) {
        for (int32_t position = 0; position < list.getColumnCount(); ++position) {
            SCOPED_TRACE(testing::Message() << row << " " << position);
            // cellAt and getCellRect take positions while the element holds a column index. The
            // columns are not moved in this test, so both numbers agree here.
            const E cell = access.cellAt(row, position);
            ListRect r, expected;
            ASSERT_TRUE(access.location(cell, r));
            ASSERT_TRUE(list.getCellRect(row, position, expected));
            EXPECT_EQ(r, expected);
            if (row < 9) {  // the last one is cut by the window's bottom
                EXPECT_EQ(access.hitTest(centre(r)), cell);
            }
        }
        ListRect r, expected;
        ASSERT_TRUE(access.location(E::rowElement(row), r));
        // Position -1 asks for the rectangle of the whole row.
        ASSERT_TRUE(list.getCellRect(row, -1, expected));
        EXPECT_EQ(r, expected);
    }
    for (int32_t position = 0; position < list.getColumnCount(); ++position) {
        const E item = access.child(E::headerElement(), position);
        ListRect r, expected;
        ASSERT_TRUE(access.location(item, r));
        ASSERT_TRUE(list.getHeaderItemRect(position, expected));
        EXPECT_EQ(r, expected);
        EXPECT_EQ(access.hitTest(centre(r)), item);
    }

    // Out of view, above and below: the row's place as if the window reached it.
    ListRect r;
    // Row 0 lies where the header is painted: scrolling by 20 moved it up by its own height. Its
    // right edge is 380, one less than the 381 pixels of the columns.
    ASSERT_TRUE(access.location(E::rowElement(0), r));
    EXPECT_EQ(r, (ListRect{0, 0, 380, 20}));
    // Row 11 starts 11 rows of 20 pixels below row 0, at 220, past the window's bottom at 200.
    // Column 1 spans 21 to 21 + 80 = 101.
    ASSERT_TRUE(access.location(E::cell(11, 1), r));
    EXPECT_EQ(r, (ListRect{21, 220, 101, 240}));

    struct Case {
        ListPoint point;
        E element;
    } cases[] = {
        {{390, 10}, E::headerElement()},  // header right of the columns
        {{390, 30}, E::rowElement(1)},    // row right of the columns
        {{21, 30}, E::rowElement(1)},     // on a column boundary
        {{-1, 30}, E{}},
        {{400, 30}, E{}},
        {{10, 200}, E{}},
    };
    // The window's size is exclusive: x = 400 and y = 200 are already outside and give no element,
    // as does a negative x.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(access.hitTest(c.point), c.element);
    }
    // A taller window shows empty space, since the last row ends at 240. A point there is still
    // inside the list, so it gives the list and not an empty element.
    host.size = ListPoint{400, 300};
    EXPECT_EQ(access.hitTest(ListPoint{50, 290}), E::listElement());  // below the last row
}

TEST_F(Access, Navigation)
{
    // The order is now 0, 5, 1, 2, 3, 4, so right of column 0 is column 5 and the last child is
    // column 4.
    moveColumn(5, 1);  // by position: box, On, Name, When, Done, Site
    using N = AccessNavigation;
    struct Case {
        E from;
        N direction;
        E to;
    } cases[] = {
        {E::listElement(), N::firstChild, E::headerElement()},
        {E::listElement(), N::lastChild, E::rowElement(11)},
        {E::listElement(), N::next, E{}},
        {E::headerElement(), N::next, E::rowElement(0)},
        {E::headerElement(), N::previous, E{}},
        {E::headerElement(), N::lastChild, E::headerItem(4)},
        {E::headerItem(0), N::right, E::headerItem(5)},
        {E::headerItem(5), N::next, E::headerItem(1)},
        {E::headerItem(0), N::left, E{}},
        {E::headerItem(1), N::down, E::cell(0, 1)},
        {E::rowElement(0), N::previous, E::headerElement()},
        {E::rowElement(4), N::down, E::rowElement(5)},
        {E::rowElement(11), N::next, E{}},
        {E::rowElement(4), N::firstChild, E::cell(4, 0)},
        {E::rowElement(4), N::lastChild, E::cell(4, 4)},
        {E::cell(4, 5), N::left, E::cell(4, 0)},
        {E::cell(4, 5), N::next, E::cell(4, 1)},
        {E::cell(4, 4), N::right, E{}},
        {E::cell(4, 2), N::up, E::cell(3, 2)},
        {E::cell(0, 2), N::up, E::headerItem(2)},
        {E::cell(11, 2), N::down, E{}},
        {E::cell(4, 2), N::parent, E::rowElement(4)},
        {E::cell(12, 2), N::left, E{}},  // gone
    };
    // Left and right follow positions, while up and down keep the column: from row 0, up leads to
    // that column's header item, and down from a header item leads to row 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.from.kind) << " " << c.from.row << " " << c.from.column
                     << " dir " << static_cast<int>(c.direction));
        EXPECT_EQ(access.navigate(c.from, c.direction), c.to);
    }
}

TEST_F(Access, ChildIdsNameEveryElementOnce)
{
    using A = ListAccessModel;
    const E elements[] = {E::listElement(), E::headerElement(), E::headerItem(0),
                          E::headerItem(5), E::rowElement(0),   E::rowElement(11),
                          E::cell(0, 0),    E::cell(11, 5),     E::cell(7, 3)};
    std::vector<int32_t> ids;
    for (const E& e : elements) {
        // An id must survive the round trip through elementOfChildId, and resolve must read it the
        // same way when asked on the list itself.
        const int32_t id = A::childIdOf(e);
        EXPECT_EQ(access.elementOfChildId(id), e) << id;
        EXPECT_EQ(access.resolve(E::listElement(), id), e) << id;
        ids.push_back(id);
    }
    // adjacent_find sees only neighbouring duplicates, so the ids have to be sorted first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

    // A row's id is its index plus 2, as 1 belongs to the header: row 3 gives 5.
    EXPECT_EQ(A::childIdOf(E::rowElement(3)), 5);
    // A cell's id is -((row + 1) * 1024 + column + 1), negative to stay apart from the rows.
    // Column 1023 would spill into the next row's ids, and row 3000000 would overflow 32 bits, so
    // both get 0.
    EXPECT_EQ(A::childIdOf(E::cell(0, 1)), -(1024 + 2));
    EXPECT_EQ(A::childIdOf(E::cell(0, 1023)), 0);  // no id: never confused with another cell
    EXPECT_EQ(A::childIdOf(E::cell(3000000, 1)), 0);
    // 14 would be row 12 and -(13 * 1024 + 1) would be cell (12, 0), both one past the last row.
    // INT32_MIN cannot be negated in 32 bits, so decoding has to cope with it.
    for (int32_t id : {14, -(13 * 1024 + 1), -7, -1024, INT32_MIN})
        EXPECT_TRUE(access.elementOfChildId(id).isNone()) << id;

    // Inside a row or the header object, children count from 1 in display order.
    moveColumn(2, 0);
    // "When" is at the front, so child 1 of a row is column 2. Id 0 means the element asked.
    EXPECT_EQ(access.resolve(E::rowElement(4), 1), E::cell(4, 2));
    EXPECT_EQ(access.resolve(E::rowElement(4), 0), E::rowElement(4));
    EXPECT_EQ(access.resolve(E::headerElement(), 2), E::headerItem(0));
    // A negative id names a cell of the whole list even when a row is asked: here -(10 * 1024 + 2)
    // leads from row 4 to row 9.
    EXPECT_EQ(access.resolve(E::rowElement(4), A::childIdOf(E::cell(9, 1))), E::cell(9, 1));
    EXPECT_TRUE(access.resolve(E::rowElement(4), 7).isNone());
    EXPECT_TRUE(access.resolve(E::rowElement(40), 1).isNone());
}

// The default action on a cell must leave the list, and tell the parent, exactly what a click on
// the cell does.
TEST_F(Access, DefaultActionOnACellIsAClick)
{
    struct Case {
        const char* name;
        int32_t row, column;
        std::vector<int32_t> selectedBefore;
        bool readOnly;
    } cases[] = {
        {"three-state box of an unselected row", 3, 0, {}, false},
        {"two-state box of the only selected row", 3, 5, {3}, false},
        {"box of one of several selected rows", 4, 5, {2, 4, 6}, false},
        {"read-only box", 3, 0, {1}, true},
        {"link", 2, 4, {}, false},
        {"text", 2, 1, {7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccessHost actedHost, clickedHost;
        TestList acted, clicked;
        CListAccessibility<TestList> actedAccess{acted}, clickedAccess{clicked};
        // Before build(), because filling the list can already call listChanged, which uses the
        // model.
        actedHost.model = &actedAccess;
        clickedHost.model = &clickedAccess;
        build(acted, actedHost);
        build(clicked, clickedHost);
        for (TestList* l : {&acted, &clicked}) {
            // Written directly, so the starting selection itself is not reported and both lists
            // start the case alike.
            l->selection = std::set<int32_t>(c.selectedBefore.begin(), c.selectedBefore.end());
            l->ownCellStyle(c.row, c.column)->flags = c.readOnly ? CELLF_READONLY : 0;
        }

        ListRect r;
        // getCellRect wants a position, the case gives a column index.
        ASSERT_TRUE(clicked.getCellRect(c.row, clicked.columnPositionOf(c.column), r));
        // The left button is in the key state when it goes down and gone from it when it comes up,
        // as in real mouse messages.
        clicked.onLButtonDown(LMK_LBUTTON, centre(r));
        clicked.onLButtonUp(0, centre(r));
        EXPECT_TRUE(actedAccess.doDefaultAction(E::cell(c.row, c.column)));

        // Notifications and events are compared as sequences, so the same effects in another order
        // would fail.
        EXPECT_EQ(actedHost.notifications, clickedHost.notifications);
        EXPECT_EQ(acted.selection, clicked.selection);
        EXPECT_EQ(actedHost.events, clickedHost.events);
        for (int32_t column = 0; column < acted.getColumnCount(); ++column)
            EXPECT_EQ(acted.getItemText(c.row, column), clicked.getItemText(c.row, column));
    }

    // A box out of view is scrolled to first, then clicked.
    EXPECT_TRUE(access.doDefaultAction(E::cell(11, 0)));
    EXPECT_EQ(list.getItemText(11, 0), L"0");
    EXPECT_FALSE(access.state(E::cell(11, 0)) & ACCESS_OFFSCREEN);
    // The fixture's own host has recorded nothing since build(), as the cases used their own
    // pairs. Scrolling adds no notification to these three.
    EXPECT_EQ(
        host.notifications,
        (std::vector<NotifyCall>{{11, 0, LN_SELCHANGED}, {11, 0, LN_MODIFIED}, {11, 0, LN_CLICK}}));
    // A column of no width cannot be clicked.
    list.columns[1].width = 0;
    // The total width has to be brought up to date after the direct change. With no width the cell
    // offers no point to click, so the action reports false.
    list.recomputeTotalWidth();
    EXPECT_FALSE(access.doDefaultAction(E::cell(2, 1)));
}

TEST_F(Access, DefaultActionsOfRowsAndHeaderItems)
{
    list.selection = {1, 2};
    EXPECT_TRUE(access.doDefaultAction(E::rowElement(10)));  // off screen: scrolled into view
    EXPECT_EQ(selected(list), std::vector<int32_t>{10});
    EXPECT_FALSE(access.state(E::rowElement(10)) & ACCESS_OFFSCREEN);
    EXPECT_EQ(host.notifications.back(), (NotifyCall{10, 0, LN_SELCHANGED}));

    // Sorts behind the "item" texts, so the ascending sort must carry row 0 to the last place, 11.
    list.setItemText(0, 1, L"zz");
    EXPECT_TRUE(access.doDefaultAction(E::headerItem(1)));
    EXPECT_EQ(list.sortIndex, 1);
    EXPECT_EQ(list.getItemText(11, 1), L"zz");
    EXPECT_FALSE(access.doDefaultAction(E::headerElement()));
    EXPECT_FALSE(access.doDefaultAction(E::cell(12, 1)));
}

TEST_F(Access, SelectFollowsTheClickRules)
{
    struct Case {
        const char* name;
        std::vector<int32_t> before;
        int32_t anchor, row, flags;
        bool result;
        std::vector<int32_t> after;
    } cases[] = {
        {"take", {1, 2}, 1, 5, ACCESS_TAKE_SELECTION | ACCESS_TAKE_FOCUS, true, {5}},
        {"extend from the anchor", {2}, 2, 5, ACCESS_EXTEND_SELECTION, true, {2, 3, 4, 5}},
        {"add", {2}, 2, 5, ACCESS_ADD_SELECTION, true, {2, 5}},
        {"add a selected row", {2, 5}, 2, 5, ACCESS_ADD_SELECTION, true, {2, 5}},
        {"remove", {2, 5}, 2, 5, ACCESS_REMOVE_SELECTION, true, {2}},
        {"remove an unselected row", {2}, 2, 5, ACCESS_REMOVE_SELECTION, true, {2}},
        {"add and remove", {2}, 2, 5, ACCESS_ADD_SELECTION | ACCESS_REMOVE_SELECTION, false, {2}},
        {"take and add", {2}, 2, 5, ACCESS_TAKE_SELECTION | ACCESS_ADD_SELECTION, false, {2}},
        {"unknown bit", {2}, 2, 5, 0x40, false, {2}},
        {"a row that is gone", {2}, 2, 12, ACCESS_TAKE_SELECTION, false, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection and anchor are set afresh for each case, so no case depends on the one before.
        // Extending from anchor 2 to row 5 gives 2, 3, 4, 5.
        list.selection = std::set<int32_t>(c.before.begin(), c.before.end());
        list.anchorItem = c.anchor;
        EXPECT_EQ(access.select(E::rowElement(c.row), c.flags), c.result);
        // Adding and removing do not toggle, unlike a click with Ctrl: repeating either leaves the
        // selection as it was. A refused combination must leave it untouched too.
        EXPECT_EQ(selected(list), c.after);
    }

    list.selection = {3};
    host.focused = false;
    // Taking the focus alone gives the window the keyboard focus and moves the list's focus to the
    // cell's row. The element that then has it is the row, not the cell asked for.
    EXPECT_TRUE(access.select(E::cell(3, 1), ACCESS_TAKE_FOCUS));
    EXPECT_TRUE(host.focused);
    EXPECT_EQ(list.focusItem, 3);
    EXPECT_EQ(access.focusElement(), E::rowElement(3));
}

TEST_F(Access, EventsFollowWhatTheRulesChanged)
{
    using K = AccessEventKind;
    // Plays a whole click on a cell given by column index; a modifier in keyState stays held for
    // both the press and the release.
    auto clickCell = [this](int32_t row, int32_t column, int32_t keyState) {
        ListRect r;
        EXPECT_TRUE(list.getCellRect(row, list.columnPositionOf(column), r));
        list.onLButtonDown(keyState | LMK_LBUTTON, centre(r));
        list.onLButtonUp(keyState, centre(r));
    };
    // The steps share one list and build on each other. Adding row 5 leaves 3 and 5 selected, so
    // removing it returns the focus to row 3; the later Shift click puts it on row 6, whose box
    // Space then toggles.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<AccessEvent> events;
    } steps[] = {
        {"tick a box",
         [&] { clickCell(3, 0, 0); },
         {{K::selection, E::rowElement(3)},
          {K::focus, E::rowElement(3)},
          {K::stateChange, E::cell(3, 0)}}},
        {"add a row",
         [&] { clickCell(5, 1, LMK_CONTROL); },
         {{K::selectionAdd, E::rowElement(5)}, {K::focus, E::rowElement(5)}}},
        {"remove it",
         [&] { clickCell(5, 1, LMK_CONTROL); },
         {{K::selectionRemove, E::rowElement(5)}, {K::focus, E::rowElement(3)}}},
        {"extend",
         [&] { clickCell(6, 1, LMK_SHIFT); },
         {{K::selectionWithin, E::listElement()}, {K::focus, E::rowElement(6)}}},
        {"select all", [&] { list.selectAll(); }, {{K::selectionWithin, E::listElement()}}},
        {"space toggles the focus row's box",
         [&] { list.onKeyDown(LVK_SPACE); },
         {{K::stateChange, E::cell(6, 0)}}},
        {"rename a row",
         [&] { list.setItemText(4, 1, L"renamed"); },
         {{K::nameChange, E::cell(4, 1)}, {K::nameChange, E::rowElement(4)}}},
        {"same text again", [&] { list.setItemText(4, 1, L"renamed"); }, {}},
        {"a row out of view", [&] { list.setItemText(11, 1, L"renamed"); }, {}},
        {"a link's text",
         [&] { list.setItemText(4, 4, L"elsewhere"); },
         {{K::nameChange, E::cell(4, 4)}}},
        {"progress", [&] { list.setItemText(4, 3, L"75"); }, {{K::valueChange, E::cell(4, 3)}}},
        {"sort",
         [&] { list.sortColumn(1); },
         {{K::reorder, E::listElement()},
          {K::selectionWithin, E::listElement()},
          {K::focus, E::listElement()}}},
        {"columns moved (as the column drag reports it)",
         [&] { host.listChanged(ListChange::columnOrder, -1, -1); },
         {{K::reorder, E::listElement()}, {K::reorder, E::headerElement()}}},
        {"key down without the focus",
         [&] {
             // The sort left no focus row, so Down starts at row 0. Without the keyboard focus
             // only the selection is reported, and the focus event stays owing.
             host.focused = false;
             list.onKeyDown(LVK_DOWN);
         },
         {{K::selection, E::rowElement(0)}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared just before the action, so an event left from an earlier step cannot be counted
        // for this one.
        host.events.clear();
        step.act();
        EXPECT_EQ(host.events, step.events);
    }
    host.focused = true;  // the window side asks again when the focus comes back
    // The owed focus event comes out once. The model remembers what it last reported, so asking
    // again gives nothing.
    EXPECT_EQ(access.focusEvents(), (std::vector<AccessEvent>{{K::focus, E::rowElement(0)}}));
    EXPECT_TRUE(access.focusEvents().empty());
}

}  // namespace

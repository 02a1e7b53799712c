// The list's UI Automation providers called in process, as the UI Automation core would call them
// (Wine's client side reads no patterns): properties, fragment navigation, the Grid, Table and
// Selection of the list, SelectionItem of rows, GridItem, TableItem and Toggle of cells, Invoke of
// header items; calls from another thread run on the list's; providers of a gone list say so.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "listctrl/win/ListCtrl.h"
#include "listctrl/win/ListUiaProvider.h"
#include "tests/support/Driver.h"
#include "tests/support/UsedTagsWindow.h"

using namespace listctrl;
using winlayer::ComPtr;

namespace {

using Seen = support::Notified;
// A reference to the window's own record of notifications, so clearing it here empties what the
// window goes on filling.
std::vector<Seen>& seen = support::UsedTagsWindow::notified();

using Simple = ComPtr<IRawElementProviderSimple>;

// Gives an empty string for a null provider, a failed call and a value that is not a string alike.
// Tests that need to tell these apart call GetPropertyValue themselves and look at the result
// code.
std::wstring nameOf(IRawElementProviderSimple* provider)
{
    VARIANT v;
    VariantInit(&v);
    std::wstring name;
    if (provider && SUCCEEDED(provider->GetPropertyValue(UIA_NamePropertyId, &v)) &&
        v.vt == VT_BSTR)
        name.assign(v.bstrVal, SysStringLen(v.bstrVal));
    // Frees the string, which is why the text is copied out first.
    VariantClear(&v);
    return name;
}

// The caller owns the value: one that holds a BSTR needs VariantClear, while numbers and booleans
// hold nothing to free. A null provider leaves it VT_EMPTY, so check vt before trusting a field.
VARIANT property(IRawElementProviderSimple* provider, PROPERTYID id)
{
    VARIANT v;
    VariantInit(&v);
    if (provider)
        provider->GetPropertyValue(id, &v);
    return v;
}

// Asks for the pattern object, then for its typed interface. The result is empty when either step
// fails and also when the provider answers S_OK with no object, so one EXPECT_FALSE covers every
// way of not having a pattern.
template <class Pattern>
ComPtr<Pattern> pattern(IRawElementProviderSimple* provider, PATTERNID id)
{
    ComPtr<IUnknown> unknown;
    ComPtr<Pattern> result;
    if (provider && SUCCEEDED(provider->GetPatternProvider(id, unknown.put())) && unknown)
        unknown->QueryInterface(__uuidof(Pattern), reinterpret_cast<void**>(result.put()));
    return result;
}

// Navigation, hit tests and arrays hand out other interfaces of an element, while the helpers here
// read IRawElementProviderSimple. The result holds its own reference, so it outlives the pointer
// passed in.
Simple simpleOf(IUnknown* unknown)
{
    Simple simple;
    if (unknown)
        unknown->QueryInterface(__uuidof(IRawElementProviderSimple),
                                reinterpret_cast<void**>(simple.put()));
    return simple;
}

// An empty start gives an empty result, so calls can be nested without a check at each step. A
// missing neighbour and a failed Navigate both come back empty.
Simple go(IRawElementProviderSimple* from, NavigateDirection direction)
{
    ComPtr<IRawElementProviderFragment> fragment;
    ComPtr<IRawElementProviderFragment> to;
    if (from == nullptr ||
        FAILED(from->QueryInterface(__uuidof(IRawElementProviderFragment),
                                    reinterpret_cast<void**>(fragment.put()))) ||
        FAILED(fragment->Navigate(direction, to.put())))
        return {};
    return simpleOf(to.get());
}

// Consumes the array: it is destroyed once read, so a caller must not use or destroy it
// afterwards. A null array gives no names.
std::vector<std::wstring> namesIn(SAFEARRAY* array)
{
    std::vector<std::wstring> names;
    LONG low = 0, high = -1;
    if (array == nullptr || FAILED(SafeArrayGetLBound(array, 1, &low)) ||
        FAILED(SafeArrayGetUBound(array, 1, &high)))
        return names;
    for (LONG i = low; i <= high; ++i) {
        IUnknown* element = nullptr;
        // SafeArrayGetElement adds a reference to the interface it copies out, hence the Release
        // once the name is read. Null elements are skipped and leave no gap in the result.
        if (SUCCEEDED(SafeArrayGetElement(array, &i, &element)) && element) {
            names.push_back(nameOf(simpleOf(element).get()));
            element->Release();
        }
    }
    SafeArrayDestroy(array);
    return names;
}

// The used-tags list of support::UsedTagsWindow, with its UI Automation root.
class UiaList : public ::testing::Test {
protected:
    // OLE must be up before the window opens, and the root needs the list's access link, so it
    // comes after both. Messages are pumped in between so that those pending from the opening are
    // handled first.
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_TRUE(used.open());
        driver::pumpFor(100);
        root = makeListUiaProvider(list.accessible.sharedLink(), AccessElement::listElement());
        ASSERT_TRUE(root);
        // Drops whatever opening the window recorded, so tests can compare the whole sequence and
        // not just its end.
        seen.clear();
    }
    void TearDown() override
    {
        // The member would otherwise live until the fixture is destroyed, after OleUninitialize,
        // and COM references must be released before that.
        root = {};
        used.close();
        OleUninitialize();
    }
    // Reaches the cell through the Grid pattern, not by navigation. An index out of range makes
    // GetItem fail and gives an empty result.
    Simple cell(int row, int column)
    {
        ComPtr<IGridProvider> grid = pattern<IGridProvider>(root.get(), UIA_GridPatternId);
        Simple found;
        if (grid)
            grid->GetItem(row, column, found.put());
        return found;
    }
    // The root's first child is the header, so row 0 is the header's next sibling and row r lies r
    // siblings further: row(2) goes header, row 0, row 1, row 2. Past the last row the result is
    // empty.
    Simple row(int r)
    {
        Simple at =
            go(go(root.get(), NavigateDirection_FirstChild).get(), NavigateDirection_NextSibling);
        for (int i = 0; i < r && at; ++i)
            at = go(at.get(), NavigateDirection_NextSibling);
        return at;
    }

    support::UsedTagsWindow used;
    // Bound to a member of used, so used has to stay declared before it.
    CListCtrl<int>& list = used.list;
    Simple root;
};

TEST_F(UiaList, PropertiesAndFragmentNavigation)
{
    struct Case {
        Simple element;
        int controlType;
        const wchar_t* name;
        const wchar_t* automationId;
    };
    Simple header = go(root.get(), NavigateDirection_FirstChild);
    // One case or more for each kind of element. Automation ids count from 0 by position, and a
    // row and its check box both take the name of the row's tag, as "m" for row 1. The last child
    // being "row 4" also fixes the number of rows at five.
    const Case cases[] = {
        {root, 50028, L"Used Tags", L""},
        {header, 50034, L"", L"header"},
        {go(header.get(), NavigateDirection_FirstChild), 50035, L"Tagged", L"column 0"},
        {go(header.get(), NavigateDirection_LastChild), 50035, L"Values", L"column 2"},
        {row(1), 50029, L"m", L"row 1"},
        {go(row(1).get(), NavigateDirection_FirstChild), 50002, L"m", L"row 1 column 0"},
        {go(row(1).get(), NavigateDirection_LastChild), 50020, L"5", L"row 1 column 2"},
        {go(root.get(), NavigateDirection_LastChild), 50029, L"k", L"row 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.automationId));
        ASSERT_TRUE(c.element);
        VARIANT type = property(c.element.get(), UIA_ControlTypePropertyId);
        EXPECT_EQ(type.vt, VT_I4);
        EXPECT_EQ(type.lVal, c.controlType);
        EXPECT_EQ(nameOf(c.element.get()), c.name);
        VARIANT id = property(c.element.get(), UIA_AutomationIdPropertyId);
        // An element with no id may answer with something other than a string. That counts as
        // empty text, which is what the root's case expects.
        EXPECT_EQ(id.vt == VT_BSTR ? std::wstring(id.bstrVal) : std::wstring(), c.automationId);
        VariantClear(&id);
    }
    EXPECT_FALSE(go(root.get(), NavigateDirection_Parent));  // the window's element is the parent
    EXPECT_EQ(nameOf(go(row(0).get(), NavigateDirection_PreviousSibling).get()), L"");
    EXPECT_FALSE(go(row(4).get(), NavigateDirection_NextSibling));
    // The parent of a cell is its row, and row 2 answers with its tag, "z".
    EXPECT_EQ(nameOf(go(cell(2, 1).get(), NavigateDirection_Parent).get()), L"z");

    // Rectangles in screen pixels, from the list's geometry.
    ComPtr<IRawElementProviderFragment> fragment;
    ASSERT_EQ(cell(2, 1)->QueryInterface(__uuidof(IRawElementProviderFragment),
                                         reinterpret_cast<void**>(fragment.put())),
              S_OK);
    UiaRect box{};
    ASSERT_EQ(fragment->get_BoundingRectangle(&box), S_OK);
    ListRect expected;
    ASSERT_TRUE(list.getCellRect(2, 1, expected));
    // getCellRect answers in client coordinates and UI Automation wants screen ones. Only the
    // corner needs converting, as moving the origin leaves width and height alone.
    POINT corner{expected.left, expected.top};
    ClientToScreen(used.window(), &corner);
    EXPECT_EQ(box.left, corner.x);
    EXPECT_EQ(box.top, corner.y);
    EXPECT_EQ(box.width, expected.width());
    EXPECT_EQ(box.height, expected.height());
    ComPtr<IRawElementProviderFragmentRoot> fragmentRoot;
    ASSERT_EQ(root->QueryInterface(__uuidof(IRawElementProviderFragmentRoot),
                                   reinterpret_cast<void**>(fragmentRoot.put())),
              S_OK);
    ComPtr<IRawElementProviderFragment> hit;
    // The middle of the rectangle just read is fed back in, so the way from screen to list
    // coordinates is checked against the way out.
    ASSERT_EQ(fragmentRoot->ElementProviderFromPoint(box.left + box.width / 2,
                                                     box.top + box.height / 2, hit.put()),
              S_OK);
    EXPECT_EQ(nameOf(simpleOf(hit.get()).get()), L"z");
    // Only the root is the fragment root.
    ComPtr<IRawElementProviderFragmentRoot> notRoot;
    EXPECT_EQ(row(0)->QueryInterface(__uuidof(IRawElementProviderFragmentRoot),
                                     reinterpret_cast<void**>(notRoot.put())),
              E_NOINTERFACE);
}

TEST_F(UiaList, GridTableAndTheirItems)
{
    ComPtr<IGridProvider> grid = pattern<IGridProvider>(root.get(), UIA_GridPatternId);
    ASSERT_TRUE(grid);
    int rows = 0, columns = 0;
    EXPECT_EQ(grid->get_RowCount(&rows), S_OK);
    EXPECT_EQ(grid->get_ColumnCount(&columns), S_OK);
    // The header is not counted among the rows.
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(nameOf(cell(1, 2).get()), L"5");
    Simple none;
    // Valid rows are 0 to 4 and valid columns 0 to 2, so these are the first indexes beyond each.
    // The answer is an error, not S_OK with an empty element.
    EXPECT_EQ(grid->GetItem(5, 0, none.put()), E_INVALIDARG);
    EXPECT_EQ(grid->GetItem(0, 3, none.put()), E_INVALIDARG);

    ComPtr<ITableProvider> table = pattern<ITableProvider>(root.get(), UIA_TablePatternId);
    ASSERT_TRUE(table);
    SAFEARRAY* headers = nullptr;
    ASSERT_EQ(table->GetColumnHeaders(&headers), S_OK);
    // The headers come in column order; namesIn also frees the array.
    EXPECT_EQ(namesIn(headers), (std::vector<std::wstring>{L"Tagged", L"Used Tags", L"Values"}));

    ComPtr<IGridItemProvider> item =
        pattern<IGridItemProvider>(cell(3, 1).get(), UIA_GridItemPatternId);
    ASSERT_TRUE(item);
    // Both start at -1, so a call that fails and writes nothing cannot pass for an answer. The
    // cell asked for at (3, 1) must report the same place.
    int rowNumber = -1, column = -1;
    item->get_Row(&rowNumber);
    item->get_Column(&column);
    EXPECT_EQ(rowNumber, 3);
    EXPECT_EQ(column, 1);
    Simple container;
    ASSERT_EQ(item->get_ContainingGrid(container.put()), S_OK);
    EXPECT_EQ(nameOf(container.get()), L"Used Tags");
    ComPtr<ITableItemProvider> tableItem =
        pattern<ITableItemProvider>(cell(3, 1).get(), UIA_TableItemPatternId);
    ASSERT_TRUE(tableItem);
    SAFEARRAY* columnHeader = nullptr;
    // A cell names the header of its own column only, where the table above lists all three.
    ASSERT_EQ(tableItem->GetColumnHeaderItems(&columnHeader), S_OK);
    EXPECT_EQ(namesIn(columnHeader), (std::vector<std::wstring>{L"Used Tags"}));

    // Patterns go where they belong.
    EXPECT_FALSE(pattern<IToggleProvider>(cell(3, 1).get(), UIA_TogglePatternId));
    EXPECT_FALSE(pattern<IGridProvider>(row(3).get(), UIA_GridPatternId));
    EXPECT_FALSE(pattern<ISelectionItemProvider>(cell(3, 1).get(), UIA_SelectionItemPatternId));
}

TEST_F(UiaList, SelectionOfRows)
{
    ComPtr<ISelectionItemProvider> b =
        pattern<ISelectionItemProvider>(row(3).get(), UIA_SelectionItemPatternId);
    ComPtr<ISelectionItemProvider> m =
        pattern<ISelectionItemProvider>(row(1).get(), UIA_SelectionItemPatternId);
    ASSERT_TRUE(b);
    ASSERT_TRUE(m);
    // Select replaces the selection and notifies the owner once, with the row's number.
    ASSERT_EQ(b->Select(), S_OK);
    EXPECT_EQ(list.selection, (std::set<int32_t>{3}));
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_SELCHANGED, 3, 0}}));
    // Row 1 joins row 3 instead of replacing it.
    ASSERT_EQ(m->AddToSelection(), S_OK);
    BOOL selected = FALSE;
    m->get_IsSelected(&selected);
    EXPECT_TRUE(selected);

    ComPtr<ISelectionProvider> selection =
        pattern<ISelectionProvider>(root.get(), UIA_SelectionPatternId);
    ASSERT_TRUE(selection);
    SAFEARRAY* chosen = nullptr;
    ASSERT_EQ(selection->GetSelection(&chosen), S_OK);
    // Row order, not the order of choosing: "b" in row 3 was selected first, yet "m" in row 1 is
    // listed before it.
    EXPECT_EQ(namesIn(chosen), (std::vector<std::wstring>{L"m", L"b"}));
    BOOL multiple = FALSE;
    selection->get_CanSelectMultiple(&multiple);
    EXPECT_TRUE(multiple);

    ASSERT_EQ(b->RemoveFromSelection(), S_OK);
    EXPECT_EQ(list.selection, (std::set<int32_t>{1}));
}

TEST_F(UiaList, ToggleCyclesTheBoxAsAClick)
{
    ComPtr<IToggleProvider> box = pattern<IToggleProvider>(cell(0, 0).get(), UIA_TogglePatternId);
    ASSERT_TRUE(box);
    ToggleState state = ToggleState_Off;
    struct Step {
        ToggleState state;
        const wchar_t* text;
    } steps[] = {{ToggleState_Indeterminate, L"-1"},
                 {ToggleState_Off, L"0"},
                 {ToggleState_On, L"1"},
                 {ToggleState_Indeterminate, L"-1"}};
    // The cell's text carries the state: "-1" is indeterminate, "0" off and "1" on. Three toggles
    // lead from "-1" through "0" and "1" back to "-1", and both text and state are compared before
    // each one.
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.text));
        EXPECT_EQ(list.getItemText(0, 0), step.text);
        ASSERT_EQ(box->get_ToggleState(&state), S_OK);
        EXPECT_EQ(state, step.state);
        // The last step only confirms that the cycle has closed; another toggle would add
        // notifications to the list compared below. The address test works because the loop takes
        // the steps by reference.
        if (&step != &steps[3]) {
            ASSERT_EQ(box->Toggle(), S_OK);
        }
    }
    // The first toggle also selects row 0, hence one LN_SELCHANGED. Each of the three toggles then
    // gives LN_MODIFIED followed by LN_CLICK: 1 + 3 * 2 = 7 entries.
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_SELCHANGED, 0, 0},
                                       {LN_MODIFIED, 0, 0},
                                       {LN_CLICK, 0, 0},
                                       {LN_MODIFIED, 0, 0},
                                       {LN_CLICK, 0, 0},
                                       {LN_MODIFIED, 0, 0},
                                       {LN_CLICK, 0, 0}}));
    // The provider made before the change refuses at once, so the flag is read at the call and not
    // kept from when the provider was made.
    list.ownCellStyle(0, 0)->flags = CELLF_READONLY;
    EXPECT_EQ(box->Toggle(), UIA_E_ELEMENTNOTENABLED);

    ComPtr<IInvokeProvider> sort = pattern<IInvokeProvider>(
        go(go(root.get(), NavigateDirection_FirstChild).get(), NavigateDirection_LastChild).get(),
        UIA_InvokePatternId);
    ASSERT_TRUE(sort);
    // Invoking a header item sorts by its column; the last one is column 2.
    ASSERT_EQ(sort->Invoke(), S_OK);
    EXPECT_EQ(list.sortIndex, 2);
}

// Another thread's call runs on the list's thread: there the list has the keyboard focus, which a
// foreign thread's GetFocus cannot see.
TEST_F(UiaList, CallsFromOtherThreadsRunOnTheListsThread)
{
    // The cell reports the keyboard focus when the window has it and the list's focus is on that
    // cell, so both are set up first.
    SetFocus(used.window());
    list.selectItem(2, 1, 0);
    Simple focusCell = cell(2, 1);
    ASSERT_TRUE(focusCell);
    // The same question asked on the list's own thread, as the value to match from the other one.
    VARIANT here = property(focusCell.get(), UIA_HasKeyboardFocusPropertyId);
    EXPECT_EQ(here.boolVal, VARIANT_TRUE);

    // The bare pointer is passed without COM marshalling, and the client thread never initialises
    // COM, so moving the call to the right thread is left to the provider. focusCell keeps the
    // object alive until after the join.
    IRawElementProviderSimple* shared = focusCell.get();
    VARIANT there;
    VariantInit(&there);
    std::wstring nameThere;
    // Set last, after both results are written. The results themselves are plain variables, read
    // here only after the join.
    std::atomic<bool> done{false};
    std::thread client([&] {
        there = property(shared, UIA_HasKeyboardFocusPropertyId);
        nameThere = nameOf(shared);
        done = true;
    });
    const DWORD start = GetTickCount();
    // This thread has to go on handling messages while the client waits for its answers; joining
    // straight away would leave each waiting for the other. The unsigned subtraction stays right
    // when the tick count wraps, and the limit is ten seconds.
    while (!done && GetTickCount() - start < 10000)
        driver::pumpFor(20);
    client.join();
    // A call that failed would leave the value empty, so the type is checked before the boolean.
    EXPECT_EQ(there.vt, VT_BOOL);
    EXPECT_EQ(there.boolVal, VARIANT_TRUE);
    EXPECT_EQ(nameThere, L"z");
}

TEST_F(UiaList, ProvidersOfGoneElementsSayTheyAreNotAvailable)
{
    // A virtual list's last row goes, and with it its cells.
    support::NamedRowsList named;
    ASSERT_TRUE(named.open(used.parent));
    const std::shared_ptr<AccessLink>& link = named.list.accessible.sharedLink();
    // Made while there are five rows, and read once before the change, so the later errors can
    // only come from the row having gone.
    Simple last = makeListUiaProvider(link, AccessElement::rowElement(4));
    Simple lastName = makeListUiaProvider(link, AccessElement::cell(4, 0));
    EXPECT_EQ(nameOf(last.get()), L"row 4");
    // Leaves rows 0 to 3, so row 4 and its cell now lie just past the end.
    named.list.setItemCount(4);
    VARIANT v;
    VariantInit(&v);
    // Called directly, because nameOf would turn the error into an empty name.
    EXPECT_EQ(last->GetPropertyValue(UIA_NamePropertyId, &v), UIA_E_ELEMENTNOTAVAILABLE);
    ComPtr<IUnknown> none;
    EXPECT_EQ(lastName->GetPatternProvider(UIA_GridItemPatternId, none.put()),
              UIA_E_ELEMENTNOTAVAILABLE);
    // The new last row still answers, which pins the limit from the other side.
    EXPECT_EQ(nameOf(makeListUiaProvider(link, AccessElement::rowElement(3)).get()), L"row 3");

    // Then the whole list.
    Simple item = row(1);
    ASSERT_TRUE(item);
    // The pattern is fetched while the list exists, so that the pattern object itself, and not
    // only the element, is held when the list goes.
    ComPtr<ISelectionItemProvider> select =
        pattern<ISelectionItemProvider>(item.get(), UIA_SelectionItemPatternId);
    ASSERT_TRUE(select);
    // The providers stay alive through the references held here and must answer with the error
    // without reaching for the list. TearDown closes the window again, so close has to bear a
    // second call.
    used.close();
    EXPECT_EQ(item->GetPropertyValue(UIA_NamePropertyId, &v), UIA_E_ELEMENTNOTAVAILABLE);
    EXPECT_EQ(select->Select(), UIA_E_ELEMENTNOTAVAILABLE);
    EXPECT_EQ(root->GetPropertyValue(UIA_NamePropertyId, &v), UIA_E_ELEMENTNOTAVAILABLE);
}

}  // namespace

// The in-place editors under real input (SendInput through the X server): a list of this process
// with a column for each kind of editor, whose parent records every notification. Clicks open the
// editors, typed keys end them, and the cells and notifications show what each end wrote.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RealInput.h"
#include "listctrl/ListDateParts.h"
#include "listctrl/win/ListCtrl.h"
#include "listctrl/win/ListEditors.h"
#include "winlayer/ColourMode.h"

using namespace winlayer;
using namespace listctrl;

namespace {

constexpr int kListId = 1000;

struct Seen {
    int code, item, subItem;
    friend bool operator==(const Seen&, const Seen&) = default;
};
std::vector<Seen> seen;
int defaultButtonPresses = 0;

void record(LPARAM lParam)
{
    const auto* cell = reinterpret_cast<const NMLISTCELL*>(lParam);
    if (cell->hdr.code == static_cast<UINT>(LN_MODIFIED) ||
        cell->hdr.code == static_cast<UINT>(LN_ENDEDIT))
        seen.push_back({static_cast<int>(cell->hdr.code), cell->item, cell->subItem});
}

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        record(lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Column positions (= indexes) of the test list.
enum : int32_t { NAME, COUNT, KIND, COLOUR, WHEN, TIME, DUE, NOTE, COLUMNS };

struct ColumnSetup {
    const wchar_t* title;
    int32_t width;
    CellFormat format;
    CellFlags flags;
};
const ColumnSetup kColumns[COLUMNS] = {
    {L"Name", 110, CELL_EDIT, CELLF_RIGHT},
    {L"Count", 70, CELL_EDIT, CELLF_NUMBER | CELLF_NEGATIVE},
    {L"Kind", 90, CELL_DROPLIST, 0},
    {L"Colour", 90, CELL_DROPLIST, CELLF_COMBO_EDIT},
    {L"When", 150, CELL_DATETIME, 0},
    {L"Time", 90, CELL_DATETIME, CELLF_TIME_ONLY},
    {L"Due", 100, CELL_DATETIME, CELLF_DATE_ONLY | CELLF_DATE_NONE},
    {L"Note", 60, CELL_TEXT, 0},
};

// Fills a list with 20 rows: "name r", "12", "alpha", "red", a date, 09:30:00, a due date, "n".
void fillList(CListCtrl<int>& list)
{
    for (const ColumnSetup& c : kColumns)
        list.addColumn(c.title, c.width, -1, false, c.format, c.flags);
    list.setColumnChoices(KIND, {L"gamma", L"Alpha", L"beta"});
    list.setColumnChoices(COLOUR, {L"red", L"green"});
    for (int r = 0; r < 20; ++r) {
        const int item = list.addItem(L"name " + std::to_wstring(r), -1, 0, 0);
        list.setItemText(item, COUNT, L"12");
        list.setItemText(item, KIND, L"alpha");
        list.setItemText(item, COLOUR, L"red");
        list.setItemText(item, WHEN, L"20200102030405");
        list.setItemText(item, TIME, L"00000000093000");
        list.setItemText(item, DUE, L"20221231000000");
        list.setItemText(item, NOTE, L"n");
    }
    list.setCellFocus(true);
}

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A top-level window at a fixed place with one list over its client area; rows 0 .. 8 or so are
// in full view, every column is.
class EditorsUnderInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = parentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"EditorTestParent";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, L"EditorTestParent", L"editors", WS_POPUP | WS_VISIBLE, 60, 60,
                                 800, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(list.create(parent, RECT{0, 0, 800, 240}, kListId), nullptr);
        fillList(list);
        SetForegroundWindow(parent);
        realinput::settle(300);
        ASSERT_GT(list.rowHeight, 0);
        seen.clear();
    }
    void TearDown() override
    {
        if (parent)
            DestroyWindow(parent);
        UnregisterClassW(L"EditorTestParent", GetModuleHandleW(nullptr));
    }

    // The middle of a cell on the screen, at its column's x (no horizontal scrolling here).
    POINT cell(int item, int position) const
    {
        const int x = list.columnLeft(position) + list.getColumnWidth(position) / 2;
        const int y = list.headerHeight + (item - list.firstVisibleRow()) * list.rowHeight +
                      list.rowHeight / 2;
        return realinput::onScreen(list.hwnd(), x, y);
    }
    // The editor window that holds the focus (the combo box for its inner edit field), or null.
    HWND openEditor() const
    {
        HWND focus = GetFocus();
        if (focus == nullptr || focus == list.hwnd())
            return nullptr;
        if (GetParent(focus) != list.hwnd())
            focus = GetParent(focus);
        return GetParent(focus) == list.hwnd() ? focus : nullptr;
    }
    void typeText(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c) {
            INPUT input[2]{};
            input[0].type = INPUT_KEYBOARD;
            input[0].ki.wScan = *c;
            input[0].ki.dwFlags = KEYEVENTF_UNICODE;
            input[1] = input[0];
            input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
            realinput::settle(80);
        }
    }
    void shiftTab()
    {
        INPUT input[4]{};
        for (INPUT& i : input)
            i.type = INPUT_KEYBOARD;
        input[0].ki.wVk = VK_SHIFT;
        input[1].ki.wVk = VK_TAB;
        input[2].ki.wVk = VK_TAB;
        input[2].ki.dwFlags = KEYEVENTF_KEYUP;
        input[3].ki.wVk = VK_SHIFT;
        input[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, input, sizeof(INPUT));
        realinput::settle(250);
    }
    std::vector<Seen> modified() const
    {
        std::vector<Seen> result;
        for (const Seen& s : seen)
            if (s.code == LN_MODIFIED)
                result.push_back(s);
        return result;
    }
    SYSTEMTIME pickerValue(HWND picker, LRESULT& kind) const
    {
        SYSTEMTIME value{};
        kind = SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value));
        return value;
    }

    HWND parent = nullptr;
    CListCtrl<int> list;
};

// Each text box: typing replaces the selected text, and the key that ends the edit decides what is
// written and told.
TEST_F(EditorsUnderInput, TextBoxEndsByKey)
{
    struct Case {
        const char* name;
        WORD key;
        const wchar_t* written;
        bool told;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, L"typed", true},
        {"Escape", VK_ESCAPE, L"name 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.setItemText(1, NAME, L"name 1");
        seen.clear();
        realinput::click(cell(1, NAME));
        HWND editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(className(editor), L"PelloranListEdit");
        EXPECT_FALSE(GetWindowLongW(editor, GWL_STYLE) & ES_RIGHT) << "a cell's alignment is not "
                                                                      "the editor's";
        EXPECT_TRUE(list.editState().editing);
        typeText(L"typed");
        realinput::key(c.key);
        EXPECT_EQ(list.getItemText(1, NAME), c.written);
        const std::vector<Seen> told{{LN_MODIFIED, 1, NAME}};
        EXPECT_EQ(modified(), c.told ? told : std::vector<Seen>());
        EXPECT_FALSE(list.editState().editing);
        EXPECT_EQ(GetFocus(), list.hwnd());
        EXPECT_FALSE(IsWindowVisible(editor));
        EXPECT_TRUE(std::find_if(seen.begin(), seen.end(),
                                 [](const Seen& s) { return s.code == LN_ENDEDIT; }) == seen.end())
            << "the editor's report stays with the list";
    }
}

// A number cell takes digits, refuses letters, and '-' flips the sign of the whole value.
TEST_F(EditorsUnderInput, NumberCellFiltersWhatIsTyped)
{
    realinput::click(cell(2, COUNT));
    HWND editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(GetWindowLongW(editor, GWL_STYLE) & ES_RIGHT);
    typeText(L"3a");  // replaces the selected "12"
    typeText(L"-");
    realinput::key(VK_RETURN);
    EXPECT_EQ(list.getItemText(2, COUNT), L"-3");
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 2, COUNT}}));
}

// Tab commits and opens the next cell's editor; Shift+Tab goes back.
TEST_F(EditorsUnderInput, TabChainsToTheNextEditableCell)
{
    realinput::click(cell(3, NAME));
    ASSERT_NE(openEditor(), nullptr);
    typeText(L"first");
    realinput::key(VK_TAB);
    EXPECT_EQ(list.getItemText(3, NAME), L"first");
    EXPECT_EQ(list.focusSubItem, COUNT);
    HWND next = openEditor();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(className(next), L"PelloranListEdit");
    EXPECT_TRUE(list.editState().editing);
    typeText(L"7");
    shiftTab();
    EXPECT_EQ(list.getItemText(3, COUNT), L"7");
    EXPECT_EQ(list.focusSubItem, NAME);
    ASSERT_NE(openEditor(), nullptr);
    realinput::key(VK_ESCAPE);
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 3, NAME}, {LN_MODIFIED, 3, COUNT}}));
}

// Turning the wheel over the list ends the edit as a loss of focus: what was typed is kept.
TEST_F(EditorsUnderInput, WheelEndsTheEditAndKeepsTheText)
{
    realinput::click(cell(2, NAME));
    ASSERT_NE(openEditor(), nullptr);
    typeText(L"wheeled");
    realinput::moveTo(cell(5, NOTE));
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &wheel, sizeof wheel);
    realinput::settle(300);
    EXPECT_FALSE(list.editState().editing);
    EXPECT_EQ(GetFocus(), list.hwnd());
    EXPECT_EQ(list.getItemText(2, NAME), L"wheeled");
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 2, NAME}}));
}

// A row partly below the client area is scrolled into view, and its editor opens 250 ms later.
TEST_F(EditorsUnderInput, PartlyHiddenCellOpensAfterTheDelay)
{
    const int visible = list.visibleRowCount(false);
    ASSERT_LT(visible, list.visibleRowCount(true)) << "the last row shown is cut off";
    const int top = list.headerHeight + visible * list.rowHeight;
    ASSERT_LT(top + 1, list.clientSize().y);
    realinput::moveTo(realinput::onScreen(list.hwnd(), 30, top + 1));
    realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
    realinput::settle(20);
    realinput::sendMouse(MOUSEEVENTF_LEFTUP);
    realinput::settle(60);
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_FALSE(list.editState().editing);
    realinput::settle(500);
    EXPECT_TRUE(list.isItemVisible(visible, NAME, false));
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_TRUE(list.editState().editing);
    realinput::key(VK_ESCAPE);
}

// The pick-only drop list opens on the choice that matches in another case, lists its choices
// sorted, and one left without a choice writes the empty text.
TEST_F(EditorsUnderInput, PickOnlyDropList)
{
    realinput::click(cell(1, KIND));
    HWND combo = openEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(className(combo), L"PelloranListCombo");
    std::vector<std::wstring> entries;
    for (int i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t text[32] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    realinput::key(VK_RETURN);
    EXPECT_EQ(list.getItemText(1, KIND), L"Alpha");

    list.setItemText(2, KIND, L"violet");
    seen.clear();
    realinput::click(cell(2, KIND));
    combo = openEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    realinput::click(cell(2, NOTE));  // the focus goes back to the list
    EXPECT_EQ(list.getItemText(2, KIND), L"");
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 2, KIND}}));
    EXPECT_FALSE(list.editState().editing);
}

// The editable drop list's inner field takes the typing and its keys end the edit.
TEST_F(EditorsUnderInput, EditableDropListTakesTypedText)
{
    realinput::click(cell(4, COLOUR));
    HWND combo = openEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(className(GetFocus()), L"Edit") << "the focus is in the inner field";
    typeText(L"teal");
    realinput::key(VK_RETURN);
    EXPECT_EQ(list.getItemText(4, COLOUR), L"teal");
    EXPECT_EQ(GetFocus(), list.hwnd());
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 4, COLOUR}}));
}

// A time-only cell opens at its time on the picker's current date and writes zeros for the date.
TEST_F(EditorsUnderInput, TimeOnlyPicker)
{
    realinput::click(cell(1, TIME));
    HWND picker = openEditor();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(className(picker), L"PelloranListDate");
    EXPECT_TRUE(GetWindowLongW(picker, GWL_STYLE) & DTS_UPDOWN);
    LRESULT kind = 0;
    const SYSTEMTIME shown = pickerValue(picker, kind);
    SYSTEMTIME today{};
    GetLocalTime(&today);
    EXPECT_EQ(kind, GDT_VALID);
    EXPECT_EQ(shown.wHour, 9);
    EXPECT_EQ(shown.wMinute, 30);
    EXPECT_EQ(shown.wSecond, 0);
    EXPECT_EQ(shown.wYear, today.wYear);
    realinput::key(VK_RETURN);
    EXPECT_EQ(list.getItemText(1, TIME), L"00000000093000");
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 1, TIME}}));
}

// A picker that may hold no date: an empty cell opens with its box clear, and a cleared box
// commits the empty text; a date-only cell keeps its time at zero.
TEST_F(EditorsUnderInput, DatePickerWithoutDate)
{
    realinput::click(cell(1, DUE));
    HWND picker = openEditor();
    ASSERT_NE(picker, nullptr);
    LRESULT kind = 0;
    const SYSTEMTIME shown = pickerValue(picker, kind);
    EXPECT_EQ(kind, GDT_VALID);
    EXPECT_EQ(shown.wYear, 2022);
    EXPECT_EQ(shown.wDay, 31);
    SYSTEMTIME none{};  // the user clears the box
    ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&none)));
    realinput::key(VK_RETURN);
    EXPECT_EQ(list.getItemText(1, DUE), L"");

    realinput::click(cell(1, DUE));
    picker = openEditor();
    ASSERT_NE(picker, nullptr);
    pickerValue(picker, kind);
    EXPECT_EQ(kind, GDT_NONE);
    SYSTEMTIME picked{2023, 7, 0, 14, 18, 45, 10, 0};
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    realinput::key(VK_RETURN);
    EXPECT_EQ(list.getItemText(1, DUE), L"20230714000000");
}

// The calendar of a date picker does not end the edit: a day picked in it comes back into the
// picker, which has the focus again, and Enter commits it.
TEST_F(EditorsUnderInput, CalendarKeepsTheEditOpen)
{
    realinput::click(cell(2, WHEN));
    HWND picker = openEditor();
    ASSERT_NE(picker, nullptr);
    RECT frame{};
    GetWindowRect(picker, &frame);
    realinput::click(POINT{frame.right - 6, (frame.top + frame.bottom) / 2});  // the drop button
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(IsWindowVisible(calendar));
    EXPECT_TRUE(list.editState().editing);
    RECT area{};
    GetWindowRect(calendar, &area);
    // A day in the middle of the month's grid (January 2020 shows its 2nd in the first row).
    realinput::click(
        POINT{(area.left + area.right) / 2, area.top + (area.bottom - area.top) * 3 / 5});
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), picker);
    EXPECT_TRUE(list.editState().editing);
    realinput::key(VK_RETURN);
    EXPECT_FALSE(list.editState().editing);
    const std::wstring written = list.getItemText(2, WHEN);
    EXPECT_EQ(written.substr(0, 6), L"202001");
    EXPECT_NE(written.substr(6, 2), L"02") << written;
    EXPECT_EQ(written.size(), 14u);
}

// Inside a dialog, Enter and Escape end the edit and never reach the dialog's buttons.
INT_PTR CALLBACK dialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ++defaultButtonPresses;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        record(lParam);
    return FALSE;
}

// A dialog with a default OK button, then the list (in tab order after OK) and a button "After"
// behind it; its messages go through the dialog manager, as in a modal loop.
class EditorsInADialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        struct alignas(4) Template {
            DLGTEMPLATE dialog;
            WORD menu, windowClass, title;
            DLGITEMTEMPLATE ok;
            WORD okClass[2];
            WCHAR okText[3];
            WORD okExtra;
        } t{};
        t.dialog.style = WS_POPUP | WS_VISIBLE;
        t.dialog.cdit = 1;
        t.dialog.x = 40;
        t.dialog.y = 40;
        t.dialog.cx = 300;
        t.dialog.cy = 160;
        t.ok.style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP;
        t.ok.x = 240;
        t.ok.y = 140;
        t.ok.cx = 50;
        t.ok.cy = 14;
        t.ok.id = IDOK;
        t.okClass[0] = 0xFFFF;
        t.okClass[1] = 0x0080;
        t.okText[0] = L'O';
        t.okText[1] = L'K';
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &t.dialog, nullptr,
                                            dialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(list.create(dialog, RECT{0, 0, 500, 200}, kListId), nullptr);
        SetWindowLongW(list.hwnd(), GWL_STYLE, GetWindowLongW(list.hwnd(), GWL_STYLE) | WS_TABSTOP);
        after = CreateWindowExW(0, L"BUTTON", L"After", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 210,
                                60, 20, dialog, reinterpret_cast<HMENU>(3), nullptr, nullptr);
        ASSERT_NE(after, nullptr);
        fillList(list);
        SetForegroundWindow(dialog);
        SetFocus(list.hwnd());
        pump(300);
        seen.clear();
        defaultButtonPresses = 0;
    }
    void TearDown() override
    {
        if (dialog)
            DestroyWindow(dialog);
    }

    void pump(DWORD ms) const
    {
        const DWORD end = GetTickCount() + ms;
        do {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (!IsDialogMessageW(dialog, &m)) {
                    TranslateMessage(&m);
                    DispatchMessageW(&m);
                }
            }
            Sleep(5);
        } while (GetTickCount() < end);
    }
    void press(std::initializer_list<WORD> held, WORD key) const
    {
        realinput::chord(held, key);
        pump(250);
    }
    // A click on the name of the first row, which opens its editor.
    void clickFirstName() const
    {
        const int y = list.headerHeight + list.rowHeight / 2;
        const POINT name = realinput::onScreen(list.hwnd(), 40, y);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dx = MulDiv(name.x, 65536, GetSystemMetrics(SM_CXSCREEN));
        move.mi.dy = MulDiv(name.y, 65536, GetSystemMetrics(SM_CYSCREEN));
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &move, sizeof move);
        pump(60);
        realinput::sendMouse(MOUSEEVENTF_LEFTDOWN);
        pump(30);
        realinput::sendMouse(MOUSEEVENTF_LEFTUP);
        pump(GetDoubleClickTime() + 150);
    }

    HWND dialog = nullptr;
    HWND after = nullptr;
    CListCtrl<int> list;
};

TEST_F(EditorsInADialog, EnterAndEscapeEndTheEditOnly)
{
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        clickFirstName();
        ASSERT_TRUE(list.editState().editing);
        press({}, key);
        EXPECT_FALSE(list.editState().editing);
        EXPECT_EQ(GetFocus(), list.hwnd());
    }
    EXPECT_EQ(defaultButtonPresses, 0);
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_MODIFIED, 0, NAME}}));
}

// Tab keeps to the list's cells; Ctrl+Tab and Ctrl+Shift+Tab leave the list for the next and the
// previous control, so a keyboard user is never trapped in it.
TEST_F(EditorsInADialog, CtrlTabLeavesTheListTabStaysInIt)
{
    enum Focus { LIST, OK_BUTTON, AFTER };
    const struct {
        const char* name;
        std::initializer_list<WORD> held;
        Focus focus;
    } cases[] = {
        {"Tab", {}, LIST},
        {"Shift+Tab", {VK_SHIFT}, LIST},
        {"Ctrl+Tab", {VK_CONTROL}, AFTER},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, OK_BUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFocus(list.hwnd());
        pump(100);
        press(c.held, VK_TAB);
        const HWND expected[] = {list.hwnd(), GetDlgItem(dialog, IDOK), after};
        EXPECT_EQ(GetFocus(), expected[c.focus]);
    }
}

// In an open editor Ctrl+Tab first ends the edit as Tab would, keeping the typed text, then
// leaves the list; no editor opens in the next cell.
TEST_F(EditorsInADialog, CtrlTabFromAnEditorKeepsTheTextAndLeaves)
{
    clickFirstName();
    ASSERT_TRUE(list.editState().editing);
    for (wchar_t c : std::wstring(L"kept")) {
        INPUT input[2]{};
        input[0].type = INPUT_KEYBOARD;
        input[0].ki.wScan = c;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1] = input[0];
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        pump(80);
    }
    press({VK_CONTROL}, VK_TAB);
    EXPECT_FALSE(list.editState().editing);
    EXPECT_EQ(list.getItemText(0, NAME), L"kept");
    EXPECT_EQ(GetFocus(), after);
    EXPECT_EQ(seen, (std::vector<Seen>{{LN_MODIFIED, 0, NAME}}));
    EXPECT_EQ(defaultButtonPresses, 0);
}

}  // namespace

namespace {

// The list in the dark palette, whose date editor is the list's own field, for the life of the
// object. The test's parent passes no settings on, so the list is told itself.
class DarkPalette {
public:
    explicit DarkPalette(HWND listWindow) : list(listWindow) { apply(ColourMode::dark); }
    ~DarkPalette() { apply(std::nullopt); }
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;

private:
    void apply(std::optional<ColourMode> mode)
    {
        setColourMode(mode);
        SendMessageW(list, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    }
    HWND list;
};

// How many Right presses from Home reach the first part of a kind in the user's picture.
int rightPressesTo(std::initializer_list<DatePartKind> kinds, CellFlags flags)
{
    wchar_t date[80] = {}, time[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date, 80);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time, 80);
    const std::wstring picture = (flags & CELLF_TIME_ONLY)   ? std::wstring(time)
                                 : (flags & CELLF_DATE_ONLY) ? std::wstring(date)
                                                             : std::wstring(date) + L" " + time;
    int presses = 0;
    for (const DatePart& part : parseDatePicture(picture)) {
        if (std::find(kinds.begin(), kinds.end(), part.kind) != kinds.end())
            return presses;
        presses += isEditableDatePart(part.kind) ? 1 : 0;
    }
    return -1;
}

}  // namespace

// Outside the light palette the date editor is the list's own field, and it edits as the picker
// does: Right moves to a part, Up and Down step it, digits type into it, Space clears the box of
// a cell that may hold no date; Enter writes, Escape does not, Tab writes and moves on.
TEST_F(EditorsUnderInput, OwnDateFieldEditsByKeys)
{
    DarkPalette dark(list.hwnd());
    struct Case {
        const char* name;
        int32_t column;
        std::initializer_list<DatePartKind> part;
        std::vector<WORD> keys;  // after Home and the moves to the part
        const wchar_t* written;
    };
    const CellFlags whenFlags = 0;
    const Case cases[] = {
        {"Up on the month", WHEN, {DatePartKind::month}, {VK_UP, VK_RETURN}, L"20200202030405"},
        {"digits into the day",
         WHEN,
         {DatePartKind::day},
         {'1', '5', VK_RETURN},
         L"20200115030405"},
        {"Down on the year, Escape",
         WHEN,
         {DatePartKind::year},
         {VK_DOWN, VK_ESCAPE},
         L"20200102030405"},
        {"Down on the year, Tab", WHEN, {DatePartKind::year}, {VK_DOWN, VK_TAB}, L"20190102030405"},
        {"Up on the hour of a time",
         TIME,
         {DatePartKind::hour12, DatePartKind::hour24},
         {VK_UP, VK_RETURN},
         L"00000000103000"},
        {"minutes typed into a time",
         TIME,
         {DatePartKind::minute},
         {'4', '5', VK_RETURN},
         L"00000000094500"},
        {"Space clears the box", DUE, {DatePartKind::day}, {VK_SPACE, VK_RETURN}, L""},
        {"Up on a date-only day, round its month",
         DUE,
         {DatePartKind::day},
         {VK_UP, VK_RETURN},
         L"20221201000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.setItemText(1, WHEN, L"20200102030405");
        list.setItemText(1, TIME, L"00000000093000");
        list.setItemText(1, DUE, L"20221231000000");
        seen.clear();
        realinput::click(cell(1, c.column));
        HWND field = openEditor();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(className(field), L"PelloranListDateField");
        const CellFlags flags = c.column == TIME  ? CELLF_TIME_ONLY
                                : c.column == DUE ? CELLF_DATE_ONLY
                                                  : whenFlags;
        const int moves = rightPressesTo(c.part, flags);
        ASSERT_GE(moves, 0);
        realinput::key(VK_HOME);
        for (int i = 0; i < moves; ++i)
            realinput::key(VK_RIGHT);
        for (WORD key : c.keys)
            realinput::key(key);
        EXPECT_EQ(list.getItemText(1, c.column), c.written);
        if (GetFocus() != list.hwnd())
            realinput::key(VK_ESCAPE);  // Tab opened the next cell's editor
        EXPECT_FALSE(list.editState().editing);
    }
}

// The field's calendar: F4 opens it in the palette's colours without ending the edit, Escape
// closes it and leaves the date, a day clicked in it comes back into the field, Enter writes it.
TEST_F(EditorsUnderInput, OwnDateFieldCalendarPicksADay)
{
    DarkPalette dark(list.hwnd());
    realinput::click(cell(2, WHEN));
    HWND field = openEditor();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(SendMessageW(field, DTM_GETMONTHCAL, 0, 0), 0) << "closed";
    realinput::key(VK_F4);
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(field, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), calendar);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(calendar, MCM_GETCOLOR, MCSC_MONTHBK, 0)),
              static_cast<COLORREF>(list.colours.windowColour));
    realinput::key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), field);
    EXPECT_TRUE(list.editState().editing);

    RECT frame{};
    GetWindowRect(field, &frame);
    realinput::click(POINT{frame.right - 4, (frame.top + frame.bottom) / 2});  // the drop button
    ASSERT_TRUE(IsWindowVisible(calendar));
    RECT area{};
    GetWindowRect(calendar, &area);
    EXPECT_GE(area.top, frame.bottom) << "below the field";
    // A day in the middle of the month's grid (January 2020 shows its 2nd in the first row).
    realinput::click(
        POINT{(area.left + area.right) / 2, area.top + (area.bottom - area.top) * 3 / 5});
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), field);
    EXPECT_TRUE(list.editState().editing);
    realinput::key(VK_RETURN);
    EXPECT_FALSE(list.editState().editing);
    const std::wstring written = list.getItemText(2, WHEN);
    EXPECT_EQ(written.substr(0, 6), L"202001");
    EXPECT_NE(written.substr(6, 2), L"02") << written;
    EXPECT_EQ(written.substr(8), L"030405") << "the time stays";
}

// A click elsewhere while the calendar is open ends the edit as a click away from the field does:
// the calendar goes, the date is written as it was.
TEST_F(EditorsUnderInput, OwnDateFieldEndsWhenTheCalendarLosesTheFocus)
{
    DarkPalette dark(list.hwnd());
    realinput::click(cell(2, WHEN));
    HWND field = openEditor();
    ASSERT_NE(field, nullptr);
    realinput::key(VK_F4);
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(field, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    realinput::click(cell(5, NOTE));
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_FALSE(IsWindowVisible(field));
    EXPECT_FALSE(list.editState().editing);
    EXPECT_EQ(list.getItemText(2, WHEN), L"20200102030405");
    EXPECT_EQ(modified(), (std::vector<Seen>{{LN_MODIFIED, 2, WHEN}}));
}

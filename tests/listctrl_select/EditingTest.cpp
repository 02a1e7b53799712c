// What a number cell lets the user type, and what the end of an edit writes and reports.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/SelectHost.h"

using namespace listctrl;

namespace {

constexpr CellFlags kInt = CELLF_NUMBER;
// With CELLF_NEGATIVE a typed minus becomes a sign toggle that rewrites the whole number. Without
// it, as in kInt, a minus is an ordinary character, accepted only at position 0.
constexpr CellFlags kSigned = CELLF_NUMBER | CELLF_NEGATIVE;
constexpr CellFlags kDecimal = CELLF_DECIMAL;
constexpr CellFlags kSignedDecimal = CELLF_DECIMAL | CELLF_NEGATIVE;
constexpr CellFlags kFilter = CELLF_NUMBER | CELLF_OPERATORS;

// One character typed into a field whose selection is [start, end): accepted (the field inserts
// it), refused, or swallowed with the field's text and selection replaced (`after`).
TEST(NumberFilter, Table)
{
    // Refused and swallowed keys both have accepted false; only the expected text and selection
    // tell them apart.
    struct Case {
        const char* name;
        CellFlags flags;
        const wchar_t* text;
        int32_t start, end;
        // Control codes arrive here as characters too: 8 passes so that the field can delete,
        // while 3, 22 and 24 are refused in a number cell.
        wchar_t ch;
        // The decision looks at what the selection would replace. In "3.14" with [1, 2) selected a
        // new point is accepted, because the old one goes away; with the caret at 4 it would be a
        // second point and is refused. An operator is taken in front of digits but not after one,
        // and "=" may follow ">" while ">" may not follow "=".
        bool accepted;
        // A sign flip goes through the numeric value, so the text can change by more than its
        // sign: "2.5" becomes "-2.500000", and an empty field becomes "0". Integers saturate at 32
        // bits: "99999999999" is read as 2147483647 and gives "-2147483647". The most negative
        // value has no positive counterpart, so that text, and anything below it, stays as it was.
        const wchar_t* after;  // text afterwards (the field's own insertion not applied)
        // A flip shifts both ends by the one character gained or lost: "345" with [0, 3) becomes
        // "-345" with [1, 4). They stop at 0, so "-7" with the caret at 0 gives "7" with the caret
        // still at 0.
        int32_t afterStart, afterEnd;
    };
    const Case cases[] = {
        {"plain text takes anything", 0, L"ab", 2, 2, L'x', true, L"ab", 2, 2},
        {"digit", kInt, L"12", 2, 2, L'3', true, L"12", 2, 2},
        {"letter", kInt, L"12", 2, 2, L'a', false, L"12", 2, 2},
        {"blank", kInt, L"12", 2, 2, L' ', false, L"12", 2, 2},
        {"backspace", kInt, L"12", 2, 2, 8, true, L"12", 2, 2},
        {"Ctrl+C", kInt, L"12", 0, 2, 3, false, L"12", 0, 2},
        {"Ctrl+V", kInt, L"12", 2, 2, 22, false, L"12", 2, 2},
        {"Ctrl+X", kInt, L"12", 0, 2, 24, false, L"12", 0, 2},
        {"flip 12", kSigned, L"12", 2, 2, L'-', false, L"-12", 3, 3},
        {"flip -12", kSigned, L"-12", 3, 3, L'-', false, L"12", 2, 2},
        {"flip empty", kSigned, L"", 0, 0, L'-', false, L"0", 1, 1},
        {"flip keeps a selection", kSigned, L"345", 0, 3, L'-', false, L"-345", 1, 4},
        {"flip at the front stays in the text", kSigned, L"-7", 0, 0, L'-', false, L"7", 0, 0},
        {"flip decimal", kSignedDecimal, L"2.5", 3, 3, L'-', false, L"-2.500000", 4, 4},
        {"flip most negative keeps it", kSigned, L"-2147483648", 11, 11, L'-', false,
         L"-2147483648", 11, 11},
        {"flip most positive", kSigned, L"2147483647", 10, 10, L'-', false, L"-2147483647", 11, 11},
        {"flip reads 32 bits", kSigned, L"99999999999", 0, 0, L'-', false, L"-2147483647", 1, 1},
        {"flip below 32 bits keeps it", kSigned, L"-99999999999", 0, 0, L'-', false,
         L"-99999999999", 0, 0},
        {"minus in front", kInt, L"12", 0, 0, L'-', true, L"12", 0, 0},
        {"minus between digits", kInt, L"12", 1, 1, L'-', false, L"12", 1, 1},
        {"minus after digits", kInt, L"12", 2, 2, L'-', false, L"12", 2, 2},
        {"second minus in front", kInt, L"-5", 0, 0, L'-', true, L"-5", 0, 0},
        {"point in an integer", kInt, L"3", 1, 1, L'.', false, L"3", 1, 1},
        {"point in a decimal", kDecimal, L"3", 1, 1, L'.', true, L"3", 1, 1},
        {"digits after the point", kDecimal, L"3.1", 3, 3, L'4', true, L"3.1", 3, 3},
        {"leading point", kDecimal, L"5", 0, 0, L'.', true, L"5", 0, 0},
        {"second point", kDecimal, L"3.14", 4, 4, L'.', false, L"3.14", 4, 4},
        {"point over the old point", kDecimal, L"3.14", 1, 2, L'.', true, L"3.14", 1, 2},
        {"operator without the flag", kInt, L"", 0, 0, L'>', false, L"", 0, 0},
        {">= then 10", kFilter, L">=1", 3, 3, L'0', true, L">=1", 3, 3},
        {"= after >", kFilter, L">", 1, 1, L'=', true, L">", 1, 1},
        {"< then 5", kFilter, L"<", 1, 1, L'5', true, L"<", 1, 1},
        {"= then 7", kFilter, L"=", 1, 1, L'7', true, L"=", 1, 1},
        {"<> then 3", kFilter, L"<>", 2, 2, L'3', true, L"<>", 2, 2},
        {"> after =", kFilter, L"=", 1, 1, L'>', false, L"=", 1, 1},
        {"< after =", kFilter, L"=", 1, 1, L'<', false, L"=", 1, 1},
        {"operator after a digit", kFilter, L"5", 1, 1, L'>', false, L"5", 1, 1},
        {"second >", kFilter, L">", 1, 1, L'>', false, L">", 1, 1},
        {"operator in front of digits", kFilter, L"10", 0, 0, L'>', true, L"10", 0, 0},
        {"selection past the end", kInt, L"12", 5, 9, L'3', true, L"12", 5, 9},
    };
    // The field is rebuilt for each row, because the filter edits it in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberField field{c.text, c.start, c.end};
        EXPECT_EQ(filterNumberChar(c.flags, c.ch, field), c.accepted);
        EXPECT_EQ(field.text, c.after);
        EXPECT_EQ(field.start, c.afterStart);
        EXPECT_EQ(field.end, c.afterEnd);
    }
}

// A list with a text column, a date column and a drop list (alpha, beta), where every editor
// opens.
class EndOfEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        attachHost(list, host);
        host.editorOpens = true;
        list.addColumn(L"Name", 100, -1, false, CELL_EDIT, 0);
        list.addColumn(L"When", 100, -1, false, CELL_DATETIME, 0);
        list.addColumn(L"Kind", 100, -1, false, CELL_DROPLIST, 0);
        for (int i = 0; i < 5; ++i) {
            // Rows are added with format 0, so the format of the column decides which editor
            // opens.
            list.addItem(L"name " + std::to_wstring(i), -1, 0, 0);
            list.setItemText(i, 1, L"20200102030405");
            list.setItemText(i, 2, L"alpha");
        }
        // The drop list needs choices before it can be edited; with an empty set editItem returns
        // false.
        list.setColumnChoices(2, {L"alpha", L"beta"});
        list.setCellFocus(true);
    }
    void open(int32_t item, int32_t position)
    {
        // A failed ASSERT here leaves only this helper, so the calling test still runs on after
        // it.
        ASSERT_TRUE(list.editItem(item, position));
        ASSERT_TRUE(list.editState().editing);
        host.notifications.clear();
        host.invalidatedRects.clear();
    }
    // Declared before the list, so it is destroyed after it and the list never outlives its host.
    SelectHost host;
    TestList list;
};

TEST_F(EndOfEdit, WritesReportsAndRepaintsTheRow)
{
    struct Case {
        const char* name;
        // The key that ended the edit, with 0 meaning that focus left. Only Escape (27) discards
        // the text; Tab (9) writes it and is also posted on.
        uint16_t key;
        bool written;
        bool tabPosted;
    };
    const Case cases[] = {
        {"Enter", 13, true, false},
        {"focus lost", 0, true, false},
        {"Tab", 9, true, true},
        {"Escape", 27, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the cell, since the previous row may have left "after" in it.
        list.setItemText(2, 0, L"before");
        open(2, 0);
        // open() does not clear the posted keys, so this is done here.
        host.keysPosted.clear();
        list.onEndEdit(2, 0, c.key, L"after", nullptr);
        EXPECT_FALSE(list.editState().editing);
        EXPECT_EQ(list.getItemText(2, 0), c.written ? L"after" : L"before");
        const std::vector<NotifyCall> modified{{2, 0, LN_MODIFIED}};
        EXPECT_EQ(host.notifications, c.written ? modified : std::vector<NotifyCall>());
        EXPECT_EQ(host.keysPosted,
                  c.tabPosted ? std::vector<uint32_t>{9} : std::vector<uint32_t>());
        // The repaint covers the full row, 0 to 299 across three columns of 100, and happens even
        // when Escape wrote nothing. The inner parentheses keep the macro from splitting its
        // arguments at the commas.
        EXPECT_EQ(host.invalidatedRects, std::vector<ListRect>{(ListRect{0, 60, 299, 80})});
    }
}

TEST_F(EndOfEdit, ReportsTheColumnIndexOfTheEditedPosition)
{
    // Moved columns: position 0 shows index 2 (Kind).
    std::swap(list.columns[0], list.columns[2]);
    open(1, 0);
    EXPECT_EQ(host.editors.back().kind, ListEditorKind::combo);
    // onEndEdit takes the displayed position, 0, but the text is stored under column index 2 and
    // the notice carries 2 as well. Mixing the two up would go unnoticed until columns are moved.
    list.onEndEdit(1, 0, 13, L"beta", nullptr);
    EXPECT_EQ(list.getItemText(1, 2), L"beta");
    EXPECT_EQ(host.notifications, std::vector<NotifyCall>{(NotifyCall{1, 2, LN_MODIFIED})});
}

TEST_F(EndOfEdit, DateTextFromThePicker)
{
    // The third member (6) and the last (120) do not reach the cell text: year, month, day 31 and
    // the time make up the 14 digits.
    const ListDateTime picked{2022, 12, 6, 31, 23, 59, 59, 120};
    struct Case {
        const char* name;
        const wchar_t* text;  // "1": the picker holds a value
        ListDateTime date;
        // A missing part is written as zeros, so the text keeps its 14 digits; only a picker
        // without a value empties the cell.
        const wchar_t* written;
    };
    const Case cases[] = {
        {"date and time", L"1", picked, L"20221231235959"},
        {"date only (the editor cleared the time)", L"1", ListDateTime{2022, 12, 0, 31},
         L"20221231000000"},
        {"time only (the editor cleared the date)", L"1", ListDateTime{0, 0, 0, 0, 23, 59, 59, 0},
         L"00000000235959"},
        {"no value", L"0", ListDateTime{}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(0, 1);
        list.onEndEdit(0, 1, 13, c.text, &c.date);
        EXPECT_EQ(list.getItemText(0, 1), c.written);
    }
}

TEST_F(EndOfEdit, FocusGoneElsewhereRepaintsEverySelectedRow)
{
    // Three rows are selected but only row 1 is edited, so repainting just the edited row would
    // not satisfy the checks below.
    list.selection = {0, 1, 2};
    open(1, 0);
    host.focused = false;  // another control took it
    const int before = host.invalidations;
    list.onEndEdit(1, 0, 0, L"x", nullptr);
    // One more invalidation with no rectangle recorded means a single repaint of the whole
    // control, not one per row.
    EXPECT_EQ(host.invalidations, before + 1);
    EXPECT_TRUE(host.invalidatedRects.empty());
}

TEST_F(EndOfEdit, EndOfARowThatIsGoneStillReports)
{
    open(4, 0);
    // The list holds rows 0 to 4, so row 9 has no cell to write and no rectangle to repaint, yet
    // the parent still hears that the edit ended.
    list.onEndEdit(9, 0, 13, L"x", nullptr);
    EXPECT_EQ(host.notifications, std::vector<NotifyCall>{(NotifyCall{9, 0, LN_MODIFIED})});
    EXPECT_TRUE(host.invalidatedRects.empty());
}

TEST_F(EndOfEdit, DropListWithoutChoicesOpensNothing)
{
    ASSERT_TRUE(list.setColumnChoices(2, {}));
    EXPECT_FALSE(list.editItem(0, 2));
    EXPECT_FALSE(list.editState().editing);
    ASSERT_TRUE(list.setColumnChoices(2, {L"b", L"a"}));
    ASSERT_TRUE(list.editItem(0, 2));
    // The choices reach the editor in the order given, unsorted.
    EXPECT_EQ(host.editors.back().choices, (std::vector<std::wstring>{L"b", L"a"}));
    ASSERT_TRUE(list.setItemChoices(0, 2, {L"own"}));
    // The item's own choices take precedence over the column's. The edit opened above was never
    // ended, and opening again still succeeds.
    ASSERT_TRUE(list.editItem(0, 2));
    EXPECT_EQ(host.editors.back().choices, std::vector<std::wstring>{L"own"});
    // A column or row out of range is reported by a false return.
    EXPECT_FALSE(list.setColumnChoices(7, {L"x"}));
    EXPECT_FALSE(list.setItemChoices(9, 2, {L"x"}));
}

}  // namespace

// What the core asks of a cell's kind, for every format and for a number that is no format (it
// behaves as text): the editor a click opens, the title tip's text, what a press writes and tells
// the parent, and whether a toggle applies.
TEST(CellKinds, EachFormatAnswersForItself)
{
    struct Case {
        const char* name;
        CellFormat format;
        const wchar_t* text;
        bool opensEditor;
        ListEditorKind editor;
        // Kinds drawn as something other than text give an empty tip, and a date is shown day
        // first instead of as its stored digits.
        const wchar_t* tip;
        // A press on a plain box swaps 1 and 0; on a three-state box 1 goes to -1 and -1 goes to
        // 0. A link notifies without changing its text.
        const wchar_t* afterPress;
        int32_t pressNotice;  // 0: none
    };
    const Case cases[] = {
        {"text", CELL_TEXT, L"plain", false, ListEditorKind::none, L"plain", L"plain", 0},
        {"edit", CELL_EDIT, L"typed", true, ListEditorKind::edit, L"typed", L"typed", 0},
        {"date", CELL_DATETIME, L"20240102030405", true, ListEditorKind::date,
         L"02.01.2024 03:04:05", L"20240102030405", 0},
        {"drop list", CELL_DROPLIST, L"beta", true, ListEditorKind::combo, L"beta", L"beta", 0},
        {"box", CELL_CHECKBOX, L"1", false, ListEditorKind::none, L"", L"0", LN_MODIFIED},
        {"box, clear", CELL_CHECKBOX, L"0", false, ListEditorKind::none, L"", L"1", LN_MODIFIED},
        {"three-state, mixed", CELL_CHECKBOX3, L"-1", false, ListEditorKind::none, L"", L"0",
         LN_MODIFIED},
        {"three-state, ticked", CELL_CHECKBOX3, L"1", false, ListEditorKind::none, L"", L"-1",
         LN_MODIFIED},
        {"link", CELL_LINK, L"open", false, ListEditorKind::none, L"open", L"open", LN_LINKCLICK},
        {"progress", CELL_PROGRESS, L"40", false, ListEditorKind::none, L"", L"40", 0},
        {"custom", CELL_CUSTOM, L"mine", false, ListEditorKind::none, L"", L"mine", 0},
        {"no format", 42, L"stray", false, ListEditorKind::none, L"stray", L"stray", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host and list for each row let the editor count below start from zero.
        SelectHost host;
        TestList list;
        attachHost(list, host);
        list.addColumn(L"Only", 100, -1, false, CELL_TEXT, 0);
        // Only the drop list row needs these; without them its editor would not open.
        list.setColumnChoices(0, {L"alpha", L"beta"});
        ASSERT_EQ(list.addItem(c.text, -1, c.format, 0), 0);
        EXPECT_EQ(list.titleTipText(0, 0), c.tip);

        // The return value is not checked; the request recorded by the host shows whether an
        // editor was asked for.
        list.editItem(0, 0);
        ASSERT_EQ(host.editors.size(), c.opensEditor ? 1u : 0u);
        if (c.opensEditor) {
            EXPECT_EQ(host.editors[0].kind, c.editor);
        }

        // Drops anything sent while editing, so that the count below belongs to the press alone.
        host.notifications.clear();
        list.pressCell(0, 0);
        EXPECT_EQ(list.getItemText(0, 0), c.afterPress);
        if (c.pressNotice != 0) {
            ASSERT_EQ(host.notifications.size(), 1u);
            EXPECT_EQ(host.notifications[0].code, c.pressNotice);
        } else {
            EXPECT_TRUE(host.notifications.empty());
        }
    }
}

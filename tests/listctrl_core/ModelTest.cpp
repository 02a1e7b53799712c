// The list model: columns, rows, cells, their fallbacks and the neutral answers to bad numbers.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/FakeHost.h"
#include "listctrl/ListCtrlData.h"
#include "tests/support/ListStatePeer.h"

using namespace listctrl;

// Outside the anonymous namespace, so the explicit instantiation below has external linkage.
struct Tag {
    // The data tests compare the addresses of tags, not this number; the deletion test also uses
    // it as the row's text.
    int id;
};

namespace {

using List = CListCtrlData<Tag*>;

// Three columns: check box (picture only), edit with flags, plain text.
class ThreeColumns : public ::testing::Test {
protected:
    // The order of the calls gives the columns their indexes 0, 1 and 2, on which the tests rely.
    void SetUp() override
    {
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Name", 120, -1, false, CELL_EDIT, CELLF_RIGHT | CELLF_READONLY);
        list.addColumn(L"Values", 80, -1, false, CELL_TEXT, 0);
    }
    // Has no host here; a test that looks at repaints, notifications, scrolling or the client size
    // sets a FakeHost itself.
    List list;
};

}  // namespace

// Every member of the core compiles for the tag editor's instantiation.
template class listctrl::CListImpl<listctrl::CListCtrlData<Tag*>>;

// Flags that exclude each other are reduced when they are stored. Centre wins over right and right
// over left; a number or decimal flag drops upper case; the negative and operator flags stay only
// beside such a numeric flag, so CELLF_NEGATIVE alone becomes 0. An editable combo drops the date
// flags but keeps read-only.
TEST(ListModelFlags, NormalisationTable)
{
    struct Case {
        CellFlags given, stored;
    } cases[] = {
        {CELLF_LEFT | CELLF_RIGHT | CELLF_CENTER, CELLF_CENTER},
        {CELLF_LEFT | CELLF_RIGHT, CELLF_RIGHT},
        {CELLF_UPPERCASE | CELLF_NUMBER, CELLF_NUMBER},
        {CELLF_UPPERCASE | CELLF_DECIMAL | CELLF_NEGATIVE | CELLF_OPERATORS,
         CELLF_DECIMAL | CELLF_NEGATIVE | CELLF_OPERATORS},
        {CELLF_NEGATIVE, 0},
        {CELLF_OPERATORS | CELLF_UPPERCASE, CELLF_UPPERCASE},
        {CELLF_DATE_ONLY | CELLF_TIME_ONLY, CELLF_DATE_ONLY},
        {CELLF_COMBO_EDIT | CELLF_DATE_ONLY | CELLF_TIME_ONLY, CELLF_COMBO_EDIT},
        {CELLF_COMBO_EDIT | CELLF_DATE_NONE | CELLF_READONLY, CELLF_COMBO_EDIT | CELLF_READONLY},
    };
    for (const Case& c : cases) {
        List list;
        // The same flags go to the column and to the row, because both ways in have to reduce them
        // alike.
        list.addColumn(L"A", 10, -1, false, CELL_TEXT, c.given);
        list.addItem(L"", -1, CELL_TEXT, c.given);
        CellColumn column;
        ASSERT_TRUE(list.getColumn(0, column));
        EXPECT_EQ(column.flags, c.stored) << "column flags " << c.given;
        CellData cell;
        ASSERT_TRUE(list.getCell(0, 0, cell));
        EXPECT_EQ(cell.flags, c.stored) << "cell flags " << c.given;
    }
}

TEST_F(ThreeColumns, PictureOnlyColumnIsFixedCentredAndImageWide)
{
    CellColumn column;
    ASSERT_TRUE(list.getColumn(0, column));
    // The width given was 0: 21 is the 16 pixels of an image at 96 DPI and 5 more. The flags were
    // given as 0 too, and the centring comes from the column having a picture and no title.
    EXPECT_EQ(column.width, 21);
    EXPECT_EQ(column.flags, CELLF_CENTER);
    EXPECT_EQ(column.fixed, 1);
    EXPECT_EQ(column.index, 0);
    EXPECT_EQ(list.totalWidth, 21 + 120 + 80);
}

TEST(ListModelWidths, ColumnWidthTable)
{
    // Two rules meet in this table. A box column replaces a width of zero or less but respects a
    // positive one, so 40 stays 40; a column with a picture and no title replaces even a positive
    // width, so 60 becomes 21.
    struct Case {
        const wchar_t* title;
        int32_t width, image;
        CellFormat format;
        int32_t stored;
    } cases[] = {
        {L"", 0, -1, CELL_CHECKBOX, 21},  // a box column without width or picture
        {L"", 0, -1, CELL_CHECKBOX3, 21},
        {L"Done", 0, -1, CELL_CHECKBOX, 21},
        {L"Done", -4, -1, CELL_CHECKBOX3, 21},
        {L"Done", 40, -1, CELL_CHECKBOX, 40},  // a given width stays
        {L"", 60, 8, CELL_CHECKBOX, 21},       // a picture column is its picture's width
        {L"", 60, 8, CELL_TEXT, 21},
        {L"Name", 0, -1, CELL_TEXT, 0},  // other columns keep the width they were given
        {L"", 0, -1, CELL_EDIT, 0},
    };
    for (const Case& c : cases) {
        List list;
        list.addColumn(c.title, c.width, c.image, false, c.format, 0);
        EXPECT_EQ(list.getColumnWidth(0), c.stored) << c.title << " " << c.width << " " << c.format;
    }
    List wide;
    // Set before the column is added, so the width is worked out from the larger image: 42 pixels
    // on the screen, read back as 21 in units of 96 DPI.
    wide.setMetrics(listMetricsFor(192));  // the images of a window at 192 DPI are 32 pixels
    wide.addColumn(L"", 0, -1, false, CELL_CHECKBOX, 0);
    EXPECT_EQ(wide.columnPixels(0), 32 + 10);
    EXPECT_EQ(wide.getColumnWidth(0), 21);
}

// Programs give and read widths at 96 DPI; the list lays itself out in its window's pixels, and a
// change of DPI scales every column, a dragged one too, without drifting over a round trip.
TEST(ListModelWidths, WidthsFollowTheDpi)
{
    // Pixels are the width times dpi / 96, rounded: 130 at 120 DPI is 162.5, so 163. The box
    // column follows its image instead: 20 pixels and 6.25 more at 120 DPI give 26.
    struct Case {
        int32_t dpi;
        int32_t box, name, values;  // pixels of the box column, the 130 and the 80
    } cases[] = {
        {96, 21, 130, 80},
        {120, 26, 163, 100},
        {144, 32, 195, 120},
        {192, 42, 260, 160},
    };
    for (const Case& c : cases) {
        List list;
        list.setMetrics(listMetricsFor(c.dpi));
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Used Tags", 130, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Values", 80, -1, false, CELL_TEXT, 0);
        EXPECT_EQ(list.columnPixels(0), c.box) << c.dpi;
        EXPECT_EQ(list.columnPixels(1), c.name) << c.dpi;
        EXPECT_EQ(list.columnPixels(2), c.values) << c.dpi;
        // The width is read back in the units it was given in, so the rounding to 163 pixels must
        // not show here.
        EXPECT_EQ(list.getColumnWidth(1), 130) << c.dpi;
        EXPECT_EQ(list.getColumnWidth(2), 80) << c.dpi;
        EXPECT_EQ(list.totalWidth, c.box + c.name + c.values) << c.dpi;

        // The same columns made at 96 DPI and moved to this one.
        List moved;
        moved.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        moved.addColumn(L"Used Tags", 130, -1, false, CELL_TEXT, 0);
        moved.addColumn(L"Values", 80, -1, false, CELL_TEXT, 0);
        // 90 differs from the 80 the column was made with, so a change of DPI that went back to
        // the first width would be caught.
        ASSERT_TRUE(moved.setColumnPixels(2, 90));  // as a drag at 96 DPI leaves it
        moved.setMetrics(listMetricsFor(c.dpi));
        EXPECT_EQ(moved.columnPixels(0), c.box) << c.dpi;
        EXPECT_EQ(moved.columnPixels(1), c.name) << c.dpi;
        EXPECT_EQ(moved.getColumnWidth(2), 90) << c.dpi;
        // Back to the start: 163 pixels at 120 DPI are 130.4 at 96, and the column has to return
        // to exactly 130.
        moved.setMetrics(listMetricsFor(kBaseDpi));
        EXPECT_EQ(moved.columnPixels(1), 130) << c.dpi;
        EXPECT_EQ(moved.columnPixels(2), 90) << c.dpi;
    }
}

TEST_F(ThreeColumns, NewRowCellsInheritFromTheirColumns)
{
    // Two colours that differ from each other, so that mixing up background and text, or using a
    // fixed default, would fail below.
    list.colours.windowColour = listRgb(1, 2, 3);
    list.colours.textColour = listRgb(4, 5, 6);
    ASSERT_EQ(list.addItem(L"", -1, 0, 0), 0);
    // getItemFormat and getItemFlags fall back to the column when the row was added with 0 for
    // both, whereas getCell further down shows what the cell itself holds.
    EXPECT_EQ(list.getItemFormat(0, 0), CELL_CHECKBOX3);
    EXPECT_EQ(list.getItemFormat(0, 1), CELL_EDIT);
    EXPECT_EQ(list.getItemFlags(0, 1), CELLF_RIGHT | CELLF_READONLY);
    EXPECT_EQ(list.getItemFlags(0, 0), CELLF_CENTER);
    CellData cell;
    ASSERT_TRUE(list.getCell(0, 2, cell));
    EXPECT_EQ(cell.format, 0);
    EXPECT_EQ(cell.flags, 0);
    EXPECT_EQ(cell.image, -1);
    EXPECT_EQ(cell.background, listRgb(1, 2, 3));
    EXPECT_EQ(cell.textColour, listRgb(4, 5, 6));
    EXPECT_EQ(cell.font, nullptr);
    EXPECT_EQ(list.getItemData(0), nullptr);
}

TEST_F(ThreeColumns, CellOwnFormatAndFlagsWin)
{
    // The text and the image go to the cell of column 0 alone, but the format and flags go to
    // every cell of the row, so they override what all three columns say.
    ASSERT_EQ(list.addItem(L"first", 3, CELL_LINK, CELLF_CENTER), 0);
    EXPECT_EQ(list.getItemText(0, 0), L"first");
    EXPECT_EQ(list.getItemImage(0, 0), 3);
    EXPECT_EQ(list.getItemImage(0, 1), -1);
    EXPECT_EQ(list.getItemText(0, 1), L"");
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(list.getItemFormat(0, index), CELL_LINK);
        EXPECT_EQ(list.getItemFlags(0, index), CELLF_CENTER);
    }
    ASSERT_EQ(list.addItem(L"second", -1, 0, 0), 1);
    EXPECT_EQ(list.getItemText(1, 0), L"second");
}

// A row gets its cells from the columns, so without any column the call is refused with -1 and
// must not ask for a repaint either.
TEST(ListModel, AddItemWithoutColumnsAddsNothing)
{
    FakeHost host;
    List list;
    list.host = &host;
    EXPECT_EQ(list.addItem(L"x", -1, 0, 0), -1);
    EXPECT_EQ(list.getItemCount(), 0);
    EXPECT_EQ(host.invalidations, 0);
}

// A row has the cells of the columns that existed when it was added. Where there is no cell there
// is no fallback either: the format reads 0, not CELL_PROGRESS, and the text cannot be set.
TEST_F(ThreeColumns, ColumnAddedAfterARowHasNoCellInIt)
{
    list.addItem(L"a", -1, 0, 0);
    list.addColumn(L"Late", 50, -1, false, CELL_PROGRESS, CELLF_CENTER);
    EXPECT_EQ(list.getColumnCount(), 4);
    EXPECT_EQ(list.getItemFormat(0, 3), 0);
    EXPECT_EQ(list.getItemFlags(0, 3), 0);
    EXPECT_EQ(list.getItemText(0, 3), L"");
    EXPECT_FALSE(list.setItemText(0, 3, L"x"));
    CellData cell;
    EXPECT_FALSE(list.getCell(0, 3, cell));
}

TEST_F(ThreeColumns, BadNumbersGetNeutralAnswers)
{
    list.addItem(L"a", 2, 0, 0);
    Tag tag{1};
    CellColumn column;
    CellData cell;
    std::vector<std::wstring> choices;
    ListDateTime time;
    // 1 is bad as a row but good as a column, so the calls that test a column swap it for 3 or 5.
    // 3 is the first number past the last column, and the two extremes would expose arithmetic
    // done before the range check.
    for (int bad : {-1, 1, 3, INT_MIN, INT_MAX}) {  // one row, three columns
        SCOPED_TRACE(bad);
        EXPECT_EQ(list.getItemText(bad, 0), L"");
        EXPECT_EQ(list.getItemText(0, bad == 1 ? 5 : bad), L"");
        EXPECT_EQ(list.getItemFormat(bad, 0), 0);
        EXPECT_EQ(list.getItemFlags(bad, 1), 0);
        EXPECT_EQ(list.getItemImage(bad, 0), -1);
        EXPECT_FALSE(list.getCell(bad, 0, cell));
        EXPECT_FALSE(list.getItemChoices(bad, 0, choices));
        EXPECT_FALSE(list.getItemDate(bad, 0, time));
        EXPECT_EQ(list.getItemToolTip(bad), L"");
        EXPECT_EQ(list.getItemData(bad), nullptr);
        EXPECT_FALSE(list.setItemData(bad, &tag));
        EXPECT_FALSE(list.setItemText(bad, 0, L"x"));
        EXPECT_EQ(list.getColumnWidth(bad == 1 ? 3 : bad), 0);
        // A bad position answers index 0, not -1, so a caller cannot tell it from the first
        // column. The opposite lookup, columnPositionOf, does answer -1 for an unknown index.
        EXPECT_EQ(list.columnIndexAt(bad == 1 ? 3 : bad), 0);
        EXPECT_FALSE(list.getColumn(bad == 1 ? 3 : bad, column));
        EXPECT_FALSE(list.setColumnWidth(bad == 1 ? 3 : bad, 10));
    }
    EXPECT_FALSE(list.setItemText(0, 5, L"x"));
    EXPECT_EQ(list.columnIndexAt(-1), 0);
    EXPECT_EQ(list.columnPositionOf(7), -1);
    EXPECT_EQ(list.getItemText(0, 0), L"a");
}

TEST_F(ThreeColumns, ItemDataStaysWithItsRow)
{
    Tag a{1}, b{2};
    list.addItem(L"a", -1, 0, 0);
    list.addItem(L"b", -1, 0, 0);
    EXPECT_TRUE(list.setItemData(0, &a));
    EXPECT_TRUE(list.setItemData(1, &b));
    // Reversing has to move the data pointer together with the cells; the text checked below shows
    // that both came from the same row.
    list.reverseRows();
    EXPECT_EQ(list.getItemData(0), &b);
    EXPECT_EQ(list.getItemText(0, 0), L"b");
}

// A deleted row takes its data along; the selection, focus, anchor and hot row keep to their rows.
TEST_F(ThreeColumns, DeleteItemKeepsTheOtherRowsMarks)
{
    Tag tags[4] = {{0}, {1}, {2}, {3}};
    // addItem returns the new row's number, which goes straight into setItemData, so row n holds
    // the tag n and the text n.
    for (Tag& tag : tags)
        list.setItemData(list.addItem(std::to_wstring(tag.id), -1, 0, 0), &tag);
    // The marks cover the three cases around row 1: row 0 before it keeps its number, row 1 itself
    // loses its marks, and row 3 after it becomes 2.
    list.selection = {0, 1, 3};
    list.focusItem = 3;
    list.anchorItem = 1;
    // The hover state is written through the test peer; the check at the end reads it through the
    // list's own hoverState.
    ListStatePeer::hover(list).hotItem = 0;
    // 4 is one past the last row. Refused deletions come first, so a mark they shifted by mistake
    // would spoil the checks below.
    EXPECT_FALSE(list.deleteItem(4));
    EXPECT_FALSE(list.deleteItem(-1));
    EXPECT_TRUE(list.deleteItem(1));
    EXPECT_EQ(list.getItemCount(), 3);
    EXPECT_EQ(list.getItemData(1), &tags[2]);
    EXPECT_EQ(list.getItemText(2, 0), L"3");
    EXPECT_EQ(list.selection, (std::set<int32_t>{0, 2}));
    EXPECT_EQ(list.focusItem, 2);
    EXPECT_EQ(list.anchorItem, -1);
    EXPECT_EQ(list.hoverState().hotItem, 0);
}

TEST_F(ThreeColumns, ColumnIndexAndPositionAfterAMove)
{
    // The vector is in order of position, while each column carries its index along. After the
    // swap position 0 holds index 2, and cells are still found by index.
    std::swap(list.columns[0], list.columns[2]);  // as a header drag leaves them
    EXPECT_EQ(list.columnIndexAt(0), 2);
    EXPECT_EQ(list.columnPositionOf(2), 0);
    EXPECT_EQ(list.columnPositionOf(0), 2);
    list.addItem(L"a", -1, 0, 0);
    EXPECT_EQ(list.getItemFormat(0, 0), CELL_CHECKBOX3);  // by index, not by position

    FakeHost host;
    list.host = &host;
    // notifyParent takes a position and reports an index: position 0 is sent as column 2. For a
    // click outside the rows and columns the item stays -1, but the column becomes 0, as
    // columnIndexAt answers for a bad position.
    list.notifyParent(0, 0, LN_CLICK);
    list.notifyParent(-1, -1, LN_RCLICK);
    ASSERT_EQ(host.notifications.size(), 2u);
    EXPECT_EQ(host.notifications[0], (NotifyCall{0, 2, LN_CLICK}));
    EXPECT_EQ(host.notifications[1], (NotifyCall{-1, 0, LN_RCLICK}));
}

TEST_F(ThreeColumns, SetColumnWidth)
{
    FakeHost host;
    list.host = &host;
    // The picture column accepts the call but keeps its 21 pixels, so success does not mean the
    // width changed. Nothing moved, so there is no repaint.
    EXPECT_TRUE(list.setColumnWidth(0, 90));
    EXPECT_EQ(list.getColumnWidth(0), 21);
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_TRUE(list.setColumnWidth(1, 500));
    EXPECT_EQ(list.getColumnWidth(1), 500);
    EXPECT_EQ(list.totalWidth, 601);
    EXPECT_EQ(host.invalidations, 1);
    ASSERT_FALSE(host.scrollBarCalls.empty());
    // The total is 21 + 500 + 80 = 601. The scroll bar gets 600, the last pixel counted from 0,
    // and 400, the width of the fake client area.
    EXPECT_EQ(host.scrollBarCalls.front(), (ScrollBarCall{LSB_HORZ, 600, 400, 0}));
}

TEST_F(ThreeColumns, ChoicesFallBackToTheColumn)
{
    list.columns[2].choices = {L"red", L"green"};
    list.addItem(L"a", -1, 0, 0);
    // Filled beforehand to show that the call replaces the contents rather than appending to them.
    std::vector<std::wstring> choices{L"stale"};
    EXPECT_TRUE(list.getItemChoices(0, 2, choices));
    EXPECT_EQ(choices, (std::vector<std::wstring>{L"red", L"green"}));
    // Choices of the cell's own replace the column's list as a whole; the two are not merged.
    EXPECT_TRUE(list.setItemChoices(0, 2, {L"own"}));
    EXPECT_TRUE(list.getItemChoices(0, 2, choices));
    EXPECT_EQ(choices, std::vector<std::wstring>{L"own"});
    // Neither the cell nor its column has choices, so the answer is false and the vector is
    // emptied, leaving nothing from the call before.
    EXPECT_FALSE(list.getItemChoices(0, 1, choices));
    EXPECT_TRUE(choices.empty());
}

// The text is cut by place: four characters for the year, then two for each further part. A text
// that ends early leaves the rest at 0, and a single last digit counts by itself, so 2022123 gives
// day 3. Letters read as 0 and still take up their places: abcd12 is year 0, month 12.
TEST(ListModelDates, GetItemDateTable)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        // The third number is the weekday, which stays 0 even for a full date, and the fourth is
        // the day.
        ListDateTime parts;
    } cases[] = {
        {L"20221231235958", true, {2022, 12, 0, 31, 23, 59, 58, 0}},
        {L"2022", true, {2022, 0, 0, 0, 0, 0, 0, 0}},
        {L"202212", true, {2022, 12, 0, 0, 0, 0, 0, 0}},
        {L"2022123", true, {2022, 12, 0, 3, 0, 0, 0, 0}},
        {L"00000000153000", true, {0, 0, 0, 0, 15, 30, 0, 0}},
        {L"abcd12", true, {0, 12, 0, 0, 0, 0, 0, 0}},
        {L"", false, {}},
    };
    for (const Case& c : cases) {
        List list;
        list.addColumn(L"When", 100, -1, false, CELL_DATETIME, 0);
        list.addItem(c.text, -1, 0, 0);
        // Starts with every part at 1, so the parts expected as 0 show that the call writes all of
        // them, even when it fails on an empty text.
        ListDateTime time{1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(list.getItemDate(0, 0, time), c.ok) << c.text;
        EXPECT_EQ(time, c.parts) << c.text;
    }
}

TEST(ListModelDates, ShownTextFollowsTheDateFlags)
{
    FakeHost host;
    List list;
    list.host = &host;
    list.addColumn(L"When", 100, -1, false, CELL_DATETIME, 0);
    list.addItem(L"20221231235958", -1, 0, 0);
    list.addItem(L"20221231235958", -1, 0, CELLF_DATE_ONLY);
    list.addItem(L"20221231235958", -1, 0, CELLF_TIME_ONLY);
    list.addItem(L"00000000235958", -1, 0, 0);
    list.addItem(L"", -1, 0, 0);
    // The date and the time are joined by a blank. The blank stays when the date part is empty, as
    // for year 0, but an empty cell gives no text at all.
    EXPECT_EQ(list.formatItemDate(0, 0), L"31.12.2022 23:59:58");
    EXPECT_EQ(list.formatItemDate(1, 0), L"31.12.2022");
    EXPECT_EQ(list.formatItemDate(2, 0), L"23:59:58");
    EXPECT_EQ(list.formatItemDate(3, 0), L" 23:59:58");  // year 0: no date part
    EXPECT_EQ(list.formatItemDate(4, 0), L"");

    // Without a host there is nothing to format the parts, so both come out empty and the joining
    // blank alone is left.
    List windowless;
    windowless.addColumn(L"When", 100, -1, false, CELL_DATETIME, 0);
    windowless.addItem(L"20221231235958", -1, 0, 0);
    EXPECT_EQ(windowless.formatDate(ListDateTime{2022, 12, 0, 31}), L"");
    EXPECT_EQ(windowless.formatItemDate(0, 0), L" ");
}

TEST(ListModelValues, CheckAndProgressReadings)
{
    // The number at the start of the text counts and what follows is ignored; a text without one
    // reads as 0. Values beyond 32 bits stop at the nearest limit instead of wrapping round.
    struct CheckCase {
        const wchar_t* text;
        int32_t value;
    } checks[] = {{L"1", 1},
                  {L"0", 0},
                  {L"-1", -1},
                  {L"", 0},
                  {L"abc", 0},
                  {L"12abc", 12},
                  {L" 3", 3},
                  {L"99999999999", INT32_MAX},
                  {L"-99999999999", INT32_MIN}};
    for (const CheckCase& c : checks)
        EXPECT_EQ(List::checkValue(c.text), c.value) << c.text;

    // The reading is held to 0 to 100. A NaN compares false with both limits and could slip
    // through a plain clamp, so the table asks for 0.
    struct ProgressCase {
        const wchar_t* text;
        double value;
    } progress[] = {{L"50", 50}, {L"150", 100},    {L"-3", 0},
                    {L"x", 0},   {L"12.5%", 12.5}, {L"nan", 0}};
    for (const ProgressCase& c : progress)
        EXPECT_DOUBLE_EQ(List::progressPercent(c.text), c.value) << c.text;
}

TEST_F(ThreeColumns, GetFocusItem)
{
    for (int i = 0; i < 8; ++i)
        list.addItem(L"r", -1, 0, 0);
    int32_t item = 0, position = 0;
    list.focusItem = 4;
    list.focusSubItem = 1;
    // Row 4 has the focus but is not selected, so the lowest selected row, 2, is the answer.
    list.selection = {2, 7};
    EXPECT_TRUE(list.getFocusItem(item, position));
    EXPECT_EQ(item, 2);
    EXPECT_EQ(position, -1);  // rows only without cellFocus
    list.setCellFocus(true);
    list.selection = {2, 4, 7};
    EXPECT_TRUE(list.getFocusItem(item, position));
    EXPECT_EQ(item, 4);
    EXPECT_EQ(position, 1);
    // focusItem is still 4, yet with nothing selected the call fails and sets both results to -1.
    list.selection.clear();
    EXPECT_FALSE(list.getFocusItem(item, position));
    EXPECT_EQ(item, -1);
    EXPECT_EQ(position, -1);
}

TEST_F(ThreeColumns, SetFocusItemLeavesTheSelectionAndScrollsIntoView)
{
    FakeHost host;
    // Room for the header and exactly five rows, which makes the expected scrolling easy to work
    // out.
    host.size = {400, 20 + 5 * 20};
    list.host = &host;
    // Set by hand because the scrolling divides the client height by these; they have to be in
    // place before the focus moves.
    list.rowHeight = list.headerHeight = 20;
    for (int i = 0; i < 30; ++i)
        list.addItem(L"r", -1, 0, 0);
    list.selection = {3};
    EXPECT_TRUE(list.setFocusItem(12, 2));
    EXPECT_EQ(list.focusItem, 12);
    EXPECT_EQ(list.focusSubItem, 2);
    EXPECT_EQ(list.selection, std::set<int32_t>{3});
    // With five full rows, row 12 is last when the first is 12 - 5 + 1 = 8; the list scrolls no
    // further than it needs to.
    EXPECT_EQ(list.firstVisibleRow(), 8);  // 12 is now the last fully visible row
}

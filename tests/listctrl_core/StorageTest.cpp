// How the rows are held: texts packed per row, shared style records, cells with looks of their own,
// and sorting by keys; each checked against what the operations report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listctrl/ListCtrlData.h"
#include "listctrl/ListRowTexts.h"

using namespace listctrl;

namespace {

using List = CListCtrlData<int>;

TEST(RowTexts, EveryChangeKeepsTheOtherTexts)
{
    // Growth past the room kept, shrinking, emptying, the first and the last text.
    struct Step {
        int32_t index;
        const wchar_t* text;
    } steps[] = {
        {0, L"alpha"},
        {4, L"omega"},
        {2, L"a much longer middle text than the rest"},
        {2, L"mid"},
        {0, L""},
        {1, L"b"},
        {4, L""},
        {3, L"dddddddddddddddddddddddddddddddddddddddddddddddd"},
        {0, L"first"},
    };
    RowTexts texts;
    ASSERT_TRUE(texts.create(5, 0));
    std::vector<std::wstring> expected(5);
    for (const Step& step : steps) {
        ASSERT_TRUE(texts.setText(step.index, step.text));
        expected[step.index] = step.text;
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(texts.text(i), expected[i])
                << "text " << i << " after setting " << step.index;
    }
    texts.shrinkToFit();
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(texts.text(i), expected[i]);
    EXPECT_FALSE(texts.setText(5, L"x"));
    EXPECT_FALSE(texts.setText(-1, L"x"));
    EXPECT_EQ(texts.text(5), L"");
}

class TwoColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.addColumn(L"A", 50, -1, false, CELL_EDIT, 0);
        list.addColumn(L"B", 50, -1, false, CELL_TEXT, CELLF_RIGHT);
    }
    List list;
};

// A row keeps the colours of the moment it was added, whatever the list's colours become.
TEST_F(TwoColumns, RowsKeepTheColoursOfTheirTime)
{
    const ListColour first = list.colours.windowColour, firstText = list.colours.textColour;
    list.addItem(L"old", 2, 0, 0);
    list.colours.windowColour = listRgb(10, 20, 30);
    list.colours.textColour = listRgb(40, 50, 60);
    list.addItem(L"new", -1, CELL_LINK, 0);
    list.colours.windowColour = first;
    list.addItem(L"again", -1, 0, 0);

    struct Expect {
        int32_t item, index;
        ListColour background, text;
        int32_t image;
        CellFormat format;
    } cases[] = {
        {0, 0, first, firstText, 2, 0},
        {0, 1, first, firstText, -1, 0},
        {1, 0, listRgb(10, 20, 30), listRgb(40, 50, 60), -1, CELL_LINK},
        {1, 1, listRgb(10, 20, 30), listRgb(40, 50, 60), -1, CELL_LINK},
        {2, 1, first, listRgb(40, 50, 60), -1, 0},
    };
    for (const Expect& c : cases) {
        CellData cell;
        ASSERT_TRUE(list.getCell(c.item, c.index, cell));
        EXPECT_EQ(cell.background, c.background) << c.item << "," << c.index;
        EXPECT_EQ(cell.textColour, c.text) << c.item << "," << c.index;
        EXPECT_EQ(cell.image, c.image) << c.item << "," << c.index;
        EXPECT_EQ(cell.format, c.format) << c.item << "," << c.index;
    }
}

// A look given to one cell stays with that cell: not its row's other cells, not the other rows.
TEST_F(TwoColumns, OwnLooksBelongToOneCell)
{
    for (const wchar_t* text : {L"c", L"a", L"b"})
        list.addItem(text, -1, 0, 0);
    for (int32_t item = 0; item < 3; ++item)
        list.setItemData(item, 100 + item);
    int bold = 0;
    ASSERT_TRUE(list.setItemColours(0, 1, listRgb(1, 1, 1), listRgb(2, 2, 2)));
    ASSERT_TRUE(list.setItemFont(0, 1, &bold));
    ASSERT_TRUE(list.setItemChoices(2, 0, {L"x", L"y"}));
    EXPECT_FALSE(list.setItemFont(3, 0, &bold));
    EXPECT_FALSE(list.setItemColours(0, 2, 0, 0));

    list.sortColumn(0);  // a, b, c
    ASSERT_EQ(list.getItemText(2, 0), L"c");
    EXPECT_EQ(list.getItemData(2), 100);
    CellData own, plain;
    ASSERT_TRUE(list.getCell(2, 1, own));
    EXPECT_EQ(own.background, listRgb(1, 1, 1));
    EXPECT_EQ(own.font, &bold);
    EXPECT_EQ(own.flags, 0);  // the rest of its look is what addItem gave it
    EXPECT_EQ(list.getItemFlags(2, 1), CELLF_RIGHT);
    ASSERT_TRUE(list.getCell(2, 0, plain));
    EXPECT_EQ(plain.background, list.colours.windowColour);
    EXPECT_EQ(plain.font, nullptr);
    ASSERT_TRUE(list.getCell(0, 1, plain));
    EXPECT_EQ(plain.font, nullptr);

    std::vector<std::wstring> choices;
    EXPECT_TRUE(list.getItemChoices(1, 0, choices));  // "b", with its own choices
    EXPECT_EQ(choices, (std::vector<std::wstring>{L"x", L"y"}));
    EXPECT_FALSE(list.getItemChoices(0, 0, choices));
}

// Texts set cell by cell in any order, then the rows sorted by the second column: every text stays
// with its row, and rows without a cell for the column sort first, as empty texts.
TEST(ListStorage, SortMovesWholeRows)
{
    List list;
    list.addColumn(L"A", 50, -1, false, CELL_TEXT, 0);
    list.addItem(L"short", -1, 0, 0);  // no cell in the later column
    list.addColumn(L"B", 50, -1, false, CELL_TEXT, 0);
    const wchar_t* keys[] = {L"delta", L"alpha", L"echo", L"charlie", L"bravo"};
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t item = list.addItem(L"", -1, 0, 0);
        list.setItemText(item, 1, keys[i]);
        list.setItemText(item, 0, std::wstring(static_cast<size_t>(20 * i), L'a' + i));
        list.setItemData(item, i);
    }
    list.sortColumn(1);
    const int expectedData[] = {0, 1, 4, 3, 0, 2};
    EXPECT_EQ(list.getItemText(0, 0), L"short");
    EXPECT_EQ(list.getItemText(0, 1), L"");
    for (int32_t item = 1; item < 6; ++item) {
        const int i = list.getItemData(item);
        EXPECT_EQ(i, expectedData[item]);
        EXPECT_EQ(list.getItemText(item, 1), keys[i]);
        EXPECT_EQ(list.getItemText(item, 0), std::wstring(static_cast<size_t>(20 * i), L'a' + i));
    }
}

}  // namespace

// A new palette: cells that took the old ground and text colour (shared records and own ones
// alike) take the new ones; a cell's own colours stay; rows added afterwards share the records.
TEST_F(TwoColumns, NewPaletteRecoloursTheCellsThatTookTheOldOne)
{
    for (const wchar_t* text : {L"a", L"b"})
        list.addItem(text, -1, 0, 0);
    ASSERT_TRUE(list.setItemColours(0, 1, listRgb(1, 1, 1), listRgb(2, 2, 2)));
    int bold = 0;
    ASSERT_TRUE(list.setItemFont(1, 1, &bold));  // an own record with the list's colours
    const ListColours dark = darkListColours();
    list.setColours(dark);
    EXPECT_TRUE(list.colours == dark);
    list.addItem(L"c", -1, 0, 0);

    const struct {
        int32_t item, index;
        ListColour background, text;
    } cases[] = {{0, 0, dark.windowColour, dark.textColour},
                 {0, 1, listRgb(1, 1, 1), listRgb(2, 2, 2)},
                 {1, 0, dark.windowColour, dark.textColour},
                 {1, 1, dark.windowColour, dark.textColour},
                 {2, 1, dark.windowColour, dark.textColour}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << "," << c.index);
        CellData cell;
        ASSERT_TRUE(list.getCell(c.item, c.index, cell));
        EXPECT_EQ(cell.background, c.background);
        EXPECT_EQ(cell.textColour, c.text);
    }
}

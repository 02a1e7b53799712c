// Pixel tests of the list painting: a list model with a recording host is painted into a 32-bit
// memory bitmap, in the themed look (Wine's built-in theme) and the classic look (theme library
// hidden), and the pixels are compared with what the drawing rules put where.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "listctrl/ListCtrlData.h"
#include "listctrl/win/ListPaint.h"
#include "listctrl/win/ListResources.h"
#include "tests/support/FakeHost.h"
#include "tests/support/Canvas.h"
#include "tests/support/ListStatePeer.h"

using namespace winlayer;
using namespace listctrl;

namespace {

// A painted list asks its window only for its size and whether it has the focus.
class PaintHost : public FakeHost {
public:
    PaintHost() { size = ListPoint{400, 240}; }
};

using List = CListCtrlData<int>;

class PaintTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(resources.loadImages(GetModuleHandleW(nullptr)));
        useLook(GetParam());
        list.host = &host;
    }
    void TearDown() override
    {
        setThemeLibraryHidden(false);
        DestroyWindow(window_);
    }

    bool themed() const { return GetParam(); }

    // The themed look where the theme opens, the classic look with the theme library hidden.
    void useLook(bool themedLook)
    {
        setThemeLibraryHidden(!themedLook);
        readColours(list.colours);
        ASSERT_TRUE(resources.refreshFonts());
        resources.refreshThemes(window_);
        ASSERT_EQ(resources.themed(), themedLook) << "the HEADER theme should open under Wine";
        list.listFont = resources.listFont.get();
        list.linkFont = resources.linkFont.get();
        list.rowHeight = list.headerHeight = measureRowHeight(window_, resources.listFont.get());
        ASSERT_GT(list.rowHeight, 6);
    }

    void paint(Canvas& canvas) const
    {
        const ListPaintModelOf<List> model(list);
        ListPainter(model, resources).paint(canvas.dc());
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->name()) + "_" + std::to_string(++pictures_);
        for (char& ch : name)
            if (ch == '/')
                ch = '_';
        canvas.keep(name);
    }

    int h() const { return list.headerHeight; }
    int rowTop(int item) const { return h() + item * list.rowHeight; }
    int rowMiddle(int item) const { return rowTop(item) + list.rowHeight / 2; }
    COLORREF window() const { return toColorRef(list.colours.windowColour); }

    HWND window_ = nullptr;
    PaintHost host;
    List list;
    ListResources resources;
    mutable int pictures_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Looks, PaintTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& look) {
                             return look.param ? "Themed" : "Classic";
                         });

// The picture atlas hands every key its own picture, also after it filled up and started again:
// 300 pictures of 100 x 100, each a different colour, drawn twice.
TEST(PictureCacheTest, EveryKeyKeepsItsOwnPicture)
{
    PictureCache cache;
    Canvas canvas(100, 100);
    int made = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            const COLORREF c = RGB(i % 256, (i * 7) % 256, 100 + round);
            const PictureKey key{&cache, i, round, 100, 100, RGB(0, 0, 0)};
            cache.draw(canvas.dc(), RECT{0, 0, 100, 100}, key, [&](HDC dc, const RECT& area) {
                ++made;
                fillSolid(dc, RECT{area.left + 10, area.top, area.right, area.bottom}, c);
            });
            ASSERT_EQ(canvas.at(50, 50), c) << "picture " << i;
            ASSERT_EQ(canvas.at(5, 50), RGB(0, 0, 0)) << "picture " << i << " keeps its own ground";
            cache.draw(canvas.dc(), RECT{0, 0, 100, 100}, key, [&](HDC, const RECT&) { ++made; });
            ASSERT_EQ(canvas.at(99, 99), c) << "picture " << i << " copied";
        }
    }
    EXPECT_EQ(made, 600) << "each picture is drawn once while it stays in the atlas";
}

struct CheckBoxCase {
    CellFormat format;
    const wchar_t* text;
    int image;
};

// The glyph of the tag editor's 21-pixel check-box column in position 0 spans x = 3 .. 19 and is
// centred vertically in the row; compared pixel by pixel with the image drawn there on its own.
TEST_P(PaintTest, CheckBoxesShowTheirImageAtTheGlyphRectangle)
{
    const CheckBoxCase cases[] = {
        {CELL_CHECKBOX3, L"1", LISTIMAGE_CHECK3_TICKED},
        {CELL_CHECKBOX3, L"0", LISTIMAGE_CHECK_CLEAR},
        {CELL_CHECKBOX3, L"-1", LISTIMAGE_CHECK3_MIXED},
        {CELL_CHECKBOX, L"1", LISTIMAGE_CHECK_TICKED},
        {CELL_CHECKBOX, L"0", LISTIMAGE_CHECK_CLEAR},
        {CELL_CHECKBOX, L"-1", LISTIMAGE_CHECK_CLEAR},
        {CELL_CHECKBOX3, L"yes", LISTIMAGE_CHECK_CLEAR},
    };
    for (const CheckBoxCase& c : cases) {
        List one;
        one.host = &host;
        one.colours = list.colours;
        one.rowHeight = one.headerHeight = list.rowHeight;
        one.addColumn(L"", 21, LISTIMAGE_FRAME_TICK, true, c.format, 0);
        one.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
        one.addItem(c.text, -1, c.format, 0);
        ASSERT_EQ(one.getColumnWidth(0), 21);
        Canvas canvas(host.size.x, host.size.y);
        ListPainter(ListPaintModelOf<List>(one), resources).paint(canvas.dc());

        const int top = h();
        const int y = top + list.rowHeight / 2 - 8;
        Canvas expected(host.size.x, host.size.y);
        fillSolid(expected.dc(), RECT{0, top, 21, top + list.rowHeight}, window());
        ImageList_DrawEx(resources.images.get(), c.image, expected.dc(), 3, y, 16, 16, CLR_DEFAULT,
                         CLR_DEFAULT, ILD_TRANSPARENT);
        EXPECT_TRUE(canvas.sameAs(expected, RECT{0, top, 20, top + list.rowHeight}))
            << "format " << c.format << " text " << testing::PrintToString(std::wstring(c.text));
    }
}

TEST_P(PaintTest, SelectedRowLookDependsOnLookAndFocus)
{
    list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
    list.addColumn(L"Value", 150, -1, false, CELL_TEXT, 0);
    list.addItem(L"", -1, CELL_TEXT, 0);
    list.addItem(L"", -1, CELL_TEXT, 0);
    list.selection.insert(0);
    ASSERT_EQ(list.totalWidth, 250);
    const ListColours& c = list.colours;
    for (bool focus : {true, false}) {
        host.focused = focus;
        Canvas canvas(host.size.x, host.size.y);
        paint(canvas);
        const int y = rowMiddle(0);
        if (!themed()) {
            // Filled across totalWidth: up to x = totalWidth - 2, the row rectangle's last pixel.
            for (int x = 0; x <= 248; ++x)
                ASSERT_EQ(canvas.at(x, y), toColorRef(c.selectionColour)) << "x " << x;
        } else {
            const ListColour outer = focus ? c.focusFrameOuter : c.blurFrameOuter;
            const ListColour inner = focus ? c.focusFrameInner : c.blurFrameInner;
            EXPECT_EQ(canvas.at(0, y), toColorRef(outer));
            EXPECT_EQ(canvas.at(1, y), toColorRef(inner));
            EXPECT_EQ(canvas.at(248, y), toColorRef(outer));
            const COLORREF fillTop = toColorRef(focus ? c.focusFillTop : c.blurFillTop);
            const COLORREF fillBottom = toColorRef(focus ? c.focusFillBottom : c.blurFillBottom);
            EXPECT_TRUE(closeTo(canvas.at(120, rowTop(0) + 2), fillTop, 8));
            EXPECT_TRUE(closeTo(canvas.at(120, rowTop(0) + list.rowHeight - 3), fillBottom, 8));
        }
        EXPECT_EQ(canvas.at(249, y), window());
        EXPECT_EQ(canvas.at(300, y), window());
        EXPECT_EQ(canvas.at(120, rowMiddle(1)), window()) << "an unselected row is plain";
    }
}

// Classic: a selected row's text is selectionTextColour, but the focused cell keeps textColour on
// cellFocusColour.
TEST_P(PaintTest, FocusedCellInASelectedRow)
{
    list.setCellFocus(true);
    list.addColumn(L"Name", 100, -1, false, CELL_TEXT, 0);
    list.addColumn(L"Value", 150, -1, false, CELL_TEXT, 0);
    list.addItem(L"WWWW", -1, CELL_TEXT, 0);
    list.setItemText(0, 1, L"WWWW");
    list.selection.insert(0);
    list.focusItem = 0;
    list.focusSubItem = 1;
    host.focused = true;
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);
    const ListColours& c = list.colours;
    const RECT firstText{8, rowTop(0), 96, rowTop(0) + list.rowHeight};
    const RECT focusText{107, rowTop(0), 245, rowTop(0) + list.rowHeight};
    if (themed()) {
        EXPECT_EQ(canvas.at(100, rowMiddle(0)), toColorRef(c.focusFrameOuter));
        EXPECT_TRUE(closeTo(canvas.at(160, rowTop(0) + 2), toColorRef(c.cellFillTop), 8));
        EXPECT_GT(canvas.count(firstText, toColorRef(c.textColour)), 0);
    } else {
        EXPECT_EQ(canvas.at(100, rowTop(0) + 1), toColorRef(c.cellFocusColour));
        EXPECT_EQ(canvas.at(248, rowTop(0) + 1), toColorRef(c.cellFocusColour));
        EXPECT_EQ(canvas.at(99, rowTop(0) + 1), toColorRef(c.selectionColour))
            << "a column's last pixel shows the row";
        EXPECT_GT(canvas.count(firstText, toColorRef(c.selectionTextColour)), 0);
        EXPECT_EQ(canvas.count(firstText, toColorRef(c.textColour)), 0);
    }
    EXPECT_GT(canvas.count(focusText, toColorRef(c.textColour)), 0);

    // While an editor is open the focused cell is plain windowColour inside its frame.
    ListStatePeer::edit(list).editing = true;
    host.focused = false;
    Canvas editing(host.size.x, host.size.y);
    paint(editing);
    EXPECT_EQ(editing.at(160, rowTop(0) + 3), window());
    if (themed()) {
        EXPECT_EQ(editing.at(100, rowMiddle(0)), toColorRef(c.focusFrameOuter))
            << "editing counts as focused";
    } else {
        EXPECT_EQ(editing.at(100, rowMiddle(0)), toColorRef(c.cellFocusColour));
    }
}

// The header covers y = 0 .. H - 1, and an empty list shows nothing but background below it.
TEST_P(PaintTest, HeaderStripHeightAndEmptyList)
{
    list.addColumn(L"A", 100, -1, false, CELL_TEXT, 0);
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);
    const ListColours& c = list.colours;
    if (!themed()) {
        EXPECT_EQ(canvas.at(50, 0), toColorRef(c.lightColour));
        EXPECT_EQ(canvas.at(70, h() / 2), toColorRef(c.faceColour));
        EXPECT_EQ(canvas.at(70, h() - 1), toColorRef(c.shadowColour));
        EXPECT_EQ(canvas.at(99, h() / 2), toColorRef(c.shadowColour)) << "divider, dark line";
        EXPECT_EQ(canvas.at(100, h() / 2), toColorRef(c.lightColour)) << "divider, light line";
        EXPECT_EQ(canvas.at(300, h() / 2), toColorRef(c.faceColour));
    } else {
        // The theme's item border runs down the item's last pixel column, the full strip height.
        for (int y = 0; y < h(); ++y)
            ASSERT_NE(canvas.at(99, y), window()) << "y " << y;
    }
    for (int x = 0; x < host.size.x; x += 7)
        ASSERT_EQ(canvas.at(x, h()), window()) << "x " << x;
    EXPECT_EQ(canvas.count(RECT{0, h(), host.size.x, host.size.y}, window()),
              host.size.x * (host.size.y - h()));
}

// Themed header items are copied from pictures made once; every paint, the first and the later
// ones, shows exactly what the theme draws there itself, in each state.
TEST_P(PaintTest, ThemedHeaderItemsLookAsTheThemeDrawsThem)
{
    if (!themed())
        GTEST_SKIP() << "themed rule";
    list.addColumn(L"", 120, -1, false, CELL_TEXT, 0);
    list.addColumn(L"", 80, -1, false, CELL_TEXT, 0);
    list.addColumn(L"", 80, -1, false, CELL_TEXT, 0);
    ListStatePeer::header(list).pressedColumn = 1;
    ListStatePeer::header(list).hotHeaderColumn = 2;
    Canvas expected(host.size.x, host.size.y);
    fillSolid(expected.dc(), RECT{0, 0, host.size.x, h()}, window());
    const int states[] = {kHeaderItemNormal, kHeaderItemPressed, kHeaderItemHot};
    const RECT items[] = {
        {0, 0, 120, h()}, {120, 0, 200, h()}, {200, 0, 280, h()}, {280, 0, host.size.x + 2, h()}};
    for (int i = 0; i < 4; ++i)
        DrawThemeBackground(resources.headerTheme.get(), expected.dc(), kHeaderItemPart,
                            i < 3 ? states[i] : kHeaderItemNormal, &items[i], nullptr);
    for (int round = 0; round < 2; ++round) {
        Canvas canvas(host.size.x, host.size.y);
        paint(canvas);
        EXPECT_TRUE(canvas.sameAs(expected, RECT{0, 0, host.size.x, h()})) << "paint " << round + 1;
    }
}

// Without columns the classic strip is plain faceColour, without edge lines.
TEST_P(PaintTest, HeaderWithoutColumns)
{
    if (themed())
        GTEST_SKIP() << "classic rule";
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);
    EXPECT_EQ(canvas.count(RECT{0, 0, host.size.x, h()}, toColorRef(list.colours.faceColour)),
              host.size.x * h());
}

// A text that does not fit ends with the system's ellipsis inside the text box (cell left + 8 in
// position 0, cell right - 4).
TEST_P(PaintTest, LongTextEndsWithAnEllipsis)
{
    const std::wstring text = L"A rather long text that cannot fit into the column";
    list.addColumn(L"Name", 90, -1, false, CELL_TEXT, 0);
    list.addItem(text, -1, CELL_TEXT, 0);
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);

    const RECT box{8, rowTop(0), 89 - 4, rowTop(0) + list.rowHeight};
    Canvas expected(host.size.x, host.size.y);
    fillSolid(expected.dc(), RECT{0, rowTop(0), 90, rowTop(0) + list.rowHeight}, window());
    std::vector<wchar_t> shown(text.begin(), text.end());
    shown.resize(text.size() + 8, L'\0');
    {
        Canvas scratch(host.size.x, host.size.y);
        SelectObjectGuard font(scratch.dc(), resources.listFont.get());
        RECT measure = box;
        DrawTextW(scratch.dc(), shown.data(), -1, &measure,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    }
    const std::wstring cut(shown.data());
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
    SetBkMode(expected.dc(), TRANSPARENT);
    SetTextColor(expected.dc(), toColorRef(list.colours.textColour));
    {
        SelectObjectGuard font(expected.dc(), resources.listFont.get());
        RECT r = box;
        DrawTextW(expected.dc(), cut.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    EXPECT_TRUE(canvas.sameAs(expected, RECT{0, rowTop(0), 90, rowTop(0) + list.rowHeight}));
    EXPECT_EQ(canvas.count(RECT{85, rowTop(0), 90, rowTop(0) + list.rowHeight}, window()),
              5 * list.rowHeight);
}

// Progress bars: 50 fills half the bar (truncated), 150 all of it, -5 and a non-number nothing.
// The bar's interior starts 6 pixels inside the cell on the left (3 for the frame, 3 for the bar).
TEST_P(PaintTest, ProgressBarsFillByTheirValue)
{
    for (CellFlags flags : {CellFlags{0}, CELLF_PLAIN_PROGRESS}) {
        List bars;
        bars.host = &host;
        bars.colours = list.colours;
        bars.rowHeight = bars.headerHeight = list.rowHeight;
        bars.addColumn(L"Name", 40, -1, false, CELL_TEXT, 0);
        bars.addColumn(L"Done", 120, -1, false, CELL_PROGRESS, flags);
        for (const wchar_t* value : {L"0", L"50", L"150", L"-5", L"many"}) {
            int item = bars.addItem(L"", -1, CELL_TEXT, 0);
            bars.setItemText(item, 1, value);
        }
        Canvas canvas(host.size.x, host.size.y);
        ListPainter(ListPaintModelOf<List>(bars), resources).paint(canvas.dc());

        // Cell 1 spans x = 40 .. 158 (right edge 159 exclusive); frame F = 43 .. 156.
        const bool themedBar = themed() && flags == 0;
        const int barLeft = 46;
        const int barRight = themedBar ? 154 : 153;
        const int half = barLeft + (barRight - barLeft) / 2;
        auto row = [&](int item) { return rowMiddle(item); };
        auto filled = [&](int x, int item) {
            return canvas.at(x, row(item)) != canvas.at(x, row(0));
        };
        SCOPED_TRACE(themedBar ? "themed bar" : "plain bar");
        EXPECT_TRUE(filled(barLeft, 1));
        EXPECT_TRUE(filled(half - 1, 1));
        EXPECT_FALSE(filled(half, 1));
        EXPECT_FALSE(filled(barRight - 1, 1));
        EXPECT_TRUE(filled(barLeft, 2));
        EXPECT_TRUE(filled(barRight - 1, 2));
        EXPECT_FALSE(filled(barRight, 2));
        for (int x = barLeft - 3; x < barRight + 3; ++x) {
            EXPECT_FALSE(filled(x, 3)) << "-5 at x " << x;
            EXPECT_FALSE(filled(x, 4)) << "no number at x " << x;
        }
        if (!themedBar) {
            const COLORREF inside = canvas.at(half - 1, row(1));
            EXPECT_GT(GetGValue(inside), GetRValue(inside) + 40) << "the green gradient";
            EXPECT_EQ(canvas.at(half, row(1)), window());
            EXPECT_EQ(canvas.at(43, row(0)), toColorRef(list.colours.shadowColour));
            EXPECT_EQ(canvas.at(44, row(0)), toColorRef(list.colours.faceColour));
        }
    }
}

// Themed bars come from pictures as well; each looks exactly as the theme draws the bar and a chunk
// of the filled width over the row's background, on the first paint and the later ones.
TEST_P(PaintTest, ThemedProgressBarsLookAsTheThemeDrawsThem)
{
    if (!themed())
        GTEST_SKIP() << "themed rule";
    list.addColumn(L"Name", 40, -1, false, CELL_TEXT, 0);
    list.addColumn(L"Done", 120, -1, false, CELL_PROGRESS, 0);
    const wchar_t* values[] = {L"0", L"50", L"150", L"33.3"};
    for (const wchar_t* value : values)
        list.setItemText(list.addItem(L"", -1, CELL_TEXT, 0), 1, value);
    Canvas expected(host.size.x, host.size.y);
    fillSolid(expected.dc(), RECT{0, 0, host.size.x, host.size.y}, window());
    const int fills[] = {0, 54, 108, 35};  // of the 108-pixel interior 46 .. 154
    for (int item = 0; item < 4; ++item) {
        const RECT frame{43, rowTop(item) + 2, 156, rowTop(item) + list.rowHeight - 2};
        DrawThemeBackground(resources.progressTheme.get(), expected.dc(), kProgressBarPart, 0,
                            &frame, nullptr);
        const RECT chunk{46, frame.top + 3, 46 + fills[item], frame.bottom - 3};
        if (fills[item] > 0)
            DrawThemeBackground(resources.progressTheme.get(), expected.dc(), kProgressChunkPart, 0,
                                &chunk, nullptr);
    }
    for (int round = 0; round < 2; ++round) {
        Canvas canvas(host.size.x, host.size.y);
        paint(canvas);
        EXPECT_TRUE(canvas.sameAs(expected, RECT{40, rowTop(0), 159, rowTop(4)}))
            << "paint " << round + 1;
    }
}

// A column exactly 1 pixel wide paints nothing, not even its cell's own background; a wider one
// does.
TEST_P(PaintTest, OnePixelColumnPaintsNothing)
{
    for (int width : {1, 4}) {
        List narrow;
        narrow.host = &host;
        narrow.colours = list.colours;
        narrow.rowHeight = narrow.headerHeight = list.rowHeight;
        narrow.addColumn(L"A", 50, -1, false, CELL_TEXT, 0);
        narrow.addColumn(L"B", width, -1, false, CELL_TEXT, 0);
        narrow.addColumn(L"C", 50, -1, false, CELL_TEXT, 0);
        narrow.addItem(L"a", -1, CELL_TEXT, 0);
        narrow.setItemText(0, 1, L"XXXX");
        narrow.setItemColours(0, 1, listRgb(255, 0, 0), narrow.colours.textColour);
        Canvas canvas(host.size.x, host.size.y);
        ListPainter(ListPaintModelOf<List>(narrow), resources).paint(canvas.dc());
        const int red = canvas.count(RECT{50, rowTop(0), 50 + width, rowTop(0) + list.rowHeight},
                                     RGB(255, 0, 0));
        if (width == 1)
            EXPECT_EQ(red, 0);
        else
            EXPECT_GT(red, 0);
    }
}

// Own colours show in unselected rows; CELL_CUSTOM cells show nothing at all.
TEST_P(PaintTest, OwnCellColoursAndCustomCells)
{
    list.addColumn(L"A", 80, -1, false, CELL_TEXT, 0);
    list.addColumn(L"B", 80, -1, false, CELL_TEXT, 0);
    list.addItem(L"WWW", -1, CELL_TEXT, 0);
    list.addItem(L"WWW", -1, CELL_CUSTOM, 0);
    for (int item : {0, 1})
        list.setItemColours(item, 0, listRgb(250, 230, 120), listRgb(200, 0, 0));
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);
    const RECT own{0, rowTop(0), 79, rowTop(0) + list.rowHeight};
    EXPECT_EQ(canvas.at(40, rowTop(0) + 1), RGB(250, 230, 120));
    EXPECT_GT(canvas.count(own, RGB(200, 0, 0)), 0);
    const RECT custom{0, rowTop(1), 79, rowTop(1) + list.rowHeight};
    EXPECT_EQ(canvas.count(custom, window()), 79 * list.rowHeight);
}

// After a column move a cell keeps its own colours: they follow its column index to the column's
// new position.
TEST_P(PaintTest, OwnColoursFollowAMovedColumn)
{
    list.addColumn(L"A", 80, -1, false, CELL_TEXT, 0);
    list.addColumn(L"B", 120, -1, false, CELL_TEXT, 0);
    list.addItem(L"WWW", -1, CELL_TEXT, 0);
    list.setItemText(0, 1, L"WWW");
    list.setItemColours(0, 0, listRgb(250, 230, 120), listRgb(200, 0, 0));
    std::swap(list.columns[0], list.columns[1]);  // B at x 0 .. 119, A at 120 .. 199
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);
    const RECT moved{120, rowTop(0), 199, rowTop(0) + list.rowHeight};
    const RECT other{0, rowTop(0), 119, rowTop(0) + list.rowHeight};
    EXPECT_EQ(canvas.at(160, rowTop(0) + 1), RGB(250, 230, 120));
    EXPECT_GT(canvas.count(moved, RGB(200, 0, 0)), 0);
    EXPECT_EQ(canvas.count(other, RGB(250, 230, 120)), 0);
    EXPECT_EQ(canvas.count(other, RGB(200, 0, 0)), 0);
    EXPECT_GT(canvas.count(other, toColorRef(list.colours.textColour)), 0);
}

// The hot link cell is drawn in linkColour; when the cell is read-only, or not hot, it is not.
TEST_P(PaintTest, HotLinkUsesLinkColour)
{
    list.addColumn(L"Link", 120, -1, false, CELL_LINK, 0);
    list.addItem(L"WWW link", -1, CELL_LINK, 0);
    list.addItem(L"WWW link", -1, CELL_LINK, CELLF_READONLY);
    const RECT first{0, rowTop(0), 119, rowTop(0) + list.rowHeight};
    const RECT second{0, rowTop(1), 119, rowTop(1) + list.rowHeight};
    const COLORREF link = toColorRef(list.colours.linkColour);
    Canvas cold(host.size.x, host.size.y);
    paint(cold);
    EXPECT_EQ(cold.count(first, link), 0);
    ListStatePeer::hover(list).hotItem = 0;
    ListStatePeer::hover(list).hotSubItem = 0;
    Canvas hot(host.size.x, host.size.y);
    paint(hot);
    EXPECT_GT(hot.count(first, link), 0);
    ListStatePeer::hover(list).hotItem = 1;
    Canvas readOnly(host.size.x, host.size.y);
    paint(readOnly);
    EXPECT_EQ(readOnly.count(second, link), 0);
}

// The rubber band blends 180/255 of the pixel with 75/255 of its colour and frames its rectangle;
// at vpos = 0 and hpos = 0 its top and left are pinned to the item area.
TEST_P(PaintTest, RubberBandBlendsAndPinsItsEdges)
{
    list.addColumn(L"A", 300, -1, false, CELL_TEXT, 0);
    ListStatePeer::press(list).rubberBand = true;
    ListStatePeer::press(list).bandRect = ListRect{-30, 2, 120, h() + 60};
    Canvas canvas(host.size.x, host.size.y);
    paint(canvas);
    const ListColours& c = list.colours;
    const COLORREF fill = toColorRef(themed() ? c.selectionColour : c.cellFocusColour);
    const COLORREF frame = toColorRef(themed() ? c.selectionColour : c.textColour);
    const COLORREF w = window();
    const COLORREF blended = RGB((GetRValue(w) * 180 + GetRValue(fill) * 75) / 255,
                                 (GetGValue(w) * 180 + GetGValue(fill) * 75) / 255,
                                 (GetBValue(w) * 180 + GetBValue(fill) * 75) / 255);
    EXPECT_TRUE(closeTo(canvas.at(60, h() + 30), blended, 2));
    EXPECT_EQ(canvas.at(60, h()), frame) << "top pinned to the header's lower edge";
    EXPECT_EQ(canvas.at(0, h() + 30), frame) << "left pinned to the client's left edge";
    EXPECT_EQ(canvas.at(119, h() + 30), frame);
    EXPECT_EQ(canvas.at(60, h() + 59), frame);
    EXPECT_EQ(canvas.at(60, h() + 61), w);
    EXPECT_EQ(canvas.at(140, h() + 30), w);
}

// A dragged header item's picture: the item as the header draws it pressed (themed) or plain
// with a raised edge (classic), with its picture and title but without the sort indicator.
TEST_P(PaintTest, DragImageIsTheHeaderItemPressedWithoutSortIndicator)
{
    list.addColumn(L"A", 120, -1, false, CELL_TEXT, 0);
    list.addColumn(L"Dragged", 110, LISTIMAGE_FRAME_TICK, false, CELL_TEXT, CELLF_RIGHT);
    const RECT item{120, 0, 230, h()};
    const int w = item.right - item.left;
    list.sortIndex = -1;
    ListStatePeer::header(list).pressedColumn = themed() ? 1 : -1;
    Canvas header(host.size.x, host.size.y);
    paint(header);
    Canvas expected(w, h());
    BitBlt(expected.dc(), 0, 0, w, h(), header.dc(), item.left, 0, SRCCOPY);

    ListStatePeer::header(list).pressedColumn = 1;
    list.sortIndex = 1;  // shown in the header, never in the drag image
    Canvas image(w, h());
    ListPainter(ListPaintModelOf<List>(list), resources)
        .paintDragImage(image.dc(), 1, RECT{0, 0, w, h()});
    image.keep(std::string("DragImage_") + (themed() ? "Themed" : "Classic"));
    // The classic header item has no edge of its own; the image's raised edge is checked apart.
    const RECT inside = themed() ? RECT{0, 0, w, h()} : RECT{1, 1, w - 1, h() - 1};
    EXPECT_TRUE(image.sameAs(expected, inside));
    EXPECT_EQ(image.count(RECT{0, 0, w, h()}, RGB(255, 0, 255)), 0) << "every pixel drawn";
    if (!themed()) {
        const ListColours& c = list.colours;
        EXPECT_EQ(image.at(w / 2, 0), toColorRef(c.lightColour));
        EXPECT_EQ(image.at(0, h() / 2), toColorRef(c.lightColour));
        EXPECT_EQ(image.at(w - 1, h() / 2), toColorRef(c.shadowColour));
        EXPECT_EQ(image.at(w / 2, h() - 1), toColorRef(c.shadowColour));
    }
}

}  // namespace

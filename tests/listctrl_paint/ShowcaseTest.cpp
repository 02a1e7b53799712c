// The showcase's real list window, in both looks: its client area is captured through
// WM_PRINTCLIENT (the double-buffer path an editor uses too) and its pixels are checked where the
// drawing rules fix them. With PAINT_TEST_SHOTS set the captures are kept for looking at.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "listctrl/win/ListWindowParts.h"
#include "Showcase.h"
#include "tests/support/Canvas.h"
#include "tests/support/ListStatePeer.h"

using namespace winlayer;
using namespace listctrl;

namespace {

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

class ShowcaseTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        ShowcaseOptions options;
        options.rows = 300;
        options.classic = !themed();
        ASSERT_NE(window.createShowcase(options), nullptr);
        ShowWindow(window.hwnd(), SW_SHOW);
        SetFocus(window.list.hwnd());
        pumpMessages();
        ASSERT_EQ(window.list.resources.themed(), themed());
    }
    void TearDown() override
    {
        if (window.hwnd())
            DestroyWindow(window.hwnd());
        pumpMessages();
        setThemeLibraryHidden(false);
    }

    bool themed() const { return GetParam(); }
    const ShowcaseList& list() const { return window.list; }
    COLORREF colour(ListColour c) const { return toColorRef(c); }
    int h() const { return list().headerHeight; }
    int rowTop(int item) const
    {
        return h() + (item - list().firstVisibleRow()) * list().rowHeight;
    }

    // The whole client area as the list paints it.
    void capture(Canvas& canvas, const char* name)
    {
        pumpMessages();
        SendMessageW(list().hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                     PRF_CLIENT);
        canvas.keep(std::string("showcase_") + name + (themed() ? "_themed" : "_classic"));
    }
    Canvas clientCanvas() const
    {
        const ListPoint size = list().clientSize();
        return Canvas(size.x, size.y);
    }

    CShowcaseWindow window;
};

// A change of DPI makes the bold and italic cells' fonts again, at the list's new DPI: rows 0 and 1
// (items 0 and 1 in the name order they are made in) are bold and italic.
TEST_P(ShowcaseTest, CellFontsFollowTheDpi)
{
    ShowcaseList& l = window.list;
    const auto heightOf = [](ListFont font) {
        WindowDC dc(nullptr);
        SelectObjectGuard select(dc.get(), static_cast<HFONT>(font));
        TEXTMETRICW metrics{};
        return GetTextMetricsW(dc.get(), &metrics) ? metrics.tmHeight : 0;
    };
    for (int dpi : {192, 120, l.dpi}) {
        SCOPED_TRACE(dpi);
        ASSERT_TRUE(l.applyDpi(dpi));
        const int listHeight = heightOf(l.resources.listFont.get());
        for (int32_t item : {0, 1}) {
            const CellStyle* style = l.cellStyle(item, SHOW_FONTS);
            ASSERT_NE(style, nullptr);
            ASSERT_NE(style->font, nullptr);
            EXPECT_EQ(heightOf(style->font), listHeight) << item;
            LOGFONTW description{};
            ASSERT_TRUE(
                GetObjectW(static_cast<HFONT>(style->font), sizeof(description), &description));
            EXPECT_EQ(description.lfWeight == FW_BOLD, item == 0);
            EXPECT_EQ(description.lfItalic != 0, item == 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ShowcaseTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& look) {
                             return look.param ? "Themed" : "Classic";
                         });

// Rows and header are as high as "Height" in the message font, plus 6; the strip covers exactly
// y = 0 .. H - 1.
TEST_P(ShowcaseTest, HeaderStripIsTheTextHeightPlusSix)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = 500;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0));
    Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    Canvas measure(8, 8);
    SIZE size{};
    {
        SelectObjectGuard select(measure.dc(), font.get());
        ASSERT_TRUE(GetTextExtentPoint32W(measure.dc(), L"Height", 6, &size));
    }
    EXPECT_EQ(list().headerHeight, size.cy + 6);
    EXPECT_EQ(list().rowHeight, list().headerHeight);

    Canvas canvas = clientCanvas();
    capture(canvas, "top");
    const COLORREF background = colour(list().colours.windowColour);
    if (themed()) {
        // The theme's item border on the first column's last pixel column, the full strip high.
        for (int y = 0; y < h(); ++y)
            ASSERT_NE(canvas.at(20, y), background) << "y " << y;
    } else {
        EXPECT_EQ(canvas.at(192, h() - 1), colour(list().colours.shadowColour));
        EXPECT_EQ(canvas.at(192, h() / 2), colour(list().colours.faceColour));
    }
    EXPECT_EQ(canvas.at(20, h()), background) << "first row, last pixel column of column 0";
    EXPECT_EQ(canvas.at(192, h()), background);
}

// The two check-box columns (21 pixels, positions 0 and 1) show the image of their value at the
// glyph rectangle: x = 3 in position 0 and 23 in position 1, centred vertically.
TEST_P(ShowcaseTest, CheckBoxesShowTheirImages)
{
    Canvas canvas = clientCanvas();
    capture(canvas, "boxes");
    struct Expected {
        int item;
        int image3;  // "1", "0", "-1" in the three-state column
        int image2;  // "1", "0", "0" in the two-state one
    };
    const Expected rows[] = {{0, LISTIMAGE_CHECK3_TICKED, LISTIMAGE_CHECK_TICKED},
                             {1, LISTIMAGE_CHECK_CLEAR, LISTIMAGE_CHECK_CLEAR},
                             {5, LISTIMAGE_CHECK3_MIXED, LISTIMAGE_CHECK_CLEAR}};
    for (const Expected& e : rows) {
        ASSERT_EQ(list().getItemText(e.item, SHOW_CHECK3), e.item == 0   ? L"1"
                                                           : e.item == 1 ? L"0"
                                                                         : L"-1");
        const int top = rowTop(e.item);
        const int y = top + list().rowHeight / 2 - 8;
        Canvas expected = clientCanvas();
        fillSolid(expected.dc(), RECT{0, top, 42, top + list().rowHeight},
                  colour(list().colours.windowColour));
        ImageList_DrawEx(list().resources.images.get(), e.image3, expected.dc(), 3, y, 16, 16,
                         CLR_DEFAULT, CLR_DEFAULT, ILD_TRANSPARENT);
        ImageList_DrawEx(list().resources.images.get(), e.image2, expected.dc(), 23, y, 16, 16,
                         CLR_DEFAULT, CLR_DEFAULT, ILD_TRANSPARENT);
        EXPECT_TRUE(canvas.sameAs(expected, RECT{0, top, 42, top + list().rowHeight}))
            << "item " << e.item;
    }
}

// Date cells show the user's short date and time formats, the date-only and time-only columns one
// part each, with their column's alignment; compared with the same texts drawn in the text boxes.
TEST_P(ShowcaseTest, DateCellsUseTheLocaleFormats)
{
    ASSERT_EQ(list().getItemText(0, SHOW_MODIFIED), L"20200101000000");
    SYSTEMTIME time{};
    time.wYear = 2020;
    time.wMonth = 1;
    time.wDay = 1;
    wchar_t date[32];
    wchar_t clock[32];
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 32), 0);
    ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 32), 0);
    struct Shown {
        int32_t position;
        std::wstring text;
        UINT align;
    };
    const Shown cells[] = {{SHOW_MODIFIED, std::wstring(date) + L" " + clock, DT_LEFT},
                           {SHOW_DATE, date, DT_RIGHT},
                           {SHOW_TIME, clock, DT_CENTER}};
    Canvas canvas = clientCanvas();
    capture(canvas, "dates");
    for (const Shown& cell : cells) {
        ListRect header;
        ASSERT_TRUE(list().getHeaderItemRect(cell.position, header));
        const int top = rowTop(0);
        const RECT area{header.left, top, header.right - 1, top + list().rowHeight};
        RECT box{header.left + 7, top, header.right - 1 - 4, top + list().rowHeight};
        Canvas expected = clientCanvas();
        fillSolid(expected.dc(), area, colour(list().colours.windowColour));
        SelectObjectGuard font(expected.dc(), list().resources.listFont.get());
        SetBkMode(expected.dc(), TRANSPARENT);
        SetTextColor(expected.dc(), colour(list().colours.textColour));
        DrawTextW(expected.dc(), cell.text.c_str(), -1, &box,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | cell.align);
        EXPECT_TRUE(canvas.sameAs(expected, area)) << "position " << cell.position;
    }
}

// A selected row is filled across totalWidth. Its rectangle's right edge (totalWidth - 1) is not
// moved by hpos, so even at the right end of the scroll range the fill reaches the client's right
// edge; in the classic look every column's last pixel shows it.
TEST_P(ShowcaseTest, SelectedRowSpansTheTotalWidth)
{
    ShowcaseList& l = window.list;
    const COLORREF background = colour(l.colours.windowColour);
    for (int32_t hpos : {0, l.totalWidth}) {
        l.updateScrollBars(LSB_HORZ, hpos, false);
        l.invalidateWindow();
        Canvas canvas = clientCanvas();
        capture(canvas, hpos == 0 ? "left_end" : "right_end");
        const int selected = rowTop(3) + list().rowHeight / 2;
        const int plain = rowTop(1) + list().rowHeight / 2;
        const int last = canvas.width() - 1;
        if (hpos != 0) {
            // The last column's text box ends 4 pixels before its edge, so nothing but the row is here.
            if (themed()) {
                EXPECT_TRUE(
                    closeTo(canvas.at(last, selected), colour(l.colours.focusFillBottom), 40));
            } else {
                EXPECT_EQ(canvas.at(last, selected), colour(l.colours.selectionColour));
            }
            EXPECT_EQ(canvas.at(last, plain), background);
        }
        if (themed())
            continue;
        for (int p = 0; p < l.getColumnCount(); ++p) {
            ListRect item;
            ASSERT_TRUE(l.getHeaderItemRect(p, item));
            const int edge = item.right - 1;
            if (edge < 0 || edge >= canvas.width())
                continue;
            EXPECT_EQ(canvas.at(edge, selected), colour(l.colours.selectionColour))
                << "position " << p << " hpos " << hpos;
            EXPECT_EQ(canvas.at(edge, plain), background) << "position " << p << " hpos " << hpos;
        }
    }
}

// The smooth-scroll picture holds the rows exactly as the normal paint shows them, with the first
// row at the picture's top, both ways. Rows the window shows fully painted are copied from it and
// only the others rendered; when a paint is pending, every row is rendered.
TEST_P(ShowcaseTest, SmoothScrollPictureMatchesThePaintedRows)
{
    ShowcaseList& l = window.list;
    struct Case {
        int32_t from, to;
        bool pending;
        int32_t
            copied;  // rows expected from the window: those fully shown that stay in the picture
    } cases[] = {{0, 6, false, -1}, {12, 6, false, -1}, {0, 6, true, 0}, {12, 6, true, 0}};
    const int32_t shown = (l.clientSize().y - h()) / l.rowHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " -> " << c.to << (c.pending ? " pending" : ""));
        const int32_t first = std::min(c.from, c.to);
        l.updateScrollBars(LSB_VERT, first * l.rowHeight, false);
        l.invalidateWindow();
        Canvas painted = clientCanvas();
        capture(painted, "before_scroll");
        l.updateScrollBars(LSB_VERT, c.from * l.rowHeight, false);
        l.invalidateWindow();
        UpdateWindow(l.hwnd());
        if (c.pending)
            l.invalidateWindow();
        ASSERT_TRUE(l.startSmoothScroll(c.from, c.to));
        const ScrollImage& image = static_cast<ShowcaseList::Window&>(l).scrollImage;
        ASSERT_TRUE(image.ready());
        EXPECT_EQ(l.smoothScrollState().smoothRowsCopied, c.copied < 0 ? shown : c.copied);
        const int rows = std::abs(c.to - c.from) + 4;  // the new rows and a few copied ones
        const int width = painted.width();
        Canvas picture(width, rows * l.rowHeight);
        BitBlt(picture.dc(), 0, 0, width, rows * l.rowHeight, image.dc(), 0, 0, SRCCOPY);
        l.stopSmoothScroll();
        picture.keep(std::string("showcase_scroll_picture") + (themed() ? "_themed" : "_classic"));
        for (int y = 0; y < rows * l.rowHeight; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(picture.at(x, y), painted.at(x, h() + y)) << "x " << x << " y " << y;
    }
}

// At its end the animation leaves the rows on screen exactly as a full paint draws them: as its
// last frame showed them when nothing changed meanwhile, painted again when a cell did.
TEST_P(ShowcaseTest, SmoothScrollEndsShowingWhatAPaintShows)
{
    ShowcaseList& l = window.list;
    struct Case {
        int32_t from, to;
        bool cellChanged;  // a cell in view gets a new text while the animation runs
        bool repainted;
    } cases[] = {{0, 6, false, false}, {12, 6, false, false}, {0, 6, true, true}};
    const ListPoint size = l.clientSize();
    const ScrollImage& image = static_cast<ShowcaseList::Window&>(l).scrollImage;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " -> " << c.to << (c.cellChanged ? " cell changed" : ""));
        l.updateScrollBars(LSB_VERT, c.from * l.rowHeight, false);
        l.invalidateWindow();
        UpdateWindow(l.hwnd());
        l.updateScrollBars(LSB_VERT, c.to * l.rowHeight, false);
        ASSERT_TRUE(l.startSmoothScroll(c.from, c.to));
        bool changedOnce = false;
        for (int tick = 0; tick < 100 && image.ready(); ++tick) {
            if (c.cellChanged && !changedOnce && tick == 3) {
                l.setItemText(c.to + 2, 1, L"changed while scrolling");
                l.invalidateCell(c.to + 2, 1);  // as an owner shows its change
                UpdateWindow(l.hwnd());         // painted, then covered by the next frames
                changedOnce = true;
            }
            l.onTimer(TIMER_SMOOTH_SCROLL);
        }
        ASSERT_FALSE(image.ready());
        EXPECT_EQ(GetUpdateRect(l.hwnd(), nullptr, FALSE) != FALSE, c.repainted);
        UpdateWindow(l.hwnd());
        Canvas shown(size.x, size.y);
        HDC windowDc = GetDC(l.hwnd());
        BitBlt(shown.dc(), 0, 0, size.x, size.y, windowDc, 0, 0, SRCCOPY);
        ReleaseDC(l.hwnd(), windowDc);
        Canvas painted = clientCanvas();
        capture(painted, "scroll_end");
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                ASSERT_EQ(shown.at(x, y), painted.at(x, y)) << "x " << x << " y " << y;
    }
}

// A rubber band dragged with the mouse spans the press point and the mouse, and its frame is drawn
// in its look's colour along all four edges.
TEST_P(ShowcaseTest, RubberBandDraggedWithTheMouse)
{
    ShowcaseList& l = window.list;
    const int x0 = 360;  // a plain text cell: a press on an editable one opens its editor
    const int y0 = rowTop(8) + 3;
    const int x1 = 520;
    const int y1 = rowTop(16) + 5;
    SendMessageW(l.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y0));
    SendMessageW(l.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + 40, y0 + 30));
    SendMessageW(l.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1, y1));
    ASSERT_TRUE(l.pressState().rubberBand);
    Canvas canvas = clientCanvas();
    capture(canvas, "rubber_band");
    const ListRect band{l.pressState().bandRect.left - l.hpos, l.pressState().bandRect.top - l.vpos,
                        l.pressState().bandRect.right - l.hpos,
                        l.pressState().bandRect.bottom - l.vpos};
    SendMessageW(l.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x1, y1));
    EXPECT_EQ(band, (ListRect{x0, y0, x1, y1}));
    const COLORREF frame = colour(themed() ? l.colours.selectionColour : l.colours.textColour);
    const int middle = (band.top + band.bottom) / 2;
    EXPECT_EQ(canvas.at(band.left, middle), frame);
    EXPECT_EQ(canvas.at(band.right - 1, middle), frame);
    EXPECT_EQ(canvas.at((band.left + band.right) / 2, band.top), frame);
    EXPECT_EQ(canvas.at((band.left + band.right) / 2, band.bottom - 1), frame);
}

// A disabled list paints exactly as an enabled one: there is no disabled look. Disabling takes
// the keyboard focus away, so both pictures are taken without it.
TEST_P(ShowcaseTest, DisabledListLooksLikeAnEnabledOne)
{
    SetFocus(nullptr);
    window.list.invalidateWindow();
    Canvas enabled = clientCanvas();
    capture(enabled, "enabled");
    EnableWindow(window.list.hwnd(), FALSE);
    window.list.invalidateWindow();
    Canvas disabled = clientCanvas();
    capture(disabled, "disabled");
    EnableWindow(window.list.hwnd(), TRUE);
    EXPECT_TRUE(disabled.sameAs(enabled, RECT{0, 0, enabled.width(), enabled.height()}));
}

// The middle columns (link, progress bars, picture columns, own colours and fonts), scrolled into
// view: only the hot link cell is drawn in linkColour.
TEST_P(ShowcaseTest, MiddleColumns)
{
    ShowcaseList& l = window.list;
    ListRect link;
    ASSERT_TRUE(l.getHeaderItemRect(SHOW_LINK, link));
    l.updateScrollBars(LSB_HORZ, link.left, false);
    ListStatePeer::hover(l).hotItem = 1;
    ListStatePeer::hover(l).hotSubItem = SHOW_LINK;
    l.invalidateWindow();
    Canvas canvas = clientCanvas();
    capture(canvas, "middle");
    EXPECT_GT(canvas.count(RECT{0, rowTop(1), link.right - link.left, rowTop(2)},
                           colour(l.colours.linkColour)),
              0)
        << "the hot link";
    EXPECT_EQ(canvas.count(RECT{0, rowTop(0), link.right - link.left, rowTop(1)},
                           colour(l.colours.linkColour)),
              0);
}

// The custom column is drawn by the showcase's owner-draw hook: each row's swatch has the colour
// of its "Colour name" cell, follows a change of that cell, and the hook is given the cell's state;
// the DC it gets is clipped to the cell. Without a hook the cell is left blank.
TEST_P(ShowcaseTest, CustomColumnIsDrawnByTheProgramsHook)
{
    ShowcaseList& l = window.list;
    ListRect header;
    ASSERT_TRUE(l.getHeaderItemRect(SHOW_CUSTOM, header));
    l.updateScrollBars(LSB_HORZ, header.left - 40, false);
    l.invalidateWindow();
    const auto cellOf = [&](int32_t item) {
        return toRect(l.paintCellRect(l.rowRect(item), SHOW_CUSTOM));
    };
    const auto centre = [](const RECT& r) {
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    Canvas canvas = clientCanvas();
    capture(canvas, "custom");
    for (int32_t item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        COLORREF expected = 0;
        ASSERT_TRUE(showcaseColour(l.getItemText(item, SHOW_COLOUR_NAME), expected));
        const RECT swatch = swatchRect(cellOf(item), kBaseDpi);
        const POINT middle = centre(swatch);
        EXPECT_EQ(canvas.at(middle.x, middle.y), expected);
        EXPECT_EQ(canvas.at(swatch.left, middle.y), RGB(96, 96, 96)) << "its frame";
        EXPECT_EQ(
            canvas.count(RECT{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1},
                         expected),
            (swatch.right - swatch.left - 2) * (swatch.bottom - swatch.top - 2));
    }

    ASSERT_NE(l.getItemText(0, SHOW_COLOUR_NAME), L"blue");
    ASSERT_TRUE(l.setItemText(0, SHOW_COLOUR_NAME, L"blue"));
    Canvas changed = clientCanvas();
    capture(changed, "custom_changed");
    COLORREF blue = 0;
    ASSERT_TRUE(showcaseColour(L"blue", blue));
    const POINT first = centre(swatchRect(cellOf(0), kBaseDpi));
    EXPECT_EQ(changed.at(first.x, first.y), blue);

    // What the hook is given, and where it can draw: a fill far past the cell stays in it.
    std::vector<CustomCellDraw> seen;
    l.setCustomCellHook([&seen](const CustomCellDraw& draw) {
        seen.push_back(draw);
        Brush magenta(CreateSolidBrush(RGB(255, 0, 255)));
        const RECT everything{-2000, -2000, 4000, 4000};
        FillRect(draw.dc, &everything, magenta.get());
    });
    Canvas clipped = clientCanvas();
    capture(clipped, "custom_clipped");
    ASSERT_FALSE(seen.empty());
    for (const CustomCellDraw& draw : seen) {
        SCOPED_TRACE(draw.item);
        EXPECT_EQ(draw.index, SHOW_CUSTOM);
        EXPECT_EQ(draw.position, SHOW_CUSTOM);
        EXPECT_EQ(draw.text, L"swatch");
        const RECT cell = cellOf(draw.item);
        EXPECT_TRUE(EqualRect(&draw.cell, &cell));
        EXPECT_EQ(draw.selected, l.isSelected(draw.item));
        EXPECT_FALSE(draw.focusCell);
        EXPECT_EQ(draw.themed, themed());
    }
    const RECT row0 = cellOf(0);
    const int area = (row0.right - row0.left) * (row0.bottom - row0.top);
    EXPECT_EQ(clipped.count(row0, RGB(255, 0, 255)), area);
    const RECT beside{row0.right, row0.top, row0.right + 30, row0.bottom};
    EXPECT_EQ(clipped.count(beside, RGB(255, 0, 255)), 0);
    const RECT above{row0.left, 0, row0.right, row0.top};
    EXPECT_EQ(clipped.count(above, RGB(255, 0, 255)), 0);

    l.setCustomCellHook(nullptr);
    Canvas blank = clientCanvas();
    capture(blank, "custom_blank");
    EXPECT_EQ(blank.count(row0, colour(l.colours.windowColour)), area) << "nothing drawn";
}

}  // namespace

// The showcase over rows made on demand paints exactly as over stored rows: at the top, scrolled
// both ways, after a click on a check box and after sorting by a column and reversing it.
TEST_P(ShowcaseTest, VirtualRowsPaintAsStoredRows)
{
    CShowcaseWindow made;
    ShowcaseOptions options;
    options.rows = 300;
    options.classic = !themed();
    options.virtualRows = true;
    ASSERT_NE(made.createShowcase(options), nullptr);
    ShowWindow(made.hwnd(), SW_SHOW);
    ShowcaseVirtualList& v = made.virtualList;
    ShowcaseList& l = window.list;
    ASSERT_EQ(v.getItemCount(), l.getItemCount());

    // The pointer rests wherever the tests before left it, over one window or the other: what it
    // hovers is not part of the rows' picture, so each list forgets it just before it prints.
    auto print = [](HWND list, Canvas& into) {
        pumpMessages();
        SendMessageW(list, WM_MOUSELEAVE, 0, 0);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(into.dc()), PRF_CLIENT);
    };
    auto same = [&](const char* step) {
        Canvas stored = clientCanvas();
        Canvas onDemand = clientCanvas();
        SetFocus(l.hwnd());
        print(l.hwnd(), stored);
        stored.keep(std::string("showcase_") + step + (themed() ? "_themed" : "_classic"));
        SetFocus(v.hwnd());
        print(v.hwnd(), onDemand);
        onDemand.keep(std::string("showcase_virtual_") + step +
                      (themed() ? "_themed" : "_classic"));
        EXPECT_TRUE(onDemand.sameAs(stored, RECT{0, 0, stored.width(), stored.height()})) << step;
    };
    auto both = [&](auto action) {
        action(static_cast<ShowcaseList&>(l));
        action(v);
    };
    same("top");
    ListRect link;
    ASSERT_TRUE(l.getHeaderItemRect(SHOW_LINK, link));
    both([&](auto& list) {
        list.updateScrollBars(LSB_VERT, 150 * list.rowHeight, false);
        list.updateScrollBars(LSB_HORZ, link.left, false);
        list.invalidateWindow();
    });
    same("scrolled");
    both([&](auto& list) {
        list.updateScrollBars(LSB_HORZ, 0, false);
        const int y = list.headerHeight + 2 * list.rowHeight + 3;  // row 152's three-state box
        SendMessageW(list.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, y));
        SendMessageW(list.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, y));
    });
    EXPECT_EQ(v.getItemText(152, SHOW_CHECK3), l.getItemText(152, SHOW_CHECK3));
    EXPECT_NE(v.getItemText(152, SHOW_CHECK3), showcaseText(152, SHOW_CHECK3));
    same("clicked");
    both([](auto& list) {
        list.sortColumn(SHOW_COUNT);
        list.updateScrollBars(LSB_VERT, 0, false);
    });
    same("sorted");
    for (int32_t i = 1; i < 300; ++i)  // by number: 9 before 10, as a text sort would not have it
        ASSERT_LE(std::stoll(l.getItemText(i - 1, SHOW_COUNT)),
                  std::stoll(l.getItemText(i, SHOW_COUNT)))
            << "row " << i;
    both([](auto& list) { list.sortColumn(SHOW_COUNT); });
    same("reversed");
    DestroyWindow(made.hwnd());
}

// With the arrow held, the window moves the rows it shows and paints only the new ones: what it
// then shows is exactly a full paint at the new position, down and up.
TEST_P(ShowcaseTest, HeldArrowShowsWhatAFullPaintShows)
{
    ShowcaseList& l = window.list;
    UpdateWindow(l.hwnd());
    for (int request : {SB_LINEDOWN, SB_LINEUP}) {
        SCOPED_TRACE(request);
        SendMessageW(l.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);  // animated
        l.stopSmoothScroll();
        UpdateWindow(l.hwnd());
        const int32_t first = l.firstVisibleRow();
        SendMessageW(l.hwnd(), WM_VSCROLL, MAKEWPARAM(request, 0), 0);  // held: moved
        UpdateWindow(l.hwnd());
        SendMessageW(l.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        EXPECT_EQ(l.firstVisibleRow(), first + (request == SB_LINEDOWN ? 1 : -1));
        Canvas shown = clientCanvas();
        {
            WindowDC screen(l.hwnd());
            BitBlt(shown.dc(), 0, 0, shown.width(), shown.height(), screen.get(), 0, 0, SRCCOPY);
        }
        shown.keep(std::string("showcase_held_") + (request == SB_LINEDOWN ? "down" : "up") +
                   (themed() ? "_themed" : "_classic"));
        Canvas painted = clientCanvas();
        capture(painted, "held_full_paint");
        EXPECT_TRUE(shown.sameAs(painted, RECT{0, 0, painted.width(), painted.height()}));
    }
    // The rows were moved, not repainted: a pixel put on the screen moves up with its row.
    SendMessageW(l.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    l.stopSmoothScroll();
    UpdateWindow(l.hwnd());
    const int x = 300, y = rowTop(l.firstVisibleRow() + 4) + 5;
    {
        WindowDC screen(l.hwnd());
        SetPixel(screen.get(), x, y, RGB(255, 0, 255));
    }
    SendMessageW(l.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    UpdateWindow(l.hwnd());
    SendMessageW(l.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    WindowDC screen(l.hwnd());
    EXPECT_EQ(GetPixel(screen.get(), x, y - l.rowHeight), RGB(255, 0, 255));
}

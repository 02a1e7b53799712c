// The showcase's real list in the three colour modes, switched live through the program's own
// entry point (winlayer::setColourMode; Wine can be told neither the dark app mode after start-up
// nor high contrast at all). The client area is captured through WM_PRINTCLIENT and measured:
// the ground's luminance, the contrast of text, selection and links against what lies under them,
// the check marks' colours, the focus rectangle of high contrast, and that a switch repaints
// every cell in the new palette. With PAINT_TEST_SHOTS set the captures are kept for looking at.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Showcase.h"
#include "listctrl/win/ListResources.h"
#include "tests/support/Canvas.h"
#include "tests/support/Contrast.h"
#include "winlayer/ColourMode.h"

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

const char* nameOf(ColourMode mode)
{
    switch (mode) {
        case ColourMode::light:
            return "light";
        case ColourMode::dark:
            return "dark";
        case ColourMode::highContrast:
            return "high_contrast";
    }
    return "";
}

class ColourModeTest : public testing::TestWithParam<ColourMode> {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // The pointer away from the list: no link is hot but where a test points.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        setColourMode(ColourMode::light);
        ShowcaseOptions options;
        options.rows = 20;
        ASSERT_NE(window.createShowcase(options), nullptr);
        ShowWindow(window.hwnd(), SW_SHOW);
        SetFocus(window.list.hwnd());
        pumpMessages();
        // The live switch: the window was made light.
        setColourMode(mode());
        pumpMessages();
    }
    void TearDown() override
    {
        if (window.hwnd())
            DestroyWindow(window.hwnd());
        pumpMessages();
        setColourMode(std::nullopt);
    }

    ColourMode mode() const { return GetParam(); }
    ShowcaseList& list() { return window.list; }
    COLORREF colour(ListColour c) const { return toColorRef(c); }
    RECT textBox(int item, int position)
    {
        return toRect(
            list().cellTextBox(list().paintCellRect(list().rowRect(item), position), position));
    }
    RECT cell(int item, int position)
    {
        return toRect(list().paintCellRect(list().rowRect(item), position));
    }
    // At least 4.5:1 in our palettes. High contrast's pairs are the user's theme's, exactly (Wine's
    // default colours, which stand in for a theme here, are no high-contrast theme).
    void expectReadable(COLORREF ink, COLORREF ground) const
    {
        if (mode() == ColourMode::highContrast) {
            std::set<COLORREF> system;
            for (int index : {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                              COLOR_BTNFACE, COLOR_HOTLIGHT})
                system.insert(GetSysColor(index));
            EXPECT_TRUE(system.count(ink) && system.count(ground));
            return;
        }
        EXPECT_GE(contrast(ink, ground), 4.5);
    }
    // The pointer moved over a cell, as the user would: the list makes a link under it hot.
    void pointAt(int item, int position)
    {
        const RECT r = textBox(item, position);
        POINT p{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(list().hwnd(), &p);
        SetCursorPos(p.x, p.y);
        const LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
        SendMessageW(list().hwnd(), WM_MOUSEMOVE, 0, at);
        pumpMessages();
        ASSERT_EQ(list().hoverState().hotItem, item);
        ASSERT_EQ(list().hoverState().hotSubItem, position);
    }
    Canvas clientCanvas()
    {
        const ListPoint size = list().clientSize();
        return Canvas(size.x, size.y);
    }
    void capture(Canvas& canvas, const char* what)
    {
        pumpMessages();
        SendMessageW(list().hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                     PRF_CLIENT);
        canvas.keep(std::string("colour_mode_") + nameOf(mode()) + "_" + what);
    }

    CShowcaseWindow window;
};

INSTANTIATE_TEST_SUITE_P(Modes, ColourModeTest,
                         testing::Values(ColourMode::light, ColourMode::dark,
                                         ColourMode::highContrast),
                         [](const testing::TestParamInfo<ColourMode>& shown) {
                             return std::string(nameOf(shown.param));
                         });

// The palette of each mode after a live switch, and the ground's luminance on the pixels: dark is
// dark, light and high contrast are the system's window colour.
TEST_P(ColourModeTest, SwitchGivesTheModesPaletteAndGround)
{
    const ListColours& c = list().colours;
    EXPECT_TRUE(c == systemListColours(mode()));
    EXPECT_EQ(list().resources.themed(), mode() == ColourMode::light);
    Canvas canvas = clientCanvas();
    capture(canvas, "ground");
    // Below the last row lies bare ground.
    const COLORREF ground = canvas.at(canvas.width() - 30, canvas.height() - 3);
    EXPECT_EQ(ground, colour(c.windowColour));
    // The cells made before the switch took the ground of their time; they show the new one.
    const RECT plain = cell(1, SHOW_COUNT);
    EXPECT_EQ(canvas.at(plain.left + 1, plain.top + 1), ground);
    EXPECT_EQ(canvas.at(plain.right - 2, plain.bottom - 2), ground);
    if (mode() == ColourMode::dark) {
        EXPECT_LT(luminance(ground), 0.05);
    } else
        EXPECT_EQ(ground, GetSysColor(COLOR_WINDOW));
}

// Plain text, the selection's text and the hot link, over the window and over the selection: each
// at least 4.5:1 against its ground.
TEST_P(ColourModeTest, TextSelectionAndLinksHaveContrast)
{
    const ListColours& c = list().colours;
    pointAt(0, SHOW_LINK);
    Canvas canvas = clientCanvas();
    capture(canvas, "contrast");
    const struct {
        const char* what;
        RECT box;
        COLORREF ground;
        COLORREF ink;
    } texts[] = {
        {"text", textBox(1, SHOW_NAME), colour(c.windowColour), colour(c.textColour)},
        {"header", RECT{30, 2, 90, list().headerHeight - 2}, colour(c.faceColour),
         colour(c.headerTextColour)},
        {"link", textBox(0, SHOW_LINK), colour(c.windowColour), colour(c.linkColour)},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.what);
        if (text.ground == colour(c.faceColour) && list().resources.themed())
            continue;  // the theme's header item lies under the text
        const COLORREF ink = strongestAgainst(canvas, text.box, text.ground);
        EXPECT_EQ(ink, text.ink);
        expectReadable(ink, text.ground);
    }
    if (!list().resources.themed()) {
        // Row 2 is selected (not the focused row): its count text over the selection colour.
        const RECT box = textBox(2, SHOW_COUNT);
        ASSERT_EQ(canvas.at(box.left, cell(2, SHOW_COUNT).top), colour(c.selectionColour));
        const COLORREF ink = strongestAgainst(canvas, box, colour(c.selectionColour));
        EXPECT_EQ(ink, colour(c.selectionTextColour));
        expectReadable(ink, colour(c.selectionColour));

        // The hot link in that selected row.
        pointAt(2, SHOW_LINK);
        Canvas hot = clientCanvas();
        capture(hot, "selected_link");
        const COLORREF link =
            strongestAgainst(hot, textBox(2, SHOW_LINK), colour(c.selectionColour));
        EXPECT_EQ(link, colour(c.selectedLinkColour));
        expectReadable(link, colour(c.selectionColour));
    }
}

// Dark and high contrast draw the boxes in the palette: only the picture colours in a ticked and a
// mixed box, the mark's colour present; light keeps the bitmap (checked pixel for pixel elsewhere).
TEST_P(ColourModeTest, CheckMarksAreInThePalettesColours)
{
    if (mode() == ColourMode::light)
        GTEST_SKIP() << "the bitmap's boxes, compared with their grids in the showcase test";
    const ListColours& c = list().colours;
    Canvas canvas = clientCanvas();
    capture(canvas, "boxes");
    // Row 0: ticked in both box columns; row 5: mixed in the three-state one.
    const struct {
        int item;
        int position;
    } boxes[] = {{0, SHOW_CHECK3}, {0, SHOW_CHECK}, {5, SHOW_CHECK3}};
    const std::set<COLORREF> allowed{colour(c.pictureFrameColour), colour(c.pictureMarkColour),
                                     colour(c.pictureFaceColour), colour(c.windowColour)};
    for (const auto& box : boxes) {
        SCOPED_TRACE(testing::Message() << "row " << box.item << " column " << box.position);
        const RECT glyph = toRect(list().checkBoxGlyphRect(
            list().paintCellRect(list().rowRect(box.item), box.position), box.position));
        ASSERT_EQ(glyph.right - glyph.left, 16);
        int marks = 0;
        for (int y = glyph.top; y < glyph.bottom; ++y)
            for (int x = glyph.left; x < glyph.right; ++x) {
                ASSERT_TRUE(allowed.count(canvas.at(x, y)))
                    << "pixel " << x - glyph.left << "," << y - glyph.top;
                marks += canvas.at(x, y) == colour(c.pictureMarkColour);
            }
        EXPECT_GT(marks, 10);
        EXPECT_EQ(canvas.at(glyph.left + 1, glyph.top + 1), colour(c.pictureFrameColour));
    }
}

// High contrast: the focus rectangle around the focused cell (row 3, the name), in the text colour;
// and no colour outside the system's seven anywhere but in
// the cells the showcase gives colours of its own.
TEST_P(ColourModeTest, HighContrastDrawsOnlySystemColoursAndTheFocusRectangle)
{
    if (mode() != ColourMode::highContrast)
        GTEST_SKIP() << "high contrast only";
    const ListColours& c = list().colours;
    Canvas canvas = clientCanvas();
    capture(canvas, "focus");
    const RECT focus = cell(3, SHOW_NAME);
    for (int x = focus.left; x < focus.right; ++x) {
        ASSERT_EQ(canvas.at(x, focus.top), colour(c.textColour)) << "x " << x;
        ASSERT_EQ(canvas.at(x, focus.bottom - 1), colour(c.textColour)) << "x " << x;
    }
    for (int y = focus.top; y < focus.bottom; ++y) {
        ASSERT_EQ(canvas.at(focus.left, y), colour(c.textColour)) << "y " << y;
        ASSERT_EQ(canvas.at(focus.right - 1, y), colour(c.textColour)) << "y " << y;
    }

    std::set<COLORREF> system;
    for (int index : {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                      COLOR_BTNFACE, COLOR_GRAYTEXT, COLOR_HOTLIGHT})
        system.insert(GetSysColor(index));
    const RECT own = cell(0, SHOW_COLOURED);
    const RECT fonts = cell(0, SHOW_FONTS);
    int others = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const bool ownCells =
                y >= list().headerHeight &&
                ((x >= own.left && x < own.right) || (x >= fonts.left && x < fonts.right));
            if (!ownCells && !system.count(canvas.at(x, y)))
                ++others;
        }
    EXPECT_EQ(others, 0);
}

// Back to light after another mode: the palette, the themes and every cell as before the switch.
TEST_P(ColourModeTest, SwitchingBackToLightRestoresTheLightPicture)
{
    setColourMode(ColourMode::light);
    pumpMessages();
    Canvas back = clientCanvas();
    capture(back, "back");
    ShowcaseList& shown = list();
    ListColours light;
    readColours(light);
    EXPECT_TRUE(shown.colours == light);
    // A second showcase made light from the start paints the same pixels.
    CShowcaseWindow fresh;
    ShowcaseOptions options;
    options.rows = 20;
    ASSERT_NE(fresh.createShowcase(options), nullptr);
    ShowWindow(fresh.hwnd(), SW_SHOW);
    SetWindowPos(fresh.hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    RECT a{}, b{};
    GetClientRect(window.hwnd(), &a);
    GetClientRect(fresh.hwnd(), &b);
    ASSERT_EQ(a.right, b.right);
    ASSERT_EQ(a.bottom, b.bottom);
    // The same state as the first: rows 2..4 selected, the focus on row 3's name.
    SetFocus(window.list.hwnd());
    pumpMessages();
    Canvas first(back.width(), back.height());
    SendMessageW(window.list.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(first.dc()),
                 PRF_CLIENT);
    SetFocus(fresh.list.hwnd());
    pumpMessages();
    Canvas second(back.width(), back.height());
    SendMessageW(fresh.list.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(second.dc()),
                 PRF_CLIENT);
    DestroyWindow(fresh.hwnd());
    pumpMessages();
    const RECT all{0, 0, back.width(), back.height()};
    EXPECT_TRUE(first.sameAs(second, all));
}

}  // namespace

namespace {

// A window as the display shows it.
void readScreen(HWND shown, Canvas& canvas)
{
    RECT r{};
    GetWindowRect(shown, &r);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
}
SIZE windowSize(HWND shown)
{
    RECT r{};
    GetWindowRect(shown, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}
COLORREF mostCommon(const Canvas& canvas, const RECT& r)
{
    std::map<COLORREF, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ++counts[canvas.at(x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The bounds of the pixels of one colour in a rectangle (a selection's box).
RECT selectionIn(const Canvas& canvas, const RECT& r, COLORREF colour)
{
    RECT box{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (canvas.at(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

constexpr int kCalendarParts[] = {MCSC_BACKGROUND, MCSC_MONTHBK,   MCSC_TEXT,
                                  MCSC_TITLEBK,    MCSC_TITLETEXT, MCSC_TRAILINGTEXT};
std::vector<COLORREF> calendarColours(HWND picker)
{
    std::vector<COLORREF> colours;
    for (int part : kCalendarParts)
        colours.push_back(static_cast<COLORREF>(SendMessageW(picker, DTM_GETMCCOLOR, part, 0)));
    return colours;
}

}  // namespace

// The date editor over a cell and its open calendar, as the display shows them. Light mode keeps
// the system's picker, in the system's colours (it takes a ground from WM_CTLCOLOREDIT but draws
// its text in the system's colour). Dark and high contrast get the list's own field: the palette's
// ground under the text, the palette's text on it, the selected part in the selection's pair, all
// measured on the pixels. The calendar takes the palette's: its ground, days, title and day names
// readable; light mode leaves it as a plain picker's, and a live switch back to light gives an open
// editor the plain colours again.
TEST_P(ColourModeTest, DateEditorAndItsCalendarAreReadable)
{
    HWND plain = CreateWindowExW(0, DATETIMEPICK_CLASSW, L"", WS_CHILD, 0, 0, 100, 20,
                                 window.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    const std::vector<COLORREF> system = calendarColours(plain);
    DestroyWindow(plain);

    ASSERT_TRUE(list().editItem(1, SHOW_MODIFIED));
    pumpMessages();
    HWND picker = GetFocus();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(GetParent(picker), list().hwnd());
    UpdateWindow(picker);
    const SIZE fieldSize = windowSize(picker);
    Canvas field(fieldSize.cx, fieldSize.cy);
    readScreen(picker, field);
    field.keep(std::string("colour_mode_") + nameOf(mode()) + "_date_field");
    {
        // For looking at: the field among its row's cells.
        RECT around{};
        GetWindowRect(picker, &around);
        InflateRect(&around, 120, 2 * list().rowHeight);
        Canvas row(around.right - around.left, around.bottom - around.top);
        HDC screen = GetDC(nullptr);
        BitBlt(row.dc(), 0, 0, row.width(), row.height(), screen, around.left, around.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        row.keep(std::string("colour_mode_") + nameOf(mode()) + "_date_in_row");
    }
    const ListColours& c = list().colours;
    const bool light = mode() == ColourMode::light;
    wchar_t kind[64] = {};
    GetClassNameW(picker, kind, 64);
    EXPECT_STREQ(kind, light ? L"PelloranListDate" : L"PelloranListDateField");
    // The text lies in the left part of the field, the drop button at its right end; the first
    // part, selected, at the text's left end.
    const RECT text{0, 0, field.width() * 2 / 3, field.height()};
    const COLORREF ground = mostCommon(field, text);
    EXPECT_EQ(ground, light ? GetSysColor(COLOR_WINDOW) : colour(c.windowColour));
    if (mode() == ColourMode::dark) {
        EXPECT_LT(luminance(ground), 0.05);
    }
    const RECT unselected{field.width() / 3, 0, field.width() * 2 / 3, field.height()};
    const COLORREF ink = strongestAgainst(field, unselected, ground);
    EXPECT_EQ(ink, light ? GetSysColor(COLOR_WINDOWTEXT) : colour(c.textColour));
    expectReadable(ink, ground);
    if (!light) {
        const COLORREF mark = colour(c.selectionColour);
        EXPECT_GT(field.count(text, mark), 0) << "the selected part";
        const COLORREF marked = strongestAgainst(field, selectionIn(field, text, mark), mark);
        EXPECT_EQ(marked, colour(c.selectionTextColour));
        expectReadable(marked, mark);
        // High contrast's pairs are the user's theme's (the selection's, in Wine's system colours,
        // is 3:1); its text on the ground must still be readable here.
        EXPECT_GE(contrast(ink, ground), 4.5);
        std::printf("date field, %s: ground luminance %.4f, text %.2f:1, selected part %.2f:1\n",
                    nameOf(mode()), luminance(ground), contrast(ink, ground),
                    contrast(marked, mark));
    }

    // The drop button opens the calendar.
    const LPARAM button = MAKELPARAM(fieldSize.cx - 6, fieldSize.cy / 2);
    SendMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, button);
    SendMessageW(picker, WM_LBUTTONUP, 0, button);
    pumpMessages();
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(IsWindowVisible(calendar));
    UpdateWindow(calendar);
    const SIZE calendarSize = windowSize(calendar);
    Canvas shown(calendarSize.cx, calendarSize.cy);
    readScreen(calendar, shown);
    shown.keep(std::string("colour_mode_") + nameOf(mode()) + "_date_calendar");

    const std::vector<COLORREF> set = calendarColours(picker);
    if (light) {
        EXPECT_EQ(set, system);
    } else {
        EXPECT_EQ(set[0], colour(c.windowColour));  // between the months
        EXPECT_EQ(set[1], colour(c.windowColour));  // a month's ground
        EXPECT_EQ(set[2], colour(c.textColour));
        const struct {
            const char* what;
            COLORREF ink, ground;
        } pairs[] = {{"days", set[2], set[1]},
                     {"title", set[4], set[3]},
                     {"day names, in the title's ground", set[3], set[1]},
                     {"trailing days", set[5], set[1]}};
        for (const auto& pair : pairs) {
            SCOPED_TRACE(pair.what);
            expectReadable(pair.ink, pair.ground);
        }
    }
    // On the pixels: the month's ground under most of it, the title band in its colours, the days
    // in the text colour.
    const RECT all{0, 0, shown.width(), shown.height()};
    EXPECT_EQ(mostCommon(shown, all), set[1]);
    const RECT title{shown.width() / 4, 2, shown.width() * 3 / 4, shown.height() / 8};
    EXPECT_EQ(mostCommon(shown, title), set[3]);
    EXPECT_EQ(strongestAgainst(shown, title, set[3]), set[4]);
    const RECT days{4, shown.height() * 2 / 5, shown.width() - 4, shown.height() * 7 / 10};
    EXPECT_EQ(strongestAgainst(shown, days, set[1]), set[2]);
    EXPECT_GT(shown.count(all, set[5]), 10);  // the trailing days

    if (mode() != ColourMode::light) {
        setColourMode(ColourMode::light);
        pumpMessages();
        EXPECT_EQ(calendarColours(picker), system);
    }
}

// The list's own date field in its other kinds, outside light mode: a time with its spin button,
// a date with its box ticked, and one with its box clear (no date), whose text is dimmed and shows
// no selected part. Each on the palette's ground, the box in the picture colours.
TEST_P(ColourModeTest, DateFieldKindsAreInThePalette)
{
    if (mode() == ColourMode::light)
        GTEST_SKIP() << "the system's picker, measured above";
    const ListColours& c = list().colours;
    const struct {
        const char* name;
        int32_t item, position;
        bool dated;
    } cases[] = {
        {"time", 1, SHOW_TIME, true},
        {"due", 1, SHOW_DUE, true},
        {"due_none", 3, SHOW_DUE, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(list().editItem(k.item, k.position));
        pumpMessages();
        HWND editor = GetFocus();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(GetParent(editor), list().hwnd());
        UpdateWindow(editor);
        const SIZE size = windowSize(editor);
        Canvas field(size.cx, size.cy);
        readScreen(editor, field);
        field.keep(std::string("colour_mode_") + nameOf(mode()) + "_date_field_" + k.name);
        const RECT text{0, 0, field.width() * 2 / 3, field.height()};
        const COLORREF ground = mostCommon(field, text);
        EXPECT_EQ(ground, colour(c.windowColour));
        const RECT unselected{field.width() / 3, 0, field.width() * 2 / 3, field.height()};
        const COLORREF ink = strongestAgainst(field, unselected, ground);
        if (k.dated) {
            EXPECT_EQ(ink, colour(c.textColour));
            EXPECT_GE(contrast(ink, ground), 4.5);
        } else if (!c.plainMarks) {
            EXPECT_NE(ink, colour(c.textColour)) << "dimmed";
        }
        EXPECT_EQ(field.count(text, colour(c.selectionColour)) > 0, k.dated);
        if (k.position == SHOW_DUE) {
            EXPECT_GT(field.count(RECT{0, 0, field.height(), field.height()},
                                  colour(c.pictureFrameColour)),
                      0)
                << "the box";
        }
        SendMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
        SendMessageW(editor, WM_CHAR, VK_ESCAPE, 0);
        pumpMessages();
        EXPECT_FALSE(list().editState().editing);
    }
}

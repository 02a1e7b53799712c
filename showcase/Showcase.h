#pragma once
// The list control's own demonstration: one resizable top-level window filled by one large list
// that uses every cell format, every alignment, own cell colours and fonts, many columns and many
// rows. The benchmark and the tests build the same list through fillShowcaseList.
//
// Conventions: the window owns its list and the two extra fonts the cells borrow; the fonts live
// as long as the window object, so they outlive every paint of the list.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listctrl/win/ListCtrl.h"
#include "winlayer/ColourMode.h"
#include "winlayer/Handles.h"
#include "winlayer/Window.h"

using ShowcaseList = listctrl::CListCtrl<int32_t>;

struct ShowcaseOptions {
    int32_t rows = 10000;
    bool classic = false;      // the classic look: the theme library counts as absent
    bool virtualRows = false;  // the rows stay with the showcase and are made when shown
    // A colour mode to try without changing the system's (--dark, --high-contrast); none follows
    // the system.
    std::optional<winlayer::ColourMode> colourMode = std::nullopt;
};

// Reads the command line's switches: --classic, --rows N, --million (1,000,000 rows), --virtual,
// --dark, --high-contrast.
ShowcaseOptions parseShowcaseOptions(const std::vector<std::wstring>& arguments);

// Column positions of the showcase list, in the order they are added.
enum ShowcaseColumn : int32_t {
    SHOW_CHECK3 = 0,
    SHOW_CHECK,
    SHOW_NAME,
    SHOW_COUNT,
    SHOW_CENTRED,
    SHOW_MODIFIED,
    SHOW_DATE,
    SHOW_TIME,
    SHOW_KIND,
    SHOW_LINK,
    SHOW_PROGRESS,
    SHOW_PLAIN_PROGRESS,
    SHOW_LOCKED,
    SHOW_CUSTOM,
    SHOW_COLOURED,
    SHOW_FONTS,
    SHOW_PRICE,
    SHOW_FILTER,
    SHOW_COLOUR_NAME,
    SHOW_DUE,
    SHOW_FIRST_PLAIN,
    SHOW_COLUMN_COUNT = SHOW_FIRST_PLAIN + 12,
};

// The showcase's texts of one cell; the ListView of the benchmark is filled with the same.
std::wstring showcaseText(int32_t row, int32_t column);
const wchar_t* showcaseTitle(int32_t column);

// The look of a showcase cell beyond its column's: own colours in one column, fonts in another.
void showcaseCellLook(int32_t row, int32_t column, HFONT boldFont, HFONT italicFont,
                      listctrl::CellStyle& style);

// The showcase's rows made from their row numbers whenever the list asks, with the texts the user
// changed and the order of the last sort: the owner of the virtual list.
class ShowcaseRows {
public:
    void reset(int32_t rows, HFONT boldFont, HFONT italicFont);
    void setFonts(HFONT boldFont, HFONT italicFont);
    void fillRow(int32_t item, std::vector<listctrl::CellData>& cells);
    bool setCellText(int32_t item, int32_t index, std::wstring_view text);
    void reverseRows();
    template <class Less>
    void sortRows(int32_t index, Less less)
    {
        std::vector<std::wstring> texts(static_cast<size_t>(count));
        for (int32_t row = 0; row < count; ++row)
            texts[static_cast<size_t>(row)] = textOf(row, index);
        keepOrder();
        std::sort(order.begin(), order.end(), [&texts, &less](int32_t a, int32_t b) {
            return less(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)]);
        });
    }
    std::wstring textOf(int32_t row, int32_t column) const;  // by row number

private:
    int32_t rowNumber(int32_t item) const;
    void keepOrder();  // the identity order made explicit before it first changes

    int32_t count = 0;
    std::vector<int32_t> order;  // row numbers in display order; empty while it is 0, 1, 2, ...
    std::map<std::pair<int32_t, int32_t>, std::wstring> edits;  // by row number and column index
    HFONT bold = nullptr;
    HFONT italic = nullptr;
};

using ShowcaseVirtualList = listctrl::CListVirtualCtrl<ShowcaseRows>;

// Adds the columns (once) and `rows` rows to the list; every fifth row, from the third, has a
// tooltip text, and every seventh name, from the sixth, is too long for its column. boldFont and
// italicFont are lent to the cells of the font column; null leaves those cells in the list font.
void addShowcaseColumns(ShowcaseList& list);
void addShowcaseColumns(ShowcaseVirtualList& list);
void addShowcaseRows(ShowcaseList& list, int32_t rows, HFONT boldFont, HFONT italicFont);
// The same rows added with the window set aside, then one scroll-bar update and one repaint: each
// row added through the window redraws the scroll bar (milliseconds under Wine).
void addShowcaseRowsInBulk(ShowcaseList& list, int32_t rows, HFONT boldFont, HFONT italicFont);

// The custom column: a swatch, centred in the cell and 3 pixels (at 96 DPI; the list's DPI) short
// of its top and bottom, of the colour named in the row's "Colour name" cell (red, green, blue,
// yellow, black, violet), framed in grey; nothing for a name it does not know.
bool showcaseColour(std::wstring_view name, COLORREF& colour);
RECT swatchRect(const RECT& cell, int dpi);
void paintColourSwatch(const listctrl::CustomCellDraw& draw, std::wstring_view colourName, int dpi);

class CShowcaseWindow : public winlayer::CWindowImpl<CShowcaseWindow> {
public:
    static winlayer::WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranShowcase", .background = COLOR_WINDOW};
    }

    // Creates the window hidden, with the list filled; null on failure.
    [[nodiscard]] HWND createShowcase(const ShowcaseOptions& options);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

    HWND listWindow() const { return list.hwnd() ? list.hwnd() : virtualList.hwnd(); }

    ShowcaseList list;  // one of the two lists is made
    ShowcaseRows rows;
    ShowcaseVirtualList virtualList;

private:
    template <class List>
    [[nodiscard]] bool createList(List& list, const ShowcaseOptions& options);

    // The bold and italic cell fonts, made from the list's font at its DPI and lent to the cells in
    // place of those made before, which are then let go.
    template <class List>
    void makeCellFonts(List& made);

    LRESULT onSize(UINT, WPARAM, LPARAM, bool&);
    LRESULT onDpiChanged(UINT, WPARAM, LPARAM, bool&);
    LRESULT onSetFocus(UINT, WPARAM, LPARAM, bool&);
    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool&);
    LRESULT onSystemChange(UINT, WPARAM, LPARAM, bool&);

    winlayer::Font boldFont;
    winlayer::Font italicFont;
};

/*
 * Builds a demonstration window around one list whose contents are computed from row and column
 * numbers. createShowcase makes the frame and then one of two list kinds; createList adds fonts,
 * columns, rows and hooks. The ordinary list is filled cell by cell up front, while the virtual
 * one draws on ShowcaseRows, which stores just edits and display order. Both take their texts and
 * looks from showcaseText and showcaseCellLook, so an unedited row reads the same in either. Cells
 * borrow the window's two fonts, so replacements must be handed out before the old ones are
 * released.
 */
#include "Showcase.h"

#include <cwchar>
#include <cwctype>
#include <type_traits>

#include "listctrl/win/ListResourceIds.h"
#include "winlayer/Dpi.h"
#include "winlayer/MessageTable.h"

using namespace winlayer;
using namespace listctrl;

namespace {

constexpr UINT_PTR kListId = 100;

// The arguments of one addColumn call, in the same order. An image of -1 stands for no header
// picture, and widths are passed on unscaled.
struct ColumnSetup {
    const wchar_t* title;
    int32_t width;
    int32_t image;
    bool fixed;
    CellFormat format;
    CellFlags flags;
};

// Every format, every alignment and the header pictures, then plain columns for width.
const ColumnSetup kColumns[SHOW_FIRST_PLAIN] = {
    {L"", 0, LISTIMAGE_FRAME_TICK, true, CELL_CHECKBOX3, 0},
    {L"", 0, LISTIMAGE_FRAME_CROSS, true, CELL_CHECKBOX, 0},
    {L"Name", 220, -1, false, CELL_EDIT, CELLF_LEFT},
    {L"Count", 70, -1, false, CELL_EDIT, CELLF_RIGHT | CELLF_NUMBER},
    {L"Centred", 90, -1, false, CELL_TEXT, CELLF_CENTER},
    {L"Modified", 150, -1, false, CELL_DATETIME, 0},
    {L"Date", 90, -1, false, CELL_DATETIME, CELLF_DATE_ONLY | CELLF_RIGHT},
    {L"Time", 80, -1, false, CELL_DATETIME, CELLF_TIME_ONLY | CELLF_CENTER},
    {L"Kind", 80, -1, false, CELL_DROPLIST, 0},
    {L"Link", 130, LISTIMAGE_PAPERCLIP, false, CELL_LINK, 0},
    {L"Progress", 110, -1, false, CELL_PROGRESS, 0},
    {L"Plain bar", 110, -1, false, CELL_PROGRESS, CELLF_PLAIN_PROGRESS},
    {L"Locked", 90, LISTIMAGE_PADLOCK, false, CELL_TEXT, CELLF_READONLY | CELLF_CENTER},
    {L"Swatch", 60, -1, false, CELL_CUSTOM, 0},
    {L"Colour", 90, -1, false, CELL_TEXT, 0},
    {L"Font", 90, -1, false, CELL_TEXT, 0},
    {L"Price", 90, -1, false, CELL_EDIT, CELLF_DECIMAL | CELLF_NEGATIVE},
    {L"Filter", 80, -1, false, CELL_EDIT, CELLF_NUMBER | CELLF_OPERATORS},
    {L"Colour name", 100, -1, false, CELL_DROPLIST, CELLF_COMBO_EDIT},
    {L"Due", 90, -1, false, CELL_DATETIME, CELLF_DATE_ONLY | CELLF_DATE_NONE},
};

const wchar_t* const kKinds[] = {L"alpha", L"beta", L"gamma", L"delta"};
const wchar_t* const kColourNames[] = {L"red", L"green", L"blue", L"yellow", L"black"};

// Soft backgrounds with a text colour that reads on each.
const COLORREF kBackgrounds[] = {RGB(255, 236, 200), RGB(214, 240, 214), RGB(214, 228, 250),
                                 RGB(246, 220, 240)};
// Paired by position with kBackgrounds: showcaseCellLook indexes both with row % 4, so the two
// arrays must keep four entries each.
const COLORREF kTexts[] = {RGB(150, 70, 0), RGB(0, 110, 0), RGB(0, 60, 160), RGB(140, 0, 110)};

// Takes up to six integers. A pattern with fewer specifiers leaves the trailing zeros unread,
// which printf-style functions allow. The result must fit 127 characters.
std::wstring format(const wchar_t* pattern, int a, int b = 0, int c = 0, int d = 0, int e = 0,
                    int f = 0)
{
    wchar_t buffer[128];
    std::swprintf(buffer, 128, pattern, a, b, c, d, e, f);
    return buffer;
}

// Gives YYYYMMDDhhmmss, or an empty text for every eleventh row, from row 10. Row 25 gives
// 20210226015525: 2020 + 1, month 1 + 1, day 1 + 25, hour 1, minute 175 % 60, second 325 % 60.
// Days stop at 28, so each date exists in every month.
std::wstring dateText(int32_t row)
{
    if (row % 11 == 10)
        return L"";
    return format(L"%04d%02d%02d%02d%02d%02d", 2020 + row % 6, 1 + row % 12, 1 + row % 28, row % 24,
                  (row * 7) % 60, (row * 13) % 60);
}

}  // namespace

// Unknown switches are skipped, and where two switches set the same option the later one wins. A
// --rows at the very end has no number after it and is skipped too.
ShowcaseOptions parseShowcaseOptions(const std::vector<std::wstring>& arguments)
{
    ShowcaseOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& a = arguments[i];
        if (a == L"--classic") {
            options.classic = true;
        } else if (a == L"--virtual") {
            options.virtualRows = true;
        } else if (a == L"--dark") {
            options.colourMode = winlayer::ColourMode::dark;
        } else if (a == L"--high-contrast") {
            options.colourMode = winlayer::ColourMode::highContrast;
        } else if (a == L"--million") {
            options.rows = 1000000;
        } else if (a == L"--rows" && i + 1 < arguments.size()) {
            // The increment consumes the number, so the loop does not read it as a switch. Text
            // that does not start with a number yields 0, which asks for an empty list.
            const long rows = std::wcstol(arguments[++i].c_str(), nullptr, 10);
            // Zero and ten million are both accepted; anything outside leaves the row count as it
            // was. The upper limit also keeps products such as row * 37 in showcaseText within 32
            // bits.
            if (rows >= 0 && rows <= 10000000)
                options.rows = static_cast<int32_t>(rows);
        }
    }
    return options;
}

const wchar_t* showcaseTitle(int32_t column)
{
    // Static, so that the returned pointers stay valid after the call. Each title is made at its
    // first request: column 20 uses slot 0 and becomes "Column 1".
    static std::wstring plain[SHOW_COLUMN_COUNT - SHOW_FIRST_PLAIN];
    if (column < 0 || column >= SHOW_COLUMN_COUNT)
        return L"";
    if (column < SHOW_FIRST_PLAIN)
        return kColumns[column].title;
    std::wstring& title = plain[column - SHOW_FIRST_PLAIN];
    if (title.empty())
        title = format(L"Column %d", column - SHOW_FIRST_PLAIN + 1);
    return title.c_str();
}

// Depends on nothing but its two arguments, so the virtual list can drop a row and have the same
// text made again later. Row numbers start at 0, while the texts that show them count from 1.
std::wstring showcaseText(int32_t row, int32_t column)
{
    switch (column) {
        case SHOW_CHECK3:
            return row % 3 == 0 ? L"1" : row % 3 == 1 ? L"0" : L"-1";
        case SHOW_CHECK:
            return row % 2 == 0 ? L"1" : L"0";
        case SHOW_NAME:
            return format(L"Item %07d", row + 1) +
                   (row % 7 == 5 ? L" with a description far too long for its column" : L"");
        case SHOW_COUNT:
            return format(L"%d", (row * 37) % 100000);
        case SHOW_CENTRED:
            return format(L"centre %d", row % 10);
        case SHOW_MODIFIED:
        case SHOW_DATE:
        case SHOW_TIME:
            return dateText(row);
        case SHOW_KIND:
            return kKinds[row % 4];
        case SHOW_LINK:
            return format(L"open item %d", row + 1);
        case SHOW_PROGRESS:
            // Runs from 0 to 150, with -5 in every seventeenth row, so the column also receives
            // values below 0 and above 100. Row 11 gives 143.
            return row % 17 == 16 ? L"-5" : format(L"%d", (row * 13) % 151);
        case SHOW_PLAIN_PROGRESS:
            return format(L"%d", (row * 7) % 101);
        case SHOW_LOCKED:
            return row % 2 == 0 ? L"locked" : L"open";
        case SHOW_CUSTOM:
            return L"swatch";
        case SHOW_COLOURED:
            return kKinds[(row + 1) % 4];
        case SHOW_FONTS:
            return row % 3 == 0 ? L"bold" : row % 3 == 1 ? L"italic" : L"regular";
        case SHOW_PRICE:
            // The fraction is padded to two digits: row 15 gives 465 % 500 and 105 % 100, hence
            // "465.05".
            return format(L"%d.%02d", (row * 31) % 500, (row * 7) % 100);
        case SHOW_FILTER:
            return row % 3 == 0 ? format(L">=%d", row % 50) : L"";
        case SHOW_COLOUR_NAME:
            // "violet" is absent from the choices that addColumnsTo gives this column, yet
            // showcaseColour knows it, so such a row holds a text outside the drop list and still
            // gets a swatch.
            return row % 6 == 5 ? L"violet" : kColourNames[row % 5];
        case SHOW_DUE:
            // Blank in rows 3, 7, 11 and so on, and also wherever dateText itself is blank, as in
            // row 10.
            return row % 4 == 3 ? L"" : dateText(row);
        default:
            return format(L"r%d c%d", row + 1, column - SHOW_FIRST_PLAIN + 1);
    }
}

// Writes just the fields that differ from the column's look; for other columns, and for the
// regular rows of the font column, the style passed in stays as it was.
void showcaseCellLook(int32_t row, int32_t column, HFONT boldFont, HFONT italicFont,
                      CellStyle& style)
{
    if (column == SHOW_COLOURED) {
        style.background = kBackgrounds[row % 4];
        style.textColour = kTexts[row % 4];
    } else if (column == SHOW_FONTS) {
        style.font = row % 3 == 0 ? boldFont : row % 3 == 1 ? italicFont : style.font;
    }
}

// Drops edits and sort order along with the old rows, since both refer to row numbers of the
// previous contents.
void ShowcaseRows::reset(int32_t rowCount, HFONT boldFont, HFONT italicFont)
{
    count = rowCount;
    order.clear();
    edits.clear();
    bold = boldFont;
    italic = italicFont;
}

// The handles are borrowed, not owned. makeCellFonts calls this before it releases the old fonts,
// so fillRow does not hand out a deleted handle.
void ShowcaseRows::setFonts(HFONT boldFont, HFONT italicFont)
{
    bold = boldFont;
    italic = italicFont;
}

// Translates a display position into the row number that texts, looks and edits are keyed by.
// Nothing checks the range here, so the caller must pass an item below count.
int32_t ShowcaseRows::rowNumber(int32_t item) const
{
    return order.empty() ? item : order[static_cast<size_t>(item)];
}

// A stored edit wins over the computed text, even when the edit is empty.
std::wstring ShowcaseRows::textOf(int32_t row, int32_t column) const
{
    const auto edited = edits.find({row, column});
    return edited != edits.end() ? edited->second : showcaseText(row, column);
}

// Position c in the vector is taken as column c, and the vector's size decides how many columns
// are filled.
void ShowcaseRows::fillRow(int32_t item, std::vector<CellData>& cells)
{
    const int32_t row = rowNumber(item);
    for (size_t c = 0; c < cells.size(); ++c) {
        const int32_t column = static_cast<int32_t>(c);
        cells[c].text = textOf(row, column);
        showcaseCellLook(row, column, bold, italic, cells[c]);
    }
}

bool ShowcaseRows::setCellText(int32_t item, int32_t index, std::wstring_view text)
{
    if (item < 0 || item >= count)
        return false;
    // Stored under the row number, not the display position, so the edit travels with its row when
    // the list is sorted or reversed.
    edits[{rowNumber(item), index}] = std::wstring(text);
    return true;
}

// With three rows it writes 0, 1, 2. An order that already exists is kept, because a reversal must
// start from the rows as they are now shown.
void ShowcaseRows::keepOrder()
{
    if (!order.empty() || count == 0)
        return;
    order.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
}

void ShowcaseRows::reverseRows()
{
    // Reversing an empty order would change nothing, so the identity has to be written out first.
    // An order of 2, 0, 1 then becomes 1, 0, 2.
    keepOrder();
    std::reverse(order.begin(), order.end());
}

namespace {

// One body for both list kinds, so their columns cannot drift apart. The calls after the loop
// address columns by position and therefore need them added first.
template <class List>
void addColumnsTo(List& list)
{
    for (int32_t c = 0; c < SHOW_COLUMN_COUNT; ++c) {
        if (c < SHOW_FIRST_PLAIN) {
            const ColumnSetup& s = kColumns[c];
            list.addColumn(s.title, s.width, s.image, s.fixed, s.format, s.flags);
        } else {
            list.addColumn(showcaseTitle(c), 80, -1, false, CELL_TEXT,
                           c % 3 == 1 ? CELLF_RIGHT : 0);
        }
    }
    // The drop lists offer their choices in an order of their own; the lists sort them.
    list.setColumnChoices(SHOW_KIND, {L"gamma", L"alpha", L"delta", L"beta"});
    // These texts must match names in showcaseColour, or choosing one would leave the row without
    // a swatch.
    list.setColumnChoices(SHOW_COLOUR_NAME, {L"yellow", L"red", L"green", L"blue", L"black"});
    // Numbers and dates sort by value, so that 9 comes before 10.
    list.setColumnSort(SHOW_COUNT, ColumnSort::wholeNumber);
    list.setColumnSort(SHOW_PRICE, ColumnSort::decimalNumber);
    for (int32_t date : {SHOW_MODIFIED, SHOW_DATE, SHOW_TIME, SHOW_DUE})
        list.setColumnSort(date, ColumnSort::date);
    // The two box columns show pictures instead of titles; screen readers get names.
    list.accessibility.setListName(L"Showcase");
    list.accessibility.setColumnName(0, L"Three-state box");
    list.accessibility.setColumnName(1, L"Two-state box");
}

}  // namespace

void addShowcaseColumns(ShowcaseList& list) { addColumnsTo(list); }

void addShowcaseColumns(ShowcaseVirtualList& list) { addColumnsTo(list); }

// Texts come from the loop's row number, while the cells are addressed by the index addItem
// returned. The first failed add ends the fill and leaves the rows already added.
void addShowcaseRows(ShowcaseList& list, int32_t rows, HFONT boldFont, HFONT italicFont)
{
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t item = list.addItem(showcaseText(row, 0), -1, 0, 0);
        if (item < 0)
            return;
        for (int32_t c = 1; c < SHOW_COLUMN_COUNT; ++c)
            list.setItemText(item, c, showcaseText(row, c));
        // Every fifth row has a tooltip, on two lines.
        if (row % 5 == 2)
            list.setItemToolTip(item, format(L"Row %d of the showcase\nits tooltip text", row + 1));
        CellStyle look;
        showcaseCellLook(row, SHOW_COLOURED, boldFont, italicFont, look);
        list.setItemColours(item, SHOW_COLOURED, look.background, look.textColour);
        look = CellStyle{};
        showcaseCellLook(row, SHOW_FONTS, boldFont, italicFont, look);
        // Rows without a font of their own are skipped and keep the list font.
        if (look.font)
            list.setItemFont(item, SHOW_FONTS, look.font);
    }
}

void addShowcaseRowsInBulk(ShowcaseList& list, int32_t rows, HFONT boldFont, HFONT italicFont)
{
    ListHost* host = list.host;
    list.host = nullListHost();  // the null host skips every window step
    addShowcaseRows(list, rows, boldFont, italicFont);
    // The real host has to be back before onMetricsChanged, otherwise that one update would go to
    // the null host as well.
    list.host = host;
    list.onMetricsChanged();
}

// Compares exactly, including case. On an unknown name it returns false and leaves `colour`
// untouched.
bool showcaseColour(std::wstring_view name, COLORREF& colour)
{
    static constexpr struct {
        const wchar_t* name;
        COLORREF colour;
    } kNamed[] = {{L"red", RGB(220, 30, 30)},  {L"green", RGB(30, 160, 60)},
                  {L"blue", RGB(30, 80, 220)}, {L"yellow", RGB(245, 205, 20)},
                  {L"black", RGB(0, 0, 0)},    {L"violet", RGB(140, 60, 200)}};
    for (const auto& named : kNamed) {
        if (name == named.name) {
            colour = named.colour;
            return true;
        }
    }
    return false;
}

// The side comes from the cell's height alone. At 96 DPI a cell from 100 to 160 across and 20 to
// 44 down gives side 24 - 6 = 18, left 121 and top 23. A cell no taller than the margin gives an
// empty rectangle.
RECT swatchRect(const RECT& cell, int dpi)
{
    const int side = std::max<int>(cell.bottom - cell.top - scaleForDpi(6, dpi), 0);
    const int left = (cell.left + cell.right - side) / 2;
    const int top = (cell.top + cell.bottom - side) / 2;
    return RECT{left, top, left + side, top + side};
}

void paintColourSwatch(const CustomCellDraw& draw, std::wstring_view colourName, int dpi)
{
    const RECT swatch = swatchRect(draw.cell, dpi);
    COLORREF colour = 0;
    if (IsRectEmpty(&swatch) || !showcaseColour(colourName, colour))
        return;
    Brush fill(CreateSolidBrush(colour));
    Brush edge(CreateSolidBrush(RGB(96, 96, 96)));
    if (!fill || !edge)
        return;
    FillRect(draw.dc, &swatch, fill.get());
    // Drawn after the fill, because the frame lies inside the same rectangle and would be covered
    // otherwise.
    FrameRect(draw.dc, &swatch, edge.get());
}

HWND CShowcaseWindow::createShowcase(const ShowcaseOptions& options)
{
    // Theme and colour mode are set before any window exists, so the frame and the list are
    // created under them.
    setThemeLibraryHidden(options.classic);
    if (options.colourMode)
        winlayer::setColourMode(options.colourMode);
    // 1000 x 700 at 96 DPI, at the system's DPI, within the work area.
    const int dpi = systemDpi();
    RECT work{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int width = scaleForDpi(1000, dpi);
    int height = scaleForDpi(700, dpi);
    // If the work area could not be read, `work` is still all zero; the scaled size is then used
    // unclipped at the top left corner.
    if (work.right > work.left) {
        width = std::min<int>(width, work.right - work.left);
        height = std::min<int>(height, work.bottom - work.top);
    }
    const RECT frame{work.left, work.top, work.left + width, work.top + height};
    if (!create(nullptr, frame,
                options.classic ? L"Pelloran list showcase (classic)" : L"Pelloran list showcase"))
        return nullptr;
    const bool made =
        options.virtualRows ? createList(virtualList, options) : createList(list, options);
    if (!made) {
        // Destroying the window runs onDestroy, which posts a quit message although no message
        // loop has started yet.
        destroyWindow();
        return nullptr;
    }
    winlayer::applyTitleBarMode(hwnd(), winlayer::currentColourMode());
    return hwnd();
}

template <class List>
bool CShowcaseWindow::createList(List& made, const ShowcaseOptions& options)
{
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (!made.create(hwnd(), client, kListId))
        return false;
    // Must follow create, since the fonts derive from the list's own font, and precede the rows,
    // which borrow the handles.
    makeCellFonts(made);
    // The captured list is a member of this window, so the reference and `this` stay valid as long
    // as the list that holds the hook.
    made.setDpiChangedHook([this, &made] {
        makeCellFonts(made);
        made.invalidateWindow();
    });
    addShowcaseColumns(made);
    if constexpr (std::is_same_v<List, ShowcaseList>) {
        addShowcaseRowsInBulk(made, options.rows, boldFont.get(), italicFont.get());
    } else {
        // The rows are ready before the list learns of them, so it cannot ask an empty source for
        // a row.
        rows.reset(options.rows, boldFont.get(), italicFont.get());
        made.setSource(&rows);
        made.setItemCount(options.rows);
    }
    // The custom column is drawn by the showcase: a swatch of the row's colour name.
    made.setCustomCellHook([&made](const CustomCellDraw& draw) {
        // Reads the name from the list at each paint, so an edited colour name changes the swatch
        // too.
        paintColourSwatch(draw, made.itemTextView(draw.item, SHOW_COLOUR_NAME), made.dpi);
    });
    // The rows are made in name order, so the name column is the sort column.
    made.sortIndex = SHOW_NAME;
    made.sortAscending = true;
    made.setCellFocus(true);
    for (int32_t item : {2, 3, 4})
        if (item < made.getItemCount())
            made.selection.insert(item);
    // Needs at least four rows; with three, item 2 is selected but nothing has the focus.
    made.focusItem = made.getItemCount() > 3 ? 3 : -1;
    made.focusSubItem = SHOW_NAME;
    made.invalidateWindow();
    return true;
}

// New fonts are made in locals, given to the cells, and only then moved into the members. If the
// list's font cannot be read, the previous fonts stay in use.
template <class List>
void CShowcaseWindow::makeCellFonts(List& made)
{
    LOGFONTW description{};
    if (!GetObjectW(static_cast<HFONT>(made.listFontHandle()), sizeof(description), &description))
        return;
    description.lfWeight = FW_BOLD;
    Font bold(CreateFontIndirectW(&description));
    // The same description serves both fonts, so the bold weight is taken back before the italic
    // one is made.
    description.lfWeight = FW_NORMAL;
    description.lfItalic = TRUE;
    Font italic(CreateFontIndirectW(&description));
    if constexpr (std::is_same_v<List, ShowcaseList>) {
        // Only cells that hold one of the old fonts (none before the first are made).
        for (int32_t item = 0; boldFont && item < made.getItemCount(); ++item) {
            // Cells are recognised by the handle they hold, which works only while boldFont and
            // italicFont still hold the old fonts.
            const CellStyle* style = made.cellStyle(item, SHOW_FONTS);
            if (style != nullptr && style->font == static_cast<ListFont>(boldFont.get()))
                (void)made.setItemFont(item, SHOW_FONTS, bold.get());
            else if (style != nullptr && style->font == static_cast<ListFont>(italicFont.get()))
                (void)made.setItemFont(item, SHOW_FONTS, italic.get());
        }
    } else {
        rows.setFonts(bold.get(), italic.get());
    }
    // Move assignment releases the old fonts, so no cell may still refer to them at this point.
    boldFont = std::move(bold);
    italicFont = std::move(italic);
}

bool CShowcaseWindow::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           LRESULT& result)
{
    using Row = MessageRow<CShowcaseWindow>;
    static constexpr Row table[] = {
        Row::message(WM_SIZE, &CShowcaseWindow::onSize),
        Row::message(WM_DPICHANGED, &CShowcaseWindow::onDpiChanged),
        Row::message(WM_SETFOCUS, &CShowcaseWindow::onSetFocus),
        Row::message(WM_DESTROY, &CShowcaseWindow::onDestroy),
        Row::message(WM_SETTINGCHANGE, &CShowcaseWindow::onSystemChange),
        Row::message(WM_SYSCOLORCHANGE, &CShowcaseWindow::onSystemChange),
    };
    return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

// The system tells top-level windows only; the list reads its palette when told.
LRESULT CShowcaseWindow::onSystemChange(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    winlayer::forwardToChildren(hwnd(), message, wParam, lParam);
    winlayer::applyTitleBarMode(hwnd(), winlayer::currentColourMode());
    handled = false;
    return 0;
}

// The window takes the size the system suggests; the list learns its DPI from
// WM_DPICHANGED_AFTERPARENT.
LRESULT CShowcaseWindow::onDpiChanged(UINT, WPARAM, LPARAM lParam, bool&)
{
    // The resize leads to WM_SIZE, through which onSize fits the list to the new client area.
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT CShowcaseWindow::onSize(UINT, WPARAM, LPARAM lParam, bool&)
{
    // A size message can arrive while there is no list yet. The low and high words of lParam are
    // the new client width and height.
    if (listWindow())
        MoveWindow(listWindow(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
}

LRESULT CShowcaseWindow::onSetFocus(UINT, WPARAM, LPARAM, bool&)
{
    // The frame has no use for the keyboard itself, so focus it receives goes on to the list.
    if (listWindow())
        SetFocus(listWindow());
    return 0;
}

LRESULT CShowcaseWindow::onDestroy(UINT, WPARAM, LPARAM, bool&)
{
    // Makes GetMessageW return 0, which ends the loop in wWinMain.
    PostQuitMessage(0);
    return 0;
}

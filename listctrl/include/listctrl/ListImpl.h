#pragma once
// CListImpl<T>: the portable list control, everything but the window and the drawing.
//
// Conventions:
// - T is the derived class that holds or supplies the rows; it is reached through derived(), never
//   through virtual calls. T provides: rowCount(), cellCount(item), cellText(item, index) (a view,
//   "" when there is no such cell), setCellText(item, index, text), cellStyle(item, index) (null
//   when there is no such cell), ownCellStyle(item, index) (the cell's own, changeable record, null
//   when it has none), rowToolTip(item) (a view), appendRow(text, first, rest, count) (false when
//   memory runs out or the rows live elsewhere), reverseRows(), sortRows(index, less) where
//   less compares two texts, and sortRowsByValue<Value>(index, valueOf) where valueOf(text, value)
//   reads a text's value once per row (false when it holds none; see ListSort.h).
// - Item numbers, column positions (display order) and column indexes (order of adding) are 32-bit
//   ints; -1 means none. A bad number makes a read return "", 0, -1 or false and changes nothing.
// - Client coordinates have the header strip from y = 0 to headerHeight; content coordinates are
//   client coordinates plus (hpos, vpos). Rectangles have exclusive right and bottom edges.
// - host is the window and never null: a list without a window has the null host, where every
//   window-facing step does nothing and the client area counts as 0 x 0. The core is the
//   authority for hpos and vpos: it clamps them as a system scroll bar would and only passes
//   changed values on to the host.
// - The columns, selection, focus, sort order, metrics and palette are plain public members. The
//   interaction state of each facet is a private record of ListState.h, read through a const
//   accessor and changed only through the facet's entry points.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListState.h"
#include "listctrl/ListTypes.h"
#include "listctrl/cells/CellKinds.h"

namespace listctrl {

struct ListStatePeer;

template <class T>
class CListImpl {
public:
    // ---- Model: columns, rows, cells -------------------------------------------------------------
    void addColumn(const std::wstring& title, int32_t width, int32_t image, bool fixed,
                   CellFormat format, CellFlags flags);
    int32_t addItem(const std::wstring& text, int32_t image, CellFormat format, CellFlags flags);
    int32_t getItemCount() const;
    int32_t getColumnCount() const;
    [[nodiscard]] bool getColumn(int32_t position, CellColumn& column) const;
    int32_t columnIndexAt(int32_t position) const;
    int32_t columnPositionOf(int32_t index) const;
    // Widths a program gives and reads are at the base DPI (96) and scale with the window's.
    int32_t getColumnWidth(int32_t position) const;
    bool setColumnWidth(int32_t position, int32_t width);
    // The same in the window's own pixels, as the list lays itself out.
    int32_t columnPixels(int32_t position) const;
    bool setColumnPixels(int32_t position, int32_t width);
    // The metrics of another DPI: every column's width follows them.
    void setMetrics(const ListMetrics& next);
    [[nodiscard]] bool getCell(int32_t item, int32_t index, CellData& cell) const;
    std::wstring getItemText(int32_t item, int32_t index) const;
    bool setItemText(int32_t item, int32_t index, const std::wstring& text);
    CellFormat getItemFormat(int32_t item, int32_t index) const;
    // A cell's format, its column's where the cell has none (for walks that hold the column).
    static CellFormat formatOf(const CellStyle& cell, const CellColumn* column);
    CellFlags getItemFlags(int32_t item, int32_t index) const;
    int32_t getItemImage(int32_t item, int32_t index) const;
    [[nodiscard]] bool getItemChoices(int32_t item, int32_t index,
                                      std::vector<std::wstring>& choices) const;
    // Not among the list's own operations (the tag editor never needs it): the strings a column's
    // drop lists offer (by index); a cell's own (setItemChoices) replace them.
    bool setColumnChoices(int32_t index, std::vector<std::wstring> choices);
    // How a header click orders the rows by the column with this index (ListSort.h); false for a
    // bad index, for ColumnSort::custom (setColumnSortLess gives it) and for an empty less.
    bool setColumnSort(int32_t index, ColumnSort sort);
    bool setColumnSortLess(int32_t index, SortLess less);
    [[nodiscard]] bool getItemDate(int32_t item, int32_t index, ListDateTime& time) const;
    std::wstring formatDate(const ListDateTime& time) const;
    std::wstring formatTime(const ListDateTime& time) const;
    std::wstring formatItemDate(int32_t item, int32_t index) const;  // a date cell as it is shown
    std::wstring getItemToolTip(int32_t item) const;
    bool isSelected(int32_t item) const;
    bool getFocusItem(int32_t& item, int32_t& position) const;
    bool setFocusItem(int32_t item, int32_t position);
    void notifyParent(int32_t item, int32_t position, int32_t code);
    void tellChange(ListChange change, int32_t item, int32_t index);  // ListHost::listChanged

    static CellFlags normaliseFlags(CellFlags flags);
    static int32_t checkValue(std::wstring_view text);      // leading-number integer, 0 if none
    static double progressPercent(std::wstring_view text);  // number clamped to 0..100
    // Not among the list's own operations (the tag editor never needs them): a cell's own look.
    bool setItemColours(int32_t item, int32_t index, ListColour background, ListColour textColour);
    // The palette replaced; cells that took the old ground and text colour take the new ones.
    void setColours(const ListColours& now);
    bool setItemFont(int32_t item, int32_t index, ListFont font);
    bool setItemChoices(int32_t item, int32_t index, std::vector<std::wstring> choices);
    // The cell's look and its text in place (valid until the row changes); null and "" when the
    // cell does not exist.
    const CellStyle* findStyle(int32_t item, int32_t index) const;
    std::wstring_view itemTextView(int32_t item, int32_t index) const;
    const CellColumn* columnByIndex(int32_t index) const;

    // ---- Geometry and hit testing -----------------------------------------------------------------
    ListPoint clientSize() const;
    int32_t firstVisibleRow() const;
    int32_t visibleRowCount(bool partial) const;
    int32_t columnLeft(int32_t position) const;  // sum of the widths before the position
    void recomputeTotalWidth();
    ListRect rowRect(int32_t item) const;  // painting row rectangle
    ListRect paintCellRect(const ListRect& row, int32_t position) const;
    [[nodiscard]] bool getHeaderItemRect(int32_t position, ListRect& rect) const;
    [[nodiscard]] bool getCellRect(int32_t item, int32_t position, ListRect& rect) const;
    // getCellRect's rectangle wherever the row is, also out of view; false for a bad position.
    [[nodiscard]] bool cellRectAt(int32_t item, int32_t position, ListRect& rect) const;
    ListRect headerRect() const;
    ListRect cellTextBox(const ListRect& cell, int32_t position) const;
    // The box a header item's picture and title go in; sortSpace keeps room for the sort indicator.
    ListRect headerTitleBox(const ListRect& item, int32_t position, bool sortSpace) const;
    ListRect checkBoxGlyphRect(const ListRect& cell, int32_t position) const;
    ListRect progressFrameRect(const ListRect& cell) const;
    // Whether a header item of this column shows the sort indicator.
    bool showsSortIndicator(const CellColumn& column) const;
    [[nodiscard]] bool hitTestItem(int32_t x, int32_t y, int32_t& item, int32_t& position) const;
    [[nodiscard]] bool hitTestHeader(int32_t x, int32_t y, int32_t& position,
                                     HeaderHitZone& zone) const;
    bool isItemVisible(int32_t item, int32_t position, bool partial) const;
    void invalidateHeader();
    void invalidateCell(int32_t item, int32_t position);
    void invalidateWindow();

    // ---- Scrolling ----------------------------------------------------------------------------------
    void updateScrollBars(int32_t which, int32_t position, bool recompute);
    bool ensureVisible(int32_t item, int32_t position);
    bool startSmoothScroll(int32_t fromRow, int32_t toRow);
    bool smoothScrollStep();  // false when the animation is over
    void stopSmoothScroll();
    void jumpTo(int32_t oldFirst);  // a vertical move without animation, from the old first row
    void endSmoothScroll();         // the timer and the picture go; the caller repaints
    bool autoScrollStep(int32_t x, int32_t y);   // rubber band; true when it scrolled
    bool autoScrollIfDue(int32_t x, int32_t y);  // at most one scrolling step per 10 ms
    void endEditByFocus();  // an open editor closes when the list takes the focus
    /// The rows one wheel notch scrolls, as the system's setting gives them.
    void setWheelLines(int32_t lines);

    // ---- Entry points of the window side, one per message -----------------------------------------
    void onSize();
    // After refreshMetrics: scroll bars with the total recomputed, repaint.
    void onMetricsChanged();
    // After the window's DPI changed and the metrics followed: the focused row stays in view.
    void onDpiChanged();
    void onHScroll(int32_t request);
    void onVScroll(int32_t request);
    bool onMouseWheel(int32_t delta);  // true: handled
    bool onTimer(uint32_t id);         // false for ids the list does not own
    void onSmoothScrollTimer();        // TIMER_SMOOTH_SCROLL
    void onBandTimer();                // TIMER_RUBBER_BAND

    // ---- Header interaction (ListHeader.h) -----------------------------------------------------------
    void pressHeader(int32_t position, HeaderHitZone zone);
    void releaseHeader();
    bool hoverHeader(ListPoint point);  // true when the point is on the header
    void dragDivider();                 // a move while a divider is held
    void onColumnResizeTimer();         // TIMER_COLUMN_RESIZE
    void cancelResize();
    /// Whether the header is drawn themed: only then do hot items show.
    void setThemedHeader(bool themed);
    bool autoSizeColumn(int32_t position);  // false: out of range, fixed or not measurable
    int32_t widestCellText(int32_t index);  // of a column's cells; -1 when one is not measurable
    ListCursor cursorAt(ListPoint point) const;

    // ---- Hover and title tip (ListHover.h) ----------------------------------------------------------
    void hover(ListPoint point);  // a move with no button press holding the mouse
    void hoverCells(ListPoint point);
    bool showTitleTip(int32_t x, int32_t y, int32_t item, int32_t position);
    std::wstring titleTipText(int32_t item, int32_t position) const;
    bool isLiveLink(int32_t item, int32_t position) const;
    void hideTitleTip();
    void onMouseLeave();
    /// The host now reports the mouse leaving the window (until the next onMouseLeave).
    void onMouseLeaveTracked();

    // ---- Column drag (ListColumnDrag.h) -------------------------------------------------------------
    void dragHeaderPress(int32_t dx, int32_t dy);   // a pressed header item moved by dx, dy
    void beginColumnDrag();                         // blocks until the drag ends
    bool updateDropPosition(int32_t x, int32_t y);  // true: a drop at this client point moves
    void leaveDropTarget();                         // the pointer left during a drag
    bool dropColumn();                              // the dragged column to dropPosition
    bool moveColumn(int32_t from, int32_t to);      // to: a position after from is taken out

    // ---- In-place editing (ListEditing.h) -----------------------------------------------------------
    void onEditTimer();  // TIMER_EDIT_DELAY
    bool editItem(int32_t item, int32_t position);
    // The editor opened on (item, position) closed with this key (0: the focus left it), its text
    // and, from the date editor, its date (null from the others).
    void onEndEdit(int32_t item, int32_t position, uint16_t exitKey, const std::wstring& text,
                   const ListDateTime* date);
    static std::wstring dateText(const ListDateTime& date);  // YYYYMMDDhhmmss

    // ---- Selection, focus, keyboard and sorting ----------------------------------------------------
    // ListSelection.h: selection rules, check boxes and the press gestures of the mouse.
    bool selectItem(int32_t item, int32_t position, int32_t keyState);
    void selectRange(int32_t from, int32_t to);  // adds items from .. to, clipped to the list
    void selectAll();
    void startEditAfterSelection();
    bool toggleCheck(int32_t item, int32_t index);  // false when the cell is no check box
    // Sets a check-box cell to 1, 0 or (three-state) -1 as clicks on it would: its text, LN_MODIFIED
    // to the parent, the row repainted. False, changing nothing, when the cell is no check box, is
    // read-only or already shows that value.
    bool setCheckAsClicked(int32_t item, int32_t position, int32_t value);
    // band in content coordinates; also on TIMER_RUBBER_BAND
    void updateBandSelection(const ListRect& band);
    void onLButtonDown(int32_t keyState, ListPoint point);
    void pressCell(int32_t item, int32_t position);
    void onMouseMove(int32_t keyState, ListPoint point);  // button gestures only, not hover
    void onLButtonUp(int32_t keyState, ListPoint point);
    void onLButtonDblClk(ListPoint point);
    void onRButtonDown(int32_t keyState, ListPoint point);
    void onRButtonUp(ListPoint point);
    /// The system cancelled the mouse modes: the capture, the title tip, a held divider and a
    /// pressed or dragged header item all go.
    void onCancelMode();
    // ListKeys.h: keyboard and type-to-find.
    void onKeyDown(uint32_t key);
    void scrollByKey(int32_t step);
    bool toggleFocusCheck(int32_t item, int32_t position);
    bool textBeginsWith(int32_t item, int32_t index, const std::wstring& prefix) const;
    void findByKey(uint32_t key);
    /// Whether the focus moves between cells (true) or only between rows.
    void setCellFocus(bool on);
    // ListSort.h: sorting by a header click.
    bool sortColumn(int32_t position);
    void sortRowsByText(int32_t index);
    void sortRowsByColumn(int32_t index);  // in the order the column was given
    // (end of selection, focus, keyboard and sorting)

    // ---- State of the facets (ListState.h): read here, changed through the entry points above --
    /// The left button's press and the rubber band.
    const PressState& pressState() const { return press_; }
    /// Header items pressed, hot or resized.
    const HeaderState& headerState() const { return header_; }
    /// The hot cell and the title tip.
    const HoverState& hoverState() const { return hover_; }
    /// The scroll bars as given to the host, and the wheel.
    const ScrollState& scrollState() const { return scroll_; }
    /// The animation of a vertical scroll.
    const SmoothScrollState& smoothScrollState() const { return smooth_; }
    /// In-place editing.
    const EditState& editState() const { return edit_; }
    /// The column drag of a header item.
    const ColumnDragState& columnDragState() const { return drag_; }
    /// Cell focus and type-to-find.
    const KeyboardState& keyboardState() const { return keyboard_; }

    // ---- Shared state -------------------------------------------------------------------------------
    ListHost* host = nullListHost();

    std::vector<CellColumn> columns;  // display order

    std::set<int32_t> selection;
    int32_t anchorItem = -1;
    int32_t focusItem = -1;
    int32_t focusSubItem = -1;
    int32_t sortIndex = -1;
    bool sortAscending = true;

    // Metrics and painting resources (fonts belong to the window side; the core only hands them on).
    int32_t rowHeight = 0;
    int32_t headerHeight = 0;
    int32_t totalWidth = 0;
    int32_t hpos = 0;
    int32_t vpos = 0;
    ListMetrics metrics = listMetricsFor(kBaseDpi);  // every pixel size; see ListMetrics.h
    ListColours colours;
    ListFont listFont = nullptr;
    ListFont linkFont = nullptr;

protected:
    T& derived() { return static_cast<T&>(*this); }
    const T& derived() const { return static_cast<const T&>(*this); }
    int32_t applyScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos, bool& succeeded);
    // For the row holders: the hot row forgets a removed row and moves up with those below it, or
    // forgets rows from count on.
    void hotRowRemoved(int32_t item);
    void hotRowsCut(int32_t count);

private:
    friend struct ListStatePeer;  // tests that set up a state no input reaches directly

    // What one facet changes in another's record goes through the owner's helpers.
    // ListSelection.h (the press):
    void endPress();                     // no capture, no press point
    void spanBandRows(int32_t edge);     // the band from its anchor to this content y
    void spanBandColumns(int32_t edge);  // the band from its anchor to this content x
    void noteAutoScroll(uint32_t now);
    // ListHeader.h:
    void setHotHeaderItem(int32_t position);
    void endHeaderPress();
    void restartDividerFrom(int32_t width);  // a held divider goes on from this width
    // ListScroll.h: the rows changed on screen, so a smooth scroll's picture is out of date.
    void markPictureStale();
    // ListColumnDrag.h:
    void endColumnDrag();

    PressState press_;
    HeaderState header_;
    HoverState hover_;
    ScrollState scroll_;
    SmoothScrollState smooth_;
    EditState edit_;
    ColumnDragState drag_;
    KeyboardState keyboard_;
};

}  // namespace listctrl

#include "listctrl/ListModel.h"
#include "listctrl/ListGeometry.h"
#include "listctrl/ListScroll.h"
#include "listctrl/ListSelection.h"
#include "listctrl/ListSort.h"
#include "listctrl/ListHeader.h"
#include "listctrl/ListHover.h"
#include "listctrl/ListColumnDrag.h"
#include "listctrl/ListEditing.h"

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

/// The portable list control: its model, rules and geometry, everything but the window and the
/// drawing.
///
/// Item numbers, column positions (display order) and column indexes (order of adding) are ints, -1
/// for none; a bad number makes a read return "", 0, -1 or false and changes nothing.
/// \tparam T the derived class that holds or supplies the rows (CListCtrlData, CListVirtualData).
template <class T>
class CListImpl {
public:
    // ---- Model: columns, rows, cells -------------------------------------------------------------
    /// Adds a column at the right end.
    /// \param title the header item's text
    /// \param width at the base DPI; 0 or less for a box column makes it as wide as its box
    /// \param image the header's picture, -1 for none (a column with a picture and no title is as
    /// wide as the picture)
    /// \param fixed its width stays as given (no resizing, no sort indicator)
    /// \param format, flags what its cells take when they have none of their own
    void addColumn(const std::wstring& title, int32_t width, int32_t image, bool fixed,
                   CellFormat format, CellFlags flags);
    /// Adds a row at the end, with `text` in its first cell and empty cells after it.
    /// \param text the first cell's text
    /// \param image the first cell's picture, -1 for none
    /// \param format, flags every cell's own (0: the column's)
    /// \return the new item number; -1 without columns or when memory runs out.
    int32_t addItem(const std::wstring& text, int32_t image, CellFormat format, CellFlags flags);
    /// The number of rows.
    int32_t getItemCount() const;
    /// The number of columns.
    int32_t getColumnCount() const;
    /// Copies the column at a display position; false for a bad position.
    [[nodiscard]] bool getColumn(int32_t position, CellColumn& column) const;
    /// The column index at a display position; 0 for a bad position.
    int32_t columnIndexAt(int32_t position) const;
    /// The display position of a column index; -1 for a bad index.
    int32_t columnPositionOf(int32_t index) const;
    /// Widths a program gives and reads are at the base DPI (96) and scale with the window's.
    int32_t getColumnWidth(int32_t position) const;
    /// Sets a column's width at the base DPI; false for a bad position (a fixed column stays as it
    /// is).
    bool setColumnWidth(int32_t position, int32_t width);
    /// The same in the window's own pixels, as the list lays itself out.
    int32_t columnPixels(int32_t position) const;
    /// Sets a column's width in the window's pixels; false for a bad position (a fixed column stays
    /// as it is).
    bool setColumnPixels(int32_t position, int32_t width);
    /// The metrics of another DPI: every column's width follows them.
    void setMetrics(const ListMetrics& next);
    /// Copies a cell's look and text; false for a bad cell.
    [[nodiscard]] bool getCell(int32_t item, int32_t index, CellData& cell) const;
    /// The cell's text; empty for a bad cell.
    std::wstring getItemText(int32_t item, int32_t index) const;
    /// Replaces the cell's text (told to screen readers when it changed); false for a bad cell or
    /// when memory runs out.
    bool setItemText(int32_t item, int32_t index, const std::wstring& text);
    /// The cell's format, its column's where it has none; CELL_TEXT for a bad cell.
    CellFormat getItemFormat(int32_t item, int32_t index) const;
    /// A cell's format, its column's where the cell has none (for walks that hold the column).
    static CellFormat formatOf(const CellStyle& cell, const CellColumn* column);
    /// The cell's flags, its column's where it has none; 0 for a bad cell.
    CellFlags getItemFlags(int32_t item, int32_t index) const;
    /// The cell's picture; -1 for none or a bad cell.
    int32_t getItemImage(int32_t item, int32_t index) const;
    /// What the cell's drop list offers, its column's where it has none; false for a bad cell.
    [[nodiscard]] bool getItemChoices(int32_t item, int32_t index,
                                      std::vector<std::wstring>& choices) const;
    /// Not among the list's own operations (the tag editor never needs it): the strings a column's
    /// drop lists offer (by index); a cell's own (setItemChoices) replace them.
    bool setColumnChoices(int32_t index, std::vector<std::wstring> choices);
    /// How a header click orders the rows by the column with this index (ListSort.h); false for a
    /// bad index, for ColumnSort::custom (setColumnSortLess gives it) and for an empty less.
    bool setColumnSort(int32_t index, ColumnSort sort);
    /// The order of ColumnSort::custom for the column with this index; false for a bad index or an
    /// empty less.
    bool setColumnSortLess(int32_t index, SortLess less);
    /// Reads a date cell's YYYYMMDDhhmmss text; false for a bad cell or a text that holds no date.
    [[nodiscard]] bool getItemDate(int32_t item, int32_t index, ListDateTime& time) const;
    /// The date part in the user's locale format; empty for year 0 or when formatting fails.
    std::wstring formatDate(const ListDateTime& time) const;
    /// The time part in the user's locale format; empty when formatting fails.
    std::wstring formatTime(const ListDateTime& time) const;
    std::wstring formatItemDate(int32_t item, int32_t index) const;  ///< a date cell as it is shown
    /// The row's tooltip text; empty for none or a bad item.
    std::wstring getItemToolTip(int32_t item) const;
    /// True when the row is selected; false for a bad item.
    bool isSelected(int32_t item) const;
    /// The focus row (the first selected row when the focus row is not selected) and, with cell
    /// focus, its column position; false when no row is selected.
    bool getFocusItem(int32_t& item, int32_t& position) const;
    /// Moves the focus to a row and position and brings it into view; false as ensureVisible.
    bool setFocusItem(int32_t item, int32_t position);
    /// Sends an LN_* code for a row and a display position to the parent (the position goes as a
    /// column index).
    void notifyParent(int32_t item, int32_t position, int32_t code);
    void tellChange(ListChange change, int32_t item, int32_t index);  ///< ListHost::listChanged

    /// Flags without their contradictions: centre wins over left and right, right over left, date
    /// only over time only.
    static CellFlags normaliseFlags(CellFlags flags);
    static int32_t checkValue(std::wstring_view text);      ///< leading-number integer, 0 if none
    static double progressPercent(std::wstring_view text);  ///< number clamped to 0..100
    /// Not among the list's own operations (the tag editor never needs them): a cell's own look.
    bool setItemColours(int32_t item, int32_t index, ListColour background, ListColour textColour);
    /// The palette replaced; cells that took the old ground and text colour take the new ones.
    void setColours(const ListColours& now);
    /// Gives the cell a font of its own (null: the list's); false for a bad cell, or when its rows
    /// live elsewhere.
    bool setItemFont(int32_t item, int32_t index, ListFont font);
    /// Gives the cell drop-list choices of its own; false for a bad cell, or when its rows live
    /// elsewhere.
    bool setItemChoices(int32_t item, int32_t index, std::vector<std::wstring> choices);
    /// The cell's look and its text in place (valid until the row changes); null and "" when the
    /// cell does not exist.
    const CellStyle* findStyle(int32_t item, int32_t index) const;
    /// The cell's text in place (valid until the row changes); empty for a bad cell.
    std::wstring_view itemTextView(int32_t item, int32_t index) const;
    /// The column with this index; null for a bad index.
    const CellColumn* columnByIndex(int32_t index) const;

    // ---- Geometry and hit testing -----------------------------------------------------------------
    /// The client area's width and height; 0 x 0 without a window.
    ListPoint clientSize() const;
    /// The first row in view (partly hidden rows count when they are at the top).
    int32_t firstVisibleRow() const;
    /// The number of rows that fit under the header, at least 1; partial: a partly shown last row
    /// counts.
    int32_t visibleRowCount(bool partial) const;
    int32_t columnLeft(int32_t position) const;  ///< sum of the widths before the position
    /// Sums the column widths again (after a change of widths or columns).
    void recomputeTotalWidth();
    ListRect rowRect(int32_t item) const;  ///< painting row rectangle
    /// The cell's painting rectangle in a row rectangle: a pixel narrower than the column, for the
    /// grid line.
    ListRect paintCellRect(const ListRect& row, int32_t position) const;
    /// The header item's rectangle in client coordinates; false for a bad position.
    [[nodiscard]] bool getHeaderItemRect(int32_t position, ListRect& rect) const;
    /// The cell's rectangle in client coordinates; false for a bad position or a row out of view.
    [[nodiscard]] bool getCellRect(int32_t item, int32_t position, ListRect& rect) const;
    /// getCellRect's rectangle wherever the row is, also out of view; false for a bad position.
    [[nodiscard]] bool cellRectAt(int32_t item, int32_t position, ListRect& rect) const;
    /// The header strip, the width of the client area.
    ListRect headerRect() const;
    /// The box a cell's text goes in, inside its cell rectangle.
    ListRect cellTextBox(const ListRect& cell, int32_t position) const;
    /// The box a header item's picture and title go in; sortSpace keeps room for the sort
    /// indicator.
    ListRect headerTitleBox(const ListRect& item, int32_t position, bool sortSpace) const;
    /// Where a box cell's check box is drawn, centred in its text box and clipped to the cell.
    ListRect checkBoxGlyphRect(const ListRect& cell, int32_t position) const;
    /// A progress cell's frame inside its cell rectangle.
    ListRect progressFrameRect(const ListRect& cell) const;
    /// Whether a header item of this column shows the sort indicator.
    bool showsSortIndicator(const CellColumn& column) const;
    /// The row and display position at a client point; false when no cell is there (beside the
    /// columns item is still the row, and position -1).
    [[nodiscard]] bool hitTestItem(int32_t x, int32_t y, int32_t& item, int32_t& position) const;
    /// The header item's display position and zone (HHZ_*) at a client point; false off the header
    /// items.
    [[nodiscard]] bool hitTestHeader(int32_t x, int32_t y, int32_t& position,
                                     HeaderHitZone& zone) const;
    /// True when the row (and, with cell focus, the cell at position; -1 for the row alone) is in
    /// view; partial: partly shown counts.
    bool isItemVisible(int32_t item, int32_t position, bool partial) const;
    /// Repaints the header strip.
    void invalidateHeader();
    /// Repaints a cell (position -1: the whole row) when it is in view.
    void invalidateCell(int32_t item, int32_t position);
    /// Repaints the whole window.
    void invalidateWindow();

    // ---- Scrolling ----------------------------------------------------------------------------------
    /// Gives the host the scroll bars' range, page and position.
    /// \param which LSB_HORZ, LSB_VERT or LSB_BOTH
    /// \param position the new position of the bars named, -1 to keep their positions
    /// \param recompute sum the column widths again first
    void updateScrollBars(int32_t which, int32_t position, bool recompute);
    /// Scrolls until the row (and, with cell focus, the cell at position) is fully in view; false,
    /// with cell focus, for a bad position.
    bool ensureVisible(int32_t item, int32_t position);
    /// Starts an animated scroll from one first row to another; false when there is nothing to
    /// animate.
    bool startSmoothScroll(int32_t fromRow, int32_t toRow);
    bool smoothScrollStep();  ///< false when the animation is over
    /// Ends a smooth scroll at its target at once and repaints; nothing when none runs.
    void stopSmoothScroll();
    void jumpTo(int32_t oldFirst);  ///< a vertical move without animation, from the old first row
    void endSmoothScroll();         ///< the timer and the picture go; the caller repaints
    bool autoScrollStep(int32_t x, int32_t y);   ///< rubber band; true when it scrolled
    bool autoScrollIfDue(int32_t x, int32_t y);  ///< at most one scrolling step per 10 ms
    void endEditByFocus();  ///< an open editor closes when the list takes the focus
    /// The rows one wheel notch scrolls, as the system's setting gives them.
    void setWheelLines(int32_t lines);

    // ---- Entry points of the window side, one per message -----------------------------------------
    /// After WM_SIZE: scroll bars for the new size, an open editor ends, repaint.
    void onSize();
    /// After refreshMetrics: scroll bars with the total recomputed, repaint.
    void onMetricsChanged();
    /// After the window's DPI changed and the metrics followed: the focused row stays in view.
    void onDpiChanged();
    /// A request (LSB_*) of the horizontal scroll bar.
    void onHScroll(int32_t request);
    /// A request (LSB_*) of the vertical scroll bar.
    void onVScroll(int32_t request);
    bool onMouseWheel(int32_t delta);  ///< true: handled
    bool onTimer(uint32_t id);         ///< false for ids the list does not own
    void onSmoothScrollTimer();        ///< TIMER_SMOOTH_SCROLL
    void onBandTimer();                ///< TIMER_RUBBER_BAND

    // ---- Header interaction (ListHeader.h) -----------------------------------------------------------
    /// A left press on a header item: a divider starts a resize, elsewhere the item is pressed (for
    /// a sort or a drag).
    void pressHeader(int32_t position, HeaderHitZone zone);
    void releaseHeader();
    bool hoverHeader(ListPoint point);  ///< true when the point is on the header
    void dragDivider();                 ///< a move while a divider is held
    void onColumnResizeTimer();         ///< TIMER_COLUMN_RESIZE
    void cancelResize();
    /// Whether the header is drawn themed: only then do hot items show.
    void setThemedHeader(bool themed);
    bool autoSizeColumn(int32_t position);  ///< false: out of range, fixed or not measurable
    int32_t widestCellText(int32_t index);  ///< of a column's cells; -1 when one is not measurable
    ListCursor cursorAt(ListPoint point) const;

    // ---- Hover and title tip (ListHover.h) ----------------------------------------------------------
    void hover(ListPoint point);  ///< a move with no button press holding the mouse
    void hoverCells(ListPoint point);
    bool showTitleTip(int32_t x, int32_t y, int32_t item, int32_t position);
    std::wstring titleTipText(int32_t item, int32_t position) const;
    /// True for a link cell that is not read-only; false for a bad cell.
    bool isLiveLink(int32_t item, int32_t position) const;
    /// Hides the title tip; nothing when none shows.
    void hideTitleTip();
    void onMouseLeave();
    /// The host now reports the mouse leaving the window (until the next onMouseLeave).
    void onMouseLeaveTracked();

    // ---- Column drag (ListColumnDrag.h) -------------------------------------------------------------
    void dragHeaderPress(int32_t dx, int32_t dy);   ///< a pressed header item moved by dx, dy
    void beginColumnDrag();                         ///< blocks until the drag ends
    bool updateDropPosition(int32_t x, int32_t y);  ///< true: a drop at this client point moves
    void leaveDropTarget();                         ///< the pointer left during a drag
    bool dropColumn();                              ///< the dragged column to dropPosition
    bool moveColumn(int32_t from, int32_t to);      ///< to: a position after from is taken out

    // ---- In-place editing (ListEditing.h) -----------------------------------------------------------
    void onEditTimer();  ///< TIMER_EDIT_DELAY
    /// Opens the cell's editor, scrolling it into view first; true when the cell has none or is
    /// read-only, false when the cell cannot be shown, the list lacks the focus or the editor
    /// cannot be made.
    bool editItem(int32_t item, int32_t position);
    /// The editor opened on (item, position) closed with this key (0: the focus left it), its text
    /// and, from the date editor, its date (null from the others).
    void onEndEdit(int32_t item, int32_t position, uint16_t exitKey, const std::wstring& text,
                   const ListDateTime* date);
    static std::wstring dateText(const ListDateTime& date);  ///< YYYYMMDDhhmmss

    // ---- Selection, focus, keyboard and sorting ----------------------------------------------------
    // ListSelection.h: selection rules, check boxes and the press gestures of the mouse.
    /// Selects a row as a click with these keys (LMK_SHIFT: a range from the anchor, LMK_CONTROL:
    /// toggle) would, and moves the focus to it; false for a bad item.
    bool selectItem(int32_t item, int32_t position, int32_t keyState);
    void selectRange(int32_t from, int32_t to);  ///< adds items from .. to, clipped to the list
    /// Selects every row.
    void selectAll();
    void startEditAfterSelection();
    bool toggleCheck(int32_t item, int32_t index);  ///< false when the cell is no check box
    /// Sets a check-box cell to 1, 0 or (three-state) -1 as clicks on it would: its text,
    /// LN_MODIFIED to the parent, the row repainted. False, changing nothing, when the cell is no
    /// check box, is read-only or already shows that value.
    bool setCheckAsClicked(int32_t item, int32_t position, int32_t value);
    /// band in content coordinates; also on TIMER_RUBBER_BAND
    void updateBandSelection(const ListRect& band);
    /// WM_LBUTTONDOWN: header presses, selection by the click rules, the rubber band.
    void onLButtonDown(int32_t keyState, ListPoint point);
    /// The press on a cell after the selection rules: its kind acts (a box toggles, a link is
    /// followed); nothing for a read-only cell.
    void pressCell(int32_t item, int32_t position);
    void onMouseMove(int32_t keyState, ListPoint point);  ///< button gestures only, not hover
    /// WM_LBUTTONUP: ends a header press (a click sorts) or the rubber band; a click on the rows
    /// sends LN_CLICK.
    void onLButtonUp(int32_t keyState, ListPoint point);
    /// WM_LBUTTONDBLCLK: a double click on a divider fits the column to its texts; the parent gets
    /// LN_DBLCLICK.
    void onLButtonDblClk(ListPoint point);
    /// WM_RBUTTONDOWN: the focus comes to the list and an unselected row under the pointer is
    /// selected.
    void onRButtonDown(int32_t keyState, ListPoint point);
    /// WM_RBUTTONUP: a click beside the rows clears the selection; the parent gets LN_RCLICK.
    void onRButtonUp(ListPoint point);
    /// The system cancelled the mouse modes: the capture, the title tip, a held divider and a
    /// pressed or dragged header item all go.
    void onCancelMode();
    // ListKeys.h: keyboard and type-to-find.
    /// WM_KEYDOWN: moving the focus, selecting, scrolling, toggling boxes, editing, type-to-find.
    void onKeyDown(uint32_t key);
    void scrollByKey(int32_t step);
    /// Toggles the box at a row and position as Space does, telling the parent (LN_MODIFIED); false
    /// for no box or a read-only one.
    bool toggleFocusCheck(int32_t item, int32_t position);
    bool textBeginsWith(int32_t item, int32_t index, const std::wstring& prefix) const;
    /// Type-to-find: selects the next row whose text in the sort column (else column index 0)
    /// begins with the letters typed; a repeated letter steps through its rows.
    void findByKey(uint32_t key);
    /// Whether the focus moves between cells (true) or only between rows.
    void setCellFocus(bool on);
    // ListSort.h: sorting by a header click.
    /// Sorts the rows by the column at a display position, as a header click does: ascending, and
    /// the other way round on a second click.
    bool sortColumn(int32_t position);
    void sortRowsByText(int32_t index);
    void sortRowsByColumn(int32_t index);  ///< in the order the column was given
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
    /// \cond internal
    ListHost* host = nullListHost();

    std::vector<CellColumn> columns;  ///< display order

    std::set<int32_t> selection;
    int32_t anchorItem = -1;
    int32_t focusItem = -1;
    int32_t focusSubItem = -1;
    int32_t sortIndex = -1;
    bool sortAscending = true;

    /// Metrics and painting resources (fonts belong to the window side; the core only hands them
    /// on).
    int32_t rowHeight = 0;
    int32_t headerHeight = 0;
    int32_t totalWidth = 0;
    int32_t hpos = 0;
    int32_t vpos = 0;
    ListMetrics metrics = listMetricsFor(kBaseDpi);  ///< every pixel size; see ListMetrics.h
    ListColours colours;
    ListFont listFont = nullptr;
    ListFont linkFont = nullptr;

    /// \endcond

protected:
    /// The derived class, which holds or supplies the rows.
    T& derived() { return static_cast<T&>(*this); }
    /// The derived class, which holds or supplies the rows.
    const T& derived() const { return static_cast<const T&>(*this); }
    /// Clamps a bar's values as the system would and gives the host only changed ones.
    /// \param bar LSB_HORZ or LSB_VERT
    /// \param max, page, pos the bar's range maximum, page and position before clamping
    /// \param succeeded false when the host failed to take changed values
    /// \return the clamped position
    int32_t applyScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos, bool& succeeded);
    /// For the row holders: the hot row forgets a removed row, and moves up with the rows below it.
    void hotRowRemoved(int32_t item);
    /// For the row holders: the hot row forgets rows from count on.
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

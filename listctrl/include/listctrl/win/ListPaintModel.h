#pragma once
// ListPaintModel: what the list's painter (compiled once in listctrl_win) reads of a list of any
// row type. The list's state for one paint is copied in when the model is made; the rows, cells
// and geometry are asked for through virtual calls. ListPaintModelOf<L> makes one over a list L
// (a CListImpl<T>).
//
// Conventions: a model is made for one paint (or one row, or one drag picture) and read only; it
// refers to the list's columns, so it must not outlive a change of them. This header never
// includes <windows.h>.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"

namespace listctrl {

/// The list as its painter reads it: a copy of the state one paint needs, and the rows, cells and
/// geometry behind virtual calls. Every call takes and answers what the list's own function of the
/// same name does (ListImpl.h), neutral values for bad items and positions included.
class ListPaintModel {
public:
    ListPaintModel() = default;
    ListPaintModel(const ListPaintModel&) = delete;
    ListPaintModel& operator=(const ListPaintModel&) = delete;
    virtual ~ListPaintModel() = default;

    /// The number of columns (the columns' count).
    int32_t getColumnCount() const noexcept { return static_cast<int32_t>(columns.size()); }

    /// The number of rows.
    virtual int32_t getItemCount() const = 0;
    /// Whether the row is selected; false for a bad item.
    virtual bool isSelected(int32_t item) const = 0;
    /// The focused row and column position; false (and -1s) when none has the focus.
    virtual bool getFocusItem(int32_t& item, int32_t& position) const = 0;
    /// The client area's size; 0 x 0 without a window.
    virtual ListPoint clientSize() const = 0;
    /// The first row at least partly below the header.
    virtual int32_t firstVisibleRow() const = 0;
    /// The painting rectangle of a row (client coordinates).
    virtual ListRect rowRect(int32_t item) const = 0;
    /// The cell at a column position within a row rectangle.
    virtual ListRect paintCellRect(const ListRect& row, int32_t position) const = 0;
    /// A header item's rectangle; false for a bad position.
    virtual bool getHeaderItemRect(int32_t position, ListRect& rect) const = 0;
    /// Whether a header item of this column shows the sort indicator.
    virtual bool showsSortIndicator(const CellColumn& column) const = 0;
    /// The box of a header item's picture and title; sortSpace keeps room for the indicator.
    virtual ListRect headerTitleBox(const ListRect& item, int32_t position,
                                    bool sortSpace) const = 0;
    /// The column index at a display position; -1 for a bad position.
    virtual int32_t columnIndexAt(int32_t position) const = 0;
    /// A cell's format, its column's where it has none; CELL_TEXT for a bad cell.
    virtual CellFormat getItemFormat(int32_t item, int32_t index) const = 0;
    /// A cell's flags, its column's where it has none; 0 for a bad cell.
    virtual CellFlags getItemFlags(int32_t item, int32_t index) const = 0;
    /// A cell's look in place; null for a bad cell.
    virtual const CellStyle* findStyle(int32_t item, int32_t index) const = 0;
    /// A cell's text in place; "" for a bad cell.
    virtual std::wstring_view itemTextView(int32_t item, int32_t index) const = 0;
    /// A date cell's date as it is shown (the user's formats); "" when the cell holds none.
    virtual std::wstring formatItemDate(int32_t item, int32_t index) const = 0;
    /// The text box within a cell at a column position.
    virtual ListRect cellTextBox(const ListRect& cell, int32_t position) const = 0;
    /// The check box's glyph within a cell at a column position.
    virtual ListRect checkBoxGlyphRect(const ListRect& cell, int32_t position) const = 0;
    /// The progress bar's frame within a cell.
    virtual ListRect progressFrameRect(const ListRect& cell) const = 0;
    /// The number a check-box text reads as; 0 when it holds none.
    virtual int32_t checkValue(std::wstring_view text) const = 0;
    /// The percentage a progress text reads as, clamped to 0..100.
    virtual double progressPercent(std::wstring_view text) const = 0;

    /// The list's host (never null): tells whether the window has the keyboard focus.
    ListHost* host = nullListHost();
    /// The palette.
    ListColours colours;
    /// Every pixel size (ListMetrics.h).
    ListMetrics metrics;
    /// The columns in display order (the list's own, not a copy).
    std::span<const CellColumn> columns;
    // The list's state, as its members of the same names hold it (ListImpl.h).
    bool editing = false;          ///< an editor is open
    bool cellFocus = false;        ///< the focus is on a cell, not a row
    bool rubberBand = false;       ///< a rubber band is being dragged
    bool sortAscending = true;     ///< the sort indicator points up
    ListRect bandRect;             ///< the rubber band, content coordinates
    int32_t hpos = 0;              ///< the horizontal scroll position
    int32_t vpos = 0;              ///< the vertical scroll position
    int32_t totalWidth = 0;        ///< the columns' widths added up
    int32_t rowHeight = 0;         ///< a row's height; 0 before initialisation
    int32_t headerHeight = 0;      ///< the header strip's height
    int32_t pressedColumn = -1;    ///< the header item held down (position), -1 for none
    int32_t hotHeaderColumn = -1;  ///< the header item under the pointer (position), -1 for none
    int32_t hotItem = -1;          ///< the row under the pointer, -1 for none
    int32_t hotSubItem = -1;       ///< the column position under the pointer, -1 for none
};

/// The paint model of a list L (a CListImpl<T>), its state copied at construction.
/// @param list  the list, which must outlive the model and not change while it is read
template <class L>
class ListPaintModelOf final : public ListPaintModel {
public:
    /// The model of `list`, its state copied now.
    explicit ListPaintModelOf(const L& list) : list_(list)
    {
        host = list.host;
        colours = list.colours;
        metrics = list.metrics;
        columns = list.columns;
        editing = list.editState().editing;
        cellFocus = list.keyboardState().cellFocus;
        rubberBand = list.pressState().rubberBand;
        sortAscending = list.sortAscending;
        bandRect = list.pressState().bandRect;
        hpos = list.hpos;
        vpos = list.vpos;
        totalWidth = list.totalWidth;
        rowHeight = list.rowHeight;
        headerHeight = list.headerHeight;
        pressedColumn = list.headerState().pressedColumn;
        hotHeaderColumn = list.headerState().hotHeaderColumn;
        hotItem = list.hoverState().hotItem;
        hotSubItem = list.hoverState().hotSubItem;
    }

    int32_t getItemCount() const override { return list_.getItemCount(); }
    bool isSelected(int32_t item) const override { return list_.isSelected(item); }
    bool getFocusItem(int32_t& item, int32_t& position) const override
    {
        return list_.getFocusItem(item, position);
    }
    ListPoint clientSize() const override { return list_.clientSize(); }
    int32_t firstVisibleRow() const override { return list_.firstVisibleRow(); }
    ListRect rowRect(int32_t item) const override { return list_.rowRect(item); }
    ListRect paintCellRect(const ListRect& row, int32_t position) const override
    {
        return list_.paintCellRect(row, position);
    }
    bool getHeaderItemRect(int32_t position, ListRect& rect) const override
    {
        return list_.getHeaderItemRect(position, rect);
    }
    bool showsSortIndicator(const CellColumn& column) const override
    {
        return list_.showsSortIndicator(column);
    }
    ListRect headerTitleBox(const ListRect& item, int32_t position, bool sortSpace) const override
    {
        return list_.headerTitleBox(item, position, sortSpace);
    }
    int32_t columnIndexAt(int32_t position) const override { return list_.columnIndexAt(position); }
    CellFormat getItemFormat(int32_t item, int32_t index) const override
    {
        return list_.getItemFormat(item, index);
    }
    CellFlags getItemFlags(int32_t item, int32_t index) const override
    {
        return list_.getItemFlags(item, index);
    }
    const CellStyle* findStyle(int32_t item, int32_t index) const override
    {
        return list_.findStyle(item, index);
    }
    std::wstring_view itemTextView(int32_t item, int32_t index) const override
    {
        return list_.itemTextView(item, index);
    }
    std::wstring formatItemDate(int32_t item, int32_t index) const override
    {
        return list_.formatItemDate(item, index);
    }
    ListRect cellTextBox(const ListRect& cell, int32_t position) const override
    {
        return list_.cellTextBox(cell, position);
    }
    ListRect checkBoxGlyphRect(const ListRect& cell, int32_t position) const override
    {
        return list_.checkBoxGlyphRect(cell, position);
    }
    ListRect progressFrameRect(const ListRect& cell) const override
    {
        return list_.progressFrameRect(cell);
    }
    int32_t checkValue(std::wstring_view text) const override { return L::checkValue(text); }
    double progressPercent(std::wstring_view text) const override
    {
        return L::progressPercent(text);
    }

private:
    const L& list_;
};

}  // namespace listctrl

#pragma once
// Metrics, rectangles and hit tests of CListImpl (included by ListImpl.h).
// Every division truncates toward zero; a row height of 0 (no window initialised yet) makes the
// row arithmetic answer "nothing visible" instead of dividing by zero.
#include <algorithm>

#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
ListPoint CListImpl<T>::clientSize() const
{
    return host->clientSize();
}

// vpos counts pixels, but the view starts on a whole row: vpos 50 with rows of 20 gives row 2,
// drawn directly below the header.
template <class T>
int32_t CListImpl<T>::firstVisibleRow() const
{
    return rowHeight > 0 ? vpos / rowHeight : 0;
}

template <class T>
int32_t CListImpl<T>::visibleRowCount(bool partial) const
{
    if (rowHeight <= 0)
        return 1;
    int32_t area = clientSize().y - headerHeight;
    int32_t count = area / rowHeight;
    // An area of 105 with rows of 20 holds 5 whole rows, or 6 when the cut-off one counts.
    if (partial && area % rowHeight > 0)
        ++count;
    return (std::max)(count, 1);
}

// A position past the end stops at the last column, so passing the column count yields the full
// width.
template <class T>
int32_t CListImpl<T>::columnLeft(int32_t position) const
{
    int32_t left = 0;
    for (int32_t p = 0; p < position && p < getColumnCount(); ++p)
        left += columns[p].width;
    return left;
}

template <class T>
void CListImpl<T>::recomputeTotalWidth()
{
    totalWidth = columnLeft(getColumnCount());
}

template <class T>
ListRect CListImpl<T>::rowRect(int32_t item) const
{
    int32_t top = headerHeight + (item - firstVisibleRow()) * rowHeight;
    return ListRect{-hpos, top, totalWidth - 1, top + rowHeight};
}

template <class T>
ListRect CListImpl<T>::paintCellRect(const ListRect& row, int32_t position) const
{
    int32_t left = row.left + columnLeft(position);
    return ListRect{left, row.top, left + columnPixels(position) - 1, row.bottom};
}

template <class T>
bool CListImpl<T>::getHeaderItemRect(int32_t position, ListRect& rect) const
{
    if (position < 0 || position >= getColumnCount())
        return false;
    int32_t left = columnLeft(position) - hpos;
    rect = ListRect{left, 0, left + columns[position].width, headerHeight};
    return true;
}

// Refuses rows outside the view, counting a partly shown last row as inside; cellRectAt does the
// same work without checking the row.
template <class T>
bool CListImpl<T>::getCellRect(int32_t item, int32_t position, ListRect& rect) const
{
    int32_t first = firstVisibleRow();
    if (item < first || item >= getItemCount() || item >= first + visibleRowCount(true))
        return false;
    return cellRectAt(item, position, rect);
}

template <class T>
bool CListImpl<T>::cellRectAt(int32_t item, int32_t position, ListRect& rect) const
{
    const ListRect row = rowRect(item);
    // Position -1 means the whole row, limited to the client width and starting at 0 however far
    // the view is scrolled.
    if (position == -1) {
        rect = ListRect{0, row.top, (std::min)(clientSize().x, totalWidth - 1), row.bottom};
        return true;
    }
    ListRect header;
    if (!getHeaderItemRect(position, header))
        return false;
    rect = ListRect{header.left, row.top, header.right, row.bottom};
    return true;
}

template <class T>
ListRect CListImpl<T>::headerRect() const
{
    return ListRect{0, 0, clientSize().x, headerHeight};
}

/// A cell's text and a header item's title start this far right of their rectangle's left edge.
inline int32_t textInsetLeft(const ListMetrics& m, int32_t position)
{
    return m.textInset + (position == 0 ? m.firstColumnIndent : 0);
}

template <class T>
ListRect CListImpl<T>::cellTextBox(const ListRect& cell, int32_t position) const
{
    return ListRect{cell.left + textInsetLeft(metrics, position), cell.top,
                    cell.right - metrics.textRightInset, cell.bottom};
}

template <class T>
ListRect CListImpl<T>::headerTitleBox(const ListRect& item, int32_t position, bool sortSpace) const
{
    const int32_t right = sortSpace ? item.right - metrics.sortIndicatorSpace : item.right;
    return ListRect{item.left + textInsetLeft(metrics, position), item.top + metrics.titleTopShift,
                    right - metrics.titleRightInset, item.bottom + metrics.titleTopShift};
}

template <class T>
bool CListImpl<T>::showsSortIndicator(const CellColumn& column) const
{
    return column.width > metrics.sortIndicatorSpace && !column.fixed && column.index == sortIndex;
}

template <class T>
ListRect CListImpl<T>::checkBoxGlyphRect(const ListRect& cell, int32_t position) const
{
    const ListRect text = cellTextBox(cell, position);
    const int32_t width = metrics.imageWidth;
    const int32_t height = metrics.imageHeight;
    const int32_t x = (text.left + text.right) / 2 - width / 2 - metrics.checkBoxShift;
    const int32_t y = (cell.top + cell.bottom) / 2 - height / 2;
    return ListRect{x, y, (std::min)(x + width, cell.right), (std::min)(y + height, cell.bottom)};
}

template <class T>
ListRect CListImpl<T>::progressFrameRect(const ListRect& cell) const
{
    return ListRect{cell.left + metrics.progressInsetX, cell.top + metrics.progressInsetY,
                    cell.right - metrics.progressInsetX, cell.bottom - metrics.progressInsetY};
}

template <class T>
bool CListImpl<T>::hitTestItem(int32_t x, int32_t y, int32_t& item, int32_t& position) const
{
    item = -1;
    position = -1;
    if (y < headerHeight || rowHeight <= 0)
        return false;
    // The two divisions stay separate to match rowRect. With header 24, rows of 20, vpos 50 and y
    // 60 this gives 1 + 2 = row 3, drawn from 44 to 64; dividing the sum would give 4.
    item = (y - headerHeight) / rowHeight + vpos / rowHeight;
    // On failure item may still hold a row number, also when x is beside the columns, so callers
    // have to check the result.
    if (item < 0 || item >= getItemCount())
        return false;
    int32_t left = 0;
    for (int32_t p = 0; p < getColumnCount(); ++p) {
        int32_t width = columns[p].width;
        if (left - hpos < x && x < left + width - hpos) {
            position = p;
            return true;
        }
        left += width;
    }
    return false;
}

template <class T>
bool CListImpl<T>::hitTestHeader(int32_t x, int32_t y, int32_t& position, HeaderHitZone& zone) const
{
    zone = 0;
    position = -1;
    if (y < 0 || y > headerHeight)
        return false;
    int32_t count = getColumnCount();
    int32_t left = 0;
    for (int32_t p = 0; p < count; ++p) {
        int32_t width = columns[p].width;
        int32_t right = left + width - hpos;
        if (right - metrics.dividerGrabLeft <= x && x <= right + metrics.dividerGrabRight) {
            zone = HHZ_DIVIDER;
            position = p;
            if (x < right || p + 1 >= count - 1) {
                zone |= HHZ_LEFT_PART;
                return true;
            }
            // Right half of the zone: reach the last of the hidden columns behind the divider, so a
            // column dragged to width 0 can be pulled open again.
            for (int32_t i = p + 1; i < count && columns[i].width <= 0; ++i)
                position = i;
            zone |= HHZ_RIGHT_PART;
            return true;
        }
        if (right - width < x && x < right) {
            position = p;
            return true;
        }
        left += width;
    }
    return false;
}

template <class T>
bool CListImpl<T>::isItemVisible(int32_t item, int32_t position, bool partial) const
{
    int32_t first = firstVisibleRow();
    if (item < first || item >= getItemCount() || item >= first + visibleRowCount(partial))
        return false;
    if (!keyboard_.cellFocus || position == -1)
        return true;
    ListRect header;
    if (!getHeaderItemRect(position, header))
        return false;
    return header.left >= 0 && header.right <= clientSize().x;
}

template <class T>
void CListImpl<T>::invalidateHeader()
{
    host->invalidateRect(headerRect(), true);
}

template <class T>
void CListImpl<T>::invalidateCell(int32_t item, int32_t position)
{
    ListRect rect;
    if (getCellRect(item, position, rect)) {
        markPictureStale();
        host->invalidateRect(rect, true);
    }
}

template <class T>
void CListImpl<T>::invalidateWindow()
{
    markPictureStale();
    host->invalidate(true);
}

}  // namespace listctrl

#pragma once
// Columns, rows and cells of CListImpl (included by ListImpl.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "base/Assert.h"
#include "listctrl/ListCellValues.h"
#include "listctrl/ListImpl.h"

namespace listctrl {

// Settles contradictory flags by a fixed precedence, so later code need not handle both at once.
// Centre beats right and right beats left: with all three set, only CELLF_CENTER remains.
template <class T>
CellFlags CListImpl<T>::normaliseFlags(CellFlags flags)
{
    if (flags & CELLF_CENTER)
        flags &= ~(CELLF_LEFT | CELLF_RIGHT);
    if (flags & CELLF_RIGHT)
        flags &= ~CELLF_LEFT;
    if (flags & CELLF_DATE_ONLY)
        flags &= ~CELLF_TIME_ONLY;
    // Upper case has no use in a numeric cell, and the sign and operator flags have none outside
    // one, so each group is removed where the other kind applies.
    if (flags & (CELLF_NUMBER | CELLF_DECIMAL))
        flags &= ~CELLF_UPPERCASE;
    else
        flags &= ~(CELLF_NEGATIVE | CELLF_OPERATORS);
    if (flags & CELLF_COMBO_EDIT)
        flags &= ~(CELLF_DATE_ONLY | CELLF_TIME_ONLY | CELLF_DATE_NONE);
    return flags;
}

template <class T>
int32_t CListImpl<T>::checkValue(std::wstring_view text)
{
    return leadingInt32(text);
}

// Reads a leading number and limits it to 0 to 100: "42.5" gives 42.5, "150" gives 100, and text
// without a number gives 0.
template <class T>
double CListImpl<T>::progressPercent(std::wstring_view text)
{
    double value = std::wcstod(std::wstring(text).c_str(), nullptr);
    if (!(value > 0.0))
        return 0.0;  // also NaN
    return (std::min)(value, 100.0);
}

template <class T>
void CListImpl<T>::addColumn(const std::wstring& title, int32_t width, int32_t image, bool fixed,
                             CellFormat format, CellFlags flags)
{
    // The width is given at the base DPI; a picture column is as wide as its picture.
    const bool boxColumn = cellKindFacts(format).box;
    if (title.empty() && image != -1) {
        width = metrics.imageWidth + metrics.imageColumnPadding;
        flags |= CELLF_CENTER;
    } else if (width <= 0 && boxColumn) {
        // a box column added without a width still shows its boxes
        width = metrics.imageWidth + metrics.imageColumnPadding;
    } else {
        width = scaleToDpi(width, metrics.dpi);
    }
    try {
        CellColumn column;
        column.title = title;
        column.width = width;
        column.fixed = fixed ? 1 : 0;
        column.format = format;
        column.flags = normaliseFlags(flags);
        column.image = image;
        column.index = getColumnCount();
        columns.push_back(std::move(column));
    } catch (const std::bad_alloc&) {
        return;
    }
    updateScrollBars(LSB_BOTH, -1, true);
    invalidateWindow();
}

template <class T>
int32_t CListImpl<T>::addItem(const std::wstring& text, int32_t image, CellFormat format,
                              CellFlags flags)
{
    flags = normaliseFlags(flags);
    if (columns.empty())
        return -1;
    // The count before the append is the number of the new row, which is returned on success.
    int32_t item = getItemCount();
    CellStyle rest;
    rest.format = format;
    rest.flags = flags;
    rest.background = colours.windowColour;
    rest.textColour = colours.textColour;
    // Only the first cell gets the text and the image; the remaining cells share the plain style.
    CellStyle first = rest;
    first.image = image;
    if (!derived().appendRow(text, first, rest, getColumnCount()))
        return -1;
    updateScrollBars(LSB_BOTH, -1, true);
    invalidateWindow();
    return item;
}

template <class T>
int32_t CListImpl<T>::getItemCount() const
{
    return derived().rowCount();
}

template <class T>
int32_t CListImpl<T>::getColumnCount() const
{
    return static_cast<int32_t>(columns.size());
}

template <class T>
bool CListImpl<T>::getColumn(int32_t position, CellColumn& column) const
{
    if (position < 0 || position >= getColumnCount())
        return false;
    column = columns[position];
    return true;
}

template <class T>
int32_t CListImpl<T>::columnIndexAt(int32_t position) const
{
    if (position < 0 || position >= getColumnCount())
        return 0;
    // Indexes are given in order when columns are added and only their positions move.
    PELLORAN_ASSERT(columns[position].index >= 0 && columns[position].index < getColumnCount());
    return columns[position].index;
}

template <class T>
int32_t CListImpl<T>::columnPositionOf(int32_t index) const
{
    for (int32_t position = 0; position < getColumnCount(); ++position)
        if (columns[position].index == index)
            return position;
    return -1;
}

template <class T>
int32_t CListImpl<T>::getColumnWidth(int32_t position) const
{
    return scaleFromDpi(columnPixels(position), metrics.dpi);
}

template <class T>
bool CListImpl<T>::setColumnWidth(int32_t position, int32_t width)
{
    return setColumnPixels(position, scaleToDpi(width, metrics.dpi));
}

template <class T>
int32_t CListImpl<T>::columnPixels(int32_t position) const
{
    if (position < 0 || position >= getColumnCount())
        return 0;
    return columns[position].width;
}

template <class T>
bool CListImpl<T>::setColumnPixels(int32_t position, int32_t width)
{
    if (position < 0 || position >= getColumnCount())
        return false;
    if (columns[position].fixed)
        return true;
    columns[position].width = width;
    updateScrollBars(LSB_BOTH, -1, true);
    invalidateWindow();
    return true;
}

template <class T>
void CListImpl<T>::setMetrics(const ListMetrics& next)
{
    // Widths are kept in the window's pixels; a user's drag is kept in the same unit as a
    // program's width, so every column scales alike.
    const bool rescale = next.dpi != metrics.dpi;
    if (rescale)
        for (CellColumn& column : columns)
            column.width = rescaleForDpi(column.width, metrics.dpi, next.dpi);
    metrics = next;
    if (rescale)
        recomputeTotalWidth();
}

// The pointer refers into columns, so it must not be kept across addColumn, which may move the
// elements.
template <class T>
const CellColumn* CListImpl<T>::columnByIndex(int32_t index) const
{
    int32_t position = columnPositionOf(index);
    return position < 0 ? nullptr : &columns[position];
}

template <class T>
const CellStyle* CListImpl<T>::findStyle(int32_t item, int32_t index) const
{
    return derived().cellStyle(item, index);
}

template <class T>
std::wstring_view CListImpl<T>::itemTextView(int32_t item, int32_t index) const
{
    return derived().cellText(item, index);
}

template <class T>
bool CListImpl<T>::getCell(int32_t item, int32_t index, CellData& cell) const
{
    const CellStyle* style = findStyle(item, index);
    if (style == nullptr)
        return false;
    // Assigns only the style part of cell; the text is fetched separately. When the cell is
    // missing, the caller's cell is left untouched.
    static_cast<CellStyle&>(cell) = *style;
    cell.text = itemTextView(item, index);
    return true;
}

template <class T>
std::wstring CListImpl<T>::getItemText(int32_t item, int32_t index) const
{
    return std::wstring(itemTextView(item, index));
}

// The findStyle test makes a missing cell go on to setCellText instead of passing as unchanged.
template <class T>
bool CListImpl<T>::setItemText(int32_t item, int32_t index, const std::wstring& text)
{
    // The same text again is no change to tell of.
    if (findStyle(item, index) != nullptr && itemTextView(item, index) == text)
        return true;
    if (!derived().setCellText(item, index, text))
        return false;
    tellChange(ListChange::cellText, item, index);
    return true;
}

// Unlike setItemText, this neither calls tellChange nor repaints, so a caller that wants the new
// colours shown must invalidate the cell.
template <class T>
bool CListImpl<T>::setItemColours(int32_t item, int32_t index, ListColour background,
                                  ListColour textColour)
{
    CellStyle* style = derived().ownCellStyle(item, index);
    if (style == nullptr)
        return false;
    style->background = background;
    style->textColour = textColour;
    return true;
}

template <class T>
void CListImpl<T>::setColours(const ListColours& now)
{
    if constexpr (requires(T & data) { data.recolourDefaults(0u, 0u, 0u, 0u); }) {
        if (now.windowColour != colours.windowColour || now.textColour != colours.textColour)
            derived().recolourDefaults(colours.windowColour, colours.textColour, now.windowColour,
                                       now.textColour);
    }
    colours = now;
}

template <class T>
bool CListImpl<T>::setItemFont(int32_t item, int32_t index, ListFont font)
{
    CellStyle* style = derived().ownCellStyle(item, index);
    if (style == nullptr)
        return false;
    style->font = font;
    return true;
}

template <class T>
bool CListImpl<T>::setItemChoices(int32_t item, int32_t index, std::vector<std::wstring> choices)
{
    CellStyle* style = derived().ownCellStyle(item, index);
    if (style == nullptr)
        return false;
    style->choices = std::move(choices);
    return true;
}

template <class T>
CellFormat CListImpl<T>::getItemFormat(int32_t item, int32_t index) const
{
    const CellStyle* cell = findStyle(item, index);
    return cell ? formatOf(*cell, columnByIndex(index)) : CELL_TEXT;
}

template <class T>
CellFormat CListImpl<T>::formatOf(const CellStyle& cell, const CellColumn* column)
{
    if (!takesColumnFormat(cell.format))
        return cell.format;
    return column ? column->format : CELL_TEXT;
}

template <class T>
CellFlags CListImpl<T>::getItemFlags(int32_t item, int32_t index) const
{
    const CellStyle* cell = findStyle(item, index);
    if (cell == nullptr)
        return 0;
    // Non-zero cell flags replace the column's flags as a whole and are not merged. A cell with
    // only CELLF_READONLY does not take over CELLF_CENTER from its column.
    if (cell->flags != 0)
        return cell->flags;
    const CellColumn* column = columnByIndex(index);
    return column ? column->flags : 0;
}

template <class T>
int32_t CListImpl<T>::getItemImage(int32_t item, int32_t index) const
{
    const CellStyle* cell = findStyle(item, index);
    return cell ? cell->image : -1;
}

template <class T>
bool CListImpl<T>::getItemChoices(int32_t item, int32_t index,
                                  std::vector<std::wstring>& choices) const
{
    const CellStyle* cell = findStyle(item, index);
    if (cell == nullptr)
        return false;
    // An empty list in the cell defers to the column. If both are empty, choices is cleared and
    // the result is false; for a missing cell choices stays as it was.
    if (!cell->choices.empty()) {
        choices = cell->choices;
    } else {
        const CellColumn* column = columnByIndex(index);
        choices = column ? column->choices : std::vector<std::wstring>();
    }
    return !choices.empty();
}

template <class T>
bool CListImpl<T>::setColumnChoices(int32_t index, std::vector<std::wstring> choices)
{
    const int32_t position = columnPositionOf(index);
    if (position < 0)
        return false;
    columns[position].choices = std::move(choices);
    return true;
}

template <class T>
bool CListImpl<T>::setColumnSort(int32_t index, ColumnSort sort)
{
    const int32_t position = columnPositionOf(index);
    if (position < 0 || sort == ColumnSort::custom)
        return false;
    columns[position].sort = sort;
    columns[position].sortLess = nullptr;
    return true;
}

template <class T>
bool CListImpl<T>::setColumnSortLess(int32_t index, SortLess less)
{
    const int32_t position = columnPositionOf(index);
    if (position < 0 || !less)
        return false;
    columns[position].sort = ColumnSort::custom;
    columns[position].sortLess = std::move(less);
    return true;
}

template <class T>
bool CListImpl<T>::getItemDate(int32_t item, int32_t index, ListDateTime& time) const
{
    return readDateText(itemTextView(item, index), time);
}

template <class T>
std::wstring CListImpl<T>::formatDate(const ListDateTime& time) const
{
    std::wstring text;
    // Year 0 stands for no date, as getItemDate yields for text without digits, and gives an empty
    // string without asking the host.
    if (time.wYear == 0 || !host->formatLocaleDate(time, text))
        return std::wstring();
    return text;
}

template <class T>
std::wstring CListImpl<T>::formatTime(const ListDateTime& time) const
{
    // Works on a copy with the date fields cleared, so the host formats the time alone.
    ListDateTime timeOnly = time;
    timeOnly.wYear = 0;
    timeOnly.wMonth = 0;
    timeOnly.wDay = 0;
    std::wstring text;
    if (!host->formatLocaleTime(timeOnly, text))
        return std::wstring();
    return text;
}

template <class T>
std::wstring CListImpl<T>::formatItemDate(int32_t item, int32_t index) const
{
    ListDateTime time;
    if (!getItemDate(item, index, time))
        return std::wstring();
    CellFlags flags = getItemFlags(item, index);
    if (flags & CELLF_DATE_ONLY)
        return formatDate(time);
    if (flags & CELLF_TIME_ONLY)
        return formatTime(time);
    return formatDate(time) + L" " + formatTime(time);
}

template <class T>
std::wstring CListImpl<T>::getItemToolTip(int32_t item) const
{
    return std::wstring(derived().rowToolTip(item));
}

template <class T>
bool CListImpl<T>::isSelected(int32_t item) const
{
    return selection.count(item) != 0;
}

template <class T>
bool CListImpl<T>::getFocusItem(int32_t& item, int32_t& position) const
{
    if (isSelected(focusItem))
        item = focusItem;
    else
        item = selection.empty() ? -1 : *selection.begin();
    position = (keyboard_.cellFocus && item != -1) ? focusSubItem : -1;
    return item != -1;
}

template <class T>
bool CListImpl<T>::setFocusItem(int32_t item, int32_t position)
{
    // Stored before the host is told, so a query made during the notification sees the new focus.
    // The selection is left alone; onKeyDown calls selectItem afterwards. The values are not
    // range-checked here.
    focusItem = item;
    focusSubItem = position;
    // The last argument is a column position here, whereas setItemText passes a column index.
    tellChange(ListChange::focus, item, position);
    return ensureVisible(item, position);
}

template <class T>
void CListImpl<T>::notifyParent(int32_t item, int32_t position, int32_t code)
{
    // Callers pass a position, but the parent receives the column index; -1 arrives as 0.
    host->notifyParent(item, columnIndexAt(position), code);
}

template <class T>
void CListImpl<T>::tellChange(ListChange change, int32_t item, int32_t index)
{
    host->listChanged(change, item, index);
}

}  // namespace listctrl

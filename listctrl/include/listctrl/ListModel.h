#pragma once
// Columns, rows and cells of CListImpl (included by ListImpl.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
CellFlags CListImpl<T>::normaliseFlags(CellFlags flags)
{
    if (flags & CELLF_CENTER)
        flags &= ~(CELLF_LEFT | CELLF_RIGHT);
    if (flags & CELLF_RIGHT)
        flags &= ~CELLF_LEFT;
    if (flags & CELLF_DATE_ONLY)
        flags &= ~CELLF_TIME_ONLY;
    if (flags & (CELLF_NUMBER | CELLF_DECIMAL))
        flags &= ~CELLF_UPPERCASE;
    else
        flags &= ~(CELLF_NEGATIVE | CELLF_OPERATORS);
    if (flags & CELLF_COMBO_EDIT)
        flags &= ~(CELLF_DATE_ONLY | CELLF_TIME_ONLY | CELLF_DATE_NONE);
    return flags;
}

template <class T>
int32_t CListImpl<T>::checkValue(const std::wstring& text)
{
    // Leading-number reading as the C library does it, saturated instead of overflowing.
    long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

template <class T>
double CListImpl<T>::progressPercent(const std::wstring& text)
{
    double value = std::wcstod(text.c_str(), nullptr);
    if (!(value > 0.0))
        return 0.0;  // also NaN
    return std::min(value, 100.0);
}

template <class T>
void CListImpl<T>::addColumn(const std::wstring& title, int32_t width, int32_t image, bool fixed,
                             CellFormat format, CellFlags flags)
{
    if (title.empty() && image != -1) {
        width = imageWidth + 5;
        flags |= CELLF_CENTER;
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
    int32_t item = getItemCount();
    try {
        std::vector<CellData> cells(columns.size());
        for (CellData& cell : cells) {
            cell.format = format;
            cell.flags = flags;
            cell.background = colours.windowColour;
            cell.textColour = colours.textColour;
        }
        cells[0].text = text;
        cells[0].image = image;
        if (!derived().appendRow(std::move(cells)))
            return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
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
    if (position < 0 || position >= getColumnCount())
        return 0;
    return columns[position].width;
}

template <class T>
bool CListImpl<T>::setColumnWidth(int32_t position, int32_t width)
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
const CellColumn* CListImpl<T>::columnByIndex(int32_t index) const
{
    int32_t position = columnPositionOf(index);
    return position < 0 ? nullptr : &columns[position];
}

template <class T>
const CellData* CListImpl<T>::findCell(int32_t item, int32_t index) const
{
    const std::vector<CellData>* cells = derived().rowCells(item);
    if (cells == nullptr || index < 0 || index >= static_cast<int32_t>(cells->size()))
        return nullptr;
    return &(*cells)[index];
}

template <class T>
CellData* CListImpl<T>::findCell(int32_t item, int32_t index)
{
    std::vector<CellData>* cells = derived().rowCells(item);
    if (cells == nullptr || index < 0 || index >= static_cast<int32_t>(cells->size()))
        return nullptr;
    return &(*cells)[index];
}

template <class T>
bool CListImpl<T>::getCell(int32_t item, int32_t index, CellData& cell) const
{
    const CellData* found = findCell(item, index);
    if (found == nullptr)
        return false;
    cell = *found;
    return true;
}

template <class T>
std::wstring CListImpl<T>::getItemText(int32_t item, int32_t index) const
{
    const CellData* cell = findCell(item, index);
    return cell ? cell->text : std::wstring();
}

template <class T>
bool CListImpl<T>::setItemText(int32_t item, int32_t index, const std::wstring& text)
{
    CellData* cell = findCell(item, index);
    if (cell == nullptr)
        return false;
    cell->text = text;
    return true;
}

template <class T>
CellFormat CListImpl<T>::getItemFormat(int32_t item, int32_t index) const
{
    const CellData* cell = findCell(item, index);
    if (cell == nullptr)
        return CELL_TEXT;
    if (cell->format != CELL_TEXT)
        return cell->format;
    const CellColumn* column = columnByIndex(index);
    return column ? column->format : CELL_TEXT;
}

template <class T>
CellFlags CListImpl<T>::getItemFlags(int32_t item, int32_t index) const
{
    const CellData* cell = findCell(item, index);
    if (cell == nullptr)
        return 0;
    if (cell->flags != 0)
        return cell->flags;
    const CellColumn* column = columnByIndex(index);
    return column ? column->flags : 0;
}

template <class T>
int32_t CListImpl<T>::getItemImage(int32_t item, int32_t index) const
{
    const CellData* cell = findCell(item, index);
    return cell ? cell->image : -1;
}

template <class T>
bool CListImpl<T>::getItemChoices(int32_t item, int32_t index,
                                  std::vector<std::wstring>& choices) const
{
    const CellData* cell = findCell(item, index);
    if (cell == nullptr)
        return false;
    if (!cell->choices.empty()) {
        choices = cell->choices;
    } else {
        const CellColumn* column = columnByIndex(index);
        choices = column ? column->choices : std::vector<std::wstring>();
    }
    return !choices.empty();
}

template <class T>
bool CListImpl<T>::getItemDate(int32_t item, int32_t index, ListDateTime& time) const
{
    time = ListDateTime{};
    const CellData* cell = findCell(item, index);
    if (cell == nullptr || cell->text.empty())
        return false;
    const std::wstring& text = cell->text;
    // Each field is read from its own fixed slice, so digits of the next field never run into it.
    auto field = [&text](size_t start, size_t length) -> uint16_t {
        if (start >= text.size())
            return 0;
        long value = std::wcstol(text.substr(start, length).c_str(), nullptr, 10);
        return static_cast<uint16_t>(std::clamp<long>(value, 0, 0xFFFF));
    };
    time.wYear = field(0, 4);
    time.wMonth = field(4, 2);
    time.wDay = field(6, 2);
    time.wHour = field(8, 2);
    time.wMinute = field(10, 2);
    time.wSecond = field(12, 2);
    return true;
}

template <class T>
std::wstring CListImpl<T>::formatDate(const ListDateTime& time) const
{
    std::wstring text;
    if (time.wYear == 0 || !host->formatLocaleDate(time, text))
        return std::wstring();
    return text;
}

template <class T>
std::wstring CListImpl<T>::formatTime(const ListDateTime& time) const
{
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
    const std::wstring* toolTip = derived().rowToolTip(item);
    return toolTip ? *toolTip : std::wstring();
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
    position = (cellFocus && item != -1) ? focusSubItem : -1;
    return item != -1;
}

template <class T>
bool CListImpl<T>::setFocusItem(int32_t item, int32_t position)
{
    focusItem = item;
    focusSubItem = position;
    return ensureVisible(item, position);
}

template <class T>
void CListImpl<T>::notifyParent(int32_t item, int32_t position, int32_t code)
{
    host->notifyParent(item, columnIndexAt(position), code);
}

}  // namespace listctrl

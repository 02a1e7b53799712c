#pragma once
// Hover (included by ListImpl.h): the hot cell under the mouse with its underlined link, the row
// tooltip, and the title tip's decisions (which cell's text is cut off and gets a tip, and when it
// goes).
//
// The title tip remembers the cell it was last shown for (titleTipItem, titleTipPosition): once the
// mouse has left the tip, it does not come back for that cell until the mouse has been over another
// cell or away from the items. hideTitleTip forgets that cell; the tip hiding itself does not.
#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
void CListImpl<T>::hover(ListPoint point)
{
    if (!hoverHeader(point))
        hoverCells(point);
}

template <class T>
bool CListImpl<T>::isLiveLink(int32_t item, int32_t position) const
{
    int32_t index = columnIndexAt(position);
    return position != -1 && cellKindFacts(getItemFormat(item, index)).link &&
           !(getItemFlags(item, index) & CELLF_READONLY);
}

/// A link is repainted when it becomes hot and when it stops being hot (the underline comes and
/// goes); every other cell looks the same hot or not.
template <class T>
void CListImpl<T>::hoverCells(ListPoint point)
{
    int32_t item = -1;
    int32_t position = -1;
    if (!hitTestItem(point.x, point.y, item, position)) {
        if (isLiveLink(hover_.hotItem, hover_.hotSubItem))
            invalidateCell(hover_.hotItem, hover_.hotSubItem);
        host->hideRowToolTip();
        hover_.hotItem = -1;
        hover_.hotSubItem = -1;
        hideTitleTip();
        return;
    }
    if (item != hover_.hotItem || position != hover_.hotSubItem) {
        if (isLiveLink(hover_.hotItem, hover_.hotSubItem))
            invalidateCell(hover_.hotItem, hover_.hotSubItem);
        hover_.hotItem = item;
        hover_.hotSubItem = position;
        if (isLiveLink(hover_.hotItem, hover_.hotSubItem))
            invalidateCell(hover_.hotItem, hover_.hotSubItem);
    }
    if (isLiveLink(hover_.hotItem, hover_.hotSubItem))
        host->setCursor(ListCursor::link);

    std::wstring toolTip = getItemToolTip(hover_.hotItem);
    ListRect row;
    if (!toolTip.empty() && getCellRect(hover_.hotItem, -1, row))
        host->showRowToolTip(row, toolTip);
    else
        host->hideRowToolTip();
    showTitleTip(point.x, point.y, hover_.hotItem, hover_.hotSubItem);
}

/// The tip lies over the cell's text box; the window side shows it only when the text does not fit
/// (exactly when painting cuts it with an ellipsis).
template <class T>
bool CListImpl<T>::showTitleTip(int32_t x, int32_t y, int32_t item, int32_t position)
{
    if (edit_.editing || (item == hover_.titleTipItem && position == hover_.titleTipPosition))
        return false;
    ListRect cell;
    if (!getCellRect(item, position, cell)) {
        hideTitleTip();
        return false;
    }
    ListRect box = cellTextBox(cell, position);
    if (!box.contains(ListPoint{x, y}))
        return false;
    std::wstring text = titleTipText(item, position);
    if (text.empty()) {
        hideTitleTip();
        return false;
    }
    if (!host->showTitleTip(box, text, getItemToolTip(item))) {
        hideTitleTip();
        return false;
    }
    hover_.titleTipItem = item;
    hover_.titleTipPosition = position;
    return true;
}

/// What the tip shows is the cell kind's: a date as it is painted; boxes, bars and cells the list
/// does not draw have no text to show.
template <class T>
std::wstring CListImpl<T>::titleTipText(int32_t item, int32_t position) const
{
    int32_t index = columnIndexAt(position);
    return visitCellKind(getItemFormat(item, index),
                         [&](auto kind) { return decltype(kind)::tipText(*this, item, index); });
}

template <class T>
void CListImpl<T>::hideTitleTip()
{
    hover_.titleTipItem = -1;
    hover_.titleTipPosition = -1;
    host->hideTitleTip();
}

/// The mouse left the window: nothing is hot any more, and the window tracks the next entry anew.
template <class T>
void CListImpl<T>::onMouseLeave()
{
    hover_.mouseLeaveTracked = false;
    if (header_.hotHeaderColumn != -1) {
        setHotHeaderItem(-1);
        invalidateHeader();
    }
    if (hover_.hotItem != -1 || hover_.hotSubItem != -1) {
        hover_.hotItem = -1;
        hover_.hotSubItem = -1;
        invalidateWindow();
    }
}

template <class T>
void CListImpl<T>::onMouseLeaveTracked()
{
    hover_.mouseLeaveTracked = true;
}

template <class T>
void CListImpl<T>::hotRowRemoved(int32_t item)
{
    int32_t& hot = hover_.hotItem;
    hot = hot == item ? -1 : hot > item ? hot - 1 : hot;
}

template <class T>
void CListImpl<T>::hotRowsCut(int32_t count)
{
    if (hover_.hotItem >= count)
        hover_.hotItem = -1;
}

}  // namespace listctrl

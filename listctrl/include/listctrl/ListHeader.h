#pragma once
// The header strip's interaction (included by ListImpl.h): pressing and releasing a header item,
// dragging a divider (timer 1001), auto-sizing a column to its widest text and the hot item.
//
// A press on a divider of a column that is not fixed starts a resize; a press elsewhere on an item
// marks it pressed, and its release without a move sorts by that column. Divider dragging and
// auto-sizing come here with their rules; until then timer 1001 only stops itself and a double
// click on a divider leaves the width as it is.
#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
void CListImpl<T>::pressHeader(int32_t position, HeaderHitZone zone)
{
    if ((zone & HHZ_DIVIDER) && !columns[position].fixed) {
        host->setCursor(ListCursor::resize);
        startX = host->mouseScreenX();
        resizing = 1;
        resizeColumn = position;
        startWidth = columns[position].width;
        return;
    }
    pressedColumn = position;
    invalidateHeader();
}

// The end of a header press: a press that did not become a resize sorts by its column.
template <class T>
void CListImpl<T>::releaseHeader()
{
    bool headerActive = resizing || pressedColumn != -1;
    if (!resizing && pressedColumn != -1)
        sortColumn(pressedColumn);
    if (!headerActive)
        return;
    resizing = 0;
    resizeColumn = -1;
    pressedColumn = -1;
    startWidth = 0;
    startX = 0;
    invalidateHeader();
}

template <class T>
void CListImpl<T>::onColumnResizeTimer()
{
    host->killTimer(TIMER_COLUMN_RESIZE);
}

// False: the width did not change (auto-sizing is not built yet).
template <class T>
bool CListImpl<T>::autoSizeColumn(int32_t)
{
    return false;
}

}  // namespace listctrl

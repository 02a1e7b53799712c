#pragma once
// The column drag's logic (included by ListImpl.h): when a header press becomes a drag, where the
// dragged column would drop, the effect the modifier keys choose and moving the column there. The
// window side runs the drag itself (host->startColumnDrag, OLE on Windows) and asks this logic
// while it runs; only the list's own datum ever reaches updateDropPosition and dropColumn.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "listctrl/ListImpl.h"

namespace listctrl {

/// The effect a drop target chooses from the modifier keys (LMK_SHIFT, LMK_CONTROL) and the effects
/// allowed (in: allowed, out: chosen). Ctrl+Shift asks for a link, Ctrl for a copy, Shift for a
/// move; a wanted effect that is not allowed refuses the drop. With no key the first allowed of
/// copy, move and link is taken. False (and no effect) when nothing can be done.
inline bool chooseDropEffect(bool accepted, int32_t keyState, DropEffect& effect)
{
    const bool control = (keyState & LMK_CONTROL) != 0;
    const bool shift = (keyState & LMK_SHIFT) != 0;
    const DropEffect allowed = effect;
    effect = LDROPEFFECT_NONE;
    if (!accepted)
        return false;
    DropEffect wanted = LDROPEFFECT_NONE;
    if (control)
        wanted = shift ? LDROPEFFECT_LINK : LDROPEFFECT_COPY;
    else if (shift)
        wanted = LDROPEFFECT_MOVE;
    if (wanted != LDROPEFFECT_NONE) {
        if (!(allowed & wanted))
            return false;
        effect = wanted;
        return true;
    }
    for (DropEffect first : {LDROPEFFECT_COPY, LDROPEFFECT_MOVE, LDROPEFFECT_LINK}) {
        if (allowed & first) {
            effect = first;
            return true;
        }
    }
    return false;
}

/// A press on a header item never becomes a rubber band: a band begun past bandSlop would outlive
/// the column drag that starts past columnDragSlop.
template <class T>
void CListImpl<T>::dragHeaderPress(int32_t dx, int32_t dy)
{
    if (dx > metrics.columnDragSlop || dy > metrics.columnDragSlop)
        beginColumnDrag();
}

/// The whole drag of the pressed header item. A press whose item cannot be read stays a press;
/// otherwise the press ends here, whatever the drag did (the drag took the button's release).
template <class T>
void CListImpl<T>::beginColumnDrag()
{
    hideTitleTip();
    if (header_.pressedColumn < 0 || header_.pressedColumn >= getColumnCount())
        return;
    drag_.draggedColumn = header_.pressedColumn;
    // A drag that cannot start (no OLE) leaves the columns as they are: the press ends all the same.
    static_cast<void>(host->startColumnDrag(drag_.draggedColumn));
    host->hideDropArrows();
    if (press_.mouseCaptured) {
        host->releaseCapture();
        endPress();
    }
    if (header_.pressedColumn != -1) {
        endHeaderPress();
        invalidateHeader();
    }
    endColumnDrag();
}

template <class T>
void CListImpl<T>::endColumnDrag()
{
    drag_.draggedColumn = -1;
}

/// The drop position for a pointer over header position p is p or p + 1 by the half of the item
/// it is over; the two boundaries beside the dragged column would leave it where it is. The arrows
/// mark the boundary: the left edge of the item at the drop position, or the right edge of the
/// last.
template <class T>
bool CListImpl<T>::updateDropPosition(int32_t x, int32_t y)
{
    if (headerHeight <= 0)
        return false;
    drag_.dropPosition = -1;
    setHotHeaderItem(-1);
    int32_t position = -1;
    HeaderHitZone zone = 0;
    if (hitTestHeader(x, y, position, zone)) {
        setHotHeaderItem(position);
        ListRect item;
        if (!getHeaderItemRect(position, item))
            return false;
        drag_.dropPosition = x >= (item.left + item.right) / 2 ? position + 1 : position;
        if (drag_.dropPosition == drag_.draggedColumn ||
            drag_.dropPosition == drag_.draggedColumn + 1)
            drag_.dropPosition = -1;
    }
    if (drag_.dropPosition == -1) {
        host->hideDropArrows();
        return false;
    }
    const int32_t count = getColumnCount();
    ListPoint boundary{0, headerHeight / 2};
    ListRect item;
    if (getHeaderItemRect((std::min)(drag_.dropPosition, count - 1), item))
        boundary.x = drag_.dropPosition < count ? item.left : item.right;
    host->showDropArrows(boundary);
    return true;
}

/// The pointer left the list during a drag: no place, and no arrows left standing in it.
template <class T>
void CListImpl<T>::leaveDropTarget()
{
    drag_.dropPosition = -1;
    host->hideDropArrows();
}

/// The place is counted before the dragged column is taken out, so a place behind it is one less
/// afterwards. Nothing to drop (no drag of this list, or no valid place) changes nothing.
template <class T>
bool CListImpl<T>::dropColumn()
{
    if (drag_.draggedColumn == -1 || drag_.dropPosition == -1)
        return true;
    const int32_t to =
        drag_.draggedColumn < drag_.dropPosition ? drag_.dropPosition - 1 : drag_.dropPosition;
    if (!moveColumn(drag_.draggedColumn, to))
        return false;
    invalidateWindow();
    return true;
}

/// The one place where a column changes its position: the record moves, keeping its index, so it
/// shows the same cells, and the sort column (held by index) stays the same. Whoever follows the
/// list from outside hears of the new order.
template <class T>
bool CListImpl<T>::moveColumn(int32_t from, int32_t to)
{
    const int32_t count = getColumnCount();
    if (from < 0 || from >= count || to < 0)
        return false;
    CellColumn moved = std::move(columns[static_cast<size_t>(from)]);
    columns.erase(columns.begin() + from);
    if (to >= count - 1)
        columns.push_back(std::move(moved));
    else
        columns.insert(columns.begin() + to, std::move(moved));
    tellChange(ListChange::columnOrder, -1, -1);
    return true;
}

}  // namespace listctrl

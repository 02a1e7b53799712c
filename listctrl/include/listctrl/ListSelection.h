#pragma once
// Selection, focus, check boxes and the mouse rules of CListImpl (included by ListImpl.h); the
// keyboard and type-to-find are in ListKeys.h.
//
// Conventions: the rules are driven by item numbers, column positions, key states (LMK_SHIFT,
// LMK_CONTROL) and client points, and reach the window only through host, so they run without one.
// Notifications go out after the model has changed. onMouseMove carries the press gestures and
// hands a move with no press to hover (ListHover.h) and a held divider to ListHeader.h.
#include <algorithm>
#include <cstdlib>

#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
bool CListImpl<T>::selectItem(int32_t item, int32_t position, int32_t keyState)
{
    if (item < 0 || item >= getItemCount())
        return false;
    bool range = (keyState & LMK_SHIFT) != 0;
    bool toggle = (keyState & LMK_CONTROL) != 0 && !range;  // Shift wins over Ctrl

    if (toggle && isSelected(item)) {
        selection.erase(item);
        anchorItem = item;
        focusItem = item;
        focusSubItem = selection.size() <= 1 ? position : -1;
        tellChange(ListChange::selectionRemoved, item, -1);
    } else if (!toggle && selection.size() == 1 && *selection.begin() == item) {
        anchorItem = item;
        focusItem = item;
        focusSubItem = position;
    } else {
        if (!toggle)
            selection.clear();
        if (range) {
            if (anchorItem == -1)
                anchorItem = item;
            selectRange((std::min)(anchorItem, item), (std::max)(anchorItem, item));
        } else {
            anchorItem = item;
            selection.insert(item);
        }
        focusItem = item;
        focusSubItem = selection.size() <= 1 ? position : -1;
        notifyParent(item, focusSubItem, LN_SELCHANGED);
        tellChange(toggle                  ? ListChange::selectionAdded
                   : selection.size() == 1 ? ListChange::selectionSet
                                           : ListChange::selection,
                   item, -1);
    }
    tellChange(ListChange::focus, focusItem, focusSubItem);
    startEditAfterSelection();
    invalidateWindow();
    return true;
}

template <class T>
void CListImpl<T>::selectRange(int32_t from, int32_t to)
{
    from = (std::max)(from, 0);
    to = (std::min)(to, getItemCount() - 1);
    // Ascending inserts with an end hint cost constant time each, so Shift+End over a million rows
    // stays fast.
    for (int32_t item = from; item <= to; ++item)
        selection.insert(selection.end(), item);
}

template <class T>
void CListImpl<T>::selectAll()
{
    selection.clear();
    selectRange(0, getItemCount() - 1);
    tellChange(ListChange::selection, -1, -1);
    invalidateWindow();
}

/// The focus cell opens its editor at once when it is fully in view; otherwise TIMER_EDIT_DELAY
/// opens it once the scrolling has settled.
template <class T>
void CListImpl<T>::startEditAfterSelection()
{
    if (isItemVisible(focusItem, focusSubItem, false)) {
        if (focusItem != -1 && focusSubItem != -1)
            editItem(focusItem, focusSubItem);
    } else {
        host->setTimer(TIMER_EDIT_DELAY, 250);
    }
}

template <class T>
bool CListImpl<T>::toggleCheck(int32_t item, int32_t index)
{
    const int32_t value = checkValue(itemTextView(item, index));
    const wchar_t* next = visitCellKind(getItemFormat(item, index), [value](auto kind) {
        return decltype(kind)::toggledText(value);
    });
    return next != nullptr && setItemText(item, index, next);
}

template <class T>
bool CListImpl<T>::setCheckAsClicked(int32_t item, int32_t position, int32_t value)
{
    const int32_t index = columnIndexAt(position);
    // The box's own text for the state, as near as it can show it: a two-state box has no mixed.
    const wchar_t* text = checkTextOf(getItemFormat(item, index), value);
    if (text == nullptr || (getItemFlags(item, index) & CELLF_READONLY))
        return false;
    if (checkValue(itemTextView(item, index)) == checkValue(text))
        return false;
    if (!setItemText(item, index, text))
        return false;
    notifyParent(item, position, LN_MODIFIED);
    invalidateCell(item, -1);
    return true;
}

template <class T>
void CListImpl<T>::updateBandSelection(const ListRect& band)
{
    selection.clear();
    int32_t count = getItemCount();
    if (band.left < totalWidth - 1 && rowHeight > 0) {
        int32_t top = band.top - vpos;
        int32_t bottom = band.bottom - vpos;
        int32_t first = firstVisibleRow();
        int32_t from = (top - headerHeight) / rowHeight + first - (top < 0 ? 1 : 0);
        int32_t to = (bottom - headerHeight) / rowHeight + first;
        for (int32_t row = (std::max)(from, 0); row <= to && row < count; ++row) {
            if (selection.empty())
                anchorItem = row;
            selection.insert(selection.end(), row);
            focusItem = row;
            focusSubItem = -1;
        }
    }
    if (selection.empty())
        anchorItem = -1;
    tellChange(ListChange::selection, -1, -1);
    tellChange(ListChange::focus, focusItem, focusSubItem);
}

template <class T>
void CListImpl<T>::onLButtonDown(int32_t keyState, ListPoint point)
{
    hideTitleTip();
    press_.pressPoint = point;
    press_.pressContent = ListPoint{point.x + hpos, point.y + vpos};
    press_.mouseCaptured = true;
    stopSmoothScroll();
    host->setFocus();  // closes an open editor first
    host->setCapture();

    int32_t position = -1;
    HeaderHitZone zone = 0;
    if (hitTestHeader(point.x, point.y, position, zone)) {
        pressHeader(position, zone);
        return;
    }
    int32_t item = -1;
    if (!hitTestItem(point.x, point.y, item, position)) {
        anchorItem = -1;
        return;
    }
    bool modifiers = (keyState & (LMK_SHIFT | LMK_CONTROL)) != 0;
    // A plain press on one of several selected items waits for the release: it may start a band.
    if (modifiers || !isSelected(item) || selection.size() <= 1)
        selectItem(item, position, keyState);
    pressCell(item, position);
}

template <class T>
void CListImpl<T>::pressCell(int32_t item, int32_t position)
{
    int32_t index = columnIndexAt(position);
    if (getItemFlags(item, index) & CELLF_READONLY)
        return;
    visitCellKind(getItemFormat(item, index),
                  [&](auto kind) { decltype(kind)::press(*this, item, position, index); });
}

template <class T>
void CListImpl<T>::onMouseMove(int32_t keyState, ListPoint point)
{
    if (!(keyState & LMK_LBUTTON)) {
        if (host->hasCapture())
            host->releaseCapture();
        press_.mouseCaptured = false;
    }
    if (!press_.mouseCaptured) {
        hover(point);
        return;
    }
    if (header_.resizing) {
        dragDivider();
        return;
    }
    int32_t dx = std::abs(point.x - press_.pressPoint.x);
    int32_t dy = std::abs(point.y - press_.pressPoint.y);
    if (header_.pressedColumn != -1) {
        dragHeaderPress(dx, dy);
        return;
    }
    if ((dx > metrics.bandSlop || dy > metrics.bandSlop) && !edit_.editing && !press_.rubberBand) {
        press_.rubberBand = true;
        press_.bandAnchor = press_.pressContent;
    }
    if (!press_.rubberBand)
        return;
    hideTitleTip();
    ListPoint content{point.x + hpos, point.y + vpos};
    press_.bandRect = ListRect{
        (std::min)(press_.bandAnchor.x, content.x), (std::min)(press_.bandAnchor.y, content.y),
        (std::max)(press_.bandAnchor.x, content.x), (std::max)(press_.bandAnchor.y, content.y)};
    if (press_.bandRect.isEmpty())
        return;
    updateBandSelection(press_.bandRect);
    host->setTimer(TIMER_RUBBER_BAND, 20);
    autoScrollIfDue(point.x, point.y);
    invalidateWindow();
    host->updateNow();
}

template <class T>
void CListImpl<T>::onLButtonUp(int32_t keyState, ListPoint point)
{
    if (host->hasCapture())
        host->releaseCapture();
    releaseHeader();
    endPress();
    if (press_.rubberBand) {
        press_.rubberBand = false;
        press_.bandRect = ListRect{};
        invalidateWindow();
        return;
    }
    int32_t item = -1, position = -1;
    if (!hitTestItem(point.x, point.y, item, position)) {
        item = -1;
        position = -1;
    } else if (isSelected(item) && selection.size() > 1 &&
               !(keyState & (LMK_SHIFT | LMK_CONTROL))) {
        selectItem(item, position, keyState);
    }
    notifyParent(item, position, LN_CLICK);
}

template <class T>
void CListImpl<T>::onLButtonDblClk(ListPoint point)
{
    hideTitleTip();
    onLButtonDown(0, point);
    int32_t position = -1;
    HeaderHitZone zone = 0;
    // The press above began a divider drag from the old width; it goes on from the new one, so
    // the first move after the double click does not undo the sizing.
    if (hitTestHeader(point.x, point.y, position, zone) && (zone & HHZ_DIVIDER) &&
        autoSizeColumn(position) && header_.resizing)
        restartDividerFrom(columnPixels(header_.resizeColumn));
    int32_t item = -1;
    if (!hitTestItem(point.x, point.y, item, position)) {
        item = -1;
        position = -1;
    }
    notifyParent(item, position, LN_DBLCLICK);
}

template <class T>
void CListImpl<T>::onRButtonDown(int32_t keyState, ListPoint point)
{
    stopSmoothScroll();
    host->setFocus();
    host->hideTitleTip();  // the tip keeps its cell, so it does not come back for it
    int32_t item = -1, position = -1;
    if (hitTestItem(point.x, point.y, item, position) && !isSelected(item))
        selectItem(item, position, keyState);
}

template <class T>
void CListImpl<T>::onRButtonUp(ListPoint point)
{
    int32_t item = -1, position = -1;
    if (!hitTestItem(point.x, point.y, item, position)) {
        item = -1;
        position = -1;
        selection.clear();
        focusItem = -1;
        focusSubItem = -1;
        anchorItem = -1;
        tellChange(ListChange::selection, -1, -1);
        tellChange(ListChange::focus, -1, -1);
        invalidateWindow();
    }
    notifyParent(item, position, LN_RCLICK);
}

template <class T>
void CListImpl<T>::onCancelMode()
{
    if (press_.mouseCaptured) {
        host->releaseCapture();
        press_.mouseCaptured = false;
    }
    hideTitleTip();
    cancelResize();
    host->hideDropArrows();
    endColumnDrag();
    endHeaderPress();
}

template <class T>
void CListImpl<T>::endPress()
{
    press_.mouseCaptured = false;
    press_.pressPoint = ListPoint{};
    press_.pressContent = ListPoint{};
}

template <class T>
void CListImpl<T>::spanBandRows(int32_t edge)
{
    press_.bandRect.top = (std::min)(press_.bandAnchor.y, edge);
    press_.bandRect.bottom = (std::max)(press_.bandAnchor.y, edge);
}

template <class T>
void CListImpl<T>::spanBandColumns(int32_t edge)
{
    press_.bandRect.left = (std::min)(press_.bandAnchor.x, edge);
    press_.bandRect.right = (std::max)(press_.bandAnchor.x, edge);
}

template <class T>
void CListImpl<T>::noteAutoScroll(uint32_t now)
{
    press_.lastAutoScrollTime = now;
}

}  // namespace listctrl

#include "listctrl/ListKeys.h"

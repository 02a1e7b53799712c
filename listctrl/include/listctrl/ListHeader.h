#pragma once
// The header strip's interaction (included by ListImpl.h): pressing and releasing a header item,
// hovering over it, dragging a divider (with automatic shrinking on timer 1001) and sizing a column
// to its widest text.
//
// A press on a divider of a column that is not fixed starts a resize; a press elsewhere on an item
// marks it pressed, and its release without a move sorts by that column. Divider arithmetic uses
// the mouse's screen x, so a list that scrolls under the mouse does not feed back into the width.
#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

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

// The hot item follows the mouse (themed look only, the classic look has no hot picture); over the
// header the cells' hover does not run, and a divider grab shows the resize cursor.
template <class T>
bool CListImpl<T>::hoverHeader(ListPoint point)
{
    int32_t position = -1;
    HeaderHitZone zone = 0;
    bool onHeader = hitTestHeader(point.x, point.y, position, zone);
    if (themedHeader && position != hotHeaderColumn) {
        hotHeaderColumn = position;
        invalidateHeader();
    }
    if (!onHeader)
        return false;
    hideTitleTip();
    if ((zone & HHZ_DIVIDER) && !columns[position].fixed)
        host->setCursor(ListCursor::resize);
    return true;
}

// While the view is scrolled to its right end, narrowing a column would pull the content away
// from under the mouse; there the width shrinks on timer 1001 instead, as long as the mouse stays
// left of where that began.
template <class T>
void CListImpl<T>::dragDivider()
{
    hideTitleTip();
    int32_t x = host->mouseScreenX();
    int32_t width = std::max(startWidth + x - startX, 0);
    int32_t edge = totalWidth - clientSize().x - 1;
    if (hScrollShown && hpos >= edge && width < getColumnWidth(resizeColumn)) {
        if (!autoShrinking) {
            autoShrinking = 1;
            autoShrinkX = x;
            host->setTimer(TIMER_COLUMN_RESIZE, 20);
        }
        return;
    }
    if (autoShrinking)
        return;
    setColumnWidth(resizeColumn, width);
}

// Each tick narrows the column by the mouse's distance left of where shrinking began; moving back
// right of that point hands over to the plain drag, which continues from the width reached.
template <class T>
void CListImpl<T>::onColumnResizeTimer()
{
    hideTitleTip();
    int32_t x = host->mouseScreenX();
    if (!resizing || !hScrollShown || x > autoShrinkX) {
        host->killTimer(TIMER_COLUMN_RESIZE);
        startX = x;
        autoShrinking = 0;
        return;
    }
    int32_t edge = totalWidth - clientSize().x - 1;
    if (x >= startX || hpos < edge)
        return;
    int32_t width = std::max(getColumnWidth(resizeColumn) + x - autoShrinkX, 0);
    startWidth = width;
    setColumnWidth(resizeColumn, width);
}

// The system took the mouse away: a divider drag ends where it is (timer 1001 stops on its tick).
template <class T>
void CListImpl<T>::cancelResize()
{
    resizing = 0;
    resizeColumn = -1;
    startWidth = 0;
    startX = 0;
}

// The column becomes as wide as its title or its widest cell text (the raw text, whatever the
// format), plus 20. Measuring is the cost, so a column whose texts repeat (kinds, states, tags)
// has each distinct text measured once; one whose first rows are mostly distinct is measured row
// by row. Past 100 ms the wait cursor shows.
template <class T>
bool CListImpl<T>::autoSizeColumn(int32_t position)
{
    if (position < 0 || position >= getColumnCount() || columns[position].fixed)
        return false;
    int32_t titleWidth = host->measureText(listFont, columns[position].title);
    if (titleWidth < 0)
        return false;

    constexpr int32_t kWaitAfter = 100;
    constexpr int32_t kStride = 16384;  // rows or texts between two looks at the clock
    uint32_t begin = host->tickCount();
    bool waiting = false;
    auto showWaitWhenSlow = [&] {
        if (!waiting && host->tickCount() - begin > static_cast<uint32_t>(kWaitAfter)) {
            host->beginWaitCursor();
            waiting = true;
        }
    };

    size_t index = static_cast<size_t>(columns[position].index);
    int32_t count = getItemCount();
    std::unordered_set<std::wstring_view> seen;
    std::vector<std::wstring_view> batch;
    int32_t widest = 0;
    bool measured = true;
    auto measureBatch = [&] {
        int32_t width = host->measureWidest(listFont, batch);
        measured = measured && width >= 0;
        widest = std::max(widest, width);
        batch.clear();
        showWaitWhenSlow();
    };
    bool distinctOnly = true;
    for (int32_t item = 0; item < count && measured; ++item) {
        const std::vector<CellData>* cells = derived().rowCells(item);
        if (cells != nullptr && index < cells->size()) {
            std::wstring_view text = (*cells)[index].text;
            if (!text.empty() && (!distinctOnly || seen.insert(text).second))
                batch.push_back(text);
        }
        // Where the texts hardly repeat, remembering them costs more than measuring them again.
        if (distinctOnly && item == kStride - 1 &&
            seen.size() * 4 > static_cast<size_t>(kStride) * 3) {
            distinctOnly = false;
            seen = {};
        }
        if (batch.size() >= static_cast<size_t>(kStride))
            measureBatch();
        else if (item % kStride == kStride - 1)
            showWaitWhenSlow();
    }
    if (measured && !batch.empty())
        measureBatch();
    if (waiting)
        host->endWaitCursor();
    if (!measured)
        return false;
    columns[position].width = std::max(titleWidth, widest) + 20;
    updateScrollBars(LSB_BOTH, -1, true);
    invalidateWindow();
    return true;
}

// The cursor the mouse shows at a client point while no button holds it; the window answers the
// system's cursor query with it, so the resize and link cursors stay while the mouse rests.
template <class T>
ListCursor CListImpl<T>::cursorAt(ListPoint point) const
{
    if (resizing)
        return ListCursor::resize;
    int32_t position = -1;
    HeaderHitZone zone = 0;
    if (hitTestHeader(point.x, point.y, position, zone))
        return (zone & HHZ_DIVIDER) && !columns[position].fixed ? ListCursor::resize
                                                                : ListCursor::arrow;
    int32_t item = -1;
    if (hitTestItem(point.x, point.y, item, position) && isLiveLink(item, position))
        return ListCursor::link;
    return ListCursor::arrow;
}

}  // namespace listctrl

#pragma once
// The header strip's interaction (included by ListImpl.h): pressing and releasing a header item,
// hovering over it, dragging a divider (with automatic shrinking on TIMER_COLUMN_RESIZE) and sizing
// a column to its widest text.
//
// A press on a divider of a column that is not fixed starts a resize; a press elsewhere on an item
// marks it pressed, and its release without a move sorts by that column. Divider arithmetic uses
// the mouse's screen x, so a list that scrolls under the mouse does not feed back into the width.
#include <algorithm>
#include <deque>
#include <string>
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
        header_.startX = host->mouseScreenX();
        header_.resizing = 1;
        header_.resizeColumn = position;
        header_.startWidth = columns[position].width;
        return;
    }
    header_.pressedColumn = position;
    invalidateHeader();
}

/// The end of a header press: a press that did not become a resize sorts by its column.
template <class T>
void CListImpl<T>::releaseHeader()
{
    bool headerActive = header_.resizing || header_.pressedColumn != -1;
    if (!header_.resizing && header_.pressedColumn != -1)
        sortColumn(header_.pressedColumn);
    if (!headerActive)
        return;
    cancelResize();
    endHeaderPress();
    invalidateHeader();
}

/// The hot item follows the mouse (themed look only, the classic look has no hot picture); over the
/// header the cells' hover does not run, and a divider grab shows the resize cursor.
template <class T>
bool CListImpl<T>::hoverHeader(ListPoint point)
{
    int32_t position = -1;
    HeaderHitZone zone = 0;
    bool onHeader = hitTestHeader(point.x, point.y, position, zone);
    if (header_.themedHeader && position != header_.hotHeaderColumn) {
        header_.hotHeaderColumn = position;
        invalidateHeader();
    }
    if (!onHeader)
        return false;
    hideTitleTip();
    if ((zone & HHZ_DIVIDER) && !columns[position].fixed)
        host->setCursor(ListCursor::resize);
    return true;
}

/// While the view is scrolled to its right end, narrowing a column would pull the content away
/// from under the mouse; there the width shrinks on TIMER_COLUMN_RESIZE instead, as long as the
/// mouse stays left of where that began.
template <class T>
void CListImpl<T>::dragDivider()
{
    hideTitleTip();
    int32_t x = host->mouseScreenX();
    int32_t width = (std::max)(header_.startWidth + x - header_.startX, 0);
    int32_t edge = totalWidth - clientSize().x - 1;
    if (scroll_.hScrollShown && hpos >= edge && width < columnPixels(header_.resizeColumn)) {
        if (!header_.autoShrinking) {
            header_.autoShrinking = 1;
            header_.autoShrinkX = x;
            host->setTimer(TIMER_COLUMN_RESIZE, 20);
        }
        return;
    }
    if (header_.autoShrinking)
        return;
    setColumnPixels(header_.resizeColumn, width);
}

/// Each tick narrows the column by the mouse's distance left of where shrinking began; moving back
/// right of that point hands over to the plain drag, which continues from the width reached.
template <class T>
void CListImpl<T>::onColumnResizeTimer()
{
    hideTitleTip();
    int32_t x = host->mouseScreenX();
    if (!header_.resizing || !scroll_.hScrollShown || x > header_.autoShrinkX) {
        host->killTimer(TIMER_COLUMN_RESIZE);
        if (header_.resizing)
            header_.startX = x;
        header_.autoShrinking = 0;
        return;
    }
    int32_t edge = totalWidth - clientSize().x - 1;
    if (x >= header_.startX || hpos < edge)
        return;
    int32_t width = (std::max)(columnPixels(header_.resizeColumn) + x - header_.autoShrinkX, 0);
    header_.startWidth = width;
    setColumnPixels(header_.resizeColumn, width);
}

/// The system took the mouse away: a divider drag ends where it is (TIMER_COLUMN_RESIZE stops on
/// its tick).
template <class T>
void CListImpl<T>::cancelResize()
{
    header_.resizing = 0;
    header_.resizeColumn = -1;
    header_.startWidth = 0;
    header_.startX = 0;
}

template <class T>
void CListImpl<T>::setThemedHeader(bool themed)
{
    header_.themedHeader = themed;
}

template <class T>
void CListImpl<T>::setHotHeaderItem(int32_t position)
{
    header_.hotHeaderColumn = position;
}

template <class T>
void CListImpl<T>::endHeaderPress()
{
    header_.pressedColumn = -1;
}

template <class T>
void CListImpl<T>::restartDividerFrom(int32_t width)
{
    header_.startWidth = width;
}

/// Shows the wait cursor once the work it watches has taken more than 100 ms, and puts the previous
/// cursor back when it goes.
class WaitCursorWhenSlow {
public:
    /// Starts timing the work; `watched` shows the cursor and must outlive this object.
    explicit WaitCursorWhenSlow(ListHost* watched) : host(watched), begin(watched->tickCount()) {}
    WaitCursorWhenSlow(const WaitCursorWhenSlow&) = delete;
    WaitCursorWhenSlow& operator=(const WaitCursorWhenSlow&) = delete;
    ~WaitCursorWhenSlow()
    {
        if (waiting)
            host->endWaitCursor();
    }
    /// Call now and then during the work: the wait cursor shows once 100 ms have passed.
    void check()
    {
        if (!waiting && host->tickCount() - begin > 100) {
            host->beginWaitCursor();
            waiting = true;
        }
    }

private:
    ListHost* host;
    uint32_t begin;
    bool waiting = false;
};

/// The column becomes as wide as its title or its widest cell text (the raw text, whatever the
/// format), plus 20.
template <class T>
bool CListImpl<T>::autoSizeColumn(int32_t position)
{
    if (position < 0 || position >= getColumnCount() || columns[position].fixed)
        return false;
    int32_t titleWidth = host->measureText(listFont, columns[position].title);
    if (titleWidth < 0)
        return false;
    int32_t widest = widestCellText(columns[position].index);
    if (widest < 0)
        return false;
    columns[position].width = (std::max)(titleWidth, widest) + metrics.autoSizePadding;
    updateScrollBars(LSB_BOTH, -1, true);
    invalidateWindow();
    return true;
}

/// Measuring is the cost, so a column whose texts repeat (kinds, states, tags) has each distinct
/// text measured once; one whose first rows are mostly distinct is measured row by row, as
/// remembering the texts would cost more than measuring them again. The host measures in batches,
/// and between them the wait cursor comes when the work is slow. A row's text may be made afresh
/// for each read (virtual rows), so the texts are copied: distinct ones to a store that keeps them,
/// a batch's back to back until it is measured.
template <class T>
int32_t CListImpl<T>::widestCellText(int32_t index)
{
    constexpr size_t kBatch = 16384;  // also the rows after which repetition is judged
    WaitCursorWhenSlow cursor(host);
    std::deque<std::wstring> distinct;
    std::unordered_set<std::wstring_view> seen;  // views of `distinct`
    bool distinctOnly = true;
    std::wstring batchTexts;
    std::vector<size_t> batchEnds;
    int32_t widest = 0;
    auto measureBatch = [&] {
        std::vector<std::wstring_view> views;
        views.reserve(batchEnds.size());
        size_t begin = 0;
        for (size_t end : batchEnds) {
            views.push_back(std::wstring_view(batchTexts).substr(begin, end - begin));
            begin = end;
        }
        int32_t width = host->measureWidest(listFont, views);
        batchTexts.clear();
        batchEnds.clear();
        cursor.check();
        widest = width < 0 ? -1 : (std::max)(widest, width);
    };
    int32_t count = getItemCount();
    for (int32_t item = 0; item < count && widest >= 0; ++item) {
        std::wstring_view text = derived().cellText(item, index);
        if (!text.empty() && (!distinctOnly || seen.count(text) == 0)) {
            if (distinctOnly)
                seen.insert(distinct.emplace_back(text));
            batchTexts.append(text);
            batchEnds.push_back(batchTexts.size());
        }
        if (static_cast<size_t>(item) + 1 == kBatch && distinctOnly &&
            seen.size() * 4 > kBatch * 3) {
            distinctOnly = false;
            seen = {};
            distinct = {};
        }
        if (batchEnds.size() >= kBatch)
            measureBatch();
        else if ((static_cast<size_t>(item) + 1) % kBatch == 0)
            cursor.check();
    }
    if (widest >= 0 && !batchEnds.empty())
        measureBatch();
    return widest;
}

/// The cursor the mouse shows at a client point while no button holds it; the window answers the
/// system's cursor query with it, so the resize and link cursors stay while the mouse rests.
template <class T>
ListCursor CListImpl<T>::cursorAt(ListPoint point) const
{
    if (header_.resizing)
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

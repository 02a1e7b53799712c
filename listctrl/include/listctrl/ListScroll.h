#pragma once
// Scroll bars, scroll requests, the wheel, ensureVisible, smooth scrolling and the rubber band's
// automatic scrolling of CListImpl (included by ListImpl.h).
#include <algorithm>
#include <cstdlib>

#include "base/Assert.h"
#include "listctrl/ListImpl.h"

namespace listctrl {

// Clamps as a system scroll bar does (page within 0 .. max + 1, a negative page counting as too
// large, position within 0 .. max - max(page - 1, 0)) and gives the host only changed values:
// each SetScrollInfo with redraw costs milliseconds, and this runs once per added row.
template <class T>
int32_t CListImpl<T>::applyScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos,
                                     bool& succeeded)
{
    max = (std::max)(max, 0);
    if (page < 0 || page > max + 1)
        page = max + 1;
    pos = std::clamp(pos, 0, max - (std::max)(page - 1, 0));
    PELLORAN_ASSERT(bar == LSB_HORZ || bar == LSB_VERT);  // the callers name one bar
    ScrollBarState& state = scroll_.scrollBars[bar];
    succeeded = true;  // unchanged values stand as the host took them
    if (!state.sent || state.max != max || state.page != page || state.pos != pos) {
        // Recorded before the call: showing or hiding a bar resizes the window, and the WM_SIZE that
        // arrives inside the call updates the bars again.
        state = ScrollBarState{max, page, pos, true};
        succeeded = host->setScrollBar(bar, max, page, pos);
        if (!succeeded)
            state.sent = false;
    }
    return pos;
}

template <class T>
void CListImpl<T>::updateScrollBars(int32_t which, int32_t position, bool recompute)
{
    if (recompute)
        recomputeTotalWidth();
    bool succeeded = false;
    if (which == LSB_HORZ || which == LSB_BOTH) {
        ListPoint client = clientSize();
        int32_t page = client.x;
        int32_t max = client.x < totalWidth - 1 ? totalWidth - 1 : 0;
        hpos = applyScrollBar(LSB_HORZ, max, page, position == -1 ? hpos : position, succeeded);
        scroll_.hScrollShown = succeeded && max > page;
    }
    if (which == LSB_VERT || which == LSB_BOTH) {
        ListPoint client = clientSize();  // again: the horizontal bar may have changed it
        int32_t page = client.y - headerHeight;
        int32_t content = headerHeight + getItemCount() * rowHeight;
        int32_t max = client.y < content ? content : 0;
        vpos = applyScrollBar(LSB_VERT, max, page, position == -1 ? vpos : position, succeeded);
        scroll_.vScrollShown = succeeded && max > 0;
    }
}

template <class T>
void CListImpl<T>::setWheelLines(int32_t lines)
{
    scroll_.wheelLines = lines;
}

template <class T>
void CListImpl<T>::endEditByFocus()
{
    if (edit_.editing)
        host->setFocus();
}

template <class T>
void CListImpl<T>::onSize()
{
    stopSmoothScroll();
    endEditByFocus();
    updateScrollBars(LSB_BOTH, -1, false);
    invalidateWindow();
}

template <class T>
void CListImpl<T>::onMetricsChanged()
{
    updateScrollBars(LSB_BOTH, -1, true);
    invalidateWindow();
}

template <class T>
void CListImpl<T>::onDpiChanged()
{
    stopSmoothScroll();
    hideTitleTip();
    onMetricsChanged();
    if (focusItem >= 0)
        ensureVisible(focusItem, -1);
}

template <class T>
void CListImpl<T>::onHScroll(int32_t request)
{
    stopSmoothScroll();
    endEditByFocus();
    hideTitleTip();
    int32_t p = hpos;
    int32_t width = clientSize().x;
    int32_t end = totalWidth - 1;
    int32_t next = p;
    switch (request) {
        case LSB_LINELEFT:
            next = (std::max)(p - metrics.lineScrollWidth, 0);
            break;
        case LSB_LINERIGHT:
            next = (std::min)(p + metrics.lineScrollWidth, end);
            break;
        case LSB_PAGELEFT:
            next = (std::max)(p - width, 0);
            break;
        case LSB_PAGERIGHT:
            next = (std::min)(p + width, end);
            break;
        case LSB_THUMBPOSITION:
        case LSB_THUMBTRACK:
            next = host->scrollTrackPos(LSB_HORZ);
            if (next == p)
                return;
            break;
        case LSB_LEFT:
            next = 0;
            break;
        case LSB_RIGHT:
            next = end;
            break;
        default:
            return;
    }
    updateScrollBars(LSB_HORZ, next, false);
    invalidateWindow();
}

template <class T>
void CListImpl<T>::onVScroll(int32_t request)
{
    endEditByFocus();
    hideTitleTip();
    int32_t p = vpos;
    int32_t area = clientSize().y - headerHeight;
    int32_t next = p;
    bool animated = false;
    switch (request) {
        case LSB_LINEUP:
            next = (std::max)(p - rowHeight, 0);
            animated = true;
            break;
        case LSB_LINEDOWN:
            next = p + rowHeight;
            animated = true;
            break;
        case LSB_PAGEUP:
            next = (std::max)(p - area, 0);
            animated = true;
            break;
        case LSB_PAGEDOWN:
            next = p + area;
            animated = true;
            break;
        case LSB_TOP:
            next = 0;
            break;
        case LSB_BOTTOM:
            next = getItemCount() * rowHeight;
            break;
        case LSB_THUMBPOSITION:
        case LSB_THUMBTRACK:
            next = host->scrollTrackPos(LSB_VERT);
            if (next == p)
                return;
            break;
        case LSB_ENDSCROLL:
            smooth_.gestureAnimated = false;
            return;
        default:
            return;
    }
    int32_t oldFirst = firstVisibleRow();
    updateScrollBars(LSB_VERT, next, false);
    if (!animated || smooth_.gestureAnimated)
        jumpTo(oldFirst);
    else
        smooth_.gestureAnimated = startSmoothScroll(oldFirst, firstVisibleRow());
}

/// Stops smooth scrolling. When no animation ran, the rows the window shows are moved instead of
/// repainted, so only the rows that come into view are painted (the picture is the same); a
/// rubber band is drawn over the rows and would move with them, so it repaints everything.
template <class T>
void CListImpl<T>::jumpTo(int32_t oldFirst)
{
    const bool animating = smooth_.scrollImage;
    endSmoothScroll();
    const ListPoint client = clientSize();
    const ListRect items{0, headerHeight, client.x, client.y};
    const int32_t pixels = (firstVisibleRow() - oldFirst) * rowHeight;
    if (animating || press_.rubberBand || pixels == 0 || std::abs(pixels) >= items.height() ||
        !host->moveRows(items, pixels))
        invalidateWindow();
}

template <class T>
bool CListImpl<T>::onMouseWheel(int32_t delta)
{
    hideTitleTip();
    endEditByFocus();
    // 64-bit arithmetic: the page-wise wheel setting arrives as a huge line count.
    long long notches = static_cast<long long>(delta) * scroll_.wheelLines / 120;
    long long next = vpos - notches * rowHeight;
    if (delta > 0 && next <= 0)
        next = 0;
    updateScrollBars(
        LSB_VERT, static_cast<int32_t>(std::clamp<long long>(next, INT32_MIN, INT32_MAX)), false);
    invalidateWindow();
    return true;
}

template <class T>
bool CListImpl<T>::ensureVisible(int32_t item, int32_t position)
{
    if (isItemVisible(item, position, false))
        return true;
    hideTitleTip();
    ListPoint client = clientSize();
    int32_t top = headerHeight + rowHeight * (item - firstVisibleRow());
    bool scrollVertically = true;
    int32_t first = item;
    if (top < headerHeight)
        first = item;
    else if (client.y >= top + rowHeight)
        scrollVertically = false;
    else if (rowHeight > 0 && client.y - headerHeight >= rowHeight)
        first = item + 1 - (std::max)(1, (client.y - headerHeight) / rowHeight);
    if (scrollVertically)
        updateScrollBars(LSB_VERT, first * rowHeight, false);

    if (keyboard_.cellFocus && position != -1) {
        ListRect header;
        if (!getHeaderItemRect(position, header))
            return false;
        int32_t amount = 0;
        if (header.width() <= client.x && header.left >= 0) {
            if (header.right > client.x)
                amount = header.right - client.x;
        } else {
            amount = header.left;
        }
        if (amount != 0)
            updateScrollBars(LSB_HORZ, hpos + amount, false);
    }
    invalidateWindow();
    return true;
}

template <class T>
bool CListImpl<T>::startSmoothScroll(int32_t fromRow, int32_t toRow)
{
    if (fromRow == toRow || rowHeight <= 0)
        return false;
    int32_t rows = std::abs(toRow - fromRow);
    smooth_.smoothRemaining = rows * rowHeight;
    smooth_.smoothTail = rows < 5 ? 4 : (rows < 8 ? rows : 8);
    // At least one pixel per step: with tiny rows the computed step would be 0 and never finish.
    smooth_.smoothStep =
        (std::max)((smooth_.smoothRemaining - smooth_.smoothTail) / smooth_.smoothTail, 1);
    smooth_.smoothDown = fromRow < toRow;
    smooth_.smoothVisibleRows = visibleRowCount(true);
    smooth_.smoothImageHeight = (smooth_.smoothVisibleRows + rows) * rowHeight;

    ListPoint client = clientSize();
    if (!host->prepareScrollImage(client.x, smooth_.smoothImageHeight)) {
        stopSmoothScroll();
        return false;
    }
    const bool animating =
        smooth_.scrollImage;  // the window shows a frame of that animation, not the rows
    smooth_.scrollImage = true;
    host->paintScrollImageBackground();
    const int32_t first = (std::min)(fromRow, toRow);
    // The rows fully shown before the scroll (all inside the picture, which holds the partly shown
    // rows too) are copied from the window; only the rows that come into view are rendered. A
    // rubber band drawn over the rows would be copied too: no copy then.
    const int32_t count = getItemCount();
    const int32_t shownRows = (client.y - headerHeight) / rowHeight;
    int32_t keptFrom = fromRow;
    int32_t keptTo = (std::min)(fromRow + shownRows, count);
    const ListRect shown{0, headerHeight, client.x, headerHeight + (keptTo - fromRow) * rowHeight};
    if (keptTo <= keptFrom || press_.rubberBand || animating ||
        !host->copyWindowToScrollImage(shown, (fromRow - first) * rowHeight))
        keptFrom = keptTo = first;
    smooth_.smoothRowsCopied = keptTo - keptFrom;
    int32_t top = 0;
    for (int32_t item = first; item < count && top < smooth_.smoothImageHeight; ++item) {
        if (item < keptFrom || item >= keptTo)
            host->paintScrollImageRow(item, ListRect{-hpos, top, totalWidth - 1, top + rowHeight});
        top += rowHeight;
    }
    smooth_.smoothPictureStale = false;
    if (!smoothScrollStep()) {
        stopSmoothScroll();
        return false;
    }
    host->setTimer(TIMER_SMOOTH_SCROLL, 20);
    return true;
}

template <class T>
bool CListImpl<T>::smoothScrollStep()
{
    if (smooth_.smoothTail < smooth_.smoothRemaining) {
        smooth_.smoothRemaining -= smooth_.smoothStep;
        if (smooth_.smoothRemaining < smooth_.smoothStep)
            smooth_.smoothRemaining = smooth_.smoothTail;
    } else {
        smooth_.smoothRemaining -= 1;
    }
    if (!smooth_.scrollImage || smooth_.smoothRemaining < 0)
        return false;
    ListPoint client = clientSize();
    int32_t sourceY = smooth_.smoothDown
                          ? smooth_.smoothImageHeight - smooth_.smoothVisibleRows * rowHeight -
                                smooth_.smoothRemaining
                          : smooth_.smoothRemaining;
    host->blitScrollImage(ListRect{0, headerHeight, client.x, client.y}, 0, sourceY);
    return true;
}

template <class T>
void CListImpl<T>::stopSmoothScroll()
{
    endSmoothScroll();
    invalidateWindow();
}

template <class T>
void CListImpl<T>::markPictureStale()
{
    smooth_.smoothPictureStale = true;
}

template <class T>
void CListImpl<T>::endSmoothScroll()
{
    host->killTimer(TIMER_SMOOTH_SCROLL);
    if (smooth_.scrollImage)
        host->releaseScrollImage();
    smooth_.scrollImage = false;
}

/// The band keeps its anchor and gets the edge just beyond the view on the side that scrolled.
/// Spanning it between the two (rather than fixing which one is the top or left) keeps the band a
/// proper rectangle also when the anchor lies beyond that same edge, where fixed edges would turn
/// it inside out and select nothing.
template <class T>
bool CListImpl<T>::autoScrollStep(int32_t x, int32_t y)
{
    ListPoint client = clientSize();
    bool scrolled = false;
    if (y < headerHeight) {
        int32_t old = vpos;
        onVScroll(LSB_LINEUP);
        if (vpos != old) {
            spanBandRows(headerHeight + vpos - 1);
            scrolled = true;
        }
    }
    if (y > client.y) {
        int32_t old = vpos;
        onVScroll(LSB_LINEDOWN);
        if (vpos != old) {
            spanBandRows(client.y + vpos + 1);
            scrolled = true;
        }
    }
    if (x < 0) {
        int32_t old = hpos;
        onHScroll(LSB_LINELEFT);
        if (hpos != old) {
            spanBandColumns(hpos - 1);
            scrolled = true;
        }
    }
    if (x > client.x) {
        int32_t old = hpos;
        onHScroll(LSB_LINERIGHT);
        if (hpos != old) {
            spanBandColumns(client.x + hpos + 1);
            scrolled = true;
        }
    }
    return scrolled;
}

template <class T>
bool CListImpl<T>::autoScrollIfDue(int32_t x, int32_t y)
{
    uint32_t now = host->tickCount();
    if (now - press_.lastAutoScrollTime <= 10)
        return false;
    if (!autoScrollStep(x, y))
        return false;
    noteAutoScroll(now);
    return true;
}

template <class T>
bool CListImpl<T>::onTimer(uint32_t id)
{
    switch (id) {
        case TIMER_COLUMN_RESIZE:
            onColumnResizeTimer();
            return true;
        case TIMER_EDIT_DELAY:
            onEditTimer();
            return true;
        case TIMER_RUBBER_BAND:
            onBandTimer();
            return true;
        case TIMER_SMOOTH_SCROLL:
            onSmoothScrollTimer();
            return true;
        default:
            return false;
    }
}

template <class T>
void CListImpl<T>::onSmoothScrollTimer()
{
    if (smoothScrollStep())
        return;
    // The last frame showed the rows at their final place, drawn as a paint draws them (the header
    // is not part of it): unless something changed since, the window is right as it stands. A size
    // change needs no check here: onSize has stopped the animation.
    const bool current = smooth_.scrollImage && !smooth_.smoothPictureStale && !edit_.editing;
    if (current)
        endSmoothScroll();
    else
        stopSmoothScroll();
}

template <class T>
void CListImpl<T>::onBandTimer()
{
    if (!press_.rubberBand) {
        host->killTimer(TIMER_RUBBER_BAND);
        return;
    }
    ListPoint point = host->messagePos();
    autoScrollStep(point.x, point.y);
    updateBandSelection(press_.bandRect);
}

}  // namespace listctrl

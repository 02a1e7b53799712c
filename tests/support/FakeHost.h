#pragma once
// A ListHost that records what the list asks of its window, with a settable client size, clock,
// track positions and locale formats.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "listctrl/ListHost.h"

struct ScrollBarCall {
    int32_t bar, max, page, pos;
    friend bool operator==(const ScrollBarCall&, const ScrollBarCall&) = default;
};

struct BlitCall {
    listctrl::ListRect destination;
    int32_t sourceX, sourceY;
};

struct NotifyCall {
    int32_t item, subItem, code;
    friend bool operator==(const NotifyCall&, const NotifyCall&) = default;
};

class FakeHost : public listctrl::ListHost {
public:
    listctrl::ListPoint size{400, 300};
    int32_t trackPos[2] = {0, 0};
    uint32_t now = 0;
    listctrl::ListPoint mouse;
    bool shift = false, ctrl = false, focused = false, captured = false;
    bool scrollImageOk = true;
    bool scrollBarOk = true;

    int invalidations = 0;
    std::vector<listctrl::ListRect> invalidatedRects;
    std::vector<ScrollBarCall> scrollBarCalls;
    std::vector<uint32_t> timersSet, timersKilled;
    std::vector<NotifyCall> notifications;
    int focusCalls = 0;
    int titleTipHides = 0;
    std::vector<listctrl::ListPoint> imageSizes;
    std::vector<std::pair<int32_t, listctrl::ListRect>> imageRows;
    std::vector<BlitCall> blits;
    int imageReleases = 0;
    std::vector<uint32_t> keysPosted;

    listctrl::ListPoint clientSize() override { return size; }
    void invalidate(bool) override { ++invalidations; }
    void invalidateRect(const listctrl::ListRect& rect, bool) override
    {
        invalidatedRects.push_back(rect);
    }
    void updateNow() override {}
    bool setScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos) override
    {
        scrollBarCalls.push_back({bar, max, page, pos});
        return scrollBarOk;
    }
    int32_t scrollTrackPos(int32_t bar) override { return trackPos[bar]; }
    void setTimer(uint32_t id, uint32_t) override { timersSet.push_back(id); }
    void killTimer(uint32_t id) override { timersKilled.push_back(id); }
    void setCapture() override { captured = true; }
    void releaseCapture() override { captured = false; }
    bool hasCapture() override { return captured; }
    void setFocus() override
    {
        ++focusCalls;
        focused = true;
    }
    bool hasFocus() override { return focused; }
    void notifyParent(int32_t item, int32_t subItem, int32_t code) override
    {
        notifications.push_back({item, subItem, code});
    }
    uint32_t tickCount() override { return now; }
    bool isShiftDown() override { return shift; }
    bool isCtrlDown() override { return ctrl; }
    listctrl::ListPoint messagePos() override { return mouse; }
    int32_t mouseScreenX() override { return mouse.x; }
    void setCursor(listctrl::ListCursor) override {}
    void beginWaitCursor() override {}
    void endWaitCursor() override {}
    int32_t measureText(listctrl::ListFont, const std::wstring& text) override
    {
        return 7 * static_cast<int32_t>(text.size());
    }
    bool formatLocaleDate(const listctrl::ListDateTime& t, std::wstring& out) override
    {
        wchar_t buffer[32];
        std::swprintf(buffer, 32, L"%02u.%02u.%04u", t.wDay, t.wMonth, t.wYear);
        out = buffer;
        return true;
    }
    bool formatLocaleTime(const listctrl::ListDateTime& t, std::wstring& out) override
    {
        if (t.wYear != 0 || t.wMonth != 0 || t.wDay != 0)
            return false;  // the list passes the time alone
        wchar_t buffer[32];
        std::swprintf(buffer, 32, L"%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
        out = buffer;
        return true;
    }
    bool showTitleTip(const listctrl::ListRect&, const std::wstring&, const std::wstring&) override
    {
        return true;
    }
    void hideTitleTip() override { ++titleTipHides; }
    bool movesRows = false;  // whether the window can move the rows it shows
    std::vector<std::pair<listctrl::ListRect, int32_t>> rowMoves;
    bool moveRows(const listctrl::ListRect& area, int32_t pixels) override
    {
        if (movesRows)
            rowMoves.push_back({area, pixels});
        return movesRows;
    }
    void showRowToolTip(const listctrl::ListRect&, const std::wstring&) override {}
    void hideRowToolTip() override {}
    void showDropArrows(listctrl::ListPoint) override {}
    void hideDropArrows() override {}
    bool prepareScrollImage(int32_t width, int32_t height) override
    {
        imageSizes.push_back({width, height});
        return scrollImageOk;
    }
    void paintScrollImageBackground() override {}
    void paintScrollImageRow(int32_t item, const listctrl::ListRect& row) override
    {
        imageRows.push_back({item, row});
    }
    void blitScrollImage(const listctrl::ListRect& destination, int32_t sourceX,
                         int32_t sourceY) override
    {
        blits.push_back({destination, sourceX, sourceY});
    }
    void releaseScrollImage() override { ++imageReleases; }
    void postKeyDown(uint32_t key) override { keysPosted.push_back(key); }
    bool copiesRows = false;  // whether the window can give the rows it shows to the picture
    std::vector<std::pair<listctrl::ListRect, int32_t>> rowCopies;
    bool copyWindowToScrollImage(const listctrl::ListRect& source, int32_t destinationY) override
    {
        rowCopies.push_back({source, destinationY});
        return copiesRows;
    }
    bool openEditor(const listctrl::ListEditorRequest&) override { return false; }
    bool startColumnDrag(int32_t) override { return false; }
};

inline void PrintTo(const listctrl::ListRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

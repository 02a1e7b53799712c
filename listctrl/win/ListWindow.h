#pragma once
// CListWindowImpl<T>: binds the portable list core to a Win32 window. It implements every ListHost
// entry with Win32, owns the window's painting resources, cursors and auxiliary windows (tooltip,
// drop arrows, title tip), and translates each window message into a call of the core.
//
// Conventions:
// - T is the final list class; it derives from a CListImpl (the model, reached as list()) and
//   from this class, and sets the core's host to itself. Nothing here holds model state.
// - The window is either attached (attach: an existing window, typically from a dialog template,
//   keeps its previous procedure for what the table leaves unhandled) or created by the list
//   (create). Both run initialise exactly once per window; WM_DESTROY destroys the auxiliary
//   windows, and the object may then serve another window.
// - Every handle is held by an owner and freed on every path; the auxiliary windows are also
//   destroyed when the object goes before its window.
// - ListHost coordinates are the list window's client coordinates; the title tip and the drop
//   arrows are popups, so their rectangles are converted to screen coordinates here.
// - Invalidation coalesces: once the whole client area (or the frame) is invalid, further requests
//   are dropped until WM_PAINT (or WM_NCPAINT) validates it; scroll-bar values are set at once.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "listctrl/ListHost.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/DropArrows.h"
#include "listctrl/win/ListPaint.h"
#include "listctrl/win/ListResources.h"
#include "listctrl/win/TitleTip.h"
#include "resources/resource.h"
#include "winlayer/DoubleBuffer.h"
#include "winlayer/Handles.h"
#include "winlayer/MessageTable.h"
#include "winlayer/Window.h"

// What every notification of the list carries (WM_NOTIFY, lParam).
struct NMLISTCELL {
    NMHDR hdr;
    int32_t item;          // -1 when the event is not on an item
    int32_t subItem;       // column index
    uint16_t exitKey;      // the key that closed an editor (LN_ENDEDIT only), else 0
    const wchar_t* text;   // the editor's text (LN_ENDEDIT only), else null
    SYSTEMTIME* dateTime;  // the date editor's value (LN_ENDEDIT from it only), else null
};

// What the list's window answers to WM_GETDLGCODE: arrows, Tab and characters come to the list;
// Enter and Esc keep their dialog meaning.
inline constexpr LRESULT kListDialogCode = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
// The single tool of the list's own tooltip: the hot item's row.
inline constexpr UINT_PTR kRowToolId = 1000;
inline constexpr size_t kMaxToolTipText = 32767;

template <class T>
class CListWindowImpl : public CWindowImpl<T>, public CDoubleBufferImpl<T>, public ListHost {
public:
    CListWindowImpl() = default;
    ~CListWindowImpl() override { destroyAuxiliaryWindows(); }

    // The "ListCtrl" class (T's traits) with the default window procedure, so that a dialog
    // template can hold plain list windows to attach to. True when it exists already.
    static bool registerClass() noexcept
    {
        return registerWindowClass(T::windowTraits(), DefWindowProcW);
    }

    // Takes over an existing window and initialises the list in it. False when the window cannot be
    // subclassed or initialisation fails; the window then keeps the list's procedure but lacks what
    // failed to load.
    bool attach(HWND window) noexcept
    {
        if (!this->subclassWindow(window))
            return false;
        return initialise();
    }

    // Creates a list window as a child of parent; null when the window or initialisation fails.
    HWND create(HWND parent, const RECT& rect, UINT_PTR id = 0) noexcept
    {
        if (!registerClass())
            return nullptr;
        HWND window = CWindowImpl<T>::create(parent, rect, nullptr, id);
        if (window == nullptr)
            return nullptr;
        // Bound only after WM_CREATE (the class runs a procedure of its own): initialise now.
        if (!initialised && !initialise()) {
            DestroyWindow(window);
            return nullptr;
        }
        return window;
    }

    // Resources, metrics, styles and the tooltip, in this order; the first failure ends it.
    bool initialise() noexcept
    {
        initialised = true;
        T& l = list();
        HWND window = this->hwnd();
        if (!resources.loadImages(moduleInstance()))
            return false;
        int width = 0;
        int height = 0;
        if (ImageList_GetIconSize(resources.images.get(), &width, &height)) {
            l.imageWidth = width;
            l.imageHeight = height;
        }
        resizeCursor = loadCursor(IDCUR_DIVIDER);
        linkCursor = loadCursor(IDCUR_LINK);
        if (!resizeCursor || !linkCursor)
            return false;
        if (!refreshMetrics())
            return false;
        applyWindowStyles(window);
        // Drag-and-drop registration comes with the column drag; a list works without it.
        if (!createToolTip())
            return false;
        return true;
    }

    // Colours, clipboard format, wheel lines, fonts, row height (with the drop arrows), themes and
    // the title tip, made again from the system's current settings.
    bool refreshMetrics() noexcept
    {
        T& l = list();
        HWND window = this->hwnd();
        readColours(l.colours);
        headerClipboardFormat = RegisterClipboardFormatW(L"HEADERCLIPBOARDFORMAT");
        UINT lines = 0;
        if (SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
            l.wheelLines = static_cast<int32_t>(lines);
        const bool fonts = resources.refreshFonts();
        // The core only borrows the fonts; the old ones are gone now whether or not new ones came.
        l.listFont = resources.listFont.get();
        l.linkFont = resources.linkFont.get();
        if (!fonts)
            return false;
        const int rowHeight = measureRowHeight(window, resources.listFont.get());
        if (rowHeight <= 0)
            return false;
        // Arrows that could not be made last time are tried again as well.
        if (rowHeight != l.rowHeight || !dropArrows.exists()) {
            l.rowHeight = rowHeight;
            l.headerHeight = rowHeight;
            if (!dropArrows.create(window, l.headerHeight))
                return false;
        }
        resources.refreshThemes(window);
        return titleTip.create(window, true);
    }

    // Painting of the double-buffer mix-in; before initialisation only the background.
    void doPaint(HDC dc)
    {
        const T& l = list();
        if (l.rowHeight <= 0) {
            RECT clip{};
            if (GetClipBox(dc, &clip) != ERROR)
                fillSolid(dc, clip, toColorRef(l.colours.windowColour));
            return;
        }
        ListPainter<T>(l, resources).paint(dc);
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Self = CListWindowImpl;
        using Row = MessageRow<Self>;
        static constexpr Row table[] = {
            Row::message(WM_CREATE, &Self::wmCreate),
            Row::message(WM_DESTROY, &Self::wmDestroy),
            Row::message(WM_SIZE, &Self::wmSize),
            Row::message(WM_SETFOCUS, &Self::wmFocusChange),
            Row::message(WM_KILLFOCUS, &Self::wmFocusChange),
            Row::message(WM_GETDLGCODE, &Self::wmGetDlgCode),
            Row::message(WM_HSCROLL, &Self::wmScroll),
            Row::message(WM_VSCROLL, &Self::wmScroll),
            Row::message(WM_CANCELMODE, &Self::wmCancelMode),
            Row::messages(WM_MOUSEFIRST, WM_MOUSEHWHEEL, &Self::wmRelayMouse),
            Row::message(WM_SYSCOLORCHANGE, &Self::wmSystemChange),
            Row::message(WM_FONTCHANGE, &Self::wmSystemChange),
            Row::message(WM_SETTINGCHANGE, &Self::wmSystemChange),
            Row::message(WM_THEMECHANGED, &Self::wmSystemChange),
            Row::notify(LN_ENDEDIT, &Self::wmEndEdit),
            Row::message(WM_KEYDOWN, &Self::wmKeyDown),
            Row::message(WM_SYSKEYDOWN, &Self::wmSysKeyDown),
            Row::message(WM_TIMER, &Self::wmTimer),
            Row::message(WM_CTLCOLOREDIT, &Self::wmEditorColour),
            Row::message(WM_CTLCOLORLISTBOX, &Self::wmEditorColour),
            Row::message(WM_MOUSEMOVE, &Self::wmMouseMove),
            Row::message(WM_LBUTTONDOWN, &Self::wmButton),
            Row::message(WM_LBUTTONUP, &Self::wmButton),
            Row::message(WM_LBUTTONDBLCLK, &Self::wmButton),
            Row::message(WM_RBUTTONDOWN, &Self::wmButton),
            Row::message(WM_RBUTTONUP, &Self::wmButton),
            Row::message(WM_MOUSEWHEEL, &Self::wmMouseWheel),
            Row::message(WM_MOUSELEAVE, &Self::wmMouseLeave),
            Row::message(WM_NCPAINT, &Self::wmNcPaint),
            Row::message(WM_PAINT, &Self::wmPaint),
            Row::template chain<CDoubleBufferImpl<T>>(),
            Row::message(WM_ERASEBKGND, &Self::wmEraseBackground),
            Row::reflect(),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

    // ---- ListHost ---------------------------------------------------------------------------------

    ListPoint clientSize() override
    {
        RECT client{};
        if (!GetClientRect(this->hwnd(), &client))
            return ListPoint{};
        return ListPoint{client.right, client.bottom};
    }
    // Each invalidation is a round trip to the Wine server (about 20 us); adding rows asks for a
    // whole repaint per row, so one request stands for all until the paint that validates it.
    void invalidate(bool erase) override
    {
        if (coversRequest(erase))
            return;
        if (InvalidateRect(this->hwnd(), nullptr, erase))
            markClientInvalid(erase);
    }
    void invalidateRect(const ListRect& rect, bool erase) override
    {
        if (coversRequest(erase))
            return;
        const RECT r = toRect(rect);
        InvalidateRect(this->hwnd(), &r, erase);
    }
    void updateNow() override { UpdateWindow(this->hwnd()); }

    bool setScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos) override
    {
        if (this->hwnd() == nullptr)
            return false;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = max;
        info.nPage = page > 0 ? static_cast<UINT>(page) : 0;
        info.nPos = pos;
        // A new position alone (a scroll) redraws just that bar, at once: far cheaper than the whole
        // frame, and the client area stays valid, so a smooth scroll can take the rows it shows.
        if (!frameInvalid && sameRange(bar, info)) {
            info.fMask = SIF_POS;
            SetScrollInfo(this->hwnd(), bar, &info, TRUE);
            return true;
        }
        // A new range or page is set once per added row: drawing the bar at once would cost
        // milliseconds each time, so the frame's next paint draws it, coalesced with the repaint
        // the core asks for anyway. Setting the values stays immediate (cheap, and GetScrollInfo
        // and a thumb drag see them at once); only the frame invalidation, which also covers the
        // client area, is made once per paint.
        SetScrollInfo(this->hwnd(), bar, &info, FALSE);
        if (!frameInvalid && RedrawWindow(this->hwnd(), nullptr, nullptr,
                                          RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN)) {
            frameInvalid = true;
            markClientInvalid(false);
        }
        return true;
    }
    bool sameRange(int32_t bar, const SCROLLINFO& wanted) const
    {
        SCROLLINFO now{};
        now.cbSize = sizeof(now);
        now.fMask = SIF_RANGE | SIF_PAGE;
        return GetScrollInfo(this->hwnd(), bar, &now) && now.nMin == wanted.nMin &&
               now.nMax == wanted.nMax && now.nPage == wanted.nPage;
    }
    int32_t scrollTrackPos(int32_t bar) override
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (!GetScrollInfo(this->hwnd(), bar, &info))
            return 0;
        return info.nTrackPos;
    }

    void setTimer(uint32_t id, uint32_t milliseconds) override
    {
        SetTimer(this->hwnd(), id, milliseconds, nullptr);
    }
    void killTimer(uint32_t id) override { KillTimer(this->hwnd(), id); }
    void setCapture() override { SetCapture(this->hwnd()); }
    void releaseCapture() override
    {
        if (hasCapture())
            ReleaseCapture();
    }
    bool hasCapture() override { return this->hwnd() != nullptr && GetCapture() == this->hwnd(); }
    void setFocus() override { SetFocus(this->hwnd()); }
    bool hasFocus() override { return this->hwnd() != nullptr && GetFocus() == this->hwnd(); }

    void notifyParent(int32_t item, int32_t subItem, int32_t code) override
    {
        HWND window = this->hwnd();
        if (window == nullptr)
            return;
        const int id = GetDlgCtrlID(window);
        NMLISTCELL cell{};
        cell.hdr.hwndFrom = window;
        cell.hdr.idFrom = static_cast<UINT_PTR>(id);
        cell.hdr.code = static_cast<UINT>(code);
        cell.item = item;
        cell.subItem = subItem;
        SendMessageW(GetParent(window), WM_NOTIFY, static_cast<WPARAM>(id),
                     reinterpret_cast<LPARAM>(&cell));
    }

    uint32_t tickCount() override { return GetTickCount(); }
    bool isShiftDown() override { return GetKeyState(VK_SHIFT) < 0; }
    bool isCtrlDown() override { return GetKeyState(VK_CONTROL) < 0; }
    ListPoint messagePos() override
    {
        const DWORD position = GetMessagePos();
        POINT point{xOf(position), yOf(position)};
        ScreenToClient(this->hwnd(), &point);
        return ListPoint{point.x, point.y};
    }
    int32_t mouseScreenX() override
    {
        const DWORD position = GetMessagePos();
        return xOf(position);
    }

    void setCursor(ListCursor cursor) override
    {
        switch (cursor) {
            case ListCursor::resize:
                SetCursor(resizeCursor.get());
                break;
            case ListCursor::link:
                SetCursor(linkCursor.get());
                break;
            case ListCursor::arrow:
                SetCursor(LoadCursorW(nullptr, IDC_ARROW));
                break;
        }
    }
    void beginWaitCursor() override
    {
        cursorBeforeWait = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    }
    void endWaitCursor() override { SetCursor(cursorBeforeWait); }

    int32_t measureText(ListFont font, const std::wstring& text) override
    {
        WindowDC dc(this->hwnd());
        if (dc.get() == nullptr)
            return -1;
        HFONT chosen = font != nullptr ? static_cast<HFONT>(font) : resources.listFont.get();
        SelectObjectGuard select(dc.get(), chosen);
        SIZE size{};
        if (!GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size))
            return -1;
        return size.cx;
    }

    bool formatLocaleDate(const ListDateTime& time, std::wstring& out) override
    {
        const SYSTEMTIME st = toSystemTime(time);
        wchar_t buffer[32];
        if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, 32) == 0)
            return false;
        out = buffer;
        return true;
    }
    bool formatLocaleTime(const ListDateTime& time, std::wstring& out) override
    {
        const SYSTEMTIME st = toSystemTime(time);
        wchar_t buffer[32];
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, 32) == 0)
            return false;
        out = buffer;
        return true;
    }

    bool showTitleTip(const ListRect& textBox, const std::wstring& text,
                      const std::wstring& toolTip) override
    {
        RECT box = toRect(textBox);
        MapWindowPoints(this->hwnd(), nullptr, reinterpret_cast<POINT*>(&box), 2);
        return titleTip.show(box, text, toolTip);
    }
    void hideTitleTip() override { titleTip.hide(); }

    void showRowToolTip(const ListRect& row, const std::wstring& text) override
    {
        if (toolTip == nullptr)
            return;
        const std::wstring shown = text.substr(0, kMaxToolTipText);
        if (rowToolShown && row == rowToolRect && shown == rowToolText)
            return;
        removeRowTool();
        std::wstring buffer = shown;
        TTTOOLINFOW info = rowToolInfo();
        info.rect = toRect(row);
        info.lpszText = buffer.data();
        SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageW(toolTip, TTM_ACTIVATE, TRUE, 0);
        rowToolShown = true;
        rowToolRect = row;
        rowToolText = shown;
    }
    void hideRowToolTip() override
    {
        if (toolTip == nullptr)
            return;
        SendMessageW(toolTip, TTM_ACTIVATE, FALSE, 0);
        removeRowTool();
    }

    // The arrows' tips meet at the boundary point: the window's top-left goes 7 pixels left of it
    // and half the window's height above it.
    void showDropArrows(ListPoint boundary) override
    {
        POINT point{boundary.x, boundary.y};
        ClientToScreen(this->hwnd(), &point);
        dropArrows.showAt(POINT{point.x - 7, point.y - dropArrows.height() / 2});
    }
    void hideDropArrows() override { dropArrows.hide(); }

    bool prepareScrollImage(int32_t width, int32_t height) override
    {
        return scrollImage.prepare(this->hwnd(), width, height);
    }
    void paintScrollImageBackground() override
    {
        if (!scrollImage.ready())
            return;
        ListPainter<T>(list(), resources)
            .paintBackground(scrollImage.dc(),
                             RECT{0, 0, scrollImage.width(), scrollImage.height()});
    }
    void paintScrollImageRow(int32_t item, const ListRect& row) override
    {
        if (!scrollImage.ready())
            return;
        ListPainter<T>(list(), resources).paintRow(scrollImage.dc(), item, row);
    }
    void blitScrollImage(const ListRect& destination, int32_t sourceX, int32_t sourceY) override
    {
        scrollImage.blit(this->hwnd(), destination, sourceX, sourceY);
    }
    void releaseScrollImage() override { scrollImage.release(); }
    // The system moves the pixels and invalidates what comes into view, and also whatever part of
    // the area it cannot move (covered). Only over a window that shows its current state.
    bool moveRows(const ListRect& area, int32_t pixels) override
    {
        if (clientInvalid || GetUpdateRect(this->hwnd(), nullptr, FALSE))
            return false;
        const RECT r = toRect(area);
        return ScrollWindowEx(this->hwnd(), 0, -pixels, &r, &r, nullptr, nullptr, SW_INVALIDATE) !=
               ERROR;
    }
    // Only when the window shows its current state: nothing invalid waits to be painted.
    bool copyWindowToScrollImage(const ListRect& source, int32_t destinationY) override
    {
        if (clientInvalid || GetUpdateRect(this->hwnd(), nullptr, FALSE))
            return false;
        return scrollImage.copyFromWindow(this->hwnd(), source, destinationY);
    }

    void postKeyDown(uint32_t virtualKey) override
    {
        PostMessageW(this->hwnd(), WM_KEYDOWN, virtualKey, 0);
    }

    // In-place editors and the column drag arrive with their own work; until then neither starts.
    bool openEditor(const ListEditorRequest&) override { return false; }
    bool startColumnDrag(int32_t) override { return false; }

    // ---- Window-side state --------------------------------------------------------------------------

    ListResources resources;
    Cursor resizeCursor;
    Cursor linkCursor;
    UINT headerClipboardFormat = 0;
    HWND toolTip = nullptr;
    CDropArrows dropArrows;
    CTitleTip titleTip;
    ScrollImage scrollImage;
    bool initialised = false;

protected:
    T& list() noexcept { return static_cast<T&>(*this); }
    const T& list() const noexcept { return static_cast<const T&>(*this); }

private:
    static SYSTEMTIME toSystemTime(const ListDateTime& time) noexcept
    {
        return SYSTEMTIME{time.wYear, time.wMonth,  time.wDayOfWeek, time.wDay,
                          time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
    }
    // Signed coordinates of a mouse message or a message position: left of or above the window
    // they are negative.
    static int32_t xOf(LPARAM value) noexcept { return static_cast<int16_t>(LOWORD(value)); }
    static int32_t yOf(LPARAM value) noexcept { return static_cast<int16_t>(HIWORD(value)); }
    static ListDateTime toListDateTime(const SYSTEMTIME& t) noexcept
    {
        return ListDateTime{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                            t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
    }
    static ListPoint pointOf(LPARAM lParam) noexcept { return ListPoint{xOf(lParam), yOf(lParam)}; }

    // Unshared copies (no LR_SHARED), so the list owns and destroys them.
    static Cursor loadCursor(int id) noexcept
    {
        return Cursor(static_cast<HCURSOR>(
            LoadImageW(moduleInstance(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, 0)));
    }

    static void applyWindowStyles(HWND window) noexcept
    {
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        SetWindowLongPtrW(window, GWL_STYLE,
                          (style & ~static_cast<LONG_PTR>(WS_BORDER)) | WS_CLIPCHILDREN);
        const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
        const LONG_PTR newExStyle =
            (exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE)) | WS_EX_STATICEDGE;
        if (newExStyle == exStyle)
            return;
        SetWindowLongPtrW(window, GWL_EXSTYLE, newExStyle);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }

    bool createToolTip() noexcept
    {
        if (toolTip != nullptr)
            DestroyWindow(toolTip);
        toolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, this->hwnd(),
                                  nullptr, moduleInstance(), nullptr);
        if (toolTip == nullptr)
            return false;
        SendMessageW(toolTip, TTM_SETMAXTIPWIDTH, 0, static_cast<LPARAM>(kMaxToolTipText));
        return true;
    }

    TTTOOLINFOW rowToolInfo() const noexcept
    {
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = this->hwnd();
        info.uId = kRowToolId;
        return info;
    }
    void removeRowTool() noexcept
    {
        TTTOOLINFOW info = rowToolInfo();
        SendMessageW(toolTip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
        rowToolShown = false;
        rowToolText.clear();
    }

    void destroyAuxiliaryWindows() noexcept
    {
        dropArrows.destroy();
        titleTip.destroy();
        if (toolTip != nullptr && IsWindow(toolTip))
            DestroyWindow(toolTip);
        toolTip = nullptr;
        rowToolShown = false;
        scrollImage.release();
    }

    // ---- Message handlers, in the order of the table ------------------------------------------------

    LRESULT wmCreate(UINT, WPARAM, LPARAM, bool&) { return initialise() ? 0 : -1; }

    LRESULT wmDestroy(UINT, WPARAM, LPARAM, bool&)
    {
        destroyAuxiliaryWindows();
        forgetInvalidation();
        initialised = false;
        return 0;
    }

    LRESULT wmSize(UINT, WPARAM, LPARAM, bool&)
    {
        list().onSize();
        return 0;
    }

    // Selection colours depend on the focus.
    LRESULT wmFocusChange(UINT, WPARAM, LPARAM, bool&)
    {
        list().invalidateWindow();
        return 0;
    }

    LRESULT wmGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return kListDialogCode; }

    LRESULT wmScroll(UINT message, WPARAM wParam, LPARAM, bool&)
    {
        const int32_t request = LOWORD(wParam);
        if (message == WM_HSCROLL)
            list().onHScroll(request);
        else
            list().onVScroll(request);
        return 0;
    }

    LRESULT wmCancelMode(UINT, WPARAM, LPARAM, bool&)
    {
        T& l = list();
        if (l.mouseCaptured) {
            releaseCapture();
            l.mouseCaptured = false;
        }
        l.hideTitleTip();
        dropArrows.hide();
        l.draggedColumn = -1;
        l.pressedColumn = -1;
        return 0;
    }

    // The tooltip times and shows its tip from the mouse messages it sees; the rows below still run.
    LRESULT wmRelayMouse(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        handled = false;
        if (toolTip == nullptr)
            return 0;
        MSG relayed{this->hwnd(), message, wParam, lParam, 0, POINT{0, 0}};
        SendMessageW(toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        return 0;
    }

    LRESULT wmSystemChange(UINT, WPARAM, LPARAM, bool&)
    {
        refreshMetrics();
        list().onMetricsChanged();
        return 0;
    }

    // Editors report their end here; the list never passes it on. The editing rules take the key
    // that closed the editor, its text and, from the date editor, the date.
    LRESULT wmEndEdit(int, NMHDR* header, bool&)
    {
        T& l = list();
        const auto* cell = reinterpret_cast<const NMLISTCELL*>(header);
        const uint16_t key = cell->exitKey;
        const std::wstring text = cell->text != nullptr ? std::wstring(cell->text) : std::wstring();
        const bool hasDate = cell->dateTime != nullptr;
        const ListDateTime date = hasDate ? toListDateTime(*cell->dateTime) : ListDateTime{};
        if constexpr (requires { l.onEndEdit(key, text, hasDate, date); }) {
            l.onEndEdit(key, text, hasDate, date);
        } else {
            static_assert(
                !requires { &T::onEndEdit; }, "onEndEdit has another form: adapt wmEndEdit to it");
        }
        return 0;
    }

    LRESULT wmKeyDown(UINT, WPARAM wParam, LPARAM, bool&)
    {
        list().onKeyDown(static_cast<uint32_t>(wParam));
        return 0;
    }

    // The tip keeps its cell, so it does not come back for it.
    LRESULT wmSysKeyDown(UINT, WPARAM, LPARAM, bool& handled)
    {
        titleTip.hide();
        handled = false;
        return 0;
    }

    LRESULT wmTimer(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        handled = list().onTimer(static_cast<uint32_t>(wParam));
        return 0;
    }

    // The editors get the default colours.
    LRESULT wmEditorColour(UINT message, WPARAM wParam, LPARAM lParam, bool&)
    {
        return this->defWindowProc(message, wParam, lParam);
    }

    LRESULT wmMouseMove(UINT, WPARAM wParam, LPARAM lParam, bool&)
    {
        T& l = list();
        if (!l.mouseLeaveTracked) {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = this->hwnd();
            if (TrackMouseEvent(&track))
                l.mouseLeaveTracked = 1;
        }
        l.onMouseMove(static_cast<int32_t>(wParam), pointOf(lParam));
        return 0;
    }

    LRESULT wmButton(UINT message, WPARAM wParam, LPARAM lParam, bool&)
    {
        T& l = list();
        const int32_t keys = static_cast<int32_t>(wParam);
        const ListPoint point = pointOf(lParam);
        switch (message) {
            case WM_LBUTTONDOWN:
                l.onLButtonDown(keys, point);
                break;
            case WM_LBUTTONUP:
                l.onLButtonUp(keys, point);
                break;
            case WM_LBUTTONDBLCLK:
                l.onLButtonDblClk(point);
                break;
            case WM_RBUTTONDOWN:
                l.onRButtonDown(keys, point);
                break;
            case WM_RBUTTONUP:
                l.onRButtonUp(point);
                break;
        }
        return 0;
    }

    LRESULT wmMouseWheel(UINT, WPARAM wParam, LPARAM, bool&)
    {
        list().onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 1;
    }

    LRESULT wmMouseLeave(UINT, WPARAM, LPARAM, bool&)
    {
        T& l = list();
        l.mouseLeaveTracked = 0;
        if (l.hotHeaderColumn != -1) {
            l.hotHeaderColumn = -1;
            l.invalidateHeader();
        }
        if (l.hotItem != -1 || l.hotSubItem != -1) {
            l.hotItem = -1;
            l.hotSubItem = -1;
            l.invalidateWindow();
        }
        return 0;
    }

    // The default procedure draws the frame, scroll bars included.
    LRESULT wmNcPaint(UINT, WPARAM, LPARAM, bool& handled)
    {
        frameInvalid = false;
        handled = false;
        return 0;
    }

    // The paint below (BeginPaint, which also sends WM_NCPAINT) validates everything invalidated so
    // far; nothing runs in between that invalidates again. A paint into a given DC validates nothing.
    LRESULT wmPaint(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        if (wParam == 0)
            forgetInvalidation();
        handled = false;
        return 0;
    }

    // Painting covers the whole client area.
    LRESULT wmEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }

    HCURSOR cursorBeforeWait = nullptr;
    // Whether the whole client area (with an erase) and the frame are invalid and not yet painted.
    bool coversRequest(bool erase) const noexcept
    {
        return clientInvalid && (clientErase || !erase);
    }
    void markClientInvalid(bool erase) noexcept
    {
        clientInvalid = true;
        clientErase = clientErase || erase;
    }
    void forgetInvalidation() noexcept
    {
        clientInvalid = false;
        clientErase = false;
        frameInvalid = false;
    }
    bool clientInvalid = false;
    bool clientErase = false;
    bool frameInvalid = false;

    bool rowToolShown = false;
    ListRect rowToolRect;
    std::wstring rowToolText;
};

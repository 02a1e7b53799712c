#pragma once
// CListWindowImpl<T>: binds the portable list core to a Win32 window. CListWindowBase implements
// the ListHost entries that need no rows and owns the window's resources and auxiliary windows;
// this adds what needs the rows: the three host entries that paint rows or drag a column
// (paintScrollImageBackground, paintScrollImageRow, startColumnDrag) and painting, each through a
// paint model of the rows (ListPaintModel.h) that the base's painter reads; the column drop's
// calls, initialisation and the message table, which translates each window message into a call
// of the core.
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
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "listctrl/ListHost.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/ListConversions.h"
#include "listctrl/win/ListPaintModel.h"
#include "listctrl/win/ListWindowBase.h"
#include "winlayer/ColourMode.h"
#include "winlayer/DoubleBuffer.h"
#include "winlayer/Dpi.h"
#include "winlayer/Handles.h"
#include "winlayer/MessageTable.h"
#include "winlayer/Window.h"

namespace listctrl {

/// Binds the portable list core to a Win32 window: initialisation, painting and the message table.
/// \tparam T the final list class, deriving from a CListImpl and from this class.
template <class T>
class CListWindowImpl : public winlayer::CWindowImpl<T>,
                        public winlayer::CDoubleBufferImpl<T>,
                        public CListWindowBase {
public:
    CListWindowImpl() = default;
    /// Here, not only in the base: destroying the editors sends the list window messages, which
    /// must still find this class's message table whole.
    ~CListWindowImpl() override { destroyAuxiliaryWindows(); }

    /// The list's window; null while there is none.
    HWND listWindow() const noexcept override { return this->hwnd(); }

    /// The "ListCtrl" class (T's traits) with the default window procedure, so that a dialog
    /// template can hold plain list windows to attach to. True when it exists already.
    [[nodiscard]] static bool registerClass() noexcept
    {
        return winlayer::registerWindowClass(T::windowTraits(), DefWindowProcW);
    }

    /// Takes over an existing window and initialises the list in it. False when the window cannot
    /// be subclassed or initialisation fails; the window then keeps the list's procedure but lacks
    /// what failed to load.
    [[nodiscard]] bool attach(HWND window) noexcept
    {
        if (!this->subclassWindow(window))
            return false;
        return initialise();
    }

    /// Creates a list window as a child of parent; null when the window or initialisation fails.
    [[nodiscard]] HWND create(HWND parent, const RECT& rect, UINT_PTR id = 0) noexcept
    {
        if (!registerClass())
            return nullptr;
        HWND window = winlayer::CWindowImpl<T>::create(parent, rect, nullptr, id);
        if (window == nullptr)
            return nullptr;
        // The creation hook binds the window before WM_NCCREATE, so WM_CREATE has initialised it;
        // only a window bound after its creation messages (no hook could be set) is not yet.
        if (!initialised && !initialise()) {
            DestroyWindow(window);
            return nullptr;
        }
        return window;
    }

    /// Resources, metrics and styles, in this order; the first failure ends it. The tooltip, title
    /// tip and drop arrows are made when first needed, which keeps them out of the list's start-up.
    [[nodiscard]] bool initialise() noexcept
    {
        initialised = true;
        T& l = list();
        HWND window = this->hwnd();
        palette = &l.colours;
        listMetrics = &l.metrics;
        attachAccessible();
        dpi = winlayer::dpiForWindow(window);
        if (!loadImages())
            return false;
        if (!loadCursors())
            return false;
        if (!refreshMetrics())
            return false;
        applyWindowStyles(window);
        // Without OLE (not initialised, or refused) the list works, only its columns stay put.
        static_cast<void>(registerColumnDrop());
        return true;
    }

    /// Colours, metrics (from dpi), wheel lines, fonts, row height, themes and (where made already)
    /// the drop arrows and the title tip, made again from the system's current settings; the
    /// editors are lent the new font and palette.
    [[nodiscard]] bool refreshMetrics() noexcept
    {
        T& l = list();
        const winlayer::ColourMode mode = winlayer::currentColourMode();
        const ListColour arrowsBefore = l.colours.dropArrowColour;
        l.setColours(chosenColours(mode));
        refreshEditorBrush(l.colours);
        followScrollBarMode(mode);
        l.setMetrics(withImageSize(listMetricsFor(dpi)));
        UINT lines = 0;
        if (SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
            l.setWheelLines(static_cast<int32_t>(lines));
        const bool fonts = refreshFonts();
        // The core, the title tip and the editors only borrow the fonts; the old ones are gone now
        // whether or not new ones came.
        l.listFont = listFontHandle();
        l.linkFont = linkFontHandle();
        lendLook();
        if (!fonts) {
            destroyTitleTip();
            return false;
        }
        const int rowHeight = rowHeightFor(l.metrics.rowPadding);
        if (rowHeight <= 0)
            return false;
        const bool arrowsChanged =
            rowHeight != l.rowHeight || arrowsBefore != l.colours.dropArrowColour;
        if (rowHeight != l.rowHeight) {
            l.rowHeight = rowHeight;
            l.headerHeight = rowHeight;
            arrowsHeaderHeight = rowHeight;
        }
        if (arrowsChanged && !remakeDropArrows())
            return false;
        l.setThemedHeader(refreshThemes(l.colours));
        return remakeTitleTip();
    }

    /// The palette: the system's in its colour mode (the default), or the program's own. Either
    /// way the list is made again in it and repainted.
    void useOwnColours(const ListColours& colours) noexcept
    {
        ownColours = colours;
        recolour();
    }
    /// Goes back to the system's palette in its colour mode; the list is made again and repainted.
    void followSystemColours() noexcept
    {
        ownColours.reset();
        recolour();
    }
    /// True unless the program gave the list its own palette (useOwnColours).
    bool followsSystemColours() const noexcept { return !ownColours; }

    /// The list at another DPI: what WM_DPICHANGED_AFTERPARENT (and WM_DPICHANGED for a top-level
    /// list) runs with the window's new DPI. Fonts, metrics, themes, cursors and the popups are
    /// made for it, every column scales, and the focused row stays in view. False when a resource
    /// cannot be had (the list keeps what it could make).
    bool applyDpi(int32_t newDpi) noexcept
    {
        if (newDpi <= 0)
            newDpi = kBaseDpi;
        T& l = list();
        // An open editor ends as when the focus leaves it, keeping what was typed.
        l.endEditByFocus();
        closeEditors();
        l.hideTitleTip();
        destroyScaledPopups();
        dpi = newDpi;
        const bool images = loadImages();
        const bool cursors = loadCursors();
        const bool refreshed = refreshMetrics();
        l.onDpiChanged();
        if (dpiChangedHook())
            dpiChangedHook()();
        return images && cursors && refreshed;
    }

    /// Painting of the double-buffer mix-in; before initialisation only the background.
    void doPaint(HDC dc) { paintList(dc, ListPaintModelOf<T>(list())); }

    /// Translates a window message into a call of the core; false for a message the list leaves to
    /// the window's previous procedure.
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Self = CListWindowImpl;
        using Row = winlayer::MessageRow<Self>;
        static constexpr Row table[] = {
            Row::message(WM_CREATE, &Self::wmCreate),
            Row::message(WM_DESTROY, &Self::wmDestroy),
            Row::message(WM_SIZE, &Self::wmSize),
            Row::message(WM_SETFOCUS, &Self::wmFocusChange),
            Row::message(WM_KILLFOCUS, &Self::wmFocusChange),
            Row::message(WM_GETDLGCODE, &Self::wmGetDlgCode),
            Row::message(WM_GETOBJECT, &Self::wmGetObject),
            Row::message(kAccessCallMessage, &Self::wmAccessCall),
            Row::message(WM_HSCROLL, &Self::wmScroll),
            Row::message(WM_VSCROLL, &Self::wmScroll),
            Row::message(WM_CANCELMODE, &Self::wmCancelMode),
            Row::messages(WM_MOUSEFIRST, WM_MOUSEHWHEEL, &Self::wmRelayMouse),
            Row::message(WM_SYSCOLORCHANGE, &Self::wmSystemChange),
            Row::message(WM_FONTCHANGE, &Self::wmSystemChange),
            Row::message(WM_SETTINGCHANGE, &Self::wmSystemChange),
            Row::message(WM_THEMECHANGED, &Self::wmSystemChange),
            Row::message(WM_DPICHANGED_AFTERPARENT, &Self::wmDpiChangedAfterParent),
            Row::message(WM_DPICHANGED, &Self::wmDpiChanged),
            Row::notify(LN_ENDEDIT, &Self::wmEndEdit),
            Row::command(kComboEditorId, CBN_KILLFOCUS, &Self::wmComboFocusLost),
            Row::notify(kDateEditorId, DTN_DROPDOWN, &Self::wmDateCalendarOpened),
            Row::notify(kDateEditorId, DTN_CLOSEUP, &Self::wmDateCalendarClosed),
            Row::message(WM_KEYDOWN, &Self::wmKeyDown),
            Row::message(WM_SYSKEYDOWN, &Self::wmSysKeyDown),
            Row::message(WM_TIMER, &Self::wmTimer),
            Row::message(WM_CTLCOLOREDIT, &Self::wmEditorColour),
            Row::message(WM_CTLCOLORLISTBOX, &Self::wmEditorColour),
            Row::message(WM_SETCURSOR, &Self::wmSetCursor),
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
            // Answers WM_ERASEBKGND as well: painting covers the whole client area.
            Row::template chain<winlayer::CDoubleBufferImpl<T>>(),
            Row::reflect(),
        };
        return winlayer::dispatchMessageTable(*this, table, window, message, wParam, lParam,
                                              result);
    }

    // ---- ListHost entries that paint ----------------------------------------------------------------

    /// Paints the list's background into the smooth-scrolling picture; nothing while there is none.
    void paintScrollImageBackground() override
    {
        paintScrollBackground(ListPaintModelOf<T>(list()));
    }
    /// Paints row `item` into the smooth-scrolling picture at `row`; nothing while there is none.
    void paintScrollImageRow(int32_t item, const ListRect& row) override
    {
        paintScrollRow(ListPaintModelOf<T>(list()), item, row);
    }

    /// The drag of a header item, shown by a picture of the item pressed (when the system can show
    /// one).
    bool startColumnDrag(int32_t position) override
    {
        return dragColumn(ListPaintModelOf<T>(list()), position);
    }

    // ---- The column drop, over the list's own window ----------------------------------------------

    /// Where a drop at this client point would put the dragged column; true when it would move.
    bool columnDragMoved(int32_t x, int32_t y) override { return list().updateDropPosition(x, y); }
    /// The drag left the window: no drop position.
    void columnDragLeft() override { list().leaveDropTarget(); }
    /// Moves the dragged column to the drop position; false when it stays.
    bool columnDropped() override { return list().dropColumn(); }

protected:
    /// The model (the final list class).
    T& list() noexcept { return static_cast<T&>(*this); }
    /// The model (the final list class).
    const T& list() const noexcept { return static_cast<const T&>(*this); }

private:
    // ---- Message handlers, in the order of the table ------------------------------------------------

    LRESULT wmCreate(UINT, WPARAM, LPARAM, bool&) { return initialise() ? 0 : -1; }

    LRESULT wmDestroy(UINT, WPARAM, LPARAM, bool&)
    {
        detachAccessible();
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

    /// Selection colours depend on the focus; a screen reader follows it to the focused row. An
    /// open editor counts as the list's own (it paints in the focused look while editing), so the
    /// focus passing between the list and one of its editors repaints nothing.
    LRESULT wmFocusChange(UINT, WPARAM wParam, LPARAM, bool&)
    {
        const HWND other = reinterpret_cast<HWND>(wParam);
        if (other == nullptr || !IsChild(this->hwnd(), other))
            list().invalidateWindow();
        announceFocus();
        return 0;
    }

    LRESULT wmGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return kListDialogCode; }

    /// The list object for MSAA clients; the system answers for everything else.
    LRESULT wmGetObject(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        const LRESULT object = accessibleObject(wParam, lParam);
        handled = object != 0;
        return object;
    }

    /// A UI Automation provider's call, run here on the list's thread.
    LRESULT wmAccessCall(UINT, WPARAM, LPARAM lParam, bool&) { return runAccessCall(lParam); }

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
        list().onCancelMode();
        return 0;
    }

    /// The tooltip times and shows its tip from the mouse messages it sees; the rows below still
    /// run.
    LRESULT wmRelayMouse(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        handled = false;
        relayToToolTip(message, wParam, lParam);
        return 0;
    }

    LRESULT wmSystemChange(UINT, WPARAM, LPARAM, bool&)
    {
        recolour();
        return 0;
    }

    void recolour() noexcept
    {
        if (!initialised)
            return;
        // A broadcast has nobody to tell of a failure: the list goes on with what could be made.
        static_cast<void>(refreshMetrics());
        list().onMetricsChanged();
    }

    /// A child list learns its new DPI once its parent has been scaled.
    LRESULT wmDpiChangedAfterParent(UINT, WPARAM, LPARAM, bool&)
    {
        applyDpi(winlayer::dpiForWindow(this->hwnd()));
        return 0;
    }

    /// A top-level list gets the new DPI and the rectangle the system suggests for it.
    LRESULT wmDpiChanged(UINT, WPARAM wParam, LPARAM lParam, bool&)
    {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        if (suggested != nullptr)
            SetWindowPos(this->hwnd(), nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        applyDpi(static_cast<int32_t>(HIWORD(wParam)));
        return 0;
    }

    /// Editors report their end here; the list never passes it on.
    LRESULT wmEndEdit(int, NMHDR* header, bool&)
    {
        const auto* cell = reinterpret_cast<const NMLISTCELL*>(header);
        const std::wstring text = cell->text != nullptr ? std::wstring(cell->text) : std::wstring();
        ListDateTime date;
        if (cell->dateTime != nullptr)
            date = toListDateTime(*cell->dateTime);
        list().onEndEdit(cell->item, cell->subItem, cell->exitKey, text,
                         cell->dateTime != nullptr ? &date : nullptr);
        return 0;
    }

    LRESULT wmComboFocusLost(WORD, WORD, HWND, bool&)
    {
        editorComboFocusLost();
        return 0;
    }

    LRESULT wmDateCalendarOpened(int, NMHDR*, bool& handled)
    {
        editorCalendarOpened();
        handled = false;
        return 0;
    }

    LRESULT wmDateCalendarClosed(int, NMHDR*, bool& handled)
    {
        editorCalendarClosed();
        handled = false;
        return 0;
    }

    LRESULT wmKeyDown(UINT, WPARAM wParam, LPARAM, bool&)
    {
        list().onKeyDown(static_cast<uint32_t>(wParam));
        return 0;
    }

    /// The tip keeps its cell, so it does not come back for it.
    LRESULT wmSysKeyDown(UINT, WPARAM, LPARAM, bool& handled)
    {
        hideTitleTip();
        handled = false;
        return 0;
    }

    LRESULT wmTimer(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        handled = list().onTimer(static_cast<uint32_t>(wParam));
        return 0;
    }

    /// The editors get the default colours, or the palette's where it is not the system's.
    LRESULT wmEditorColour(UINT message, WPARAM wParam, LPARAM lParam, bool&)
    {
        HBRUSH brush = editorColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
        if (brush == nullptr)
            return this->defWindowProc(message, wParam, lParam);
        return reinterpret_cast<LRESULT>(brush);
    }

    /// The class cursor is the arrow; answering here keeps the resize and link cursors from
    /// flickering back to it between mouse moves. The query comes before the move's own message,
    /// so the pointer is read where it is now.
    LRESULT wmSetCursor(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
    {
        POINT point{};
        if (reinterpret_cast<HWND>(wParam) != this->hwnd() || LOWORD(lParam) != HTCLIENT ||
            !GetCursorPos(&point) || !ScreenToClient(this->hwnd(), &point)) {
            handled = false;
            return 0;
        }
        setCursor(list().cursorAt(ListPoint{point.x, point.y}));
        return TRUE;
    }

    LRESULT wmMouseMove(UINT, WPARAM wParam, LPARAM lParam, bool&)
    {
        T& l = list();
        if (!l.hoverState().mouseLeaveTracked && trackMouseLeave())
            l.onMouseLeaveTracked();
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
        list().onMouseLeave();
        return 0;
    }

    /// The default procedure draws the frame, scroll bars included.
    LRESULT wmNcPaint(UINT, WPARAM, LPARAM, bool& handled)
    {
        frameValidated();
        handled = false;
        return 0;
    }

    /// The paint below (BeginPaint, which also sends WM_NCPAINT) validates everything invalidated
    /// so far; nothing runs in between that invalidates again. A paint into a given DC validates
    /// nothing.
    LRESULT wmPaint(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        if (wParam == 0)
            forgetInvalidation();
        handled = false;
        return 0;
    }
};

}  // namespace listctrl

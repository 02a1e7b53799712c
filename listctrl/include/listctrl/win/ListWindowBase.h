#pragma once
// CListWindowBase: what the list's window does whatever its row type, compiled once. It implements
// the ListHost entries over the window's HWND (area, invalidation, scroll bars, timers, capture,
// focus, notifications, input state, cursors, text measuring, locale formats, the title tip, the
// row tooltip, the drop arrows, the smooth-scroll picture and the editors) and owns the painting
// resources, cursors, auxiliary windows and drag-and-drop objects. CListWindowImpl<T> adds what
// needs the rows: initialisation, painting, the column drag's picture and the message table.
//
// Conventions:
// - The window is the one listWindow() names; while it is null every call does nothing.
// - ListHost coordinates are the list window's client coordinates; the title tip and the drop
//   arrows are popups, so their rectangles are converted to screen coordinates here.
// - Invalidation coalesces: once the whole client area (or the frame) is invalid, further requests
//   are dropped until WM_PAINT (or WM_NCPAINT) validates it; scroll-bar values are set at once.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/DragDrop.h"
#include "listctrl/win/DropArrows.h"
#include "listctrl/win/ListAccessible.h"
#include "listctrl/win/ListEditors.h"
#include "listctrl/win/ListPaint.h"
#include "listctrl/win/ListResources.h"
#include "listctrl/win/TitleTip.h"
#include "winlayer/Handles.h"
#include "winlayer/ToolTip.h"

namespace listctrl {

/// What every notification of the list carries (WM_NOTIFY, lParam).
struct NMLISTCELL {
    NMHDR hdr;             ///< the list window, its control id and the LN_* code
    int32_t item;          ///< -1 when the event is not on an item
    int32_t subItem;       ///< column index
    uint16_t exitKey;      ///< the key that closed an editor (LN_ENDEDIT only), else 0
    const wchar_t* text;   ///< the editor's text (LN_ENDEDIT only), else null
    SYSTEMTIME* dateTime;  ///< the date editor's value (LN_ENDEDIT from it only), else null
};

/// What the list's window answers to WM_GETDLGCODE: arrows, Tab and characters come to the list;
/// Enter and Esc keep their dialog meaning.
inline constexpr LRESULT kListDialogCode = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
/// The single tool of the list's own tooltip: the hot item's row.
inline constexpr UINT_PTR kRowToolId = 1000;

/// The Win32 side of the list that needs no rows: the ListHost over the window, its popups and
/// resources, and the program's hooks.
class CListWindowBase : public ListHost {
public:
    CListWindowBase() = default;
    CListWindowBase(const CListWindowBase&) = delete;
    CListWindowBase& operator=(const CListWindowBase&) = delete;
    ~CListWindowBase() override { destroyAuxiliaryWindows(); }

    /// The list's window, null while there is none.
    virtual HWND listWindow() const noexcept = 0;

    // ---- ListHost ---------------------------------------------------------------------------------
    ListPoint clientSize() override;
    void invalidate(bool erase) override;
    void invalidateRect(const ListRect& rect, bool erase) override;
    void updateNow() override;
    bool setScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos) override;
    int32_t scrollTrackPos(int32_t bar) override;
    void setTimer(uint32_t id, uint32_t milliseconds) override;
    void killTimer(uint32_t id) override;
    void setCapture() override;
    void releaseCapture() override;
    bool hasCapture() override;
    void setFocus() override;
    bool hasFocus() override;
    void notifyParent(int32_t item, int32_t subItem, int32_t code) override;
    uint32_t tickCount() override;
    bool isShiftDown() override;
    bool isCtrlDown() override;
    ListPoint messagePos() override;
    int32_t mouseScreenX() override;
    void setCursor(ListCursor cursor) override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    int32_t measureText(ListFont font, const std::wstring& text) override;
    int32_t measureWidest(ListFont font, const std::vector<std::wstring_view>& texts) override;
    bool formatLocaleDate(const ListDateTime& time, std::wstring& out) override;
    bool formatLocaleTime(const ListDateTime& time, std::wstring& out) override;
    bool showTitleTip(const ListRect& textBox, const std::wstring& text,
                      const std::wstring& hint) override;
    void hideTitleTip() override;
    void showRowToolTip(const ListRect& row, const std::wstring& text) override;
    void hideRowToolTip() override;
    void showDropArrows(ListPoint boundary) override;
    void hideDropArrows() override;
    bool prepareScrollImage(int32_t width, int32_t height) override;
    void blitScrollImage(const ListRect& destination, int32_t sourceX, int32_t sourceY) override;
    void releaseScrollImage() override;
    bool moveRows(const ListRect& area, int32_t pixels) override;
    bool copyWindowToScrollImage(const ListRect& source, int32_t destinationY) override;
    void postKeyDown(uint32_t virtualKey) override;
    void focusNextDialogControl(bool previous) override;
    bool openEditor(const ListEditorRequest& request) override;
    void listChanged(ListChange change, int32_t item, int32_t index) override;

    // ---- Custom cells ---------------------------------------------------------------------------------
    /// The program's owner-draw hook for CELL_CUSTOM cells (cells/win/CellPaint.h), called for each
    /// custom cell painted; an empty hook (the default) leaves them blank. The list repaints.
    void setCustomCellHook(CustomCellHook hook);
    /// The hook setCustomCellHook gave; empty by default.
    const CustomCellHook& customCellHook() const noexcept { return customCells; }

    // ---- DPI -------------------------------------------------------------------------------------------
    /// Called at the end of applyDpi, with the list's fonts and metrics made for the new DPI: the
    /// program makes again what it lent the list at the old one (cell fonts).
    void setDpiChangedHook(std::function<void()> hook) { dpiChanged = std::move(hook); }
    /// The hook setDpiChangedHook gave; empty by default.
    const std::function<void()>& dpiChangedHook() const noexcept { return dpiChanged; }

    /// \cond internal
    // ---- Window-side state --------------------------------------------------------------------------
    ListResources resources;
    winlayer::Cursor resizeCursor;
    winlayer::Cursor linkCursor;
    winlayer::ToolTip toolTip;
    CDropArrows dropArrows;
    CTitleTip titleTip;
    /// The window's DPI: the one value the list's metrics (ListMetrics.h) are derived from.
    int32_t dpi = kBaseDpi;
    /// The header height the drop arrows are made for, once they are.
    int arrowsHeaderHeight = 0;
    ScrollImage scrollImage;
    CListEditors editors;
    CDragDrop dragDrop;
    /// The list's palette and metrics (set by initialisation): the title tip, the editors and the
    /// drop arrows draw with them.
    const ListColours* palette = nullptr;
    const ListMetrics* listMetrics = nullptr;
    /// The program's own palette; none while the list follows the system's colour mode.
    std::optional<ListColours> ownColours;
    /// Whether the scroll bars were last put in the dark theme class.
    bool darkScrollBars = false;
    /// Screen readers: the list's accessibility model (set by the final class) and its MSAA side.
    ListAccessModel* accessModel = nullptr;
    CListAccessibleWindow accessible;
    bool initialised = false;

protected:
    /// Signed coordinates of a mouse message or a message position: left of or above the window
    /// they are negative.
    static int32_t xOf(LPARAM value) noexcept { return static_cast<int16_t>(LOWORD(value)); }
    static int32_t yOf(LPARAM value) noexcept { return static_cast<int16_t>(HIWORD(value)); }
    static ListPoint pointOf(LPARAM lParam) noexcept { return ListPoint{xOf(lParam), yOf(lParam)}; }

    /// Unshared copies (no LR_SHARED), so the list owns and destroys them; at the cursor size the
    /// system uses at dpi.
    static winlayer::Cursor loadCursor(int id, int dpi) noexcept;
    static void applyWindowStyles(HWND window) noexcept;

    [[nodiscard]] bool loadCursors() noexcept;
    void destroyAuxiliaryWindows() noexcept;
    /// The popups are made on first use; true when the window exists (already or now).
    [[nodiscard]] bool ensureToolTip() noexcept;
    [[nodiscard]] bool ensureTitleTip() noexcept;
    [[nodiscard]] bool ensureDropArrows() noexcept;
    /// The popups made (again) in the list's current font, palette and header height.
    [[nodiscard]] bool makeTitleTip() noexcept;
    [[nodiscard]] bool makeDropArrows() noexcept;
    /// The editors draw with the list's current font, palette and metrics.
    void lendLook() noexcept;
    /// The tooltip times and shows its tip from the mouse messages it sees.
    void relayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        toolTip.relay(listWindow(), message, wParam, lParam);
    }
    // Asks for WM_MOUSELEAVE; false when the system refused.
    [[nodiscard]] bool trackMouseLeave() noexcept;

    /// WM_NCPAINT validates the frame, WM_PAINT (into the window's own DC) everything.
    void frameValidated() noexcept { frameInvalid = false; }
    void forgetInvalidation() noexcept;
    /// \endcond

private:
    bool sameRange(int32_t bar, const SCROLLINFO& wanted) const;
    /// Nothing invalid waits to be painted: what the window shows is the list as it is.
    bool showsCurrentState() const;
    void removeRowTool() noexcept;
    /// Whether the whole client area (with an erase) and the frame are invalid and not yet painted.
    bool coversRequest(bool erase) const noexcept
    {
        return clientInvalid && (clientErase || !erase);
    }
    void markClientInvalid(bool erase) noexcept
    {
        clientInvalid = true;
        clientErase = clientErase || erase;
    }

    CustomCellHook customCells;
    std::function<void()> dpiChanged;
    HCURSOR cursorBeforeWait = nullptr;
    bool clientInvalid = false;
    bool clientErase = false;
    bool frameInvalid = false;
    bool rowToolShown = false;
    ListRect rowToolRect;
    std::wstring rowToolText;
};

}  // namespace listctrl

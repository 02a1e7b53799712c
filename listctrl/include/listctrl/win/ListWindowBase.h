#pragma once
// CListWindowBase: what the list's window does whatever its row type, compiled once. It implements
// the ListHost entries over the window's HWND (area, invalidation, scroll bars, timers, capture,
// focus, notifications, input state, cursors, text measuring, locale formats, the title tip, the
// row tooltip, the drop arrows, the smooth-scroll picture and the editors) and owns the painting
// resources, cursors, auxiliary windows and drag-and-drop objects, which it keeps behind one
// pointer (their headers are the library's own). It paints through the rows' paint model
// (ListPaintModel.h). CListWindowImpl<T> adds what needs the rows: initialisation, the paint model
// of its rows, the column drop's calls and the message table.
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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/cells/win/CellPaint.h"
#include "listctrl/win/ListPaintModel.h"
#include "winlayer/ColourMode.h"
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
/// The control id of the list's drop-list editor, a child of the list window: its notifications
/// come to the list's message table.
inline constexpr UINT kComboEditorId = 0x7E02;
/// The control id of the list's date editor, a child of the list window, likewise.
inline constexpr UINT kDateEditorId = 0x7E03;
/// The private message that runs a UI Automation provider's call on the list's thread.
inline constexpr UINT kAccessCallMessage = WM_USER + 0x0400;

/// Makes the theme library count as absent for themes the lists open from now on, so that they
/// paint their classic look (the showcase's --classic switch, tests); false brings it back. Themes
/// already open stay as they are.
void setThemeLibraryHidden(bool hidden);

// The screen readers' model of the rows (ListAccessibility.h), which the final class sets.
class ListAccessModel;
// The window side's parts, made and destroyed with the window object (ListWindowParts.h).
struct ListResources;
class CDropArrows;
class CTitleTip;
class ScrollImage;
class CListEditors;
class CDragDrop;
class CListAccessibleWindow;
struct ListWindowParts;

/// What the drag of a column asks the list while it runs over the list's own window: the drop
/// target calls these for the list's own datum only.
class ColumnDropSink {
public:
    virtual ~ColumnDropSink() = default;
    /// The pointer at a client point; true when a drop there would move the dragged column.
    virtual bool columnDragMoved(int32_t x, int32_t y) = 0;
    /// The pointer left the list window while dragging.
    virtual void columnDragLeft() = 0;
    /// The column dropped where the last move put it; false when it stays where it was.
    virtual bool columnDropped() = 0;
};

/// The Win32 side of the list that needs no rows: the ListHost over the window, its popups and
/// resources, and the program's hooks.
class CListWindowBase : public ListHost, public ColumnDropSink {
    // First: the references below are bound to its members.
    std::unique_ptr<ListWindowParts> parts;

public:
    CListWindowBase();
    CListWindowBase(const CListWindowBase&) = delete;
    CListWindowBase& operator=(const CListWindowBase&) = delete;
    ~CListWindowBase() override;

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

    /// The font the list draws its texts in (an HFONT), made for the window's DPI; null before
    /// initialisation.
    ListFont listFontHandle() const noexcept;
    /// The font of a hot link (an HFONT), made for the window's DPI; null before initialisation.
    ListFont linkFontHandle() const noexcept;

    /// The module the lists load their bitmap and cursors from: the program's own (the default,
    /// where listctrl_win puts them), or another; null goes back to the default.
    static void setResourceModule(HINSTANCE module) noexcept;
    /// The module setResourceModule chose, else the program's own.
    static HINSTANCE resourceModule() noexcept;

    /// \cond internal
    // ---- Window-side state --------------------------------------------------------------------------
    ListResources& resources;
    winlayer::Cursor resizeCursor;
    winlayer::Cursor linkCursor;
    winlayer::ToolTip toolTip;
    CDropArrows& dropArrows;
    CTitleTip& titleTip;
    /// The window's DPI: the one value the list's metrics (ListMetrics.h) are derived from.
    int32_t dpi = kBaseDpi;
    /// The header height the drop arrows are made for, once they are.
    int arrowsHeaderHeight = 0;
    ScrollImage& scrollImage;
    CListEditors& editors;
    CDragDrop& dragDrop;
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
    CListAccessibleWindow& accessible;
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
    /// The editors draw with the list's current font, palette and metrics, and the row tooltip
    /// speaks in its font.
    void lendLook() noexcept;
    /// The row tooltip speaks in the list's current font.
    void lendToolTipFont() noexcept;
    /// The tooltip times and shows its tip from the mouse messages it sees.
    void relayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) noexcept
    {
        toolTip.relay(listWindow(), message, wParam, lParam);
    }
    // Asks for WM_MOUSELEAVE; false when the system refused.
    [[nodiscard]] bool trackMouseLeave() noexcept;

    // ---- What the window's initialisation and messages do with the parts ----------------------------
    // The bitmap at the window's DPI; false when the resource module lacks it.
    [[nodiscard]] bool loadImages() noexcept;
    // The screen readers' objects over accessModel (when set) for the window; detached, objects
    // handed out earlier answer "gone".
    void attachAccessible() noexcept;
    void detachAccessible() noexcept;
    // The focus event of the focused row or cell after the window gained the keyboard focus.
    void announceFocus() noexcept;
    // The answer to WM_GETOBJECT (0: the system's own) and to kAccessCallMessage.
    LRESULT accessibleObject(WPARAM flags, LPARAM objectId) noexcept;
    static LRESULT runAccessCall(LPARAM call) noexcept;
    // The window as the drop target of its columns' drag (false: no drag and drop, no OLE).
    [[nodiscard]] bool registerColumnDrop() noexcept;
    // The palette of the system's colour mode, or the program's own; the scroll bars follow the
    // mode (set only on a change: a window whose theme is set comes back through WM_THEMECHANGED).
    ListColours chosenColours(winlayer::ColourMode mode) const;
    void followScrollBarMode(winlayer::ColourMode mode) noexcept;
    void refreshEditorBrush(const ListColours& colours) noexcept;
    // The metrics with the image size of the images as loaded (a module without the larger
    // pictures has only the 16-pixel ones).
    ListMetrics withImageSize(ListMetrics metrics) const noexcept;
    // The fonts at the window's DPI; false when one cannot be made (the old ones are gone then).
    [[nodiscard]] bool refreshFonts() noexcept;
    // The row height of the list font with this padding; 0 or less when it cannot be measured.
    int rowHeightFor(int32_t padding) const noexcept;
    // The themes opened again; true when the header is themed.
    bool refreshThemes(const ListColours& colours) noexcept;
    // The popups made again in the current look, where they exist already.
    [[nodiscard]] bool remakeDropArrows() noexcept;
    [[nodiscard]] bool remakeTitleTip() noexcept;
    void destroyTitleTip() noexcept;
    void closeEditors() noexcept;
    // The popups a change of DPI makes anew when next needed: the drop arrows and the tooltip.
    void destroyScaledPopups() noexcept;
    // The editors' notifications.
    void editorComboFocusLost() noexcept;
    void editorCalendarOpened() noexcept;
    void editorCalendarClosed() noexcept;
    // The brush of an editor's WM_CTLCOLOR* with its colours set in dc; null for the defaults.
    HBRUSH editorColours(HWND control, HDC dc) const noexcept;
    // Painting through the rows' paint model: the window, the smooth-scroll picture's background
    // and one of its rows, and the drag of a header item with its picture.
    void paintList(HDC dc, const ListPaintModel& model) const;
    void paintScrollBackground(const ListPaintModel& model) const;
    void paintScrollRow(const ListPaintModel& model, int32_t item, const ListRect& row) const;
    bool dragColumn(const ListPaintModel& model, int32_t position);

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

#pragma once
// ListHost: everything the portable list core needs from the window it lives in.
//
// The Win32 side implements it over its HWND; tests implement it with a recorder. All coordinates
// are client coordinates of the list window unless a name says otherwise. A list without a window
// has the null host (ListNullHost): every step does nothing and reports the neutral value, so the
// core never checks for a missing window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "listctrl/ListTypes.h"

namespace listctrl {

/// The pointer shapes the list shows.
enum class ListCursor { arrow, resize, link };

/// The in-place editors: none, an edit field, a drop list, a date-time picker.
enum class ListEditorKind { none, edit, combo, date };

/// What changed in the list, told to the host after the model changed, for whoever follows the list
/// from outside (screen readers). item is a row, index a column index; -1 where it does not apply.
enum class ListChange {
    selection,         ///< the selection changed in several rows at once (or was cleared)
    selectionSet,      ///< item is now the only selected row
    selectionAdded,    ///< item joined the selection
    selectionRemoved,  ///< item left the selection
    focus,             ///< the focus row or cell was set (it may be the same as before)
    cellText,          ///< the text of the cell (item, index) changed
    rows,              ///< rows moved (a sort), came or went
    columnOrder,       ///< columns moved to other positions
};

/// What an in-place editor is opened with.
struct ListEditorRequest {
    ListEditorKind kind = ListEditorKind::edit;  ///< which editor
    int32_t item = -1;                           ///< the row
    int32_t position = -1;                       ///< the column position
    ListRect rect;                               ///< where, in client coordinates
    CellFlags flags = 0;  ///< the cell's flags (alignment, read-only, character rules)
    std::wstring text;    ///< the text the editor starts with
    std::vector<std::wstring> choices;  ///< what a drop list offers
    ListDateTime date;                  ///< the date a date-time picker starts with, when hasDate
    bool hasDate = false;               ///< false: the date cell is empty
};

/// Everything the portable list core needs from the window it lives in; coordinates are client
/// coordinates.
class ListHost {
public:
    virtual ~ListHost() = default;

    // Window area and repainting.
    virtual ListPoint clientSize() = 0;  ///< width and height of the client area
    /// Marks the whole client area for repainting; erase: its background too.
    virtual void invalidate(bool erase) = 0;
    /// Marks a rectangle for repainting; erase: its background too.
    virtual void invalidateRect(const ListRect& rect, bool erase) = 0;
    /// Paints what is marked now.
    virtual void updateNow() = 0;

    /// Scroll bars (LSB_HORZ or LSB_VERT); the range minimum is always 0. The core calls this only
    /// when a value changed and has already clamped the values as the system would. While rows are
    /// added the vertical maximum changes with every row, so this runs once per row: it must not
    /// redraw the bar each time (a non-redrawing call with a coalesced frame repaint costs next to
    /// nothing; figures in the README's benchmark notes).
    [[nodiscard]] virtual bool setScrollBar(int32_t bar, int32_t max, int32_t page,
                                            int32_t pos) = 0;
    /// The position of the thumb while it is dragged.
    virtual int32_t scrollTrackPos(int32_t bar) = 0;

    // Timers, capture, focus.
    /// Starts (or restarts) the timer with this id.
    virtual void setTimer(uint32_t id, uint32_t milliseconds) = 0;
    /// Stops the timer with this id; nothing when it is not running.
    virtual void killTimer(uint32_t id) = 0;
    /// Sends every mouse message to the list until releaseCapture.
    virtual void setCapture() = 0;
    /// Ends the mouse capture.
    virtual void releaseCapture() = 0;
    /// True while the list holds the mouse capture.
    virtual bool hasCapture() = 0;
    /// Gives the list the keyboard focus.
    virtual void setFocus() = 0;
    /// True while the list (not its editor) has the keyboard focus.
    virtual bool hasFocus() = 0;

    /// Sends WM_NOTIFY with an NMLISTCELL (subItem is already a column index) to the parent.
    virtual void notifyParent(int32_t item, int32_t subItem, int32_t code) = 0;

    // Input state and clock.
    /// Milliseconds since an arbitrary start, wrapping around.
    virtual uint32_t tickCount() = 0;
    /// True while Shift is down.
    virtual bool isShiftDown() = 0;
    /// True while Ctrl is down.
    virtual bool isCtrlDown() = 0;
    virtual ListPoint messagePos() = 0;  ///< the current message's mouse point, client coordinates
    /// The mouse's horizontal screen coordinate (column resizing follows it).
    virtual int32_t mouseScreenX() = 0;

    /// Shows this cursor over the list.
    virtual void setCursor(ListCursor cursor) = 0;
    /// Shows the wait cursor until endWaitCursor.
    virtual void beginWaitCursor() = 0;
    /// Puts back the cursor from before beginWaitCursor.
    virtual void endWaitCursor() = 0;

    /// Text width in a font (null: the list font); -1 when it cannot be measured.
    virtual int32_t measureText(ListFont font, const std::wstring& text) = 0;
    /// The widest of many texts (0 for none); -1 when one cannot be measured. A window measures
    /// them all in one device context; this fallback measures them one by one.
    virtual int32_t measureWidest(ListFont font, const std::vector<std::wstring_view>& texts)
    {
        int32_t widest = 0;
        for (std::wstring_view text : texts) {
            int32_t width = measureText(font, std::wstring(text));
            if (width < 0)
                return -1;
            widest = width > widest ? width : widest;
        }
        return widest;
    }

    /// The user's locale formats of a date-time; false when formatting fails.
    [[nodiscard]] virtual bool formatLocaleDate(const ListDateTime& time, std::wstring& out) = 0;
    /// The time part in the user's locale format; false when formatting fails.
    [[nodiscard]] virtual bool formatLocaleTime(const ListDateTime& time, std::wstring& out) = 0;

    /// Title tip: show over the text box (client coordinates); hide also releases its capture.
    [[nodiscard]] virtual bool showTitleTip(const ListRect& textBox, const std::wstring& text,
                                            const std::wstring& toolTip) = 0;
    /// Hides the title tip and releases its capture; nothing when none shows.
    virtual void hideTitleTip() = 0;

    /// The row tooltip (tool 1000): activate over a row rectangle with a text, or remove it.
    virtual void showRowToolTip(const ListRect& row, const std::wstring& text) = 0;
    /// Removes the row tooltip.
    virtual void hideRowToolTip() = 0;

    /// Header drop arrows pointing at a client point on a column boundary.
    virtual void showDropArrows(ListPoint boundary) = 0;
    /// Hides the drop arrows.
    virtual void hideDropArrows() = 0;

    /// Smooth scrolling: one off-screen picture of width x height, painted by the window side's
    /// background and row painting, then copied to the window frame by frame.
    [[nodiscard]] virtual bool prepareScrollImage(int32_t width, int32_t height) = 0;
    /// Fills the picture with the list's background.
    virtual void paintScrollImageBackground() = 0;
    /// Paints row `item` into the picture at `row` (picture coordinates).
    virtual void paintScrollImageRow(int32_t item, const ListRect& row) = 0;
    /// Copies the picture, from (sourceX, sourceY), to `destination` in the window.
    virtual void blitScrollImage(const ListRect& destination, int32_t sourceX, int32_t sourceY) = 0;
    /// Frees the picture.
    virtual void releaseScrollImage() = 0;
    /// Moves what the window shows in `area` up by `pixels` (down when negative) and invalidates
    /// what comes into view; false, doing nothing, when the window cannot vouch for what it shows.
    [[nodiscard]] virtual bool moveRows(const ListRect& area, int32_t pixels) = 0;
    /// Copies rows the window shows now (source, client coordinates) into the picture at
    /// (0, destinationY), sparing their rendering; false when the window cannot vouch for them.
    [[nodiscard]] virtual bool copyWindowToScrollImage(const ListRect& source,
                                                       int32_t destinationY) = 0;

    /// Posts WM_KEYDOWN with this virtual key to the list window itself.
    virtual void postKeyDown(uint32_t virtualKey) = 0;
    /// Moves the keyboard focus to the next (or previous) control of the dialog the list sits in,
    /// so a keyboard user can leave a list that keeps Tab for its cells; nothing outside a dialog.
    virtual void focusNextDialogControl(bool previous) { (void)previous; }

    /// Opens an in-place editor over the rectangle; false when it cannot be created.
    [[nodiscard]] virtual bool openEditor(const ListEditorRequest& request) = 0;

    /// Runs the OLE drag of a header item (returns when the drag ends); false when it cannot start.
    [[nodiscard]] virtual bool startColumnDrag(int32_t position) = 0;

    /// A change of the kind above; a host nobody follows ignores it.
    virtual void listChanged(ListChange change, int32_t item, int32_t index)
    {
        (void)change;
        (void)item;
        (void)index;
    }
};

/// The host of a list without a window: nothing happens, a zero client size, false, 0 and -1.
class ListNullHost final : public ListHost {
public:
    ListPoint clientSize() override { return ListPoint{}; }
    void invalidate(bool) override {}
    void invalidateRect(const ListRect&, bool) override {}
    void updateNow() override {}
    bool setScrollBar(int32_t, int32_t, int32_t, int32_t) override { return false; }
    int32_t scrollTrackPos(int32_t) override { return 0; }
    void setTimer(uint32_t, uint32_t) override {}
    void killTimer(uint32_t) override {}
    void setCapture() override {}
    void releaseCapture() override {}
    bool hasCapture() override { return false; }
    void setFocus() override {}
    bool hasFocus() override { return false; }
    void notifyParent(int32_t, int32_t, int32_t) override {}
    uint32_t tickCount() override { return 0; }
    bool isShiftDown() override { return false; }
    bool isCtrlDown() override { return false; }
    ListPoint messagePos() override { return ListPoint{}; }
    int32_t mouseScreenX() override { return 0; }
    void setCursor(ListCursor) override {}
    void beginWaitCursor() override {}
    void endWaitCursor() override {}
    int32_t measureText(ListFont, const std::wstring&) override { return -1; }
    bool formatLocaleDate(const ListDateTime&, std::wstring&) override { return false; }
    bool formatLocaleTime(const ListDateTime&, std::wstring&) override { return false; }
    bool showTitleTip(const ListRect&, const std::wstring&, const std::wstring&) override
    {
        return false;
    }
    void hideTitleTip() override {}
    void showRowToolTip(const ListRect&, const std::wstring&) override {}
    void hideRowToolTip() override {}
    void showDropArrows(ListPoint) override {}
    void hideDropArrows() override {}
    bool prepareScrollImage(int32_t, int32_t) override { return false; }
    void paintScrollImageBackground() override {}
    void paintScrollImageRow(int32_t, const ListRect&) override {}
    void blitScrollImage(const ListRect&, int32_t, int32_t) override {}
    void releaseScrollImage() override {}
    bool moveRows(const ListRect&, int32_t) override { return false; }
    bool copyWindowToScrollImage(const ListRect&, int32_t) override { return false; }
    void postKeyDown(uint32_t) override {}
    bool openEditor(const ListEditorRequest&) override { return false; }
    bool startColumnDrag(int32_t) override { return false; }
};

/// The one null host every list without a window shares (it holds no state).
inline ListHost* nullListHost() noexcept
{
    static ListNullHost none;
    return &none;
}

}  // namespace listctrl

#pragma once
// The in-place editors the list opens over a cell, and their owner in the list window.
//
// - CListEdit: a single-line edit for CELL_EDIT cells.
// - CListCombo: a drop list for CELL_DROPLIST cells; its editable form subclasses the combo box's
//   inner edit field, on top of whatever procedure is already there.
// - CListDate: a date-time picker for CELL_DATETIME cells in the light system palette.
// - CDateField (DateField.h): the list's own date field for CELL_DATETIME cells in any other
//   palette (the picker cannot draw its text in the palette's colour).
// Each is a window class of its own derived from the system control, so its handler sees every
// message first. Each wants every key (Enter and Escape end the edit, they never press a dialog's
// buttons), and each reports its end to the list window when it loses the focus, as LN_ENDEDIT
// (an NMLISTCELL with the key that closed it, its text and, from the date editor, its date), then
// hides. The list hands CBN_KILLFOCUS, DTN_DROPDOWN and DTN_CLOSEUP back through rows keyed by code and control
// id. A window is made anew for every edit of its kind, in the list's font and palette (borrowed:
// the list lends them again whenever it makes new ones).
#include <windows.h>

#include <memory>

#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/DateField.h"
#include "listctrl/win/ListWindowBase.h"

namespace listctrl {

class CListEdit;
class CListCombo;
class CListDate;

class CListEditors {
public:
    // Control ids of the editor windows inside the list.
    static constexpr UINT kEditId = 0x7E01;
    static constexpr UINT kComboId = kComboEditorId;
    static constexpr UINT kDateId = kDateEditorId;

    CListEditors() noexcept;
    ~CListEditors();
    CListEditors(const CListEditors&) = delete;
    CListEditors& operator=(const CListEditors&) = delete;

    // The font, palette and metrics the editors use, also an open editor's font from now on.
    void useLook(HFONT font, const ListColours& colours, const ListMetrics& metrics) noexcept;
    // Opens the editor the request names as a child of the list window, shown and holding the
    // focus; false when its window or (drop list) its parts cannot be had, or there is no font.
    [[nodiscard]] bool open(HWND list, const ListEditorRequest& request) noexcept;
    // Destroys the editor windows without reporting an end (the list window goes).
    void close() noexcept;

    // Whether a control that asks the list for its colours (WM_CTLCOLOREDIT) is to get the
    // palette's. The date picker's field takes the ground it is given but draws its text in the
    // system's colour whatever it is told, so it keeps the system's colours altogether (it is
    // open only in the light system palette; the list's own date field asks for nothing).
    static bool takesPaletteColours(HWND control) noexcept;

    // What the list hands back from its editors.
    void comboFocusLost();
    void dateCalendarOpened() noexcept;
    void dateCalendarClosed() noexcept;

private:
    std::unique_ptr<CListEdit> edit;
    std::unique_ptr<CListCombo> combo;
    std::unique_ptr<CListDate> date;
    CDateField dateField;
    HFONT font = nullptr;
    ListColours colours;
    ListMetrics metrics;
};

}  // namespace listctrl

#pragma once
// The in-place editors the list opens over a cell, and their owner in the list window.
//
// - CListEdit: a single-line edit for CELL_EDIT cells.
// - CListCombo: a drop list for CELL_DROPLIST cells; its editable form subclasses the combo box's
//   inner edit field, on top of whatever procedure is already there.
// - CListDate: a date-time picker for CELL_DATETIME cells.
// Each reports its end to the list window as LN_ENDEDIT (an NMLISTCELL with the key that closed
// it, its text and, from the date editor, its date); the list hands CBN_KILLFOCUS and
// DTN_CLOSEUP back to the editor they came from through rows keyed by code and control id.
//
// The editor windows are not built yet: open refuses every request, so a cell stays as it is.
#include <windows.h>

#include "listctrl/ListHost.h"

namespace listctrl {

class CListEdit;
class CListCombo;
class CListDate;

class CListEditors {
public:
    // Opens the editor the request names as a child of the list window; false when it cannot.
    bool open(HWND list, const ListEditorRequest& request) noexcept;
    // Closes an open editor without reporting an end.
    void close() noexcept;
};

}  // namespace listctrl

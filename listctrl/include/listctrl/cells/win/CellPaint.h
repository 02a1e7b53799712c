#pragma once
// A program's owner-draw hook for CELL_CUSTOM cells (CListWindowBase::setCustomCellHook) and what
// it is given.
#include <windows.h>

#include <functional>
#include <string_view>

#include "listctrl/ListTypes.h"

namespace listctrl {

/// What a program's owner-draw hook for CELL_CUSTOM cells is given. The DC is clipped to the cell
/// and its state is put back after the hook; the list painted nothing of the cell but the row's
/// selection under it.
struct CustomCellDraw {
    HDC dc;                  ///< clipped to the cell; its state is put back after the hook
    RECT cell;               ///< the cell's rectangle in the DC
    int32_t item;            ///< the row
    int32_t index;           ///< the column index
    int32_t position;        ///< the column position
    std::wstring_view text;  ///< the cell's text, valid during the call
    CellFlags flags;         ///< the cell's flags (its column's when it has none)
    bool selected;           ///< the row is selected
    bool focusCell;          ///< the cell is the focus cell (cell focus mode)
    bool hot;                ///< the pointer is over the cell
    bool focused;            ///< the list (or its editor) has the keyboard focus
    bool themed;             ///< the themed look
};
/// A program's owner-draw hook for CELL_CUSTOM cells (setCustomCellHook); an empty one draws
/// nothing.
using CustomCellHook = std::function<void(const CustomCellDraw&)>;

}  // namespace listctrl

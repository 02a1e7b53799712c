#pragma once
// CELL_CUSTOM: a cell the list does not draw; the program draws it through the list window's
// owner-draw hook (cells/win/CustomCellPaint.h), and nothing shows where it sets none. Its text is
// the program's: screen readers hear it, the tip never shows it (the list cannot know whether the
// drawing shows it whole).
#include "listctrl/cells/CellKind.h"

namespace listctrl {

/// CELL_CUSTOM: drawn by the program's owner-draw hook; its text is read to screen readers.
struct CustomCell : CellKindBase<CustomCell> {
    static constexpr CellFormat format = CELL_CUSTOM;  ///< CELL_CUSTOM

    /// No tip: the list cannot know whether the drawing shows the text whole.
    template <class L>
    static std::wstring tipText(const L&, int32_t, int32_t)
    {
        return {};
    }
};

}  // namespace listctrl

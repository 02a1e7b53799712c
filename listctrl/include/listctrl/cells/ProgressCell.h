#pragma once
// CELL_PROGRESS: a bar filled to the number its text reads as (0 to 100). It has no text to show
// in a tip, is named by its column, names no row and tells screen readers its percentage.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

/// CELL_PROGRESS: a bar filled to its number (0 to 100), read as a percentage.
struct ProgressCell : CellKindBase<ProgressCell> {
    static constexpr CellFormat format = CELL_PROGRESS;           ///< CELL_PROGRESS
    static constexpr AccessRole role = AccessRole::progressBar;   ///< a progress bar
    static constexpr AccessName accessName = AccessName::column;  ///< named by its column
    static constexpr bool namesRow = false;                       ///< a bar names no row

    /// No tip: a bar has no text to show.
    template <class L>
    static std::wstring tipText(const L&, int32_t, int32_t)
    {
        return {};
    }
    /// The percentage as painted, e.g. "50%".
    template <class L>
    static std::wstring accessValue(const L& list, int32_t item, int32_t index)
    {
        const double percent = L::progressPercent(list.itemTextView(item, index));
        return std::to_wstring(static_cast<int32_t>(percent)) + L"%";
    }
};

}  // namespace listctrl

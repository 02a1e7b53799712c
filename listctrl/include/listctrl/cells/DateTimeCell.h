#pragma once
// CELL_DATETIME: a stored date and time (YYYYMMDDhhmmss) shown in the user's format and edited in
// a date-time picker.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

/// CELL_DATETIME: a stored YYYYMMDDhhmmss date shown in the user's format, edited in a picker.
struct DateTimeCell : CellKindBase<DateTimeCell> {
    static constexpr CellFormat format = CELL_DATETIME;             ///< CELL_DATETIME
    static constexpr ListEditorKind editor = ListEditorKind::date;  ///< the date-time picker

    /// The date in the user's format (formatItemDate).
    template <class L>
    static std::wstring shownText(const L& list, int32_t item, int32_t index)
    {
        return list.formatItemDate(item, index);
    }
};

}  // namespace listctrl

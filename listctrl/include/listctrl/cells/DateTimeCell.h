#pragma once
// CELL_DATETIME: a stored date and time (YYYYMMDDhhmmss) shown in the user's format and edited in
// a date-time picker.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

struct DateTimeCell : CellKindBase<DateTimeCell> {
    static constexpr CellFormat format = CELL_DATETIME;
    static constexpr ListEditorKind editor = ListEditorKind::date;

    template <class L>
    static std::wstring shownText(const L& list, int32_t item, int32_t index)
    {
        return list.formatItemDate(item, index);
    }
};

}  // namespace listctrl

#pragma once
// CELL_LINK: text that a click follows (LN_LINKCLICK to the parent); underlined in the link colour
// while the pointer is over it, unless it is read-only.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

/// CELL_LINK: text a click follows (LN_LINKCLICK to the parent), underlined while hot.
struct LinkCell : CellKindBase<LinkCell> {
    static constexpr CellFormat format = CELL_LINK;       ///< CELL_LINK
    static constexpr AccessRole role = AccessRole::link;  ///< a link
    static constexpr bool link = true;                    ///< the pointer over it is a hand

    /// Shows the link cursor and tells the parent (LN_LINKCLICK).
    template <class L>
    static void press(L& list, int32_t item, int32_t position, int32_t)
    {
        list.host->setCursor(ListCursor::link);
        list.notifyParent(item, position, LN_LINKCLICK);
    }
};

}  // namespace listctrl

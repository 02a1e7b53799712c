#pragma once
// CELL_DROPLIST: one of the cell's (or its column's) choices, picked in a drop list; painted as text.
#include "listctrl/cells/TextCell.h"

namespace listctrl {

/// CELL_DROPLIST: one of the choices, picked in a drop list; painted as text.
struct DropListCell : TextCell {
    static constexpr CellFormat format = CELL_DROPLIST;              ///< CELL_DROPLIST
    static constexpr ListEditorKind editor = ListEditorKind::combo;  ///< the drop list
};

}  // namespace listctrl

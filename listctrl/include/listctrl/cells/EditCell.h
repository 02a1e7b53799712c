#pragma once
// CELL_EDIT: text edited in place in a single-line edit; painted as text.
#include "listctrl/cells/TextCell.h"

namespace listctrl {

/// CELL_EDIT: text edited in place in a single-line edit; painted as text.
struct EditCell : TextCell {
    static constexpr CellFormat format = CELL_EDIT;                 ///< CELL_EDIT
    static constexpr ListEditorKind editor = ListEditorKind::edit;  ///< the edit field
};

}  // namespace listctrl

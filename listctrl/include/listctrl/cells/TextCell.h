#pragma once
// CELL_TEXT: text that is shown and never edited in place. Every answer is the kind base's.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

/// CELL_TEXT: text that is shown and never edited in place.
struct TextCell : CellKindBase<TextCell> {
    static constexpr CellFormat format = CELL_TEXT;  ///< CELL_TEXT
};

}  // namespace listctrl

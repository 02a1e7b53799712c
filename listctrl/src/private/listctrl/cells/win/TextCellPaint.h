#pragma once
// The painting of text cells (and of the kinds that paint as text: edit and drop-list cells).
#include "listctrl/cells/TextCell.h"
#include "listctrl/cells/win/CellPainting.h"

namespace listctrl {

inline void paintCellKind(const TextCell&, CellPainting& cell)
{
    if (cell.paintGround())
        cell.drawText(cell.value);
}

}  // namespace listctrl

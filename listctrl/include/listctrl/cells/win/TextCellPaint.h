#pragma once
// The painting of text cells (and of the kinds that paint as text: edit and drop-list cells).
#include "listctrl/cells/TextCell.h"
#include "listctrl/cells/win/CellPaint.h"

namespace listctrl {

template <class L>
void paintCellKind(const TextCell&, CellPainting<L>& cell)
{
    if (cell.paintGround())
        cell.drawText(cell.value);
}

}  // namespace listctrl

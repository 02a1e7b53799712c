#pragma once
// The painting of date cells: the date in the user's format.
#include "listctrl/cells/DateTimeCell.h"
#include "listctrl/cells/win/CellPaint.h"

namespace listctrl {

template <class L>
void paintCellKind(const DateTimeCell&, CellPainting<L>& cell)
{
    if (cell.paintGround())
        cell.drawText(DateTimeCell::shownText(cell.list, cell.item, cell.index));
}

}  // namespace listctrl

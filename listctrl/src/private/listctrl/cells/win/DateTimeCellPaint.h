#pragma once
// The painting of date cells: the date in the user's format.
#include "listctrl/cells/DateTimeCell.h"
#include "listctrl/cells/win/CellPainting.h"

namespace listctrl {

inline void paintCellKind(const DateTimeCell&, CellPainting& cell)
{
    if (cell.paintGround())
        cell.drawText(DateTimeCell::shownText(cell.list, cell.item, cell.index));
}

}  // namespace listctrl

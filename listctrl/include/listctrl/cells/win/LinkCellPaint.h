#pragma once
// The painting of link cells: their text, underlined in the link colour while the pointer is over
// a link that is not read-only.
#include "listctrl/cells/LinkCell.h"
#include "listctrl/cells/win/CellPaint.h"

namespace listctrl {

template <class L>
void paintCellKind(const LinkCell&, CellPainting<L>& cell)
{
    if (!cell.paintGround())
        return;
    const L& list = cell.list;
    if (cell.item == list.hotItem && cell.position == list.hotSubItem &&
        !(cell.flags & CELLF_READONLY)) {
        cell.font = cell.scene.resources.linkFont.get();
        cell.text = toColorRef(cell.scene.colours.linkColour);
    }
    cell.drawText(cell.value);
}

}  // namespace listctrl

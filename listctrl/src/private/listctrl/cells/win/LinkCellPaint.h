#pragma once
// The painting of link cells: their text, underlined in the link colour while the pointer is over
// a link that is not read-only.
#include "listctrl/cells/LinkCell.h"
#include "listctrl/cells/win/CellPainting.h"

namespace listctrl {

inline void paintCellKind(const LinkCell&, CellPainting& cell)
{
    if (!cell.paintGround())
        return;
    const ListPaintModel& list = cell.list;
    if (cell.item == list.hotItem && cell.position == list.hotSubItem &&
        !(cell.flags & CELLF_READONLY)) {
        cell.font = cell.scene.resources.linkFont.get();
        // Over the classic selection the link keeps a colour made for that ground.
        const bool overSelection = cell.selected && !cell.focusCell && !cell.scene.themed;
        cell.text = toColorRef(overSelection ? cell.scene.colours.selectedLinkColour
                                             : cell.scene.colours.linkColour);
    }
    cell.drawText(cell.value);
}

}  // namespace listctrl

#pragma once
// The painting of custom cells: the program's owner-draw hook, given the DC clipped to the cell
// (its state put back afterwards), the cell's rectangle and its state; nothing without a hook.
#include "listctrl/cells/CustomCell.h"
#include "listctrl/cells/win/CellPainting.h"
#include "winlayer/Handles.h"

namespace listctrl {

inline void paintCellKind(const CustomCell&, CellPainting& cell)
{
    const CustomCellHook* hook = cell.scene.custom;
    if (hook == nullptr || !*hook)
        return;
    const ListPaintModel& list = cell.list;
    winlayer::SavedDC saved(cell.dc);
    IntersectClipRect(cell.dc, cell.cell.left, cell.cell.top, cell.cell.right, cell.cell.bottom);
    const CustomCellDraw draw{cell.dc,
                              cell.cell,
                              cell.item,
                              cell.index,
                              cell.position,
                              list.itemTextView(cell.item, cell.index),
                              list.getItemFlags(cell.item, cell.index),
                              cell.selected,
                              cell.focusCell,
                              cell.item == list.hotItem && cell.position == list.hotSubItem,
                              cell.scene.focused,
                              cell.scene.themed};
    (*hook)(draw);
}

}  // namespace listctrl

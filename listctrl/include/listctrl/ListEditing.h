#pragma once
// In-place editing (included by ListImpl.h): opening an editor (at once or by timer 1002) and
// taking its end.
//
// The list decides whether and where an editor opens; the host creates the editor window over the
// rectangle. A cell that needs no editor, or a read-only one, counts as handled.
#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
void CListImpl<T>::onEditTimer()
{
    host->killTimer(TIMER_EDIT_DELAY);
    int32_t item = -1, position = -1;
    if (getFocusItem(item, position))
        editItem(item, position);
}

template <class T>
bool CListImpl<T>::editItem(int32_t item, int32_t position)
{
    if (!ensureVisible(item, position))
        return false;
    if (!host->hasFocus())
        return false;
    ListRect rect;
    if (!getCellRect(item, position, rect))
        return false;
    int32_t index = columnIndexAt(position);
    CellFlags flags = getItemFlags(item, index);
    if (flags & CELLF_READONLY)
        return true;

    ListEditorRequest request;
    switch (getItemFormat(item, index)) {
        case CELL_EDIT:
            request.kind = ListEditorKind::edit;
            request.text = getItemText(item, index);
            break;
        case CELL_DATETIME:
            request.kind = ListEditorKind::date;
            request.hasDate = getItemDate(item, index, request.date);
            break;
        case CELL_DROPLIST:
            request.kind = ListEditorKind::combo;
            request.text = getItemText(item, index);
            break;
        default:
            return true;
    }
    request.item = item;
    request.position = position;
    request.rect = rect;
    request.flags = flags;

    // The focus cell shows its editing look before the editor covers it.
    editing = true;
    host->invalidate(true);
    host->updateNow();
    bool opened = false;
    if (request.kind != ListEditorKind::combo || getItemChoices(item, index, request.choices))
        opened = host->openEditor(request);
    if (!opened)
        editing = false;
    return opened;
}

// What the closed editor's value does to the cell comes here with the editors; until they exist no
// editor ends, and an end that arrives changes nothing.
template <class T>
void CListImpl<T>::onEndEdit(uint16_t, const std::wstring&, bool, const ListDateTime&)
{
}

}  // namespace listctrl

#pragma once
// The column drag's logic (included by ListImpl.h): when a header press becomes a drag, where the
// dragged column would drop, what the drop does and moving the column there. The window side runs
// the OLE drag itself (host->startColumnDrag) and asks this logic while it runs.
//
// What exists so far: the hand-over from a header press to the drag. The drop position, its effect
// and the move come here with the drag.
#include <cstdint>

#include "listctrl/ListImpl.h"

namespace listctrl {

// A press on a header item never becomes a rubber band: a band begun at 4 pixels would outlive
// the column drag that starts at 5.
template <class T>
void CListImpl<T>::dragHeaderPress(int32_t dx, int32_t dy)
{
    if (dx > 4 || dy > 4)
        beginColumnDrag();
}

// Starts the drag of the pressed column; no drag runs yet, so the press simply stays.
template <class T>
void CListImpl<T>::beginColumnDrag()
{
}

}  // namespace listctrl

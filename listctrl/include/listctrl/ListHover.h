#pragma once
// Hover (included by ListImpl.h): the hot item and cell under the mouse, the header's hot item,
// and the title tip's decisions (which cell's text is cut off and gets a tip, and when it goes).
//
// What exists so far: the title tip goes away with every scroll, press and key that moves the
// cells, and leaving the window clears the hot state. Hover tracking over cells and the title
// tip's show decision come here.
#include "listctrl/ListImpl.h"

namespace listctrl {

template <class T>
void CListImpl<T>::hideTitleTip()
{
    titleTipItem = -1;
    titleTipPosition = -1;
    host->hideTitleTip();
}

// The mouse left the window: nothing is hot any more, and the window tracks the next entry anew.
template <class T>
void CListImpl<T>::onMouseLeave()
{
    mouseLeaveTracked = 0;
    if (hotHeaderColumn != -1) {
        hotHeaderColumn = -1;
        invalidateHeader();
    }
    if (hotItem != -1 || hotSubItem != -1) {
        hotItem = -1;
        hotSubItem = -1;
        invalidateWindow();
    }
}

}  // namespace listctrl

#pragma once
// The tests' way into the facets' private state of CListImpl (ListState.h), for a state that no
// input reaches directly or only through a long gesture. Product code never includes this.
#include "listctrl/ListImpl.h"

namespace listctrl {

struct ListStatePeer {
    template <class T>
    static PressState& press(CListImpl<T>& list)
    {
        return list.press_;
    }
    template <class T>
    static HeaderState& header(CListImpl<T>& list)
    {
        return list.header_;
    }
    template <class T>
    static HoverState& hover(CListImpl<T>& list)
    {
        return list.hover_;
    }
    template <class T>
    static ScrollState& scroll(CListImpl<T>& list)
    {
        return list.scroll_;
    }
    template <class T>
    static SmoothScrollState& smoothScroll(CListImpl<T>& list)
    {
        return list.smooth_;
    }
    template <class T>
    static EditState& edit(CListImpl<T>& list)
    {
        return list.edit_;
    }
    template <class T>
    static ColumnDragState& columnDrag(CListImpl<T>& list)
    {
        return list.drag_;
    }
    template <class T>
    static KeyboardState& keyboard(CListImpl<T>& list)
    {
        return list.keyboard_;
    }
};

}  // namespace listctrl

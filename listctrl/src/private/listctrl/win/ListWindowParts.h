#pragma once
// What CListWindowBase owns behind its one pointer: the painting resources, the popups, the
// smooth-scroll picture, the editors, the drag-and-drop objects and the screen readers' side.
// Their headers (OLE, oleacc, the themes) stay out of the programs' translation units.
#include "listctrl/win/DragDrop.h"
#include "listctrl/win/DropArrows.h"
#include "listctrl/win/ListAccessible.h"
#include "listctrl/win/ListEditors.h"
#include "listctrl/win/ListPaint.h"
#include "listctrl/win/ListResources.h"
#include "listctrl/win/ListWindowBase.h"
#include "listctrl/win/TitleTip.h"

namespace listctrl {

struct ListWindowParts {
    ListResources resources;
    CDropArrows dropArrows;
    CTitleTip titleTip;
    ScrollImage scrollImage;
    CListEditors editors;
    CDragDrop dragDrop;
    CListAccessibleWindow accessible;
};

}  // namespace listctrl

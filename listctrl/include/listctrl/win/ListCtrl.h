#pragma once
// CListCtrl<Data>: the list control that applications use, the model with one Data value per row
// (CListCtrlData) joined to its Win32 window (CListWindowImpl). CListVirtualCtrl<Source> is the
// same window over rows that stay with their owner (CListVirtualData). Everything of the list
// control is in namespace listctrl (its window layer in winlayer), so it links beside other window
// libraries.
//
//     using listctrl::CListCtrl;
//     CListCtrl<Tag*>::registerClass();                // before a dialog template makes "ListCtrl" windows
//     CListCtrl<Tag*> used;
//     used.attach(GetDlgItem(dialog, IDC_USEDLIST));   // or used.create(parent, rect, id)
//     used.addColumn(L"", 0, 8, true, listctrl::CELL_CHECKBOX3, 0);
//     int item = used.addItem(L"1", -1, 0, 0);
//     used.setItemData(item, tag);
//
// Conventions: the object is its own ListHost; it is neither copied nor moved (the window refers
// to it). Where the model and the host share a name, the model's is the one callers get.
#include <windows.h>

#include "listctrl/ListAccessibility.h"
#include "listctrl/ListCtrlData.h"
#include "listctrl/ListVirtualData.h"
#include "listctrl/win/ListWindow.h"

namespace listctrl {

/// A list model joined to its Win32 window: the object is the model, the window and its own host.
/// \tparam Model CListCtrlData<Data> or CListVirtualData<Source>; neither copied nor moved, since
/// the window refers to the object.
template <class Model>
class CListWindowed : public Model, public CListWindowImpl<CListWindowed<Model>> {
public:
    /// The window side of the list.
    using Window = CListWindowImpl<CListWindowed<Model>>;

    /// The "ListCtrl" window class and the styles of a list that create makes.
    static winlayer::WindowTraits windowTraits() noexcept
    {
        return {.className = L"ListCtrl",
                .classStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                .cursor = winlayer::kArrowCursor,
                .background = COLOR_WINDOW,
                .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                .exStyle = 0};
    }

    CListWindowed()
    {
        Model::host = static_cast<ListHost*>(this);
        Window::accessModel = &accessibility;
    }
    ~CListWindowed() override
    {
        Window::detachAccessible();
        Window::accessModel = nullptr;
        Model::host = nullListHost();
    }
    CListWindowed(const CListWindowed&) = delete;
    CListWindowed& operator=(const CListWindowed&) = delete;

    using Model::clientSize;
    using Model::hideTitleTip;
    using Model::notifyParent;
    /// Two operations of one name: the hover decision at a point and the window's tip over a box.
    using Model::showTitleTip;
    using Window::showTitleTip;

    /// What screen readers read of the list; the application names the list and untitled columns.
    CListAccessibility<Model> accessibility{*this};
};

/// The list control with its rows stored in it, each with one Data value (see CListCtrlData).
template <class Data>
using CListCtrl = CListWindowed<CListCtrlData<Data>>;

/// The list control over rows that stay with their owner (see CListVirtualData).
template <class Source>
using CListVirtualCtrl = CListWindowed<CListVirtualData<Source>>;

}  // namespace listctrl

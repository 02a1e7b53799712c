#pragma once
// The list's MSAA side: IAccessible objects over the accessibility model, handed out for
// WM_GETOBJECT, and the WinEvents that announce the list's changes.
//
// Conventions:
// - The list, its header and each row are objects of their own (they have children); header items
//   and cells are simple children of theirs, numbered 1 + display position. The list object also
//   takes the model's negative ids of header items and cells, which the events name.
// - Objects reach the list through a shared link that the window clears when it goes: an object a
//   client still holds then answers RPC_E_DISCONNECTED instead of touching a freed list.
// - Every call arrives on the list's thread (the objects live in its apartment), so the model is
//   read and changed there like for any message.
#include <windows.h>
#include <oleacc.h>

#include <cstdint>
#include <memory>

#include "listctrl/ListAccessibility.h"
#include "winlayer/Handles.h"

namespace listctrl {

struct AccessLink {
    ListAccessModel* model = nullptr;
    HWND window = nullptr;
};

// The MSAA object of an element with children (the list, the header or a row); null when memory
// runs out.
winlayer::ComPtr<IAccessible> makeListAccessible(const std::shared_ptr<AccessLink>& link,
                                                 const AccessElement& self);

// The window's part: answers WM_GETOBJECT and raises the WinEvents.
class CListAccessibleWindow {
public:
    CListAccessibleWindow() = default;
    CListAccessibleWindow(const CListAccessibleWindow&) = delete;
    CListAccessibleWindow& operator=(const CListAccessibleWindow&) = delete;
    ~CListAccessibleWindow() { detach(); }

    void attach(ListAccessModel& model, HWND window);
    // Objects handed out earlier answer "gone" from now on.
    void detach() noexcept;

    // The answer to WM_GETOBJECT: the list object for OBJID_CLIENT; 0 (the system's own answer) for
    // every other object or when the list is not attached.
    LRESULT getObject(WPARAM flags, LPARAM objectId);

    // WinEvents for a change the list reported.
    void announce(ListChange change, int32_t item, int32_t index);
    // The focus event of the focused row or cell after the window gained the keyboard focus.
    void focusChanged();

private:
    void raise(const AccessEvent& event) const;
    std::shared_ptr<AccessLink> link;
};

}  // namespace listctrl

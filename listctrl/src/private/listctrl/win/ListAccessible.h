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

#include <atomic>
#include <cstdint>
#include <memory>

#include "listctrl/ListAccessibility.h"
#include "winlayer/Handles.h"

namespace listctrl {

// Read on any thread (UI Automation calls arrive on threads of its own); cut on the list's.
class AccessLink {
public:
    AccessLink(ListAccessModel* model, HWND window) noexcept : model_(model), window_(window) {}
    ListAccessModel* model() const noexcept { return model_.load(); }
    HWND window() const noexcept { return window_.load(); }
    void cut() noexcept
    {
        model_ = nullptr;
        window_ = nullptr;
    }

private:
    std::atomic<ListAccessModel*> model_;
    std::atomic<HWND> window_;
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

    // The answer to WM_GETOBJECT: the MSAA list object for OBJID_CLIENT, the UI Automation root
    // provider for UiaRootObjectId; 0 (the system's own answer) for every other object or when the
    // list is not attached.
    LRESULT getObject(WPARAM flags, LPARAM objectId);

    // WinEvents and UI Automation events for a change the list reported, once a client of either
    // has asked for the list's object.
    void announce(ListChange change, int32_t item, int32_t index);
    // The focus event of the focused row or cell after the window gained the keyboard focus.
    void focusChanged();

    // What objects handed out reach the list through; for tests that call providers directly.
    const std::shared_ptr<AccessLink>& sharedLink() const noexcept { return link; }

private:
    void raise(const AccessEvent& event) const;
    std::shared_ptr<AccessLink> link;
    bool msaaClient = false;  // an MSAA client asked for the list object
    bool uiaClient = false;   // a UI Automation client asked for the root
};

}  // namespace listctrl

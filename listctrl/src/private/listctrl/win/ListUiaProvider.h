#pragma once
// The list's UI Automation side: one provider per element of the accessibility model (the list as
// a DataGrid with Grid, Table and Selection; its Header of HeaderItems; DataItems with
// SelectionItem; cells with GridItem and TableItem, check boxes with Toggle, links and header
// items with Invoke), and the events that follow the list's changes.
//
// Conventions:
// - Clients call providers on threads of their own. Every call is run on the list's thread (a
//   private message sent to the list window) and reads the model there, as a message would.
// - A provider whose element is gone (its row or column, or the whole list) answers
//   UIA_E_ELEMENTNOTAVAILABLE.
#include <windows.h>

#include <memory>

#include "listctrl/ListAccessibility.h"
#include "listctrl/win/ListAccessible.h"
#include "listctrl/win/ListWindowBase.h"
#include "listctrl/win/UiaApi.h"
#include "winlayer/Handles.h"

namespace listctrl {

// Runs a provider call on the list's thread (kAccessCallMessage, ListWindowBase.h). lParam names a
// call registered by a thread of this process that is waiting for it; anything else is ignored
// (the message may come from anywhere).
LRESULT runAccessCall(LPARAM call) noexcept;

// The provider of an element; null when memory runs out.
winlayer::ComPtr<IRawElementProviderSimple> makeListUiaProvider(
    const std::shared_ptr<AccessLink>& link, const AccessElement& element);

// The UI Automation event of an announcement, when a client listens.
void raiseUiaEvent(const std::shared_ptr<AccessLink>& link, const AccessEvent& event);

}  // namespace listctrl

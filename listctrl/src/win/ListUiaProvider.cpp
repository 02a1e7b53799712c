/*
 * Presents the list to UI Automation clients as a tree of small provider objects, each holding a
 * shared link to the list and the description of one element. Client calls may arrive on any
 * thread: the provider's call helper wraps the work, onListThread sends it to the list's window,
 * and runAccessCall runs it there, where the ListAccessModel is asked for the answer. Elements in
 * an answer go out as new providers from makeListUiaProvider. In the other direction,
 * raiseUiaEvent reports the list's changes to listening clients through functions that
 * uiaFunctions loads at run time.
 */
#include "listctrl/win/ListUiaProvider.h"

#include <oleauto.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "winlayer/ComObject.h"

namespace listctrl {
namespace {

using winlayer::ComPtr;
using Provider = ComPtr<IRawElementProviderSimple>;

// ---- Calls on the list's thread ---------------------------------------------------------------

struct AccessCall {
    // Usually refers to the waiting caller's locals, so it must not run after onListThread has
    // returned.
    std::function<HRESULT()> work;
    // Stands until the work has run and runAccessCall stores its result.
    HRESULT result = UIA_E_ELEMENTNOTAVAILABLE;
};

// Guards the set below. As a function-local static it is ready on first use, whichever thread
// comes first.
std::mutex& callsLock()
{
    static std::mutex lock;
    return lock;
}
// Addresses of the calls now waiting in onListThread. runAccessCall follows a message's pointer
// only if it finds it here. Touch the set only while holding callsLock.
std::set<AccessCall*>& pendingCalls()
{
    static std::set<AccessCall*> calls;
    return calls;
}

// The caller waits in SendMessage until the list's thread has run the call, so the call (and what
// its work refers to) lives until then; no time-out could guarantee that.
HRESULT onListThread(const AccessLink& link, std::function<HRESULT()> work)
{
    HWND window = link.window();
    if (window == nullptr)
        return UIA_E_ELEMENTNOTAVAILABLE;
    // On the list's own thread the work runs directly, with no message and no entry in the set.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        return work();
    AccessCall call{std::move(work)};
    // Adding to the set can throw when memory runs out, and an exception must not cross a COM
    // call, so it becomes a result code.
    try {
        std::lock_guard<std::mutex> hold(callsLock());
        pendingCalls().insert(&call);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    // The lock is already released here. runAccessCall takes the same lock on the other thread, so
    // holding it while waiting would block both for good.
    const LRESULT ran =
        SendMessageW(window, kAccessCallMessage, 0, reinterpret_cast<LPARAM>(&call));
    {
        // The entry must go before call leaves scope, or the set would keep the address of a dead
        // stack object.
        std::lock_guard<std::mutex> hold(callsLock());
        pendingCalls().erase(&call);
    }
    // Zero means the work did not run: the window has gone, or the message was not answered by
    // runAccessCall with 1.
    return ran ? call.result : UIA_E_ELEMENTNOTAVAILABLE;
}

// ---- Values ------------------------------------------------------------------------------------

VARIANT boolValue(bool value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool cannot simply be assigned.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT intValue(int value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}
// Whoever receives a non-empty result owns its string and must clear the VARIANT; raiseUiaEvent
// does so after raising its event.
VARIANT textValue(const std::wstring& text)
{
    VARIANT v;
    VariantInit(&v);
    // Empty text leaves the VARIANT as VT_EMPTY, which tells UI Automation that the property has
    // no value here.
    if (text.empty())
        return v;
    v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // The type is set only when the allocation worked, so a failure also reads as VT_EMPTY and not
    // as a null string.
    if (v.bstrVal)
        v.vt = VT_BSTR;
    return v;
}

int controlTypeOf(AccessRole role)
{
    switch (role) {
        case AccessRole::table:
            return UIA_DataGridControlTypeId;
        case AccessRole::header:
            return UIA_HeaderControlTypeId;
        case AccessRole::columnHeader:
            return UIA_HeaderItemControlTypeId;
        case AccessRole::row:
            return UIA_DataItemControlTypeId;
        case AccessRole::checkBox:
            return UIA_CheckBoxControlTypeId;
        case AccessRole::link:
            return UIA_HyperlinkControlTypeId;
        case AccessRole::progressBar:
            return UIA_ProgressBarControlTypeId;
        case AccessRole::cell:
        case AccessRole::none:
            break;
    }
    // Plain cells are offered as text, as is an element with no role.
    return UIA_TextControlTypeId;
}

ToggleState toggleStateOf(CheckMark mark)
{
    switch (mark) {
        case CheckMark::ticked:
            return ToggleState_On;
        case CheckMark::mixed:
            return ToggleState_Indeterminate;
        case CheckMark::clear:
            break;
    }
    return ToggleState_Off;
}

// The automation event an access event raises; 0 for those told as a property or structure change.
EVENTID automationEventOf(AccessEventKind kind)
{
    switch (kind) {
        case AccessEventKind::focus:
            return UIA_AutomationFocusChangedEventId;
        case AccessEventKind::selection:
            return UIA_SelectionItem_ElementSelectedEventId;
        case AccessEventKind::selectionAdd:
            return UIA_SelectionItem_ElementAddedToSelectionEventId;
        case AccessEventKind::selectionRemove:
            return UIA_SelectionItem_ElementRemovedFromSelectionEventId;
        case AccessEventKind::selectionWithin:
            return UIA_Selection_InvalidatedEventId;
        case AccessEventKind::stateChange:
        case AccessEventKind::nameChange:
        case AccessEventKind::valueChange:
        case AccessEventKind::reorder:
            break;
    }
    // Zero sends raiseUiaEvent on to its second switch, where these kinds are handled.
    return 0;
}

// Builds a name from the element's own numbers: row 3, column 1 gives "row 3 column 1". The
// numbers are used as stored, without asking the model. Kinds not listed, the list among them, get
// empty text and so no id.
std::wstring automationIdOf(const AccessElement& e)
{
    switch (e.kind) {
        case AccessKind::header:
            return L"header";
        case AccessKind::headerItem:
            return L"column " + std::to_wstring(e.column);
        case AccessKind::row:
            return L"row " + std::to_wstring(e.row);
        case AccessKind::cell:
            return L"row " + std::to_wstring(e.row) + L" column " + std::to_wstring(e.column);
        default:
            return {};
    }
}

// [UiaAppendRuntimeId, kind, row, column]: unique among the list's elements, below the window's
// own id. The list itself has none of its own (its window provides it).
HRESULT runtimeIdOf(const AccessElement& e, SAFEARRAY** out)
{
    *out = nullptr;
    if (e.kind == AccessKind::list)
        return S_OK;
    // The kind keeps elements apart that share numbers, such as a row and a cell in it. For an
    // element this array stays the same across providers, which is how clients see that two of
    // them stand for one element.
    const int id[] = {UiaAppendRuntimeId, static_cast<int>(e.kind), e.row, e.column};
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 4);
    if (array == nullptr)
        return E_OUTOFMEMORY;
    // Each number is copied into the array, so the local one may go afterwards.
    for (LONG i = 0; i < 4; ++i)
        SafeArrayPutElement(array, &i, const_cast<int*>(&id[i]));
    *out = array;
    return S_OK;
}

// One class serves all kinds of element; self_ says which one an object stands for, and offers and
// hasPattern narrow the many interfaces to those that fit. The methods that return something share
// a shape: reject a null out pointer, set an empty result, then do the work, mostly through call.
// A failure therefore leaves the client a defined value.
class CListUiaProvider final
    : public winlayer::ComObject<IRawElementProviderSimple, IRawElementProviderFragment,
                                 IRawElementProviderFragmentRoot, IGridProvider, ITableProvider,
                                 ISelectionProvider, ISelectionItemProvider, IToggleProvider,
                                 IGridItemProvider, ITableItemProvider, IInvokeProvider> {
public:
    CListUiaProvider(std::shared_ptr<AccessLink> link, const AccessElement& self)
        : link_(std::move(link)), self_(self)
    {
    }

    // Each kind of element answers its own patterns; the root alone is the fragment root.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // The base class implements the interfaces of all kinds, so the filter has to come before
        // it.
        if (!offers(iid))
            return E_NOINTERFACE;
        return ComObject::QueryInterface(iid, out);
    }

    // ---- IRawElementProviderSimple ------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        // Not ProviderOptions_UseComThreading: calls come on any thread and are run on the list's.
        *out = ProviderOptions_ServerSideProvider;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) -> HRESULT {
            // An unsupported pattern is a success with a null result, as UI Automation expects,
            // not an error.
            if (!hasPattern(m, pattern))
                return S_OK;
            // The client goes on to ask this pointer for the pattern's own interface, so whatever
            // hasPattern grants must also be granted by offers.
            return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
        });
    }

    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        VariantInit(out);
        return call([&](ListAccessModel& m) -> HRESULT {
            *out = propertyValue(m, property);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // Only the list has a window behind it. Its host provider supplies what the window already
        // knows; the other elements return null.
        if (self_.kind != AccessKind::list)
            return S_OK;
        const UiaFunctions* uia = uiaFunctions();
        // The link is read on the calling thread here, without a trip to the list's thread, since
        // only the window handle is needed.
        HWND window = link_->window();
        if (window == nullptr)
            return UIA_E_ELEMENTNOTAVAILABLE;
        if (uia == nullptr || uia->hostProviderFromHwnd == nullptr)
            return S_OK;
        return uia->hostProviderFromHwnd(window, out);
    }

    // ---- IRawElementProviderFragment ----------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                       IRawElementProviderFragment** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) -> HRESULT {
            AccessNavigation how;
            switch (direction) {
                case NavigateDirection_Parent:
                    how = AccessNavigation::parent;
                    break;
                case NavigateDirection_NextSibling:
                    how = AccessNavigation::next;
                    break;
                case NavigateDirection_PreviousSibling:
                    how = AccessNavigation::previous;
                    break;
                case NavigateDirection_FirstChild:
                    how = AccessNavigation::firstChild;
                    break;
                case NavigateDirection_LastChild:
                    how = AccessNavigation::lastChild;
                    break;
                // Leaves the lambda before how is read, so it is not used without a value.
                default:
                    return E_INVALIDARG;
            }
            // Having no neighbour in that direction comes back as a none element, which
            // fragmentOut turns into a null success.
            return fragmentOut(m.navigate(self_, how), out);
        });
    }

    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // The id needs nothing from the model, but going through call makes an element that no
        // longer exists answer as unavailable.
        return call([&](ListAccessModel&) { return runtimeIdOf(self_, out); });
    }

    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = UiaRect{};
        return call([&](ListAccessModel& m) -> HRESULT {
            ListRect rect;
            if (!m.location(self_, rect))
                return UIA_E_ELEMENTNOTAVAILABLE;
            // The model gives client coordinates, UI Automation wants screen ones. Only the corner
            // is moved: a client corner (10,20) in a window whose client area starts at (300,200)
            // becomes (310,220), with width and height unchanged.
            POINT corner{rect.left, rect.top};
            ClientToScreen(link_->window(), &corner);
            *out = UiaRect{static_cast<double>(corner.x), static_cast<double>(corner.y),
                           static_cast<double>(rect.width()), static_cast<double>(rect.height())};
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetFocus() override
    {
        return call([&](ListAccessModel& m) -> HRESULT {
            // Rows and cells take the focus inside the list through the model; the list and its
            // header pass it to the window. The Win32 call works only for windows of the calling
            // thread's queue, another reason to run on the list's thread. Its leading :: is needed
            // because this method has the same name.
            if (self_.kind != AccessKind::row && self_.kind != AccessKind::cell) {
                ::SetFocus(link_->window());
                return S_OK;
            }
            return m.select(self_, ACCESS_TAKE_FOCUS) ? S_OK : UIA_E_ELEMENTNOTAVAILABLE;
        });
    }

    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel&) -> HRESULT {
            // Makes a new provider for the list. The local pointer drops its reference on return,
            // and the client keeps the one that QueryInterface added.
            Provider root = makeListUiaProvider(link_, AccessElement::listElement());
            if (!root)
                return E_OUTOFMEMORY;
            return root->QueryInterface(__uuidof(IRawElementProviderFragmentRoot),
                                        reinterpret_cast<void**>(out));
        });
    }

    // ---- IRawElementProviderFragmentRoot (the list) -------------------------------------------
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                       IRawElementProviderFragment** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) -> HRESULT {
            // Clients pass screen coordinates as doubles; the fractions are cut off before the
            // point is turned into client coordinates for the hit test.
            POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
            ScreenToClient(link_->window(), &point);
            return fragmentOut(m.hitTest(ListPoint{point.x, point.y}), out);
        });
    }

    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) -> HRESULT {
            const AccessElement focus = m.focusElement();
            // A null result leaves the focus with the fragment root, so no second provider for the
            // list is made.
            if (focus.kind == AccessKind::list)
                return S_OK;  // the list itself: its window's element
            return fragmentOut(focus, out);
        });
    }

    // ---- IGridProvider, ITableProvider, ISelectionProvider (the list) --------------------------
    HRESULT STDMETHODCALLTYPE GetItem(int row, int column, IRawElementProviderSimple** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) -> HRESULT {
            const AccessElement cell = m.cellAt(row, column);
            // Here a none element is the client's mistake, a row or column with no cell, so it is
            // an error, unlike in fragmentOut.
            if (cell.isNone())
                return E_INVALIDARG;
            return simpleOut(cell, out);
        });
    }
    HRESULT STDMETHODCALLTYPE get_RowCount(int* out) override
    {
        return number(out, [](ListAccessModel& m, const AccessElement&) { return m.rowCount(); });
    }
    HRESULT STDMETHODCALLTYPE get_ColumnCount(int* out) override
    {
        return number(out,
                      [](ListAccessModel& m, const AccessElement&) { return m.columnCount(); });
    }

    HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // Rows have no headers. The client gets an array of length zero, not a null pointer.
        return call([&](ListAccessModel&) { return arrayOut({}, out); });
    }
    HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) {
            std::vector<AccessElement> items;
            const AccessElement header = AccessElement::headerElement();
            // Takes the header's children in the model's order, so the array follows the order in
            // which the header itself is walked.
            for (int32_t place = 0; place < m.childCount(header); ++place)
                items.push_back(m.child(header, place));
            return arrayOut(items, out);
        });
    }
    HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(RowOrColumnMajor* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = RowOrColumnMajor_RowMajor;
        // The answer is fixed; the empty work only lets call report a list that has gone.
        return call([](ListAccessModel&) { return S_OK; });
    }

    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel& m) { return arrayOut(m.selectedRows(), out); });
    }
    HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* out) override
    {
        // Going through flag for a constant still reports an element that no longer exists.
        return flag(out, [](ListAccessModel&, const AccessElement&) { return true; });
    }
    HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* out) override
    {
        return flag(out, [](ListAccessModel&, const AccessElement&) { return false; });
    }

    // ---- ISelectionItemProvider (rows) --------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Select() override { return selectBy(ACCESS_TAKE_SELECTION); }
    // These three differ only in the flag they hand to selectBy.
    HRESULT STDMETHODCALLTYPE AddToSelection() override { return selectBy(ACCESS_ADD_SELECTION); }
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override
    {
        return selectBy(ACCESS_REMOVE_SELECTION);
    }
    HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* out) override
    {
        return flag(out, [](ListAccessModel& m, const AccessElement& e) {
            return (m.state(e) & ACCESS_SELECTED) != 0;
        });
    }
    HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** out) override
    {
        return listOut(out);
    }

    // ---- IToggleProvider (check boxes) --------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Toggle() override
    {
        return call([&](ListAccessModel& m) -> HRESULT {
            // Cells of all roles offer the toggle interface, so the role is checked here on each
            // call. A read-only box is then refused before the model is asked to act.
            if (m.role(self_) != AccessRole::checkBox)
                return UIA_E_INVALIDOPERATION;
            if (m.state(self_) & ACCESS_READONLY)
                return UIA_E_ELEMENTNOTENABLED;
            return m.doDefaultAction(self_) ? S_OK : UIA_E_ELEMENTNOTAVAILABLE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = ToggleState_Off;
        // An element that is no longer there leaves the result at off, together with the error
        // code.
        return call([&](ListAccessModel& m) {
            *out = toggleStateOf(m.checkMark(self_));
            return S_OK;
        });
    }

    // ---- IGridItemProvider, ITableItemProvider (cells) -----------------------------------------
    HRESULT STDMETHODCALLTYPE get_Row(int* out) override
    {
        return number(out, [](ListAccessModel&, const AccessElement& e) { return e.row; });
    }
    HRESULT STDMETHODCALLTYPE get_Column(int* out) override
    {
        // The model turns the stored column into its position in the grid. That position may
        // differ from e.column, which serves as the column's identity in ids and header items.
        return number(out,
                      [](ListAccessModel& m, const AccessElement& e) { return m.positionOf(e); });
    }
    HRESULT STDMETHODCALLTYPE get_RowSpan(int* out) override
    {
        return number(out, [](ListAccessModel&, const AccessElement&) { return 1; });
    }
    HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* out) override
    {
        return number(out, [](ListAccessModel&, const AccessElement&) { return 1; });
    }
    HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** out) override
    {
        return listOut(out);
    }
    HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel&) { return arrayOut({}, out); });
    }
    HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel&) {
            // The header item is built from the stored column alone, so it is the same element
            // that a walk through the header would reach for that column.
            return arrayOut({AccessElement::headerItem(self_.column)}, out);
        });
    }

    // ---- IInvokeProvider (header items sort, links follow) -------------------------------------
    HRESULT STDMETHODCALLTYPE Invoke() override
    {
        return call([&](ListAccessModel& m) -> HRESULT {
            const AccessRole role = m.role(self_);
            // Only column headers and links act on Invoke; a cell in another role also has the
            // interface and is turned away here.
            if (role != AccessRole::columnHeader && role != AccessRole::link)
                return UIA_E_INVALIDOPERATION;
            if (m.state(self_) & ACCESS_READONLY)
                return UIA_E_ELEMENTNOTENABLED;
            return m.doDefaultAction(self_) ? S_OK : UIA_E_ELEMENTNOTAVAILABLE;
        });
    }

private:
    // Decides by kind alone, because COM requires an object to answer the same interface request
    // the same way for its whole life, and a kind is fixed while a role is looked up anew. So each
    // cell offers toggle and invoke, and hasPattern and the methods themselves test the role.
    bool offers(REFIID iid) const
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IRawElementProviderSimple)) ||
            IsEqualIID(iid, __uuidof(IRawElementProviderFragment)))
            return true;
        switch (self_.kind) {
            case AccessKind::list:
                return IsEqualIID(iid, __uuidof(IRawElementProviderFragmentRoot)) ||
                       IsEqualIID(iid, __uuidof(IGridProvider)) ||
                       IsEqualIID(iid, __uuidof(ITableProvider)) ||
                       IsEqualIID(iid, __uuidof(ISelectionProvider));
            case AccessKind::headerItem:
                return IsEqualIID(iid, __uuidof(IInvokeProvider));
            case AccessKind::row:
                return IsEqualIID(iid, __uuidof(ISelectionItemProvider));
            case AccessKind::cell:
                return IsEqualIID(iid, __uuidof(IGridItemProvider)) ||
                       IsEqualIID(iid, __uuidof(ITableItemProvider)) ||
                       IsEqualIID(iid, __uuidof(IToggleProvider)) ||
                       IsEqualIID(iid, __uuidof(IInvokeProvider));
            default:
                return false;
        }
    }

    bool hasPattern(ListAccessModel& m, PATTERNID pattern) const
    {
        // The role comes from the model, so this must run inside call, on the list's thread.
        const AccessRole role = m.role(self_);
        switch (pattern) {
            case UIA_GridPatternId:
            case UIA_TablePatternId:
            case UIA_SelectionPatternId:
                return self_.kind == AccessKind::list;
            case UIA_SelectionItemPatternId:
                return self_.kind == AccessKind::row;
            case UIA_GridItemPatternId:
            case UIA_TableItemPatternId:
                return self_.kind == AccessKind::cell;
            case UIA_TogglePatternId:
                return role == AccessRole::checkBox;
            case UIA_InvokePatternId:
                return role == AccessRole::columnHeader || role == AccessRole::link;
            default:
                return false;
        }
    }

    VARIANT propertyValue(ListAccessModel& m, PROPERTYID property) const
    {
        // Read once up front, since several of the properties below are single bits of it.
        const AccessState state = m.state(self_);
        switch (property) {
            case UIA_ControlTypePropertyId:
                return intValue(controlTypeOf(m.role(self_)));
            case UIA_NamePropertyId:
                return textValue(m.name(self_));
            case UIA_AutomationIdPropertyId:
                return textValue(automationIdOf(self_));
            // Both properties answer with the same text, so a client finds it under either one.
            case UIA_HelpTextPropertyId:
            case UIA_FullDescriptionPropertyId:
                return textValue(m.description(self_));
            case UIA_HasKeyboardFocusPropertyId:
                return boolValue((state & ACCESS_FOCUSED) != 0);
            case UIA_IsKeyboardFocusablePropertyId:
                return boolValue((state & ACCESS_FOCUSABLE) != 0);
            case UIA_IsOffscreenPropertyId:
                return boolValue((state & ACCESS_OFFSCREEN) != 0);
            case UIA_IsEnabledPropertyId:
                return boolValue(true);
            // An empty VARIANT marks a property this provider does not support, and UI Automation
            // then uses its default.
            default: {
                VARIANT none;
                VariantInit(&none);
                return none;
            }
        }
    }

    // Runs work on the list's thread while the list and this element exist.
    template <class Work>
    HRESULT call(Work work) const
    {
        // The local copy keeps the link alive until the call has returned.
        const std::shared_ptr<AccessLink> link = link_;
        const AccessElement self = self_;
        return onListThread(*link, [&]() -> HRESULT {
            // The model is fetched on the list's thread, not before the switch: the list may have
            // gone while the message waited. The element is checked as well, because a client can
            // keep a provider long after its row was removed.
            ListAccessModel* model = link->model();
            if (model == nullptr || !model->exists(self))
                return UIA_E_ELEMENTNOTAVAILABLE;
            return work(*model);
        });
    }

    // Wraps the integer getters: a null pointer is refused, the result starts at 0, and read
    // supplies the number on the list's thread.
    template <class Read>
    HRESULT number(int* out, Read read) const
    {
        if (out == nullptr)
            return E_POINTER;
        *out = 0;
        return call([&](ListAccessModel& m) {
            *out = read(m, self_);
            return S_OK;
        });
    }
    template <class Read>
    HRESULT flag(BOOL* out, Read read) const
    {
        if (out == nullptr)
            return E_POINTER;
        *out = FALSE;
        return call([&](ListAccessModel& m) {
            *out = read(m, self_) ? TRUE : FALSE;
            return S_OK;
        });
    }

    HRESULT selectBy(int32_t flags)
    {
        return call([&](ListAccessModel& m) -> HRESULT {
            // A refused selection is reported as an invalid operation. SetFocus uses the same
            // model method but reports the element as unavailable.
            return m.select(self_, flags) ? S_OK : UIA_E_INVALIDOPERATION;
        });
    }

    HRESULT listOut(IRawElementProviderSimple** out) const
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return call([&](ListAccessModel&) { return simpleOut(AccessElement::listElement(), out); });
    }

    HRESULT simpleOut(const AccessElement& e, IRawElementProviderSimple** out) const
    {
        Provider provider = makeListUiaProvider(link_, e);
        if (!provider)
            return E_OUTOFMEMORY;
        *out = provider.release();
        return S_OK;
    }

    // None is a null result, not an error: there is nothing in that direction.
    HRESULT fragmentOut(const AccessElement& e, IRawElementProviderFragment** out) const
    {
        if (e.isNone())
            return S_OK;
        Provider provider = makeListUiaProvider(link_, e);
        if (!provider)
            return E_OUTOFMEMORY;
        // The factory returns the simple interface; the fragment is another interface of the same
        // object, so it must be queried for, which also adds the client's reference.
        return provider->QueryInterface(__uuidof(IRawElementProviderFragment),
                                        reinterpret_cast<void**>(out));
    }

    HRESULT arrayOut(const std::vector<AccessElement>& elements, SAFEARRAY** out) const
    {
        // For an empty list of elements this makes an array of length zero, so the client still
        // gets a valid array.
        SAFEARRAY* array =
            SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(elements.size()));
        if (array == nullptr)
            return E_OUTOFMEMORY;
        for (LONG i = 0; i < static_cast<LONG>(elements.size()); ++i) {
            Provider provider = makeListUiaProvider(link_, elements[static_cast<size_t>(i)]);
            // Storing an interface pointer in the array adds a reference of its own, so the local
            // provider can drop its one at the end of each round.
            if (!provider || FAILED(SafeArrayPutElement(array, &i, provider.get()))) {
                // Destroying the array also releases the providers stored so far; the places not
                // yet filled are null.
                SafeArrayDestroy(array);
                return E_OUTOFMEMORY;
            }
        }
        *out = array;
        return S_OK;
    }

    // Shared ownership covers the link only, not the list: once the list has gone, model() yields
    // null and calls answer that the element is unavailable.
    std::shared_ptr<AccessLink> link_;
    // Describes the element by kind and numbers, not by a pointer into the list, so an old
    // provider can be checked with exists before it is used.
    AccessElement self_;
};

}  // namespace

// Runs on the list's thread as the receiving end of onListThread; the return value is what its
// SendMessage gets back. Being noexcept, it ends the process if the work throws, rather than
// letting an exception unwind through the window's message handling.
LRESULT runAccessCall(LPARAM message) noexcept
{
    auto* call = reinterpret_cast<AccessCall*>(message);
    {
        std::lock_guard<std::mutex> hold(callsLock());
        // The address is only compared here, not followed, so a message with an unknown value does
        // no more than return 0.
        if (pendingCalls().count(call) == 0)
            return 0;
    }
    // Outside the lock, so that the work may take its time while other threads enter or remove
    // their calls. The object stays alive because its owner is still waiting in SendMessage.
    call->result = call->work();
    return 1;
}

winlayer::ComPtr<IRawElementProviderSimple> makeListUiaProvider(
    const std::shared_ptr<AccessLink>& link, const AccessElement& element)
{
    // Nothing is cached: asking twice for one element gives two objects, which clients match by
    // runtime id. The callers above take an empty pointer to mean that memory ran out.
    return winlayer::makeComObject<CListUiaProvider, IRawElementProviderSimple>(link, element);
}

void raiseUiaEvent(const std::shared_ptr<AccessLink>& link, const AccessEvent& event)
{
    const UiaFunctions* uia = uiaFunctions();
    // Checked first because most of the time no client listens, and then no provider needs to be
    // made. If the function is missing, events are not raised at all.
    if (uia == nullptr || uia->clientsAreListening == nullptr || !uia->clientsAreListening())
        return;
    Provider provider = makeListUiaProvider(link, event.element);
    if (!provider)
        return;
    // Focus and selection events are complete with their id alone, and end here even if the
    // raising function could not be found.
    if (const EVENTID id = automationEventOf(event.kind); id != 0) {
        if (uia->raiseAutomationEvent)
            uia->raiseAutomationEvent(provider.get(), id);
        return;
    }
    switch (event.kind) {
        case AccessEventKind::stateChange: {
            // The model is read directly, without onListThread, so this function has to be called
            // on the list's thread.
            ListAccessModel* model = link->model();
            if (model == nullptr || uia->raisePropertyChangedEvent == nullptr)
                return;
            VARIANT before;
            VariantInit(&before);  // the former state is not kept
            // A state change is reported as a change of the toggle state. The value is a plain
            // integer, so nothing has to be freed afterwards.
            VARIANT now = intValue(toggleStateOf(model->checkMark(event.element)));
            uia->raisePropertyChangedEvent(provider.get(), UIA_ToggleToggleStatePropertyId, before,
                                           now);
            return;
        }
        case AccessEventKind::nameChange:
        case AccessEventKind::valueChange: {
            ListAccessModel* model = link->model();
            if (model == nullptr || uia->raisePropertyChangedEvent == nullptr)
                return;
            VARIANT before;
            VariantInit(&before);
            // Name and value changes share this path; the same test on the kind picks the text
            // here and the property id below, and the two must agree.
            VARIANT now =
                textValue(event.kind == AccessEventKind::nameChange ? model->name(event.element)
                                                                    : model->value(event.element));
            uia->raisePropertyChangedEvent(provider.get(),
                                           event.kind == AccessEventKind::nameChange
                                               ? UIA_NamePropertyId
                                               : UIA_ValueValuePropertyId,
                                           before, now);
            // Frees the string that textValue allocated; raising the event does not take it over.
            VariantClear(&now);
            return;
        }
        case AccessEventKind::reorder:
            if (uia->raiseStructureChangedEvent) {
                // The same four numbers, in the same order, as runtimeIdOf uses; a change to one
                // needs the same change in the other.
                int id[] = {UiaAppendRuntimeId, static_cast<int>(event.element.kind),
                            event.element.row, event.element.column};
                uia->raiseStructureChangedEvent(provider.get(),
                                                StructureChangeType_ChildrenReordered, id, 4);
            }
            return;
        default:
            return;
    }
}

const UiaFunctions* uiaFunctions() noexcept
{
    // Filled once, on the first call; other threads that come meanwhile wait until the table is
    // complete. A failed load is remembered as null and not tried again.
    static const UiaFunctions* loaded = []() -> const UiaFunctions* {
        HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
        if (library == nullptr)
            return nullptr;
        // Static, because its address is returned and used for the rest of the process. The
        // library is not unloaded either, so the function pointers stay valid.
        static UiaFunctions functions;
        auto find = [library](auto& slot, const char* name) {
            // The target type is taken from the slot itself, so a name must be paired with the
            // member of the matching signature. A function the library does not export leaves its
            // slot null, which is why users test each slot before calling it.
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
                reinterpret_cast<void*>(GetProcAddress(library, name)));
        };
        find(functions.returnRawElementProvider, "UiaReturnRawElementProvider");
        find(functions.hostProviderFromHwnd, "UiaHostProviderFromHwnd");
        find(functions.raiseAutomationEvent, "UiaRaiseAutomationEvent");
        find(functions.raisePropertyChangedEvent, "UiaRaiseAutomationPropertyChangedEvent");
        find(functions.raiseStructureChangedEvent, "UiaRaiseStructureChangedEvent");
        find(functions.clientsAreListening, "UiaClientsAreListening");
        return &functions;
    }();
    return loaded;
}

}  // namespace listctrl

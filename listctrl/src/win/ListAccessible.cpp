/*
 * Presents a list to MSAA clients as IAccessible objects made on demand, and reports its changes
 * as WinEvents and UI Automation events. getObject() hands out the root object and notes which
 * kind of client asked; announce() and focusChanged() stay silent until one has. An object keeps
 * only a shared AccessLink and the element it stands for, and puts its questions to the link's
 * model call by call. detach() cuts that link, and an object that finds no model, or finds its
 * element gone, answers RPC_E_DISCONNECTED.
 */
#include "listctrl/win/ListAccessible.h"

#include <oleauto.h>

#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "listctrl/win/ListUiaProvider.h"
#include "winlayer/ComObject.h"

namespace listctrl {
namespace {

using winlayer::ComPtr;

// AccessRole::none ends in 0, which is not one of the ROLE_SYSTEM values.
LONG roleOf(AccessRole role)
{
    switch (role) {
        case AccessRole::table:
            return ROLE_SYSTEM_TABLE;
        case AccessRole::header:
            return ROLE_SYSTEM_LIST;  // what a header control reports
        case AccessRole::columnHeader:
            return ROLE_SYSTEM_COLUMNHEADER;
        case AccessRole::row:
            return ROLE_SYSTEM_ROW;
        case AccessRole::cell:
            return ROLE_SYSTEM_CELL;
        case AccessRole::checkBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case AccessRole::link:
            return ROLE_SYSTEM_LINK;
        case AccessRole::progressBar:
            return ROLE_SYSTEM_PROGRESSBAR;
        case AccessRole::none:
            break;
    }
    return 0;
}

LONG stateOf(AccessState state)
{
    struct Bit {
        AccessState ours;
        LONG system;
    };
    // One of our bits may stand for several system bits: ACCESS_MULTISELECTABLE sets both
    // STATE_SYSTEM_MULTISELECTABLE and STATE_SYSTEM_EXTSELECTABLE. A bit without a row here is
    // dropped, so a new state needs its own row.
    static constexpr Bit bits[] = {
        {ACCESS_SELECTED, STATE_SYSTEM_SELECTED},
        {ACCESS_FOCUSED, STATE_SYSTEM_FOCUSED},
        {ACCESS_CHECKED, STATE_SYSTEM_CHECKED},
        {ACCESS_MIXED, STATE_SYSTEM_MIXED},
        {ACCESS_SELECTABLE, STATE_SYSTEM_SELECTABLE},
        {ACCESS_FOCUSABLE, STATE_SYSTEM_FOCUSABLE},
        {ACCESS_MULTISELECTABLE, STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE},
        {ACCESS_OFFSCREEN, STATE_SYSTEM_OFFSCREEN},
        {ACCESS_READONLY, STATE_SYSTEM_READONLY},
        {ACCESS_LINKED, STATE_SYSTEM_LINKED},
    };
    // The rows add up: selected and focused together give 0x2 | 0x4 = 0x6.
    LONG result = 0;
    for (const Bit& bit : bits)
        if (state & bit.ours)
            result |= bit.system;
    return result;
}

DWORD eventOf(AccessEventKind kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without its event.
    switch (kind) {
        case AccessEventKind::focus:
            return EVENT_OBJECT_FOCUS;
        case AccessEventKind::selection:
            return EVENT_OBJECT_SELECTION;
        case AccessEventKind::selectionAdd:
            return EVENT_OBJECT_SELECTIONADD;
        case AccessEventKind::selectionRemove:
            return EVENT_OBJECT_SELECTIONREMOVE;
        case AccessEventKind::selectionWithin:
            return EVENT_OBJECT_SELECTIONWITHIN;
        case AccessEventKind::stateChange:
            return EVENT_OBJECT_STATECHANGE;
        case AccessEventKind::nameChange:
            return EVENT_OBJECT_NAMECHANGE;
        case AccessEventKind::valueChange:
            return EVENT_OBJECT_VALUECHANGE;
        case AccessEventKind::reorder:
            return EVENT_OBJECT_REORDER;
    }
    return 0;
}

bool navigationOf(LONG direction, AccessNavigation& out)
{
    // NAVDIR_UP (1) to NAVDIR_LASTCHILD (8), in their order.
    static constexpr AccessNavigation byDirection[] = {
        AccessNavigation::up,         AccessNavigation::down,     AccessNavigation::left,
        AccessNavigation::right,      AccessNavigation::next,     AccessNavigation::previous,
        AccessNavigation::firstChild, AccessNavigation::lastChild};
    // The table is indexed by direction - NAVDIR_UP, so NAVDIR_NEXT (5) reads entry 4. This checks
    // the first value and the number of entries but not their order, which has to be kept by hand.
    static_assert(NAVDIR_UP == 1 && std::size(byDirection) == size_t{NAVDIR_LASTCHILD});
    // The direction comes straight from the client, so it is checked before it becomes an index;
    // out stays untouched on false.
    if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD)
        return false;
    out = byDirection[direction - NAVDIR_UP];
    return true;
}

// A text for a BSTR out-parameter: S_FALSE and null for an empty one.
HRESULT textOut(const std::wstring& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // The caller frees the string with SysFreeString. As the length was passed along, null
    // characters inside the text are kept.
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The selected rows of the list object, one MSAA object each, made as the client walks them.
class CSelectionEnum final : public winlayer::ComObject<IEnumVARIANT> {
public:
    // next is the position to start from, which lets Clone() carry on where the original stands.
    // It must not exceed the number of rows, because Skip() subtracts it from that.
    CSelectionEnum(std::shared_ptr<AccessLink> link, std::vector<AccessElement> rows, ULONG next)
        : link_(std::move(link)), rows_(std::move(rows)), next_(next)
    {
    }

    // Hands out up to count rows and returns S_FALSE when fewer were left. With three rows and a
    // count of 2, the first call gives two and S_OK, the second gives one and S_FALSE.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override
    {
        if (out == nullptr)
            return E_POINTER;
        ULONG given = 0;
        for (; given < count && next_ < rows_.size(); ++given, ++next_) {
            // The rows were collected when the selection was asked for. One removed since then
            // still gets its object here, but that object answers RPC_E_DISCONNECTED when its
            // element is looked up.
            ComPtr<IAccessible> row = makeListAccessible(link_, rows_[next_]);
            if (!row) {
                // A failed call hands over nothing, so the references already placed in the
                // caller's array have to be dropped here.
                for (ULONG i = 0; i < given; ++i)
                    VariantClear(&out[i]);
                return E_OUTOFMEMORY;
            }
            VariantInit(&out[given]);
            out[given].vt = VT_DISPATCH;
            // The variant takes over the reference, and the client gives it back with
            // VariantClear.
            out[given].pdispVal = row.release();
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        // next_ never passes the end, so the subtraction cannot wrap. With 5 rows, next_ at 3 and
        // a count of 4, two are left: next_ stops at 5 and the answer is S_FALSE.
        const size_t left = rows_.size() - next_;
        next_ += static_cast<ULONG>(count < left ? count : left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override
    {
        // The copy gets its own rows and position and moves independently from then on. The
        // temporary pointer lives to the end of the statement, so copyOut still sees a live
        // object.
        return winlayer::copyOut<IEnumVARIANT>(
            winlayer::makeComObject<CSelectionEnum, IEnumVARIANT>(link_, rows_, next_).get(), out,
            E_OUTOFMEMORY);
    }

private:
    std::shared_ptr<AccessLink> link_;
    std::vector<AccessElement> rows_;
    ULONG next_;
};

// One element of the list as an MSAA object. It holds none of the list's data, so a client may
// keep it longer than the row or the window exists; liveModel() checks on use whether it still
// stands for anything. Child variants are read relative to self_, so the same number means
// different things to different objects.
class CListAccessible final : public winlayer::ComObject<IAccessible> {
public:
    CListAccessible(std::shared_ptr<AccessLink> link, const AccessElement& self)
        : link_(std::move(link)), self_(self)
    {
    }

    // IAccessible travels as IDispatch (get_accChild, get_accParent): the marshaller asks for it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out != nullptr && IsEqualIID(iid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            // The caller receives a reference of its own and will release it.
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(iid, out);
    }

    // ---- IDispatch: no type information; clients call IAccessible directly --------------------
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }

    // ---- IAccessible --------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        ListAccessModel* model = liveModel();
        if (model == nullptr)
            return RPC_E_DISCONNECTED;
        // The list is the top of the model, so its parent has to come from the system: the
        // standard object of the list's own window.
        if (self_.kind == AccessKind::list)
            return CreateStdAccessibleObject(link_->window(), OBJID_WINDOW, IID_IDispatch,
                                             reinterpret_cast<void**>(out));
        return dispatchOut(model->parent(self_), out);
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        ListAccessModel* model = liveModel();
        if (model == nullptr)
            return RPC_E_DISCONNECTED;
        *count = model->childCount(self_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        AccessElement e;
        const HRESULT found = element(child, e);
        if (found != S_OK)
            return found;
        // Asking for CHILDID_SELF ends here as well, as the client already holds this object.
        if (e == self_ || !ListAccessModel::hasChildren(e))
            return S_FALSE;  // a simple element: the client asks this object about it
        return dispatchOut(e, out);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        // The four text properties that the model knows differ only in the method passed on;
        // text() does the checking, the lookup and the conversion.
        return text(child, out, &ListAccessModel::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        return text(child, out, &ListAccessModel::value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        return text(child, out, &ListAccessModel::description);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override
    {
        return text(child, out, &ListAccessModel::defaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override
    {
        // A null reader means that the model has no such text. The child is still checked, so a
        // bad one gives E_INVALIDARG and a good one S_FALSE with a null string.
        return text(child, out, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override
    {
        return text(child, out, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override
    {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        return number(child, out, [](const ListAccessModel& m, const AccessElement& e) {
            return roleOf(m.role(e));
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        return number(child, out, [](const ListAccessModel& m, const AccessElement& e) {
            return stateOf(m.state(e));
        });
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        VariantInit(out);
        ListAccessModel* model = liveModel();
        if (model == nullptr)
            return RPC_E_DISCONNECTED;
        // The focus may lie several levels below this object, while MSAA expects one of its direct
        // children or itself. A focus elsewhere climbs to none, which childOut() turns into
        // S_FALSE and an empty variant.
        return childOut(towardsSelf(*model, model->focusElement()), out);
    }

    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        VariantInit(out);
        ListAccessModel* model = liveModel();
        if (model == nullptr)
            return RPC_E_DISCONNECTED;
        if (self_.kind != AccessKind::list)
            return S_FALSE;  // only rows are selected, and they are the list's children
        // MSAA has three forms for the answer: an empty variant for no row, the child itself for a
        // single one, and an enumerator for several.
        std::vector<AccessElement> rows = model->selectedRows();
        if (rows.empty())
            return S_FALSE;
        if (rows.size() == 1)
            return childOut(rows.front(), out);
        ComPtr<IEnumVARIANT> all =
            winlayer::makeComObject<CSelectionEnum, IEnumVARIANT>(link_, std::move(rows), ULONG{0});
        if (!all)
            return E_OUTOFMEMORY;
        // An enumerator travels as VT_UNKNOWN, which tells it apart from the VT_DISPATCH of a
        // single child object.
        out->vt = VT_UNKNOWN;
        out->punkVal = all.release();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        AccessElement e;
        const HRESULT found = element(child, e);
        if (found != S_OK)
            return found;
        // element() returns S_OK only with a live model, so model() is not null here; the methods
        // below that call element() first rely on the same. The flags go to the model unchecked,
        // and a refusal there becomes E_INVALIDARG.
        return link_->model()->select(e, flags) ? S_OK : E_INVALIDARG;
    }

    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        AccessElement e;
        const HRESULT found = element(child, e);
        if (found != S_OK)
            return found;
        ListRect rect;
        if (!link_->model()->location(e, rect))
            return E_INVALIDARG;
        // The model works in client coordinates and MSAA in screen coordinates. Only the corner is
        // converted, as the size stays the same: a 100 by 20 rectangle at (10, 20), in a client
        // area that starts at (300, 200), is reported at (310, 220), still 100 by 20.
        POINT corner{rect.left, rect.top};
        ClientToScreen(link_->window(), &corner);
        *left = corner.x;
        *top = corner.y;
        *width = rect.width();
        *height = rect.height();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        VariantInit(out);
        AccessNavigation how;
        if (!navigationOf(direction, how))
            return E_INVALIDARG;
        AccessElement from;
        const HRESULT found = element(start, from);
        if (found != S_OK)
            return found;
        if ((how == AccessNavigation::firstChild || how == AccessNavigation::lastChild) &&
            from != self_)
            return E_INVALIDARG;  // only an object has children to go to
        // The target may lie outside this object; childOut() then picks a form that still names
        // it. If the model finds no neighbour, the client gets S_FALSE and an empty variant.
        return childOut(link_->model()->navigate(from, how), out);
    }

    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override
    {
        if (out == nullptr)
            return E_POINTER;
        VariantInit(out);
        ListAccessModel* model = liveModel();
        if (model == nullptr)
            return RPC_E_DISCONNECTED;
        POINT point{x, y};
        ScreenToClient(link_->window(), &point);
        // The model may find a cell, or something inside one, where this object may only name its
        // own child. The client gets the child that holds the point and can go on by asking that
        // one in turn.
        return childOut(towardsSelf(*model, model->hitTest(ListPoint{point.x, point.y})), out);
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        AccessElement e;
        const HRESULT found = element(child, e);
        if (found != S_OK)
            return found;
        // DISP_E_MEMBERNOTFOUND is how MSAA says that an element has no default action.
        return link_->model()->doDefaultAction(e) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The model while the list and this object's own element exist.
    ListAccessModel* liveModel() const
    {
        ListAccessModel* model = link_->model();
        // Rows can go while a client still holds their objects, so the element is looked up again
        // on each call, even when the list itself is alive.
        return model != nullptr && model->exists(self_) ? model : nullptr;
    }

    // The element a child variant names here: S_OK, E_INVALIDARG, or RPC_E_DISCONNECTED.
    HRESULT element(const VARIANT& child, AccessElement& e) const
    {
        ListAccessModel* model = liveModel();
        if (model == nullptr)
            return RPC_E_DISCONNECTED;
        // An empty variant counts as 0, which is CHILDID_SELF. Types other than VT_I4 and VT_EMPTY
        // are refused, even other integer types.
        int32_t id = 0;
        if (child.vt == VT_I4)
            id = child.lVal;
        else if (child.vt != VT_EMPTY)
            return E_INVALIDARG;
        e = model->resolve(self_, id);
        return e.isNone() ? E_INVALIDARG : S_OK;
    }

    // Shared body of the string properties. The out-parameter is cleared before anything can fail,
    // so that a client which frees it after an error finds null and no stray pointer.
    HRESULT text(const VARIANT& child, BSTR* out,
                 std::wstring (ListAccessModel::*read)(const AccessElement&) const) const
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        AccessElement e;
        const HRESULT found = element(child, e);
        if (found != S_OK)
            return found;
        return textOut(read ? (link_->model()->*read)(e) : std::wstring(), out);
    }

    // Shared body of the role and state properties; being a template, it takes their lambdas
    // directly. The type becomes VT_I4 only after the child is found, so a failed call leaves the
    // variant empty.
    template <class Read>
    HRESULT number(const VARIANT& child, VARIANT* out, Read read) const
    {
        if (out == nullptr)
            return E_POINTER;
        VariantInit(out);
        AccessElement e;
        const HRESULT found = element(child, e);
        if (found != S_OK)
            return found;
        out->vt = VT_I4;
        out->lVal = read(*link_->model(), e);
        return S_OK;
    }

    // From an element anywhere below this object up to the child of this object that holds it (the
    // element itself when it is a direct child or this object); none when it lies elsewhere.
    AccessElement towardsSelf(const ListAccessModel& model, AccessElement e) const
    {
        // For a cell in a row, asked from the list: the cell's parent is the row and not the list,
        // so e becomes the row, whose parent is the list, and the loop stops there. Asked from
        // that row, it stops at the cell at once. The test for none comes first and ends the climb
        // when the top is passed without meeting self_.
        while (!e.isNone() && e != self_ && model.parent(e) != self_)
            e = model.parent(e);
        return e;
    }

    // Leaves *out alone when there is no element, so callers must have set it to null before.
    // S_FALSE is not a failure code, which is why childOut() compares with S_OK and does not use
    // FAILED.
    HRESULT dispatchOut(const AccessElement& e, IDispatch** out) const
    {
        if (e.isNone())
            return S_FALSE;
        ComPtr<IAccessible> object = makeListAccessible(link_, e);
        return winlayer::copyOut<IDispatch>(object.get(), out, E_OUTOFMEMORY);
    }

    // An element as MSAA hands it back from here: CHILDID_SELF, an object, the number of a simple
    // child of this object, or the list object's id of an element elsewhere.
    HRESULT childOut(const AccessElement& e, VARIANT* out) const
    {
        VariantInit(out);
        if (e.isNone())
            return S_FALSE;
        if (e == self_) {
            out->vt = VT_I4;
            out->lVal = CHILDID_SELF;
            return S_OK;
        }
        // An element with children has to be a full object, because a plain number would give the
        // client nothing to ask for those children.
        if (ListAccessModel::hasChildren(e)) {
            IDispatch* object = nullptr;
            const HRESULT made = dispatchOut(e, &object);
            if (made != S_OK)
                return made;
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return S_OK;
        }
        // Child numbers start at 1, since 0 means the object itself: the child at position 2 gets
        // the number 3. An element that is not a child of this object has no such number and gets
        // its list-wide id.
        const int32_t id = link_->model()->parent(e) == self_ ? link_->model()->positionOf(e) + 1
                                                              : ListAccessModel::childIdOf(e);
        // A zero would be read as CHILDID_SELF and so name this object by mistake.
        if (id == 0)
            return S_FALSE;
        out->vt = VT_I4;
        out->lVal = id;
        return S_OK;
    }

    // Shared with CListAccessibleWindow and with the objects made from this one, so a single cut
    // reaches them all.
    std::shared_ptr<AccessLink> link_;
    AccessElement self_;
};

}  // namespace

// Makes a new object on each call, so two pointers for the same element may differ. Callers treat
// a null result as a lack of memory.
winlayer::ComPtr<IAccessible> makeListAccessible(const std::shared_ptr<AccessLink>& link,
                                                 const AccessElement& self)
{
    return winlayer::makeComObject<CListAccessible, IAccessible>(link, self);
}

void CListAccessibleWindow::attach(ListAccessModel& model, HWND window)
{
    // Objects handed out for an earlier window must lose their model before a new link takes over.
    detach();
    // If the allocation gives null, link tests as false: getObject() then returns 0 and no events
    // are sent.
    link = std::shared_ptr<AccessLink>(new (std::nothrow) AccessLink(&model, window));
}

void CListAccessibleWindow::detach() noexcept
{
    if (!link)
        return;
    // The handle is needed further down, after the link is gone.
    HWND window = link->window();
    // Resetting our pointer alone would not be enough, because clients' objects share the link and
    // would go on using the model. It has to be cut first.
    link->cut();
    link.reset();
    // The UI Automation core lets go of what it holds for the window.
    const UiaFunctions* uia = uiaClient ? uiaFunctions() : nullptr;
    if (uia != nullptr && uia->returnRawElementProvider != nullptr && window != nullptr)
        uia->returnRawElementProvider(window, 0, 0, nullptr);
    // Cleared only now, as uiaClient decides above whether UI Automation is told. The next window
    // starts silent until a client asks for its object.
    uiaClient = false;
    msaaClient = false;
}

LRESULT CListAccessibleWindow::getObject(WPARAM flags, LPARAM objectId)
{
    if (!link)
        return 0;
    // Object ids are negative 32-bit numbers, and in a 64-bit process the parameter may arrive
    // without its sign extended. The cast makes 0xFFFFFFFC equal to OBJID_CLIENT (-4) either way.
    if (static_cast<LONG>(objectId) == UiaRootObjectId) {
        const UiaFunctions* uia = uiaFunctions();
        if (uia == nullptr || uia->returnRawElementProvider == nullptr)
            return 0;
        ComPtr<IRawElementProviderSimple> root =
            makeListUiaProvider(link, AccessElement::listElement());
        if (!root)
            return 0;
        // From now on raise() reports to UI Automation too, and announce() no longer asks about
        // hooks.
        uiaClient = true;
        return uia->returnRawElementProvider(link->window(), flags, objectId, root.get());
    }
    // The zero leaves requests for other parts of the window, such as its scroll bars, unanswered
    // here.
    if (static_cast<LONG>(objectId) != OBJID_CLIENT)
        return 0;
    ComPtr<IAccessible> object = makeListAccessible(link, AccessElement::listElement());
    if (!object)
        return 0;
    msaaClient = true;
    // The call takes the references it needs, so our pointer may let go of the object on return.
    return LresultFromObject(IID_IAccessible, flags, object.get());
}

// Whether a WinEvent hook might take an event of the change (the focus is always followed, so that
// the one last announced stays known). Cheap to ask where the system keeps track of its hooks; Wine
// answers yes to every question.
static bool hookMightListen(ListChange change)
{
    switch (change) {
        case ListChange::selection:
            return IsWinEventHookInstalled(EVENT_OBJECT_SELECTIONWITHIN);
        case ListChange::selectionSet:
            return IsWinEventHookInstalled(EVENT_OBJECT_SELECTION);
        case ListChange::selectionAdded:
            return IsWinEventHookInstalled(EVENT_OBJECT_SELECTIONADD);
        case ListChange::selectionRemoved:
            return IsWinEventHookInstalled(EVENT_OBJECT_SELECTIONREMOVE);
        case ListChange::cellText:
            // A changed cell text can show up as any of these three events, so one hook on any of
            // them is enough.
            return IsWinEventHookInstalled(EVENT_OBJECT_STATECHANGE) ||
                   IsWinEventHookInstalled(EVENT_OBJECT_NAMECHANGE) ||
                   IsWinEventHookInstalled(EVENT_OBJECT_VALUECHANGE);
        case ListChange::rows:
        case ListChange::columnOrder:
            return IsWinEventHookInstalled(EVENT_OBJECT_REORDER);
        case ListChange::focus:
            break;
    }
    return true;
}

// The cheap flag tests come first, and hooks are asked about only when all clients so far came
// through MSAA: UI Automation events go out through raiseUiaEvent() and need no WinEvent hook. One
// change may yield several events, which are raised in the order the model gives them.
void CListAccessibleWindow::announce(ListChange change, int32_t item, int32_t index)
{
    // Until a client has asked for the list's object nobody follows it, and rows filled cell by
    // cell would pay for events no one takes.
    if (!link || !(msaaClient || uiaClient) || (!uiaClient && !hookMightListen(change)))
        return;
    for (const AccessEvent& event : link->model()->eventsFor(change, item, index))
        raise(event);
}

// Unlike announce(), this does not ask about hooks, so the model's focus events are fetched as
// soon as any client has asked for the list.
void CListAccessibleWindow::focusChanged()
{
    if (!link || !(msaaClient || uiaClient))
        return;
    for (const AccessEvent& event : link->model()->focusEvents())
        raise(event);
}

void CListAccessibleWindow::raise(const AccessEvent& event) const
{
    // A zero has two meanings: for the list itself it is CHILDID_SELF and correct, for another
    // element it means that there is no id. The kind tells them apart.
    const int32_t id = ListAccessModel::childIdOf(event.element);
    if (id == 0 && event.element.kind != AccessKind::list)
        return;  // no id can name it
    // The client receives only these numbers and uses them to ask the list's object for the
    // element, so the id must be one that counts from the list and not from a row.
    NotifyWinEvent(eventOf(event.kind), link->window(), OBJID_CLIENT, id);
    if (uiaClient)
        raiseUiaEvent(link, event);
}

}  // namespace listctrl

#pragma once
// What an MSAA client does, as a screen reader would: reading names, roles and states of an object
// or of its simple children, walking to child objects, and recording WinEvents with a hook.
// Header only, over oleacc directly, so the checks do not rest on the code under test.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "winlayer/Handles.h"

namespace msaa {

using Accessible = winlayer::ComPtr<IAccessible>;

inline VARIANT child(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

inline Accessible fromWindow(HWND window)
{
    Accessible object;
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(object.put()));
    return object;
}

inline std::wstring text(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*),
                         IAccessible* object, LONG id = CHILDID_SELF)
{
    BSTR value = nullptr;
    if (object == nullptr || FAILED((object->*read)(child(id), &value)) || value == nullptr)
        return L"";
    std::wstring result(value, SysStringLen(value));
    SysFreeString(value);
    return result;
}
inline std::wstring name(IAccessible* object, LONG id = CHILDID_SELF)
{
    return text(&IAccessible::get_accName, object, id);
}
inline std::wstring description(IAccessible* object, LONG id = CHILDID_SELF)
{
    return text(&IAccessible::get_accDescription, object, id);
}
inline std::wstring defaultAction(IAccessible* object, LONG id = CHILDID_SELF)
{
    return text(&IAccessible::get_accDefaultAction, object, id);
}

inline LONG number(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, VARIANT*),
                   IAccessible* object, LONG id)
{
    VARIANT value;
    VariantInit(&value);
    if (object == nullptr || FAILED((object->*read)(child(id), &value)) || value.vt != VT_I4)
        return -1;
    return value.lVal;
}
inline LONG role(IAccessible* object, LONG id = CHILDID_SELF)
{
    return number(&IAccessible::get_accRole, object, id);
}
inline LONG state(IAccessible* object, LONG id = CHILDID_SELF)
{
    return number(&IAccessible::get_accState, object, id);
}
inline constexpr LONG kCheckStates = STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED;

inline LONG childCount(IAccessible* object)
{
    LONG count = -1;
    if (object == nullptr || FAILED(object->get_accChildCount(&count)))
        return -1;
    return count;
}

// The object a VARIANT holds (VT_DISPATCH), or null.
inline Accessible objectOf(const VARIANT& v)
{
    Accessible object;
    if (v.vt == VT_DISPATCH && v.pdispVal != nullptr)
        v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(object.put()));
    return object;
}

// A child that is an object of its own (get_accChild), or null.
inline Accessible childObject(IAccessible* parent, LONG id)
{
    winlayer::ComPtr<IDispatch> dispatch;
    if (parent == nullptr || parent->get_accChild(child(id), dispatch.put()) != S_OK || !dispatch)
        return {};
    Accessible object;
    dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(object.put()));
    return object;
}

// Every child as AccessibleChildren hands them out.
inline std::vector<VARIANT> children(IAccessible* parent)
{
    std::vector<VARIANT> all(static_cast<size_t>(childCount(parent) > 0 ? childCount(parent) : 0));
    LONG got = 0;
    if (all.empty() ||
        FAILED(AccessibleChildren(parent, 0, static_cast<LONG>(all.size()), all.data(), &got)))
        return {};
    all.resize(static_cast<size_t>(got));
    return all;
}
inline void clear(std::vector<VARIANT>& variants)
{
    for (VARIANT& v : variants)
        VariantClear(&v);
}

inline RECT location(IAccessible* object, LONG id = CHILDID_SELF)
{
    LONG left = 0, top = 0, width = 0, height = 0;
    if (object == nullptr || FAILED(object->accLocation(&left, &top, &width, &height, child(id))))
        return RECT{};
    return RECT{left, top, left + width, top + height};
}
inline POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// WinEvents of one process, as an out-of-context hook receives them on this thread (pump to get
// them). Wine delivers nothing to a hook that has both a process id and WINEVENT_SKIPOWNPROCESS.
struct Event {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    friend bool operator==(const Event&, const Event&) = default;
};

class EventRecorder {
public:
    explicit EventRecorder(DWORD processId)
    {
        events().clear();
        hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, record,
                               processId, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventRecorder()
    {
        if (hook)
            UnhookWinEvent(hook);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    static std::vector<Event>& events()
    {
        static std::vector<Event> all;
        return all;
    }
    // The events of one window, in order.
    static std::vector<Event> of(HWND window)
    {
        std::vector<Event> mine;
        for (const Event& e : events())
            if (e.window == window)
                mine.push_back(e);
        return mine;
    }

    HWINEVENTHOOK hook = nullptr;

private:
    static void CALLBACK record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                DWORD, DWORD)
    {
        events().push_back({event, window, object, child});
    }
};

}  // namespace msaa

/*
 * Reads another process's UI Automation tree through function pointers fetched at run time. The
 * first call to api() fills one shared table, and Node makes its calls through that table without
 * testing the pointers, so check api().complete() before using a Node. A walk starts at
 * Node::fromWindow, moves with go and reads properties with text or number. Failures come back as
 * an empty Node, an empty string or -1 instead of an error code, so a chain of calls can run on
 * past a missing element.
 */
#pragma once
// The flat UI Automation client API, as a client in another process uses it: nodes from a window,
// property values, navigation. mingw-w64 declares none of it (and has no import library), so the
// few functions are declared here and looked up in uiautomationcore.dll. Header only.
#include <windows.h>
#include <ole2.h>

#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <string>

namespace uiaclient {

DECLARE_HANDLE(HUIANODE);

// Control types a grid with check boxes shows.
inline constexpr int kCheckBox = 50002;
inline constexpr int kHyperlink = 50005;
inline constexpr int kText = 50020;
inline constexpr int kDataGrid = 50028;
inline constexpr int kDataItem = 50029;
inline constexpr int kHeader = 50034;
inline constexpr int kHeaderItem = 50035;

enum TreeScope { TreeScope_Element = 0x01 };
enum AutomationElementMode { AutomationElementMode_Full = 0x01 };
enum ConditionType { ConditionType_True = 0x00 };
struct UiaCondition {
    ConditionType conditionType;
};
// The DLL reads this structure through a pointer, so the order and types of the fields are part of
// the binary interface and must not change.
struct UiaCacheRequest {
    UiaCondition* viewCondition;
    TreeScope scope;
    PROPERTYID* properties;
    int propertyCount;
    PATTERNID* patterns;
    int patternCount;
    AutomationElementMode mode;
};

struct Api {
    HRESULT(WINAPI* nodeFromHandle)(HWND, HUIANODE*) = nullptr;
    HRESULT(WINAPI* getPropertyValue)(HUIANODE, PROPERTYID, VARIANT*) = nullptr;
    HRESULT(WINAPI* navigate)
    (HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*) = nullptr;
    BOOL(WINAPI* nodeRelease)(HUIANODE) = nullptr;
    HRESULT(WINAPI* nodeFromVariant)(VARIANT*, HUIANODE*) = nullptr;
    // False when the DLL did not load or lacks one of the functions, since the pointers start null
    // and a failed lookup stores null.
    bool complete() const
    {
        return nodeFromHandle && getPropertyValue && navigate && nodeRelease && nodeFromVariant;
    }
};

inline const Api& api()
{
    // The static is initialised once, on first use, even with several threads. The library is not
    // freed, because the pointers into it stay in use until the process ends.
    static const Api loaded = [] {
        Api a;
        HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
        if (library == nullptr)
            return a;
        // The target type comes from the slot itself, so each pointer gets the signature declared
        // for it in Api.
        auto find = [library](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
                reinterpret_cast<void*>(GetProcAddress(library, name)));
        };
        find(a.nodeFromHandle, "UiaNodeFromHandle");
        find(a.getPropertyValue, "UiaGetPropertyValue");
        find(a.navigate, "UiaNavigate");
        find(a.nodeRelease, "UiaNodeRelease");
        find(a.nodeFromVariant, "UiaHUiaNodeFromVariant");
        return a;
    }();
    return loaded;
}

// One node, released when it goes.
class Node {
public:
    Node() = default;
    explicit Node(HUIANODE node) : node_(node) {}
    ~Node()
    {
        if (node_)
            api().nodeRelease(node_);
    }
    Node(Node&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    // Swapping hands the old node to the other object, whose destructor releases it. In item =
    // item.go(...) the temporary takes the previous node and frees it at the end of the statement.
    Node& operator=(Node&& other) noexcept
    {
        std::swap(node_, other.node_);
        return *this;
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Node fromWindow(HWND window)
    {
        HUIANODE node = nullptr;
        if (FAILED(api().nodeFromHandle(window, &node)))
            return Node();
        return Node(node);
    }

    explicit operator bool() const { return node_ != nullptr; }

    // An empty result can mean an empty node, a failed call, a value that is not a string, or a
    // string that is really empty.
    std::wstring text(PROPERTYID property) const
    {
        VARIANT v;
        VariantInit(&v);
        std::wstring result;
        if (node_ && SUCCEEDED(api().getPropertyValue(node_, property, &v)) && v.vt == VT_BSTR)
            result.assign(v.bstrVal, SysStringLen(v.bstrVal));
        VariantClear(&v);
        return result;
    }
    // Gives -1 when there is no 32-bit integer to read, which matches none of the control types
    // above.
    int number(PROPERTYID property) const
    {
        VARIANT v;
        VariantInit(&v);
        int result = -1;
        if (node_ && SUCCEEDED(api().getPropertyValue(node_, property, &v)) && v.vt == VT_I4)
            result = v.lVal;
        VariantClear(&v);
        return result;
    }
    std::wstring name() const { return text(UIA_NamePropertyId); }
    int controlType() const { return number(UIA_ControlTypePropertyId); }

    Node go(NavigateDirection direction) const
    {
        if (!node_)
            return Node();
        // The condition accepts every element, and the request asks for the element alone with no
        // cached properties or patterns, so later reads go through getPropertyValue.
        UiaCondition condition{ConditionType_True};
        UiaCacheRequest request{&condition, TreeScope_Element,         nullptr, 0, nullptr,
                                0,          AutomationElementMode_Full};
        SAFEARRAY* found = nullptr;
        BSTR tree = nullptr;
        if (FAILED(api().navigate(node_, direction, &condition, &request, &found, &tree)) ||
            found == nullptr) {
            SysFreeString(tree);
            return Node();
        }
        // The result is a two-dimensional array, hence two indexes; the element reached is at row
        // 0, column 0.
        LONG at[2] = {0, 0};
        VARIANT v;
        VariantInit(&v);
        HUIANODE node = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(found, at, &v)))
            api().nodeFromVariant(&v, &node);  // takes the variant's reference
        SafeArrayDestroy(found);
        SysFreeString(tree);
        return Node(node);
    }

private:
    HUIANODE node_ = nullptr;
};

}  // namespace uiaclient

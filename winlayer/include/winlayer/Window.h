#pragma once
// Window objects. A CWindowImpl<T> object owns the message handling of one window: either a window
// it creates itself, of the class that T's traits describe, or an existing window that it
// subclasses. Messages go to the virtual ProcessWindowMessage (normally a message table, see
// MessageTable.h); what it leaves unhandled goes to the previous window procedure: for a created
// window the class's own (DefWindowProcW for a class registered from traits, the base class's for
// a superclass, whatever it is for a class registered elsewhere), for a subclassed window the one
// it had before.
//
//     class CMyWnd : public CWindowImpl<CMyWnd> {
//     public:
//         static WindowTraits windowTraits() { return {.className = L"MyWnd", .style = WS_CHILD | WS_VISIBLE}; }
//         bool ProcessWindowMessage(HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) override {
//             using Row = MessageRow<CMyWnd>;
//             static constexpr Row table[] = {Row::message(WM_SIZE, &CMyWnd::onSize)};
//             return dispatchMessageTable(*this, table, w, m, wp, lp, r);
//         }
//         LRESULT onSize(UINT, WPARAM, LPARAM, bool&) { return 0; }
//     };
//     CMyWnd wnd; wnd.create(parent, RECT{0, 0, 100, 100});  // or wnd.subclassWindow(existing)
//
// Conventions: one object serves at most one window at a time, and a window is served by at most
// one object of this layer (subclassWindow refuses a window that has one, or one of another
// thread). Objects are neither copied nor moved: the window refers to them. After WM_NCDESTROY
// (once the outermost message of the window has returned) the object lets go of the window, and
// OnFinalMessage(window) is the last call it gets for it; it may delete the object, which nothing
// else of a handler may. An object destroyed while it still serves a window puts the window's
// previous procedure back first (or, below another procedure, leaves its own inert there, as
// unsubclassWindow does).
//
// Exceptions: handlers report failures through their results, not by throwing; the window
// procedures are noexcept and a throw cannot cross into the system. A handler that throws anyway
// is a fault: it leaves a trace (OutputDebugStringW, with the message number), a debug build then
// stops at an assert, and a release build counts the message as unhandled, so it goes on to the
// previous procedure (or the dialog manager) as if the table had no row for it.
#include "winlayer/AppModule.h"
#include "winlayer/MessageTable.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace winlayer {

// System cursor ids as wide resource names. The IDC_* macros follow UNICODE, so a header that uses
// them with the W functions fails in a program built without it.
inline const wchar_t* const kArrowCursor = MAKEINTRESOURCEW(32512);  // IDC_ARROW
inline const wchar_t* const kWaitCursor = MAKEINTRESOURCEW(32514);   // IDC_WAIT

// What a created window's class and the window itself look like.
struct WindowTraits {
    const wchar_t* className = nullptr;  // null: a name private to the implementing class
    UINT classStyle = 0;
    const wchar_t* cursor = kArrowCursor;  // a system cursor (kArrowCursor, ...), null for none
    int background = COLOR_WINDOW;         // a system colour index (COLOR_*), -1 for no brush
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    // Non-null: a superclass of this existing class (for example L"EDIT"): its class styles,
    // cursor, background and window procedure are taken over and `className` is required.
    const wchar_t* baseClass = nullptr;
};

// Registers a window class from the traits in the module of moduleInstance(), with `proc` as
// its window procedure; null means the base class's procedure for a superclass, DefWindowProcW
// otherwise. True also when the class exists already.
[[nodiscard]] bool registerWindowClass(const WindowTraits& traits, WNDPROC proc = nullptr) noexcept;

// Centres a top-level `window` over `over` when that is visible and not minimised (null: its
// owner), else in the work area of its monitor, never off that work area. A child window is
// centred in its parent's client area.
bool centerWindow(HWND window, HWND over = nullptr) noexcept;

// The window's text, empty when it has none or it cannot be read.
std::wstring windowText(HWND window);

// What every window and dialog object of this layer shares: the handle and the two virtuals.
class CWindowBase {
public:
    CWindowBase() = default;
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;
    virtual ~CWindowBase();

    HWND hwnd() const noexcept { return boundWindow; }

    // The message table. True when handled, with `result` the message's result.
    virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result);
    // The last call for a window, after WM_NCDESTROY; the handle is already forgotten.
    virtual void OnFinalMessage(HWND window);

    // Default processing of a message the table did not handle: the previous window procedure.
    // For a dialog this is 0 (the dialog manager's default runs when the table declines).
    LRESULT defWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    LRESULT sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept
    {
        return SendMessageW(boundWindow, message, wParam, lParam);
    }
    HWND getDlgItem(int id) const noexcept { return GetDlgItem(boundWindow, id); }
    bool centerWindow(HWND over = nullptr) const noexcept
    {
        return winlayer::centerWindow(boundWindow, over);
    }
    bool destroyWindow() noexcept
    {
        return boundWindow != nullptr && DestroyWindow(boundWindow) != FALSE;
    }

protected:
    // Binding of objects to windows, shared by windows and dialogs.
    enum class Binding : unsigned char { none, created, subclassed, dialog };

    [[nodiscard]] bool installProc(HWND target) noexcept;
    HWND removeProc() noexcept;
    [[nodiscard]] HWND createBound(const wchar_t* className, HWND parent, const RECT& rect,
                                   const wchar_t* title, DWORD style, DWORD exStyle,
                                   UINT_PTR idOrMenu, void* createParam) noexcept;
    INT_PTR runModalBound(HINSTANCE instance, const wchar_t* templateName, const DLGTEMPLATE* tmpl,
                          HWND owner, LPARAM initParam) noexcept;
    [[nodiscard]] HWND createModelessBound(HINSTANCE instance, const wchar_t* templateName,
                                           const DLGTEMPLATE* tmpl, HWND owner,
                                           LPARAM initParam) noexcept;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    static LRESULT CALLBACK creationHook(int code, WPARAM wParam, LPARAM lParam) noexcept;
    static LRESULT inertProc(HWND target, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void bindTo(HWND target, WNDPROC previous, Binding how) noexcept;
    void unbind() noexcept;
    bool processSafely(HWND target, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) noexcept;
    void endMessage(HWND target) noexcept;

    HWND boundWindow = nullptr;
    WNDPROC previousProc = DefWindowProcW;
    Binding bindingKind = Binding::none;
    int messageDepth = 0;      // messages of the window being processed, nested
    bool ncDestroyed = false;  // WM_NCDESTROY seen; the final steps wait for the outermost message
};

template <class T>
class CWindowImpl : public CWindowBase {
public:
    // T hides this with its own to describe its class and window.
    static WindowTraits windowTraits() noexcept { return {}; }

    // Registers T's window class (once; later calls find it).
    [[nodiscard]] static bool registerClass() noexcept
    {
        WindowTraits traits = T::windowTraits();
        if (traits.className == nullptr)
            traits.className = privateClassName();
        return registerWindowClass(traits);
    }

    // Creates the window with T's traits; null on failure. The object receives every message
    // of the window from the first one on (WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, ...), and
    // what it leaves goes to the class's procedure, also when the class was registered by
    // someone else with a procedure of its own.
    [[nodiscard]] HWND create(HWND parent, const RECT& rect, const wchar_t* title = nullptr,
                              UINT_PTR idOrMenu = 0, void* createParam = nullptr) noexcept
    {
        const WindowTraits traits = T::windowTraits();
        return createEx(parent, rect, title, traits.style, traits.exStyle, idOrMenu, createParam);
    }
    [[nodiscard]] HWND createEx(HWND parent, const RECT& rect, const wchar_t* title, DWORD style,
                                DWORD exStyle, UINT_PTR idOrMenu = 0,
                                void* createParam = nullptr) noexcept
    {
        if (!registerClass())
            return nullptr;
        const WindowTraits traits = T::windowTraits();
        const wchar_t* name = traits.className != nullptr ? traits.className : privateClassName();
        return createBound(name, parent, rect, title, style, exStyle, idOrMenu, createParam);
    }

    // Takes over an existing window: installs this layer's procedure and keeps the window's
    // previous one for what the table leaves unhandled. False when the window is invalid, already
    // served by an object of this layer, or the procedure cannot be installed.
    [[nodiscard]] bool subclassWindow(HWND target) noexcept { return installProc(target); }
    // Lets go of a subclassed window; the window, or null when this object served none. With this
    // layer's procedure still on top the previous procedure goes back at once. When another
    // procedure was installed over it since, this layer's procedure stays in the chain, inert: it
    // passes every message on to the previous one, and steps out once it is on top again or the
    // window ends. Until then no object of this layer can subclass the window.
    HWND unsubclassWindow() noexcept { return removeProc(); }

private:
    static const wchar_t* privateClassName() noexcept
    {
        static wchar_t name[40] = {};
        if (name[0] == L'\0')
            std::swprintf(name, 40, L"winlayer:%p", static_cast<const void*>(&name));
        return name;
    }
};

}  // namespace winlayer

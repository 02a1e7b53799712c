#include "winlayer/Window.h"

#include <cassert>
#include <cwchar>
#include <utility>

namespace winlayer {

namespace {

// The object serving a window is found through a window property rather than GWLP_USERDATA,
// which belongs to the window's own class (controls and dialogs use it).
const wchar_t* const objectProperty = L"winlayer.object";
// The procedure below this layer's, kept on the window for an inert procedure of this layer: an
// object that lets go while another procedure is on top leaves ours there.
const wchar_t* const previousProperty = L"winlayer.previous";

// The object whose window or dialog is being created on this thread.
struct Creation {
    CWindowBase* object;
    bool dialog;
    const wchar_t* className = nullptr;  // windows only: the class of the window being created
};
thread_local Creation* creating = nullptr;

// Takes the creation record for a window's first message, or null when nobody on this thread is
// creating a window of that kind (the window was made by someone else, for example a control of a
// dialog template that is being created).
Creation* claimCreation(bool dialog) noexcept
{
    if (creating == nullptr || creating->dialog != dialog)
        return nullptr;
    return std::exchange(creating, nullptr);
}

class CreationScope {
public:
    explicit CreationScope(Creation& record) noexcept : outer(std::exchange(creating, &record)) {}
    ~CreationScope() { creating = outer; }
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

private:
    Creation* outer;
};

bool returnsResultDirectly(UINT message) noexcept
{
    switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
            return true;
        default:
            return false;
    }
}

// Whether the window being created is the one a creation record is for, and not a window that
// the system makes on the side (Wine, for one, creates the thread's IME window in between).
bool isRecordedClass(HWND target, const Creation& record) noexcept
{
    if (IS_INTRESOURCE(record.className))
        return true;
    wchar_t name[256] = {};
    GetClassNameW(target, name, 256);
    return lstrcmpiW(name, record.className) == 0;
}

WNDPROC currentProc(HWND window) noexcept
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

}  // namespace

bool registerWindowClass(const WindowTraits& traits, WNDPROC proc) noexcept
{
    if (traits.className == nullptr)
        return false;
    const HINSTANCE instance = moduleInstance();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, traits.className, &wc) != FALSE)
        return true;
    if (traits.baseClass != nullptr) {
        if (GetClassInfoExW(instance, traits.baseClass, &wc) == FALSE &&
            GetClassInfoExW(nullptr, traits.baseClass, &wc) == FALSE)
            return false;
        wc.style |= traits.classStyle;
        wc.lpszMenuName = nullptr;
    } else {
        wc.style = traits.classStyle;
        wc.hCursor = traits.cursor != nullptr ? LoadCursorW(nullptr, traits.cursor) : nullptr;
        wc.hbrBackground =
            traits.background >= 0
                ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(traits.background) + 1)
                : nullptr;
        wc.lpfnWndProc = DefWindowProcW;
    }
    wc.cbSize = sizeof wc;
    if (proc != nullptr)
        wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = traits.className;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool centerWindow(HWND window, HWND over) noexcept
{
    if (!IsWindow(window))
        return false;
    const bool child = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
    if (over == nullptr)
        over = child ? GetParent(window) : GetWindow(window, GW_OWNER);
    RECT own{};
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;

    RECT bounds{};
    RECT area{};
    if (child) {
        GetClientRect(over, &bounds);
        area = bounds;
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        const bool useOver = over != nullptr && IsWindowVisible(over) && !IsIconic(over);
        GetMonitorInfoW(MonitorFromWindow(useOver ? over : window, MONITOR_DEFAULTTONEAREST),
                        &monitor);
        bounds = monitor.rcWork;
        area = bounds;
        if (useOver)
            GetWindowRect(over, &area);
    }
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    if (x + width > bounds.right)
        x = bounds.right - width;
    if (x < bounds.left)
        x = bounds.left;
    if (y + height > bounds.bottom)
        y = bounds.bottom - height;
    if (y < bounds.top)
        y = bounds.top;
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) !=
           FALSE;
}

CWindowBase::~CWindowBase()
{
    if (boundWindow != nullptr)
        unbind();
}

bool CWindowBase::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void CWindowBase::OnFinalMessage(HWND) {}

LRESULT CWindowBase::defWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (boundWindow == nullptr || bindingKind == Binding::dialog)
        return 0;
    return CallWindowProcW(previousProc, boundWindow, message, wParam, lParam);
}

void CWindowBase::bindTo(HWND target, WNDPROC previous, Binding how) noexcept
{
    boundWindow = target;
    previousProc = previous != nullptr ? previous : DefWindowProcW;
    bindingKind = how;
    messageDepth = 0;
    ncDestroyed = false;
    SetPropW(target, objectProperty, this);
}

// Lets go of the window. With this layer's procedure on top the previous one goes back; below
// another procedure it stays, inert, passing everything on to the previous procedure (which is
// left on the window for it) until it is on top again. The object keeps previousProc for
// messages that are still being processed.
void CWindowBase::unbind() noexcept
{
    if (bindingKind != Binding::dialog) {
        if (currentProc(boundWindow) == windowProc)
            SetWindowLongPtrW(boundWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
        else
            SetPropW(boundWindow, previousProperty, reinterpret_cast<HANDLE>(previousProc));
    }
    if (GetPropW(boundWindow, objectProperty) == this)
        RemovePropW(boundWindow, objectProperty);
    boundWindow = nullptr;
    bindingKind = Binding::none;
}

bool CWindowBase::installProc(HWND target) noexcept
{
    // An inert procedure of this layer still in the chain would run the table a second time.
    if (boundWindow != nullptr || !IsWindow(target) ||
        GetPropW(target, objectProperty) != nullptr ||
        GetPropW(target, previousProperty) != nullptr)
        return false;
    // Messages of a window run on its own thread; an object serves windows of its thread only.
    if (GetWindowThreadProcessId(target, nullptr) != GetCurrentThreadId())
        return false;
    // Bound once the procedure is in place (the exchange sends no message), so a failed exchange
    // leaves nothing behind: unbind would take it for our procedure below another one.
    SetLastError(0);
    const LONG_PTR previous =
        SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
    if (previous == 0 && GetLastError() != 0)
        return false;
    bindTo(target, reinterpret_cast<WNDPROC>(previous), Binding::subclassed);
    return true;
}

HWND CWindowBase::removeProc() noexcept
{
    if (bindingKind != Binding::subclassed)
        return nullptr;
    HWND target = boundWindow;
    unbind();
    return target;
}

// The window is taken over from a creation hook, before its first message, whatever procedure
// its class has; without the hook it can only be subclassed after its creation messages.
HWND CWindowBase::createBound(const wchar_t* className, HWND parent, const RECT& rect,
                              const wchar_t* title, DWORD style, DWORD exStyle, UINT_PTR idOrMenu,
                              void* createParam) noexcept
{
    if (boundWindow != nullptr)
        return nullptr;
    Creation record{this, false, className};
    HWND created = nullptr;
    {
        CreationScope scope(record);
        HHOOK hook = SetWindowsHookExW(WH_CBT, creationHook, nullptr, GetCurrentThreadId());
        created = CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(idOrMenu), moduleInstance(), createParam);
        if (hook != nullptr)
            UnhookWindowsHookEx(hook);
    }
    if (created == nullptr) {
        // Bound in the hook, but the creation was called off before any message arrived.
        if (boundWindow != nullptr)
            unbind();
        return nullptr;
    }
    if (boundWindow != created && !installProc(created))
        return nullptr;
    return created;
}

LRESULT CALLBACK CWindowBase::creationHook(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    if (code == HCBT_CREATEWND) {
        auto* target = reinterpret_cast<HWND>(wParam);
        Creation* record = creating != nullptr && isRecordedClass(target, *creating)
                               ? claimCreation(false)
                               : nullptr;
        if (record != nullptr && record->object->boundWindow == nullptr) {
            record->object->bindTo(target, currentProc(target), Binding::created);
            SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

INT_PTR CWindowBase::runModalBound(HINSTANCE instance, const wchar_t* templateName,
                                   const DLGTEMPLATE* tmpl, HWND owner, LPARAM initParam) noexcept
{
    if (boundWindow != nullptr)
        return -1;
    Creation record{this, true};
    CreationScope scope(record);
    return tmpl != nullptr ? DialogBoxIndirectParamW(instance, tmpl, owner, dialogProc, initParam)
                           : DialogBoxParamW(instance, templateName, owner, dialogProc, initParam);
}

HWND CWindowBase::createModelessBound(HINSTANCE instance, const wchar_t* templateName,
                                      const DLGTEMPLATE* tmpl, HWND owner,
                                      LPARAM initParam) noexcept
{
    if (boundWindow != nullptr)
        return nullptr;
    Creation record{this, true};
    CreationScope scope(record);
    return tmpl != nullptr
               ? CreateDialogIndirectParamW(instance, tmpl, owner, dialogProc, initParam)
               : CreateDialogParamW(instance, templateName, owner, dialogProc, initParam);
}

bool CWindowBase::processSafely(HWND target, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) noexcept
{
    try {
        return ProcessWindowMessage(target, message, wParam, lParam, result);
    } catch (...) {
        wchar_t trace[96];
        std::swprintf(trace, 96, L"winlayer: a handler of message 0x%04X threw\n", message);
        OutputDebugStringW(trace);
        assert(!"a message handler threw; handlers report failures instead");
        result = 0;
        return false;
    }
}

// This layer's procedure after its object let go while another procedure was on top.
LRESULT CWindowBase::inertProc(HWND target, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(target, previousProperty));
    if (previous == nullptr)
        return DefWindowProcW(target, message, wParam, lParam);
    if (currentProc(target) == windowProc || message == WM_NCDESTROY) {
        // On top again (the procedure above went), or the window's end: step out of the chain.
        SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(target, previousProperty);
    }
    return CallWindowProcW(previous, target, message, wParam, lParam);
}

// The end of a message: after the window's WM_NCDESTROY, once no message of it is running any
// more, the object lets go of the window.
void CWindowBase::endMessage(HWND target) noexcept
{
    --messageDepth;
    if (!ncDestroyed || messageDepth > 0)
        return;
    ncDestroyed = false;
    if (boundWindow == target)
        unbind();
    OnFinalMessage(target);
}

LRESULT CALLBACK CWindowBase::windowProc(HWND target, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept
{
    auto* self = static_cast<CWindowBase*>(GetPropW(target, objectProperty));
    if (self == nullptr)
        return inertProc(target, message, wParam, lParam);
    ++self->messageDepth;
    LRESULT result = 0;
    if (!self->processSafely(target, message, wParam, lParam, result))
        result = CallWindowProcW(self->previousProc, target, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        self->ncDestroyed = true;
    self->endMessage(target);
    return result;
}

INT_PTR CALLBACK CWindowBase::dialogProc(HWND target, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept
{
    auto* self = static_cast<CWindowBase*>(GetPropW(target, objectProperty));
    if (self == nullptr) {
        Creation* record = claimCreation(true);
        if (record == nullptr || record->object->boundWindow != nullptr)
            return FALSE;
        self = record->object;
        self->bindTo(target, nullptr, Binding::dialog);
    }
    ++self->messageDepth;
    LRESULT result = 0;
    const bool handled = self->processSafely(target, message, wParam, lParam, result);
    if (message == WM_NCDESTROY)
        self->ncDestroyed = true;
    self->endMessage(target);
    if (!handled)
        return FALSE;
    if (returnsResultDirectly(message))
        return static_cast<INT_PTR>(result);
    SetWindowLongPtrW(target, DWLP_MSGRESULT, result);
    return TRUE;
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

}  // namespace winlayer

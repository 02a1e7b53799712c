#include "winlayer/Dpi.h"
#include "winlayer/Handles.h"

#include <cstddef>
#include <initializer_list>

namespace winlayer {

namespace {

// DPI_AWARENESS_CONTEXT, hidden by the Windows 7 target.
using AwarenessContext = HANDLE;

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using GetThreadDpiAwarenessContextFn = AwarenessContext(WINAPI*)();
using GetAwarenessFromDpiAwarenessContextFn = int(WINAPI*)(AwarenessContext);
using OpenThemeDataForDpiFn = HTHEME(WINAPI*)(HWND, LPCWSTR, UINT);

// The functions of newer systems, looked up once per process; each is null where it is missing.
struct DpiFunctions {
    GetDpiForWindowFn getDpiForWindow = nullptr;
    GetDpiForSystemFn getDpiForSystem = nullptr;
    GetSystemMetricsForDpiFn getSystemMetricsForDpi = nullptr;
    SystemParametersInfoForDpiFn systemParametersInfoForDpi = nullptr;
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi = nullptr;
    GetThreadDpiAwarenessContextFn getThreadDpiAwarenessContext = nullptr;
    GetAwarenessFromDpiAwarenessContextFn getAwarenessFromDpiAwarenessContext = nullptr;
    OpenThemeDataForDpiFn openThemeDataForDpi = nullptr;
};

template <class Fn>
Fn lookUp(HMODULE module, const char* name) noexcept
{
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiFunctions& dpiFunctions() noexcept
{
    // A function-local static is initialised once, under the compiler's own lock. user32 is
    // loaded in every window program; uxtheme stays loaded for the themes' sake.
    static const DpiFunctions functions = [] {
        DpiFunctions f;
        const HMODULE user = GetModuleHandleW(L"user32.dll");
        f.getDpiForWindow = lookUp<GetDpiForWindowFn>(user, "GetDpiForWindow");
        f.getDpiForSystem = lookUp<GetDpiForSystemFn>(user, "GetDpiForSystem");
        f.getSystemMetricsForDpi = lookUp<GetSystemMetricsForDpiFn>(user, "GetSystemMetricsForDpi");
        f.systemParametersInfoForDpi =
            lookUp<SystemParametersInfoForDpiFn>(user, "SystemParametersInfoForDpi");
        f.adjustWindowRectExForDpi =
            lookUp<AdjustWindowRectExForDpiFn>(user, "AdjustWindowRectExForDpi");
        f.getThreadDpiAwarenessContext =
            lookUp<GetThreadDpiAwarenessContextFn>(user, "GetThreadDpiAwarenessContext");
        f.getAwarenessFromDpiAwarenessContext = lookUp<GetAwarenessFromDpiAwarenessContextFn>(
            user, "GetAwarenessFromDpiAwarenessContext");
        f.openThemeDataForDpi =
            lookUp<OpenThemeDataForDpiFn>(LoadLibraryW(L"uxtheme.dll"), "OpenThemeDataForDpi");
        return f;
    }();
    return functions;
}

int screenDpi() noexcept
{
    const WindowDC screen(nullptr);
    if (screen.get() == nullptr)
        return kDefaultDpi;
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return dpi > 0 ? dpi : kDefaultDpi;
}

int scaleFont(int height, int from, int to) noexcept { return MulDiv(height, to, from); }

}  // namespace

int systemDpi() noexcept
{
    const DpiFunctions& f = dpiFunctions();
    if (f.getDpiForSystem != nullptr) {
        const UINT dpi = f.getDpiForSystem();
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return screenDpi();
}

int dpiForWindow(HWND window) noexcept
{
    if (window == nullptr || !IsWindow(window))
        return kDefaultDpi;
    const DpiFunctions& f = dpiFunctions();
    if (f.getDpiForWindow != nullptr) {
        const UINT dpi = f.getDpiForWindow(window);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return systemDpi();
}

int systemMetricForDpi(int index, int dpi) noexcept
{
    const DpiFunctions& f = dpiFunctions();
    if (f.getSystemMetricsForDpi != nullptr)
        return f.getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, systemDpi());
}

bool nonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi) noexcept
{
    // The structure without its last field, iPaddedBorderWidth (added in Windows Vista): every
    // version accepts this size, while the full size fails on versions older than the structure.
    constexpr UINT size = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    static_assert(size == 500);
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = size;
    const DpiFunctions& f = dpiFunctions();
    if (f.systemParametersInfoForDpi != nullptr)
        return f.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, size, &metrics, 0,
                                            static_cast<UINT>(dpi)) != FALSE;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, size, &metrics, 0))
        return false;
    const int from = systemDpi();
    if (from == dpi)
        return true;
    for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                           &metrics.lfStatusFont, &metrics.lfMessageFont})
        font->lfHeight = scaleFont(font->lfHeight, from, dpi);
    for (int* value : {&metrics.iBorderWidth, &metrics.iScrollWidth, &metrics.iScrollHeight,
                       &metrics.iCaptionWidth, &metrics.iCaptionHeight, &metrics.iSmCaptionWidth,
                       &metrics.iSmCaptionHeight, &metrics.iMenuWidth, &metrics.iMenuHeight})
        *value = MulDiv(*value, dpi, from);
    return true;
}

HTHEME openThemeDataForDpi(HWND window, const wchar_t* classList, int dpi) noexcept
{
    const DpiFunctions& f = dpiFunctions();
    if (f.openThemeDataForDpi != nullptr)
        return f.openThemeDataForDpi(window, classList, static_cast<UINT>(dpi));
    return OpenThemeData(window, classList);
}

bool adjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) noexcept
{
    const DpiFunctions& f = dpiFunctions();
    if (f.adjustWindowRectExForDpi != nullptr)
        return f.adjustWindowRectExForDpi(&rect, style, menu ? TRUE : FALSE, exStyle,
                                          static_cast<UINT>(dpi)) != FALSE;
    return AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, exStyle) != FALSE;
}

DpiAwareness threadDpiAwareness() noexcept
{
    const DpiFunctions& f = dpiFunctions();
    if (f.getThreadDpiAwarenessContext == nullptr ||
        f.getAwarenessFromDpiAwarenessContext == nullptr)
        return DpiAwareness::invalid;
    const int awareness = f.getAwarenessFromDpiAwarenessContext(f.getThreadDpiAwarenessContext());
    return awareness >= 0 && awareness <= 2 ? static_cast<DpiAwareness>(awareness)
                                            : DpiAwareness::invalid;
}

bool perMonitorDpiAvailable() noexcept { return dpiFunctions().getDpiForWindow != nullptr; }

}  // namespace winlayer

#pragma once
// The per-monitor DPI functions of newer Windows (10, 1607 and later), looked up at run time, each
// with the system-DPI function as its fallback where it is missing. The build targets Windows 7
// (_WIN32_WINNT 0x0601), so mingw-w64's headers hide the types, messages and prototypes of these:
// the few needed are declared here.
#include <windows.h>
#include <uxtheme.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_DPICHANGED_BEFOREPARENT
#define WM_DPICHANGED_BEFOREPARENT 0x02E2
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

namespace winlayer {

// The DPI at which a window's pixels are its logical units.
inline constexpr int kDefaultDpi = 96;

// A process's or thread's awareness, as GetAwarenessFromDpiAwarenessContext reports it.
enum class DpiAwareness : int {
    invalid = -1,
    unaware = 0,
    system = 1,
    perMonitor = 2,
};

// The window's DPI; the system's (the screen DC's LOGPIXELSY) where GetDpiForWindow is missing,
// and kDefaultDpi for no window or when nothing answers.
int dpiForWindow(HWND window) noexcept;
// The system's DPI (GetDpiForSystem, else the screen DC's LOGPIXELSY).
int systemDpi() noexcept;
// GetSystemMetricsForDpi; else GetSystemMetrics scaled from the system's DPI to dpi.
int systemMetricForDpi(int index, int dpi) noexcept;
// SystemParametersInfoForDpi for the non-client metrics (lfMessageFont and the others at dpi);
// else the system's, with every font height and size scaled from the system's DPI to dpi.
bool nonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi) noexcept;
// OpenThemeDataForDpi; else OpenThemeData (the theme's parts are then at the system's DPI).
HTHEME openThemeDataForDpi(HWND window, const wchar_t* classList, int dpi) noexcept;
// AdjustWindowRectExForDpi; else AdjustWindowRectEx.
bool adjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) noexcept;
// The calling thread's DPI awareness; DpiAwareness::invalid where the system cannot tell.
DpiAwareness threadDpiAwareness() noexcept;
// Whether the newer functions exist on this system (false: the fallbacks run).
bool perMonitorDpiAvailable() noexcept;

// value (at kDefaultDpi) at dpi, rounded to the nearest pixel.
inline int scaleForDpi(int value, int dpi) noexcept { return MulDiv(value, dpi, kDefaultDpi); }

}  // namespace winlayer

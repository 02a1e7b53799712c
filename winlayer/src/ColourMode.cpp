#include "winlayer/ColourMode.h"

#include <dwmapi.h>
#include <uxtheme.h>

#include <atomic>

namespace winlayer {

namespace {

// -1: follow the system; otherwise a ColourMode.
std::atomic<int> fixedMode{-1};

constexpr DWORD kDarkModeAttribute = 20;
constexpr DWORD kDarkModeAttributeBefore20H1 = 19;

BOOL CALLBACK tellWindow(HWND window, LPARAM) noexcept
{
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    return TRUE;
}

struct Forwarded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL CALLBACK forwardToChild(HWND child, LPARAM data) noexcept
{
    const auto& m = *reinterpret_cast<const Forwarded*>(data);
    SendMessageW(child, m.message, m.wParam, m.lParam);
    return TRUE;
}

}  // namespace

bool systemHighContrast() noexcept
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool systemDarkAppMode() noexcept
{
    DWORD value = 1;
    DWORD size = sizeof value;
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return status == ERROR_SUCCESS && value == 0;
}

ColourMode systemColourMode() noexcept
{
    if (systemHighContrast())
        return ColourMode::highContrast;
    return systemDarkAppMode() ? ColourMode::dark : ColourMode::light;
}

ColourMode currentColourMode() noexcept
{
    const int fixed = fixedMode.load();
    return fixed < 0 ? systemColourMode() : static_cast<ColourMode>(fixed);
}

void setColourMode(std::optional<ColourMode> mode) noexcept
{
    fixedMode = mode ? static_cast<int>(*mode) : -1;
    announceColourModeChange();
}

void announceColourModeChange() noexcept { EnumThreadWindows(GetCurrentThreadId(), tellWindow, 0); }

void forwardToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    Forwarded m{message, wParam, lParam};
    EnumChildWindows(window, forwardToChild, reinterpret_cast<LPARAM>(&m));
}

void applyTitleBarMode(HWND window, ColourMode mode) noexcept
{
    const BOOL dark = mode == ColourMode::dark;
    if (FAILED(DwmSetWindowAttribute(window, kDarkModeAttribute, &dark, sizeof dark)))
        (void)DwmSetWindowAttribute(window, kDarkModeAttributeBefore20H1, &dark, sizeof dark);
}

void applyScrollBarMode(HWND window, ColourMode mode, bool wasDark) noexcept
{
    if (mode == ColourMode::dark)
        (void)SetWindowTheme(window, L"DarkMode_Explorer", nullptr);
    else if (wasDark)
        (void)SetWindowTheme(window, nullptr, nullptr);
}

}  // namespace winlayer

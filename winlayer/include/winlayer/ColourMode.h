#pragma once
// The colour mode the program's windows draw in: light (the system colours as they are), dark (the
// app mode the user chose in the system's personalisation) or high contrast (the system colours
// only, which the user's high-contrast theme sets).
//
// Conventions:
// - systemColourMode reads the system's setting each time: high contrast first, since it overrides
//   the app mode; then HKCU\...\Themes\Personalize AppsUseLightTheme, whose absence means light.
// - The program may fix the mode instead of following the system (the showcase's switches do, and
//   tests reach the modes Wine cannot be told about); currentColourMode answers either way.
// - A window that draws by mode reads currentColourMode on WM_SETTINGCHANGE, WM_SYSCOLORCHANGE and
//   WM_THEMECHANGED; setColourMode tells every top-level window of the thread with
//   WM_SETTINGCHANGE "ImmersiveColorSet", which is what the system sends when the user switches
//   the app mode, and those windows pass it on to their children.
#include <windows.h>

#include <optional>

namespace winlayer {

enum class ColourMode { light, dark, highContrast };

// Whether the user's high-contrast theme is on (SPI_GETHIGHCONTRAST).
bool systemHighContrast() noexcept;
// Whether the user chose the dark app mode (AppsUseLightTheme is 0).
bool systemDarkAppMode() noexcept;
ColourMode systemColourMode() noexcept;

// The program's own mode, or the system's when it follows the system (the default).
ColourMode currentColourMode() noexcept;
// Fixes the mode (nullopt: follow the system again) and tells every window of this thread.
void setColourMode(std::optional<ColourMode> mode) noexcept;
// The message setColourMode sends: WM_SETTINGCHANGE with "ImmersiveColorSet", to each top-level
// window of the thread, as the system does.
void announceColourModeChange() noexcept;
// The system tells only top-level windows of setting and colour changes; they pass them on to
// their children (the lists among them) with this.
void forwardToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// The title bar in the mode's look (DWMWA_USE_IMMERSIVE_DARK_MODE, 20, and 19 on builds before
// 20H1); ignored where the attribute is missing.
void applyTitleBarMode(HWND window, ColourMode mode) noexcept;
// The window's scroll bars in the system's dark theme class in dark mode, its own theme otherwise;
// where the dark class is missing the scroll bars fall back to the classic look. Light mode leaves
// a window that was never dark untouched.
void applyScrollBarMode(HWND window, ColourMode mode, bool wasDark) noexcept;

}  // namespace winlayer

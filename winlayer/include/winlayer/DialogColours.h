#pragma once
// DialogColours: a dialog's colours in the program's colour mode. In light and high-contrast mode
// the system draws the dialog as it always does (high contrast is the system's own colours); in
// dark mode this answers the WM_CTLCOLOR... messages with its own brushes, draws the push buttons
// (themed buttons ignore WM_CTLCOLORBTN) through their custom draw, and puts the title bar, the
// scroll bars and the group boxes in the dark look.
//
// Conventions:
// - A member of the dialog, reached through a chainMember row placed before the dialog's own
//   rows; attach runs in WM_INITDIALOG. The brushes belong to this object: made for dark mode,
//   freed when the mode changes back and when the dialog is destroyed.
// - The mode is read again on WM_SETTINGCHANGE, WM_SYSCOLORCHANGE and WM_THEMECHANGED, and the
//   dialog repainted with all its children when it changed. The first two, which the system sends
//   to top-level windows only, are passed on to the children (the lists read their palette then).
#include <windows.h>
#include <commctrl.h>

#include "winlayer/ColourMode.h"
#include "winlayer/Handles.h"

namespace winlayer {

// The dark look of a dialog: every text at least 4.5:1 against its ground.
struct DarkDialogColours {
    COLORREF face = RGB(32, 32, 32);
    COLORREF text = RGB(230, 230, 230);
    COLORREF editGround = RGB(45, 45, 45);
    COLORREF editText = RGB(240, 240, 240);
    COLORREF buttonFace = RGB(55, 55, 55);
    COLORREF buttonPressed = RGB(80, 80, 80);
    COLORREF buttonFrame = RGB(120, 120, 120);
    COLORREF defaultFrame = RGB(100, 160, 230);
    COLORREF buttonText = RGB(240, 240, 240);
    COLORREF disabledText = RGB(150, 150, 150);
    COLORREF link = RGB(100, 170, 255);
};

class DialogColours {
public:
    DialogColours() = default;
    DialogColours(const DialogColours&) = delete;
    DialogColours& operator=(const DialogColours&) = delete;

    // Reads the mode and applies it to the dialog and its controls.
    void attach(HWND dialog) noexcept;
    bool processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) noexcept;

    ColourMode mode() const noexcept { return mode_; }
    bool dark() const noexcept { return mode_ == ColourMode::dark; }
    static const DarkDialogColours& darkColours() noexcept;

private:
    void apply(ColourMode mode) noexcept;
    LRESULT controlColour(UINT message, HDC dc) const noexcept;
    // A push button drawn in the dark look; false for any other control.
    bool drawButton(const NMCUSTOMDRAW& draw, LRESULT& result) const noexcept;

    HWND dialog_ = nullptr;
    ColourMode mode_ = ColourMode::light;
    Brush faceBrush_;
    Brush editBrush_;
};

}  // namespace winlayer

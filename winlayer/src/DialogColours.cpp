#include "winlayer/DialogColours.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace winlayer {

namespace {

bool hasClass(HWND window, const wchar_t* name) noexcept
{
    wchar_t found[32] = {};
    return GetClassNameW(window, found, 32) > 0 && lstrcmpiW(found, name) == 0;
}

bool isPushButton(HWND window) noexcept
{
    if (!hasClass(window, L"Button"))
        return false;
    const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

constexpr UINT_PTR kGripSubclass = 0x6772;

bool isSizeGrip(HWND window) noexcept
{
    return hasClass(window, L"ScrollBar") &&
           (GetWindowLongPtrW(window, GWL_STYLE) & SBS_SIZEGRIP) != 0;
}

// The size grip draws itself in the system's face whatever the parent answers; in dark mode it is
// painted here: the dark face and the usual six dots.
LRESULT CALLBACK darkGripProcedure(HWND grip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) noexcept
{
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(grip, darkGripProcedure, kGripSubclass);
    if (message == WM_ERASEBKGND)
        return TRUE;
    if (message != WM_PAINT)
        return DefSubclassProc(grip, message, wParam, lParam);
    PaintDC paint(grip);
    HDC dc = paint.get();
    RECT r{};
    GetClientRect(grip, &r);
    const DarkDialogColours& c = DialogColours::darkColours();
    Brush face(CreateSolidBrush(c.face));
    Brush dots(CreateSolidBrush(c.buttonFrame));
    if (face)
        FillRect(dc, &r, face.get());
    if (dots) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column <= row; ++column) {
                const RECT dot{r.right - 4 - 4 * column, r.bottom - 12 + 4 * row,
                               r.right - 2 - 4 * column, r.bottom - 10 + 4 * row};
                FillRect(dc, &dot, dots.get());
            }
    }
    return 0;
}

// The standard controls whose scroll bars the dialog themes; the lists follow the mode themselves
// when the dialog passes the change on, and theming them here would only remake them again.
bool hasStandardScrollBars(HWND window) noexcept
{
    return hasClass(window, L"Edit") || hasClass(window, L"ListBox") ||
           hasClass(window, L"ComboBox");
}

struct ChildMode {
    ColourMode mode;
    bool wasDark;
};

// Scroll bars follow the mode; a group box's themed caption ignores WM_CTLCOLORSTATIC, so in dark
// mode it goes classic; a link's colour comes from WM_CTLCOLORSTATIC as other text does.
BOOL CALLBACK applyToChild(HWND child, LPARAM data) noexcept
{
    const auto& change = *reinterpret_cast<const ChildMode*>(data);
    const bool dark = change.mode == ColourMode::dark;
    if (hasClass(child, L"Button")) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
            if (dark)
                (void)SetWindowTheme(child, L"", L"");
            else if (change.wasDark)
                (void)SetWindowTheme(child, nullptr, nullptr);
        }
    } else if (hasClass(child, L"SysLink")) {
        if (dark || change.wasDark) {
            for (int index = 0;; ++index) {
                LITEM item{};
                item.mask = LIF_ITEMINDEX | LIF_STATE;
                item.iLink = index;
                item.stateMask = LIS_DEFAULTCOLORS;
                item.state = dark ? LIS_DEFAULTCOLORS : 0;
                if (!SendMessageW(child, LM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)))
                    break;
            }
        }
    } else if (isSizeGrip(child)) {
        if (dark)
            SetWindowSubclass(child, darkGripProcedure, kGripSubclass, 0);
        else if (change.wasDark)
            RemoveWindowSubclass(child, darkGripProcedure, kGripSubclass);
    } else if (hasStandardScrollBars(child)) {
        applyScrollBarMode(child, change.mode, change.wasDark);
    }
    return TRUE;
}

}  // namespace

const DarkDialogColours& DialogColours::darkColours() noexcept
{
    static const DarkDialogColours colours;
    return colours;
}

void DialogColours::attach(HWND dialog) noexcept
{
    dialog_ = dialog;
    apply(currentColourMode());
}

void DialogColours::apply(ColourMode mode) noexcept
{
    const bool wasDark = dark();
    mode_ = mode;
    faceBrush_.reset();
    editBrush_.reset();
    if (dark()) {
        faceBrush_.reset(CreateSolidBrush(darkColours().face));
        editBrush_.reset(CreateSolidBrush(darkColours().editGround));
    }
    if (dialog_ == nullptr)
        return;
    if (dark() || wasDark) {
        applyTitleBarMode(dialog_, mode);
        ChildMode change{mode, wasDark};
        EnumChildWindows(dialog_, applyToChild, reinterpret_cast<LPARAM>(&change));
        RedrawWindow(dialog_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

LRESULT DialogColours::controlColour(UINT message, HDC dc) const noexcept
{
    const DarkDialogColours& c = darkColours();
    const bool edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, edit ? c.editText : c.text);
    SetBkColor(dc, edit ? c.editGround : c.face);
    return reinterpret_cast<LRESULT>(edit ? editBrush_.get() : faceBrush_.get());
}

bool DialogColours::drawButton(const NMCUSTOMDRAW& draw, LRESULT& result) const noexcept
{
    if (!isPushButton(draw.hdr.hwndFrom))
        return false;
    if (draw.dwDrawStage != CDDS_PREPAINT) {
        result = CDRF_DODEFAULT;
        return true;
    }
    const DarkDialogColours& c = darkColours();
    HWND button = draw.hdr.hwndFrom;
    HDC dc = draw.hdc;
    const RECT r = draw.rc;
    const bool pressed = (draw.uItemState & CDIS_SELECTED) != 0;
    const bool disabled = !IsWindowEnabled(button);
    const bool isDefault = (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    Brush face(CreateSolidBrush(pressed ? c.buttonPressed : c.buttonFace));
    Brush frame(CreateSolidBrush(isDefault ? c.defaultFrame : c.buttonFrame));
    if (face)
        FillRect(dc, &r, face.get());
    if (frame) {
        FrameRect(dc, &r, frame.get());
        if (isDefault) {
            const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FrameRect(dc, &inner, frame.get());
        }
    }
    wchar_t text[256] = {};
    GetWindowTextW(button, text, 256);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0));
    SelectObjectGuard selectFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? c.disabledText : c.buttonText);
    RECT box = r;
    if (pressed)
        OffsetRect(&box, 1, 1);
    const UINT keyboardCues = static_cast<UINT>(SendMessageW(button, WM_QUERYUISTATE, 0, 0));
    DrawTextW(dc, text, -1, &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE |
                  ((keyboardCues & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0));
    if ((draw.uItemState & CDIS_FOCUS) && !(keyboardCues & UISF_HIDEFOCUS)) {
        RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
        SetTextColor(dc, c.buttonText);
        SetBkColor(dc, c.buttonFace);
        DrawFocusRect(dc, &focus);
    }
    result = CDRF_SKIPDEFAULT;
    return true;
}

bool DialogColours::processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT& result) noexcept
{
    switch (message) {
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            if (dialog_ == window) {
                const ColourMode now = currentColourMode();
                if (now != mode_)
                    apply(now);
                if (message != WM_THEMECHANGED)
                    forwardToChildren(window, message, wParam, lParam);
            }
            return false;  // the dialog's own rows still hear of it
        case WM_DESTROY:
            faceBrush_.reset();
            editBrush_.reset();
            dialog_ = nullptr;
            mode_ = ColourMode::light;
            return false;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (!dark() || !faceBrush_)
                return false;
            result = controlColour(message, reinterpret_cast<HDC>(wParam));
            return true;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (!dark() || header == nullptr || header->code != NM_CUSTOMDRAW)
                return false;
            return drawButton(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), result);
        }
        default:
            return false;
    }
}

}  // namespace winlayer

/*
 * Finds the child that a parent-bound notification concerns and sends the message back to it.
 * notificationChild reads the child from wherever the message keeps it: lParam itself, a structure
 * behind it, a control id or, for button presses, a hit test. When it yields null,
 * reflectNotification sends nothing and returns false, so a reflect row lets the table walk go on.
 */
#include "winlayer/MessageTable.h"

namespace winlayer {

namespace {

// WM_PARENTNOTIFY for a button press carries the point, in the parent's client coordinates,
// rather than the child.
HWND childAtPoint(HWND parent, LPARAM lParam) noexcept
{
    // The casts keep the sign of coordinates: a low word of 0xFFFB is -5, not 65531.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    HWND child = ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    // The hit test answers with the parent itself when the point lies on no child.
    return child == parent ? nullptr : child;
}

HWND parentNotifyChild(HWND parent, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (LOWORD(wParam)) {
        case WM_CREATE:
        case WM_DESTROY:
            return reinterpret_cast<HWND>(lParam);
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_XBUTTONDOWN:
            return childAtPoint(parent, lParam);
        default:
            return nullptr;
    }
}

}  // namespace

HWND notificationChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Menu and accelerator commands and the window's own scroll bars carry zero here; the
    // structure cases below also rely on a non-null pointer.
    if (lParam == 0)
        return nullptr;
    switch (message) {
        case WM_COMMAND:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<HWND>(lParam);
        case WM_NOTIFY:
            return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        case WM_PARENTNOTIFY:
            return parentNotifyChild(parent, wParam, lParam);
        case WM_DRAWITEM:
            // A zero wParam marks a menu, whose hwndItem holds a menu handle instead of a window.
            return wParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem
                               : nullptr;
        case WM_MEASUREITEM: {
            const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
            if (wParam == 0 || measure->CtlType == ODT_MENU)
                return nullptr;
            // This structure carries no window handle, so the child is looked up by its id.
            return GetDlgItem(parent, static_cast<int>(measure->CtlID));
        }
        case WM_COMPAREITEM:
            return reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        case WM_DELETEITEM:
            return reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
        default:
            return nullptr;
    }
}

bool reflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT& result) noexcept
{
    HWND child = notificationChild(parent, message, wParam, lParam);
    if (child == nullptr || child == parent || !IsWindow(child))
        return false;
    // Both parameters pass unchanged; WM_COMMAND, 0x0111, reaches the child as 0x2111.
    result = SendMessageW(child, reflectedMessage(message), wParam, lParam);
    return true;
}

}  // namespace winlayer

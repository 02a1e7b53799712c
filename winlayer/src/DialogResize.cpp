/*
 * Snapshots where a dialog's controls stand and places them again whenever the dialog's size
 * changes. init takes the snapshot, processMessage picks out the dialog's sizing messages, and
 * layout runs the saved rectangles through resizedRect. Each pass starts from the initial
 * rectangles, not the current ones, so a control squeezed to nothing regains its size when the
 * dialog grows back. The controls must exist before init, which drops rows whose control it cannot
 * find.
 */
#include "winlayer/DialogResize.h"

namespace winlayer {

RECT resizedRect(const RECT& initial, UINT flags, int dx, int dy) noexcept
{
    RECT rect = initial;
    // Moving wins over sizing: with both flags set, the edges shift together and the width stays.
    if ((flags & DLSZ_MOVE_X) != 0) {
        rect.left += dx;
        rect.right += dx;
    } else if ((flags & DLSZ_SIZE_X) != 0) {
        // Shrinking stops at zero width: left 10, right 110 and dx -150 would put right at -40, so
        // it becomes 10.
        rect.right = rect.right + dx < rect.left ? rect.left : rect.right + dx;
    }
    if ((flags & DLSZ_MOVE_Y) != 0) {
        rect.top += dy;
        rect.bottom += dy;
    } else if ((flags & DLSZ_SIZE_Y) != 0) {
        rect.bottom = rect.bottom + dy < rect.top ? rect.top : rect.bottom + dy;
    }
    return rect;
}

void DialogResizer::init(HWND target, const ResizeRow* rows, size_t count, bool withGrip,
                         bool withMinTrackSize, DWORD forceStyle) noexcept
{
    // A repeated init would otherwise leave the earlier grip behind; it may also have gone already
    // with its dialog.
    if (gripWindow != nullptr && IsWindow(gripWindow))
        DestroyWindow(gripWindow);
    gripWindow = nullptr;
    controls.clear();
    dialog = target;
    if (!IsWindow(dialog))
        return;

    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    if ((static_cast<DWORD>(style) & forceStyle) != forceStyle)
        SetWindowLongW(dialog, GWL_STYLE,
                       static_cast<LONG>(static_cast<DWORD>(style) | forceStyle));

    RECT client{};
    GetClientRect(dialog, &client);
    initialClient = {client.right, client.bottom};

    controls.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        HWND control = GetDlgItem(dialog, rows[i].id);
        if (control == nullptr)
            continue;
        RECT rect{};
        GetWindowRect(control, &rect);
        // Child windows are positioned in the parent's client coordinates, while GetWindowRect
        // answers in screen coordinates.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        controls.push_back({control, rows[i].flags, rect});
    }

    if (withGrip) {
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        const int height = GetSystemMetrics(SM_CYHSCROLL);
        const RECT rect{client.right - width, client.bottom - height, client.right, client.bottom};
        const DWORD gripStyle = WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP |
                                SBS_SIZEBOXBOTTOMRIGHTALIGN | (IsZoomed(dialog) ? 0 : WS_VISIBLE);
        gripWindow =
            CreateWindowExW(0, L"SCROLLBAR", nullptr, gripStyle, rect.left, rect.top, width, height,
                            dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(DLSZ_GRIP_ID)),
                            GetModuleHandleW(nullptr), nullptr);
        // As an ordinary entry that moves on both axes, the grip stays in the bottom right corner
        // through the same layout pass.
        if (gripWindow != nullptr)
            controls.push_back({gripWindow, DLSZ_MOVE_X | DLSZ_MOVE_Y, rect});
    }

    minSize = {};
    if (withMinTrackSize) {
        RECT frame{};
        // The minimum is the whole window, frame included, because ptMinTrackSize measures that
        // and not the client area.
        GetWindowRect(dialog, &frame);
        minSize = {frame.right - frame.left, frame.bottom - frame.top};
    }
}

bool DialogResizer::processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   LRESULT& result) noexcept
{
    if (dialog == nullptr || window != dialog)
        return false;
    switch (message) {
        case WM_SIZE:
            // A minimised window has an empty client area, and laying out for it would collapse
            // the sized controls.
            if (wParam == SIZE_MINIMIZED) {
                result = 0;
                return true;
            }
            if (gripWindow != nullptr)
                ShowWindow(gripWindow, wParam == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
            layout(LOWORD(lParam), HIWORD(lParam));
            result = 0;
            // True ends a message table's walk, so rows below the chain row do not see WM_SIZE.
            return true;
        case WM_GETMINMAXINFO:
            if (minSize.cx <= 0 || lParam == 0)
                return false;
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {minSize.cx, minSize.cy};
            result = 0;
            return true;
        default:
            return false;
    }
}

void DialogResizer::layout(int clientWidth, int clientHeight) noexcept
{
    // With an initial client width of 300 and a new one of 340, dx is 40, and a DLSZ_MOVE_X
    // control at 200 to 280 goes to 240 to 320.
    const int dx = clientWidth - initialClient.cx;
    const int dy = clientHeight - initialClient.cy;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(controls.size()));
    for (const Control& control : controls) {
        const RECT rect = resizedRect(control.initial, control.flags, dx, dy);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        // DeferWindowPos may return a different handle, so each call has to use the latest one.
        if (batch != nullptr)
            batch = DeferWindowPos(batch, control.window, nullptr, rect.left, rect.top, width,
                                   height, flags);
        else
            SetWindowPos(control.window, nullptr, rect.left, rect.top, width, height, flags);
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
}

}  // namespace winlayer

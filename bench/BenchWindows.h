#pragma once
// Window plumbing the benchmarks share: emptying the message queue and a plain visible frame.
#include <windows.h>

// Handles every message waiting in this thread's queue, then returns.
inline void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A visible popup of class `className` with `procedure` at the screen's top left; null when it
// cannot be made.
inline HWND openPopupFrame(const wchar_t* className, const wchar_t* title, WNDPROC procedure,
                           int width, int height)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

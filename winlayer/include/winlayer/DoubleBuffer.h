#pragma once
// The double-buffered painting mix-in. T paints its whole look in `void doPaint(HDC dc)`, in
// client coordinates, and joins by chaining the mix-in into its message table:
//
//     class CMyWnd : public CWindowImpl<CMyWnd>, public CDoubleBufferImpl<CMyWnd> {
//         // table: ..., Row::chain<CDoubleBufferImpl<CMyWnd>>(), ...
//         void doPaint(HDC dc);
//     };
//
// Conventions: WM_ERASEBKGND answers 1 and erases nothing (doPaint covers everything). WM_PAINT
// paints the update rectangle into a memory bitmap of that size and copies it to the screen.
// WM_PAINT or WM_PRINTCLIENT with a device context in wParam paints the client area into that
// context, as far as the context's clip box reaches, through a memory bitmap the same way. When
// no memory bitmap can be had, doPaint draws straight into the target. doPaint gets a DC clipped
// to the rectangle being painted; whatever it selects into it it selects out again.
#include "winlayer/Handles.h"
#include "winlayer/MessageTable.h"

#include <windows.h>

namespace winlayer {

// Paints `rect` (client coordinates) of a window into `target` by way of a memory bitmap:
// `paint(memoryDC)` draws in client coordinates. The fallback draws into `target` directly.
template <class Paint>
void paintBuffered(HDC target, const RECT& rect, Paint&& paint)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    MemoryDC memory(target);
    Bitmap bitmap(memory.get() != nullptr ? CreateCompatibleBitmap(target, width, height)
                                          : nullptr);
    if (bitmap.get() == nullptr) {
        SavedDC saved(target);
        IntersectClipRect(target, rect.left, rect.top, rect.right, rect.bottom);
        paint(target);
        return;
    }
    SelectObjectGuard select(memory.get(), bitmap.get());
    SetWindowOrgEx(memory.get(), rect.left, rect.top, nullptr);
    IntersectClipRect(memory.get(), rect.left, rect.top, rect.right, rect.bottom);
    paint(memory.get());
    BitBlt(target, rect.left, rect.top, width, height, memory.get(), rect.left, rect.top, SRCCOPY);
}

template <class T>
class CDoubleBufferImpl {
public:
    bool processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        using Row = MessageRow<CDoubleBufferImpl>;
        static constexpr Row table[] = {
            Row::message(WM_ERASEBKGND, &CDoubleBufferImpl::onEraseBackground),
            Row::message(WM_PAINT, &CDoubleBufferImpl::onPaint),
            Row::message(WM_PRINTCLIENT, &CDoubleBufferImpl::onPaint),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

private:
    LRESULT onEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }

    LRESULT onPaint(UINT, WPARAM wParam, LPARAM, bool&)
    {
        T& self = *static_cast<T*>(this);
        auto paint = [&self](HDC dc) { self.doPaint(dc); };
        if (wParam != 0) {
            const HDC target = reinterpret_cast<HDC>(wParam);
            RECT client{};
            GetClientRect(self.hwnd(), &client);
            // Only what the context can show: a child window that paints its parent behind itself
            // asks for its own small part of it.
            RECT shown{};
            RECT area = client;
            if (GetClipBox(target, &shown) != ERROR && !IntersectRect(&area, &client, &shown))
                return 0;
            paintBuffered(target, area, paint);
        } else {
            PaintDC dc(self.hwnd());
            paintBuffered(dc.get(), dc.paintStruct().rcPaint, paint);
        }
        return 0;
    }
};

}  // namespace winlayer

#pragma once
// RAII owners of window and drawing handles, beside the base layer's owners (base/Handle.h,
// base/ComPtr.h, base/win/KernelHandles.h), which this header brings into winlayer as well.
//
//     Font font(CreateFontIndirectW(&logFont));      // deleted with `font`
//     FontT<false> shared(GetStockFont());           // just a handle: never deleted
//     {
//         SelectObjectGuard select(dc, font.get());  // the previous font comes back at '}'
//         DrawTextW(dc, ...);
//     }
//
// Conventions: HandleT<Traits, true> owns its handle and frees it once, with the system's own
// release function; HandleT<Traits, false> frees nothing and copies freely (base/Handle.h). An
// empty owner holds null. The scope guards (DCs, selection, saved state, locks) undo their step
// when they go out of scope and are neither copied nor moved.
#include <windows.h>

#include <commctrl.h>
#include <uxtheme.h>
#include <unknwn.h>

#include "base/ComPtr.h"
#include "base/Handle.h"
#include "base/win/KernelHandles.h"

namespace winlayer {

using base::ComPtr;
using base::GlobalLockGuard;
using base::GlobalMemory;
using base::HandleT;
using base::KernelHandle;

template <class H>
struct GdiObjectTraits {
    using Type = H;
    static bool valid(H h) noexcept { return h != nullptr; }
    static void close(H h) noexcept { DeleteObject(h); }
};
struct IconTraits {
    using Type = HICON;
    static bool valid(HICON h) noexcept { return h != nullptr; }
    static void close(HICON h) noexcept { DestroyIcon(h); }
};
struct CursorTraits {
    using Type = HCURSOR;
    static bool valid(HCURSOR h) noexcept { return h != nullptr; }
    static void close(HCURSOR h) noexcept { DestroyCursor(h); }
};
struct ImageListTraits {
    using Type = HIMAGELIST;
    static bool valid(HIMAGELIST h) noexcept { return h != nullptr; }
    static void close(HIMAGELIST h) noexcept { ImageList_Destroy(h); }
};
struct ThemeTraits {
    using Type = HTHEME;
    static bool valid(HTHEME h) noexcept { return h != nullptr; }
    static void close(HTHEME h) noexcept { CloseThemeData(h); }
};
struct DcTraits {
    using Type = HDC;
    static bool valid(HDC h) noexcept { return h != nullptr; }
    static void close(HDC h) noexcept { DeleteDC(h); }
};
// A window made by its owner's code (a popup, a tooltip control, an editor). The system destroys
// owned and child windows along with their owner, so a handle may be stale by the time its owner
// object goes: only a window that still exists is destroyed.
struct WindowHandleTraits {
    using Type = HWND;
    static bool valid(HWND h) noexcept { return h != nullptr; }
    static void close(HWND h) noexcept
    {
        if (IsWindow(h))
            DestroyWindow(h);
    }
};

template <bool owning = true>
using FontT = HandleT<GdiObjectTraits<HFONT>, owning>;
template <bool owning = true>
using BrushT = HandleT<GdiObjectTraits<HBRUSH>, owning>;
template <bool owning = true>
using PenT = HandleT<GdiObjectTraits<HPEN>, owning>;
template <bool owning = true>
using BitmapT = HandleT<GdiObjectTraits<HBITMAP>, owning>;
template <bool owning = true>
using RegionT = HandleT<GdiObjectTraits<HRGN>, owning>;
template <bool owning = true>
using IconT = HandleT<IconTraits, owning>;
template <bool owning = true>
using CursorT = HandleT<CursorTraits, owning>;
template <bool owning = true>
using ImageListT = HandleT<ImageListTraits, owning>;
template <bool owning = true>
using ThemeT = HandleT<ThemeTraits, owning>;

using Font = FontT<true>;
using Brush = BrushT<true>;
using Pen = PenT<true>;
using Bitmap = BitmapT<true>;
using Region = RegionT<true>;
// Only for icons and cursors made or loaded unshared (CreateIconIndirect, LoadImageW without
// LR_SHARED); shared ones (LoadCursorW, LoadIconW) belong to the system: use IconT<false>.
using Icon = IconT<true>;
using Cursor = CursorT<true>;
using ImageList = ImageListT<true>;
using Theme = ThemeT<true>;
using OwnedWindow = HandleT<WindowHandleTraits, true>;

// A memory device context compatible with `compatible` (null: with the screen).
class MemoryDC : public HandleT<DcTraits, true> {
public:
    MemoryDC() noexcept = default;
    explicit MemoryDC(HDC compatible) noexcept : HandleT(CreateCompatibleDC(compatible)) {}
};

// The client-area device context of a window (GetDC), released with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) noexcept : owner(window), context(GetDC(window)) {}
    ~WindowDC()
    {
        if (context != nullptr)
            ReleaseDC(owner, context);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const noexcept { return context; }

private:
    HWND owner;
    HDC context;
};

// BeginPaint at construction, EndPaint at destruction.
class PaintDC {
public:
    explicit PaintDC(HWND window) noexcept : owner(window), context(BeginPaint(window, &paint)) {}
    ~PaintDC() { EndPaint(owner, &paint); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const noexcept { return context; }
    const PAINTSTRUCT& paintStruct() const noexcept { return paint; }

private:
    HWND owner;
    PAINTSTRUCT paint{};
    HDC context;
};

// Selects an object into a DC and selects the previous one back at the end of the scope.
class SelectObjectGuard {
public:
    SelectObjectGuard(HDC dc, HGDIOBJ object) noexcept
        : context(dc),
          previous(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr)
    {
    }
    ~SelectObjectGuard()
    {
        if (previous != nullptr && previous != HGDI_ERROR)
            SelectObject(context, previous);
    }
    SelectObjectGuard(const SelectObjectGuard&) = delete;
    SelectObjectGuard& operator=(const SelectObjectGuard&) = delete;

private:
    HDC context;
    HGDIOBJ previous;
};

// Saves the whole state of a DC (objects, clipping, origins, modes) and restores it at the end.
class SavedDC {
public:
    explicit SavedDC(HDC dc) noexcept : context(dc), saved(dc != nullptr ? SaveDC(dc) : 0) {}
    ~SavedDC()
    {
        if (saved != 0)
            RestoreDC(context, saved);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC context;
    int saved;
};

}  // namespace winlayer

#pragma once
// RAII owners of system handles.
//
//     Font font(CreateFontIndirectW(&logFont));      // deleted with `font`
//     FontT<false> shared(GetStockFont());           // just a handle: never deleted
//     {
//         SelectObjectGuard select(dc, font.get());  // the previous font comes back at '}'
//         DrawTextW(dc, ...);
//     }
//
// Conventions: HandleT<Traits, true> owns its handle and frees it once, with the system's own
// release function; it cannot be copied, only moved (the source is left empty). HandleT<Traits,
// false> is a plain handle with the same interface that frees nothing and copies freely. An empty
// owner holds null (INVALID_HANDLE_VALUE counts as empty too for kernel handles). get() hands out
// the handle without giving it up, release() gives it up, reset(h) frees the old and takes h.
// The scope guards (DCs, selection, saved state, locks) undo their step when they go out of scope
// and are neither copied nor moved. ComPtr<I> holds one reference: copying adds one, moving
// passes it on.
#include <windows.h>

#include <commctrl.h>
#include <uxtheme.h>
#include <unknwn.h>

#include <utility>

namespace winlayer {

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
struct KernelHandleTraits {
    using Type = HANDLE;
    static bool valid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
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
struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static bool valid(HGLOBAL h) noexcept { return h != nullptr; }
    static void close(HGLOBAL h) noexcept { GlobalFree(h); }
};

template <class Traits, bool owning = true>
class HandleT {
public:
    using Type = typename Traits::Type;

    HandleT() noexcept = default;
    explicit HandleT(Type h) noexcept : value(h) {}
    ~HandleT()
    {
        if constexpr (owning)
            free();
    }

    HandleT(const HandleT&) requires(!owning) = default;
    HandleT& operator=(const HandleT&) requires(!owning) = default;
    HandleT(HandleT&& other) noexcept : value(other.release()) {}
    HandleT& operator=(HandleT&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }

    Type get() const noexcept { return value; }
    explicit operator bool() const noexcept { return Traits::valid(value); }

    void reset(Type h = Type{}) noexcept
    {
        if constexpr (owning)
            free();
        value = h;
    }
    Type release() noexcept { return std::exchange(value, Type{}); }

private:
    void free() noexcept
    {
        if (Traits::valid(value))
            Traits::close(value);
        value = Type{};
    }

    Type value{};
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
using KernelHandle = HandleT<KernelHandleTraits, true>;
using GlobalMemory = HandleT<GlobalMemoryTraits, true>;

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

// GlobalLock for the length of a scope; get() is null when the lock failed.
template <class T = void>
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory) noexcept
        : block(memory), data(memory != nullptr ? static_cast<T*>(GlobalLock(memory)) : nullptr)
    {
    }
    ~GlobalLockGuard()
    {
        if (data != nullptr)
            GlobalUnlock(block);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    T* get() const noexcept { return data; }

private:
    HGLOBAL block;
    T* data;
};

// One COM reference.
template <class I>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Takes over a reference the caller already holds (as from a creation function).
    explicit ComPtr(I* p) noexcept : pointer(p) {}
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& other) noexcept : pointer(other.pointer) { addRef(); }
    ComPtr(ComPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ComPtr& operator=(const ComPtr& other) noexcept
    {
        ComPtr copy(other);
        swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr moved(std::move(other));
        swap(moved);
        return *this;
    }

    // Adds a reference to a pointer someone else holds.
    static ComPtr share(I* p) noexcept
    {
        ComPtr result(p);
        result.addRef();
        return result;
    }

    I* get() const noexcept { return pointer; }
    I* operator->() const noexcept { return pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }
    // For out-parameters: drops the current reference and hands out the slot.
    I** put() noexcept
    {
        reset();
        return &pointer;
    }
    void reset(I* p = nullptr) noexcept
    {
        if (pointer != nullptr)
            pointer->Release();
        pointer = p;
    }
    I* release() noexcept { return std::exchange(pointer, nullptr); }
    void swap(ComPtr& other) noexcept { std::swap(pointer, other.pointer); }

private:
    void addRef() noexcept
    {
        if (pointer != nullptr)
            pointer->AddRef();
    }

    I* pointer = nullptr;
};

}  // namespace winlayer

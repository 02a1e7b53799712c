#pragma once
// Owners of the kernel's resources, none of them about windows: kernel object handles (files,
// events, processes), global and local memory blocks, and the lock of a global block.
//
//     KernelHandle file(CreateFileW(...));         // closed with `file`; INVALID_HANDLE_VALUE
//     if (!file)                                    // counts as empty, as null does
//         return false;
//     LocalMemory<LPWSTR*> argv(CommandLineToArgvW(line, &count));  // LocalFree with `argv`
#include <windows.h>

#include "base/Handle.h"

namespace base {

struct KernelHandleTraits {
    using Type = HANDLE;
    static bool valid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};
struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static bool valid(HGLOBAL h) noexcept { return h != nullptr; }
    static void close(HGLOBAL h) noexcept { GlobalFree(h); }
};
// A block the system allocated with LocalAlloc for the caller (CommandLineToArgvW,
// FormatMessageW with FORMAT_MESSAGE_ALLOCATE_BUFFER), held as the pointer type it is used as.
template <class P>
struct LocalMemoryTraits {
    using Type = P;
    static bool valid(P p) noexcept { return p != nullptr; }
    static void close(P p) noexcept { LocalFree(p); }
};

using KernelHandle = HandleT<KernelHandleTraits, true>;
using GlobalMemory = HandleT<GlobalMemoryTraits, true>;
template <class P = HLOCAL>
using LocalMemory = HandleT<LocalMemoryTraits<P>, true>;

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

}  // namespace base

#pragma once
// COM objects of our own: ComObject<Interfaces...> implements IUnknown for a class that implements
// the listed interfaces, so the class holds only its own methods.
//
//     class CDropSource final : public ComObject<IDropSource> {
//     public:
//         HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override;
//         HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;
//     };
//     ComPtr<IDropSource> source = makeComObject<CDropSource, IDropSource>();  // empty: no memory
//
// Conventions: an object starts with one reference, the one makeComObject hands to its ComPtr
// (or that `new` gives the caller); the last Release deletes it. QueryInterface answers each listed
// interface and IUnknown (as the first listed interface's), and E_NOINTERFACE, with the out
// pointer null, for every other. The count is atomic, so references may be dropped on any thread.
#include <windows.h>

#include <unknwn.h>

#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

#include "winlayer/Handles.h"

namespace winlayer {

// HRESULT helpers.
constexpr bool succeeded(HRESULT result) noexcept { return result >= 0; }
constexpr bool failed(HRESULT result) noexcept { return result < 0; }
// The calling thread's last error as an HRESULT; E_FAIL when a failure left none.
inline HRESULT lastErrorResult() noexcept
{
    const DWORD error = GetLastError();
    return error != 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
}
// Hands out an interface pointer with a reference of its own: E_POINTER without an out slot,
// S_OK with the reference added, or `whenNull` (the slot cleared) for a null value.
template <class I>
HRESULT copyOut(I* value, I** out, HRESULT whenNull = E_NOINTERFACE) noexcept
{
    if (out == nullptr)
        return E_POINTER;
    *out = value;
    if (value == nullptr)
        return whenNull;
    value->AddRef();
    return S_OK;
}

template <class First, class... Rest>
class ComObject : public First, public Rest... {
    static_assert((std::is_base_of_v<IUnknown, First> && ... && std::is_base_of_v<IUnknown, Rest>),
                  "ComObject lists COM interfaces only");

public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, __uuidof(IUnknown)))
            *out = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            static_cast<void>(
                (findInterface<First>(iid, out) || ... || findInterface<Rest>(iid, out)));
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    template <class I>
    bool findInterface(REFIID iid, void** out) noexcept
    {
        if (!IsEqualIID(iid, __uuidof(I)))
            return false;
        *out = static_cast<I*>(this);
        return true;
    }

    std::atomic<ULONG> references{1};
};

// A new object of T held by a ComPtr to I (one of its interfaces, or a base class of T); empty
// when memory runs out.
template <class T, class I, class... Args>
ComPtr<I> makeComObject(Args&&... args)
{
    return ComPtr<I>(new (std::nothrow) T(std::forward<Args>(args)...));
}

}  // namespace winlayer

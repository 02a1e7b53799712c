#pragma once
// ComPtr<I>: one COM reference. Copying adds one, moving passes it on, the last owner releases
// it. Portable: it needs of I only AddRef() and Release().
//
//     ComPtr<IDataObject> data;
//     if (SUCCEEDED(source->GetData(data.put())))   // put(): an out-parameter slot
//         use(data.get());
//     ComPtr<IUnknown> kept = ComPtr<IUnknown>::share(raw);  // adds a reference to `raw`
#include <utility>

namespace base {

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
    [[nodiscard]] static ComPtr share(I* p) noexcept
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
    [[nodiscard]] I* release() noexcept { return std::exchange(pointer, nullptr); }
    void swap(ComPtr& other) noexcept { std::swap(pointer, other.pointer); }

private:
    void addRef() noexcept
    {
        if (pointer != nullptr)
            pointer->AddRef();
    }

    I* pointer = nullptr;
};

}  // namespace base

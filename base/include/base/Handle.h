#pragma once
// HandleT<Traits, owning>: the owner of one system handle, for any kind of handle its traits
// describe. Portable: the traits name the handle's type, what counts as empty and how it is freed,
// and, where Type{} is a real handle (a descriptor's 0), the value an empty owner holds.
//
//     struct FileTraits {
//         using Type = int;
//         static constexpr int empty = -1;  // without it, empty is Type{}
//         static bool valid(int fd) noexcept { return fd >= 0; }
//         static void close(int fd) noexcept { ::close(fd); }
//     };
//     HandleT<FileTraits> file(::open(path, O_RDONLY));  // closed with `file`
//
// HandleT<Traits, true> owns its handle and frees it once; it cannot be copied, only moved (the
// source is left empty). HandleT<Traits, false> is a plain handle with the same interface that
// frees nothing and copies freely. An empty owner holds the traits' empty value (Type{} unless
// they name one) or another value its traits call invalid. get() hands out the handle without giving it up, release() gives it
// up, reset(h) frees the old and takes h.
#include <utility>

namespace base {

template <class Traits, bool owning = true>
class HandleT {
public:
    using Type = typename Traits::Type;
    static constexpr Type empty() noexcept
    {
        if constexpr (requires { Traits::empty; })
            return Traits::empty;
        else
            return Type{};
    }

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

    void reset(Type h = empty()) noexcept
    {
        if constexpr (owning)
            free();
        value = h;
    }
    [[nodiscard]] Type release() noexcept { return std::exchange(value, empty()); }

private:
    void free() noexcept
    {
        if (Traits::valid(value))
            Traits::close(value);
        value = empty();
    }

    Type value = empty();
};

}  // namespace base

#pragma once
// HandleT<Traits, owning>: the owner of one system handle, for any kind of handle its traits
// describe. Portable: the traits name the handle's type, what counts as empty and how it is freed.
//
//     struct FileTraits {
//         using Type = int;
//         static bool valid(int fd) noexcept { return fd >= 0; }
//         static void close(int fd) noexcept { ::close(fd); }
//     };
//     HandleT<FileTraits> file(::open(path, O_RDONLY));  // closed with `file`
//
// HandleT<Traits, true> owns its handle and frees it once; it cannot be copied, only moved (the
// source is left empty). HandleT<Traits, false> is a plain handle with the same interface that
// frees nothing and copies freely. An empty owner holds Type{} unless it was given another value
// its traits call invalid. get() hands out the handle without giving it up, release() gives it
// up, reset(h) frees the old and takes h.
#include <utility>

namespace base {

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
    [[nodiscard]] Type release() noexcept { return std::exchange(value, Type{}); }

private:
    void free() noexcept
    {
        if (Traits::valid(value))
            Traits::close(value);
        value = Type{};
    }

    Type value{};
};

}  // namespace base

#pragma once
// The owner of one POSIX file descriptor; -1 is empty, 0 a descriptor like any other.
//
//     Descriptor file(::open(path, O_RDONLY | O_CLOEXEC));  // closed with `file`
//     if (!file)
//         return failure();
//
// A caller that needs ::close's result (did the last write reach the file?) closes
// `file.release()` itself.
#include <unistd.h>

#include "base/Handle.h"

namespace base {

struct DescriptorTraits {
    using Type = int;
    static constexpr int empty = -1;
    static bool valid(int fd) noexcept { return fd >= 0; }
    static void close(int fd) noexcept { ::close(fd); }
};

using Descriptor = HandleT<DescriptorTraits, true>;

}  // namespace base

// The known-tags reader: no name it returns is empty or holds a zero byte or line end, and the file
// written from those names reads back as the same names.
#include "FuzzCheck.h"
#include "tagstore/TagStore.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace tagstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> names = knownTagNames(bytes);
    std::string written;
    for (std::string_view name : names) {
        FUZZ_CHECK(!name.empty());
        FUZZ_CHECK(holdsNoLineEnd(name.data(), name.size()));
        written += name;
        written += "\r\n";
    }
    FUZZ_CHECK(knownTagNames(written) == names);
    return 0;
}

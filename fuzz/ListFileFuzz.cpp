// The list-file reader: every path it returns is a whole, non-empty line without a zero byte, and
// the paths written back one per line in UTF-8 read as the same paths. The same bytes as a command
// line split into arguments without quotes, each of which splits back into itself.
#include "FuzzCheck.h"
#include "tagstore/TagStore.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace tagstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PosixTagPlatform platform(std::vector<std::wstring>{});
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t zeroLines = 0;
    const std::vector<std::wstring> paths = listFilePaths(bytes, platform, &zeroLines);
    FUZZ_CHECK(zeroLines <= size);
    std::string written;
    for (const std::wstring& path : paths) {
        FUZZ_CHECK(!path.empty());
        FUZZ_CHECK(path.find(L'\0') == std::wstring::npos);
        FUZZ_CHECK(path.find(L'\n') == std::wstring::npos);
        FUZZ_CHECK(path.find(L'\r') == std::wstring::npos);
        written += posixPathBytes(path);
        written += "\n";
    }
    // A first path that begins with a byte-order mark would be read as one: not comparable.
    if (written.starts_with("\xEF\xBB\xBF") || written.starts_with("\xFF\xFE") ||
        written.starts_with("\xFE\xFF"))
        return 0;
    FUZZ_CHECK(listFilePaths(written, platform) == paths);

    const std::wstring line(bytes.begin(), bytes.end());
    for (const std::wstring& argument : splitCommandLine(line)) {
        FUZZ_CHECK(argument.find(L'"') == std::wstring::npos);
        FUZZ_CHECK(argument.size() <= line.size());
        if (!argument.empty() && argument.find_first_of(L" \t") == std::wstring::npos) {
            FUZZ_CHECK(splitCommandLine(argument) == std::vector<std::wstring>{argument});
        }
    }
    return 0;
}

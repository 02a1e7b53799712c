// The tag text parser and composer: a file's text parsed, composed as the commit writes it when the
// user changed nothing, and parsed again names the same tags with the same values; text typed by
// the user never puts a zero byte or line end into what is written.
#include "FuzzCheck.h"
#include "tagstore/TagStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace tagstore;

namespace {

struct Parsed {
    std::vector<std::string> names;             // in text order, repeats kept
    std::map<std::string, std::string> values;  // the file's own value per name
};

Parsed parseFile(const std::string& text, Catalogue& catalogue, TaggedFile& file)
{
    Catalogue::iterator firstNew;
    catalogue.parseTagText(text.c_str(), firstNew, &file.tagRefs, &file.ownValues);
    Parsed parsed;
    for (const Tag* tag : file.tagRefs)
        parsed.names.push_back(tag->name);
    for (const auto& [tag, value] : file.ownValues)
        parsed.values[tag->name] = value;
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\x01');
    const std::string fileText = input.substr(0, split);
    const std::string typed = split == std::string::npos ? std::string() : input.substr(split + 1);

    // Unchanged: every tag mixed, so the file keeps its own order and values.
    Catalogue first;
    TaggedFile file;
    const Parsed before = parseFile(fileText, first, file);
    for (Tag& tag : first)
        tag.state = -1;
    const std::string composed = composeFileText(file, first);
    FUZZ_CHECK(holdsNoLineEnd(composed.data(), composed.size()));
    Catalogue second;
    TaggedFile again;
    const Parsed after = parseFile(composed, second, again);
    FUZZ_CHECK(after.names == before.names);
    FUZZ_CHECK(after.values == before.values);

    // Typed text joins: whatever it holds, nothing written carries a line end or zero byte.
    Catalogue::iterator firstNew;
    first.parseTagText(typed.c_str(), firstNew, nullptr);
    for (Tag& tag : first)
        tag.state = tag.state == -1 ? -1 : 1;
    const std::string withTyped = composeFileText(file, first);
    FUZZ_CHECK(holdsNoLineEnd(withTyped.data(), withTyped.size()));
    return 0;
}

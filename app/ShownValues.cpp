#include "ShownValues.h"

#include <string_view>
#include <unordered_set>

namespace pelloran {

ValuesInFiles valuesInFiles(const std::vector<TaggedFile>& files)
{
    ValuesInFiles shown;
    std::unordered_map<const Tag*, std::unordered_set<std::string_view>> seen;
    for (const TaggedFile& file : files) {
        // A file's own values are keyed by tag, so their order is by reference: one at a time.
        for (const Tag* tag : file.tagRefs) {
            const auto own = file.ownValues.find(tag);
            if (own == file.ownValues.end() || own->second.empty() ||
                !seen[tag].insert(own->second).second)
                continue;
            std::string& text = shown[tag];
            if (!text.empty())
                text += ", ";
            text += own->second;
        }
    }
    return shown;
}

std::string shownValue(const Tag& tag, const ValuesInFiles& inFiles)
{
    if (tag.valueTyped)
        return tag.value;
    const auto found = inFiles.find(&tag);
    return found == inFiles.end() ? std::string() : found->second;
}

}  // namespace pelloran

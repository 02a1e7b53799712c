#pragma once
// What the "Values" column shows for a tag: the value the user typed for it, or else every distinct
// value the files of the set hold for it ("mars, apollo"). Only for display: the commit keeps each
// file's own value unless one was typed. Portable: UTF-8 byte strings.
#include "tagstore/TagStore.h"

#include <string>
#include <unordered_map>

namespace pelloran {

// The distinct values each tag has in the files, in file order, joined by ", "; a file that names
// the tag without a value adds nothing.
using ValuesInFiles = std::unordered_map<const Tag*, std::string>;
ValuesInFiles valuesInFiles(const std::vector<TaggedFile>& files);

// The typed value of a tag, or its values in the files.
std::string shownValue(const Tag& tag, const ValuesInFiles& inFiles);

}  // namespace pelloran

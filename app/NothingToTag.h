#pragma once
// The message when a run was given paths but none of them can be tagged: every path is missing or
// unreadable, or the list file that named them is gone. Portable: it asks the tag store's platform.
#include "tagstore/TagStore.h"

#include <string>
#include <vector>

namespace pelloran {

// After load: what to name when paths were given and none became part of the file set, each as a
// line ("path", or "path (list file, could not be read)"); empty when there is something to tag
// or no path was given at all.
std::vector<std::wstring> untaggablePaths(const TagStore& store);

// The message naming them, up to reportedFileLines, then how many more.
std::wstring nothingToTagMessage(const std::vector<std::wstring>& paths);

}  // namespace pelloran

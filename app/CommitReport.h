#pragma once
// The words that tell the user which files an OK left as they were, and why. Portable: the tag
// store names the files and reasons, this turns them into the text of one message box.
#include "tagstore/TagStore.h"

#include <string>
#include <vector>

namespace pelloran {

// At most this many files are named, one per line; a count stands for the rest.
inline constexpr std::size_t reportedFileLines = 20;

// Why one file was left as it was, as a user reads it.
const wchar_t* problemText(tagstore::TagWriteProblem problem);

// The message: a heading, one "path: reason (the system's reason)" line per file up to
// reportedFileLines, then the count of the others. Empty when nothing was left unwritten.
std::wstring unwrittenFilesMessage(const std::vector<tagstore::UnwrittenFile>& unwritten);

}  // namespace pelloran

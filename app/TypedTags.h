#pragma once
// What the user typed into the edit box, before it is added: whether it holds characters that
// would cut a name apart or be dropped, and the tags it would add. Portable: UTF-8 byte strings.
#include <string>
#include <string_view>
#include <vector>

namespace pelloran {

// True when a character outside a value is neither a letter A-Z or a-z, a digit, a blank nor the
// ':' or '=' after a name: it separates names ("to-do" adds "to" and "do"), or is dropped.
bool splitsNames(std::string_view typed);

// The tags the text adds, each name once in the order typed, as "name" or "name:value" with the
// last value typed for it.
std::vector<std::string> typedTags(std::string_view typed);

}  // namespace pelloran

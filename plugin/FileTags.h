#pragma once
// One file's tags as the file-manager plugin shows and searches them, worked out from the file's
// tag text with the tag store's own parser. Portable: the DLL side only reads the text and moves
// these values across the plugin interface.
#include <cstdint>
#include <string>
#include <string_view>

#include "tagstore/Tag.h"

namespace pelloran {

class FileTags {
public:
    // `text`: the file's tag text as stored (its stream's first line).
    explicit FileTags(std::string text);
    FileTags(const FileTags&) = delete;
    FileTags& operator=(const FileTags&) = delete;

    const std::string& text() const { return line; }
    // The text names no tag (empty, blanks or only characters that are not names).
    bool empty() const { return catalogue.empty(); }
    // The number of distinct names.
    std::int32_t nameCount() const { return static_cast<std::int32_t>(catalogue.size()); }
    // The distinct names in text order, each with a blank before and after (" urgent later "), so
    // that a plain substring search for " urgent " finds the exact name; empty without names.
    std::string blankedNames() const;
    // The query is tag text: true when the file carries every name it gives, each with exactly the
    // query's value where it gives one ("project:apollo"). A query without names finds nothing.
    bool has(std::string_view query) const;

private:
    std::string line;
    Catalogue catalogue;
    TagRefs refs;
    TagValues values;
};

// The text of a tag stream for what a user typed into a one-line field: NUL, CR and LF would end
// the text on the next read (or the line the tag store reads), so each becomes a blank.
std::wstring singleLine(std::wstring_view typed);

// The tag text the editor's OK writes for a file whose tags become `typed`: each name once, in the
// order typed, with the last value given for it; whatever is not a name or a value separates.
std::string composedTagText(std::string_view typed);

}  // namespace pelloran

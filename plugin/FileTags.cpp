/*
 * Tag text is parsed once, on construction, and the name list and search read that result. For
 * writing, typed text passes through singleLine, then composedTagText.
 */
#include "FileTags.h"

#include "tagstore/TagStore.h"

namespace pelloran {

FileTags::FileTags(std::string text) : line(std::move(text))
{
    Catalogue::iterator firstNew;
    catalogue.parseTagText(line.c_str(), firstNew, &refs, &values);
}

std::string FileTags::blankedNames() const
{
    if (catalogue.empty())
        return {};
    std::string names = " ";
    for (const Tag& tag : catalogue) {
        names += tag.name;
        names += ' ';
    }
    return names;
}

bool FileTags::has(std::string_view query) const
{
    const FileTags wanted{std::string(query)};
    // Without this check the loop would run zero times and a query without names would match every
    // file.
    if (wanted.empty())
        return false;
    for (const auto& [tag, value] : wanted.values) {
        const Tag* carried = catalogue.find(tag->name);
        if (!carried)
            return false;
        // Values are keyed by the address of this object's own Tag, hence `carried`. The query
        // "project" accepts "project:apollo"; "project:zeus" does not.
        if (!value.empty() && values.at(carried) != value)
            return false;
    }
    return true;
}

std::wstring singleLine(std::wstring_view typed)
{
    std::wstring text(typed);
    // Replaces one for one, so the length stays and CR LF becomes two blanks.
    for (wchar_t& c : text)
        if (c == L'\0' || c == L'\r' || c == L'\n')
            c = L' ';
    return text;
}

std::string composedTagText(std::string_view typed)
{
    Catalogue catalogue;
    Catalogue::iterator firstNew;
    catalogue.parseTagText(std::string(typed).c_str(), firstNew, nullptr);
    // A file with no tags of its own, gaining every typed one: the editor's composition.
    return composeFileText(TaggedFile{}, catalogue);
}

}  // namespace pelloran

// What "Values" shows: every distinct value the files hold for a tag, or the typed one.
#include "ShownValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds what the dialog would have loaded: each text is parsed into one shared catalogue, filling
// that file's tag references and own values, and the values of all files are then gathered once.
// The shown text is worked out from that collection and the catalogue's tag, so a text parsed
// later without a file counts as typed.
struct FileSet {
    explicit FileSet(const std::vector<const char*>& texts)
    {
        for (const char* text : texts) {
            TaggedFile& file = files.emplace_back();
            Catalogue::iterator firstNew;
            catalogue.parseTagText(text, firstNew, &file.tagRefs, &file.ownValues);
        }
        inFiles = pelloran::valuesInFiles(files);
    }
    std::string shown(const char* name) const
    {
        return pelloran::shownValue(*catalogue.find(name), inFiles);
    }

    Catalogue catalogue;
    std::vector<TaggedFile> files;
    pelloran::ValuesInFiles inFiles;
};

TEST(ShownValues, DistinctValuesInFileOrder)
{
    const struct {
        std::vector<const char*> files;
        const char* name;
        std::string shown;
    } cases[] = {
        {{"project:mars", "project:apollo"}, "project", "mars, apollo"},
        {{"project:mars x", "x project:apollo", "project:mars"}, "project", "mars, apollo"},
        {{"p:a", "p", "p:b"}, "p", "a, b"},  // a file without a value adds nothing
        {{"p", "p"}, "p", ""},
        {{"p:1 p:2"}, "p", "2"},  // a file keeps its last value
        {{"p:same", "p:same"}, "p", "same"},
        {{"a:x b:y", "b:z"}, "b", "y, z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(FileSet(c.files).shown(c.name), c.shown);
    }
}

TEST(ShownValues, ATypedValueIsShownInstead)
{
    FileSet set({"project:mars", "project:apollo"});
    Catalogue::iterator firstNew;
    // The null in place of a file's references makes this typed text: the tag takes venus, while
    // the gathered values still come from mars and apollo.
    set.catalogue.parseTagText("project:venus", firstNew, nullptr);
    EXPECT_EQ(set.shown("project"), "venus");
}

}  // namespace

// What the plugin shows and finds for one file's tag text: the names the tag store's parser sees,
// the blanked name list for plain substring searches, and the exact-name search.
#include "FileTags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pelloran::FileTags;

struct NamesCase {
    const char* text;
    int count;
    const char* blanked;
};

const NamesCase namesCases[] = {
    {"", 0, ""},
    {" \t ", 0, ""},
    {"--- ... ,", 0, ""},  // no name characters at all
    {"urgent later", 2, " urgent later "},
    {"a a b a", 2, " a b "},
    {"project:apollo due=friday", 2, " project due "},
    {"Work work", 2, " Work work "},
    {"caf\xC3\xA9 x", 2, " caf x "},  // non-ASCII ends a name
    {"note:caf\xE9", 1, " note "},    // a value that is not UTF-8
    {"tag:two words", 2, " tag words "},
};

TEST(FileTags, CountsAndListsTheDistinctNames)
{
    for (const NamesCase& c : namesCases) {
        SCOPED_TRACE(c.text);
        const FileTags tags{std::string(c.text)};
        EXPECT_EQ(tags.text(), c.text);
        EXPECT_EQ(tags.empty(), c.count == 0);
        EXPECT_EQ(tags.nameCount(), c.count);
        EXPECT_EQ(tags.blankedNames(), c.blanked);
    }
}

struct HasCase {
    const char* text;
    const char* query;
    bool has;
};

const HasCase hasCases[] = {
    {"urgent", "urgent", true},
    {"urgently", "urgent", false},
    {"nonurgent", "urgent", false},
    {"Urgent", "urgent", false},
    {"x urgent:1", "urgent", true},  // a name with a value is still the name
    {"urgent later", "later urgent", true},
    {"urgent", "urgent later", false},  // every name asked for
    {"project:apollo", "project:apollo", true},
    {"project=apollo", "project:apollo", true},
    {"project:apollo", "project = apollo", true},
    {"project:mars", "project:apollo", false},
    {"project:apollo2", "project:apollo", false},
    {"project", "project:apollo", false},
    {"a:1 a:2", "a:2", true},  // the value a file keeps is its last one
    {"a:1 a:2", "a:1", false},
    {"", "urgent", false},
    {"urgent", "", false},  // a query without names finds nothing
    {"urgent", "-", false},
};

TEST(FileTags, HasFindsExactNamesAndValues)
{
    for (const HasCase& c : hasCases) {
        SCOPED_TRACE(std::string(c.text) + " has " + c.query);
        EXPECT_EQ(FileTags{std::string(c.text)}.has(c.query), c.has);
    }
}

// The plugin's edit writes what the editor's OK writes for a file whose tags become the text.
TEST(FileTags, TypedTagsAreComposedAsTheEditorWritesThem)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"urgent later", "urgent later"},
        {"  urgent   later  ", "urgent later"},
        {"Z\xC3\xBCrich to-do", "Z rich to do"},
        {"a:1 b a=2 b", "a:2 b"},  // each name once, where first typed, with its last value
        {"due: friday", "due:friday"},
        {"v:\xC3\xA9:x", "v:\xC3\xA9:x"},
        {"", ""},
        {"-- ::", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pelloran::composedTagText(c.typed), c.written);
    }
}

TEST(FileTags, TypedLineEndsAndNulsBecomeBlanks)
{
    const std::wstring typed(L"a\r\nb\0c\rd\te", 10);
    EXPECT_EQ(pelloran::singleLine(typed), L"a  b c d\te");
}

}  // namespace

// The typed text before it is added: which texts would have names cut apart or characters
// dropped, and the tags each text adds.
#include "TypedTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TypedCase {
    const char* typed;
    bool splits;
    std::vector<std::string> tags;
};

const TypedCase typedCases[] = {
    {"urgent later:friday", false, {"urgent", "later:friday"}},
    {"  a   b\tc ", false, {"a", "b", "c"}},
    {"a:1 a=2 b", false, {"a:2", "b"}},
    {"due: monday", false, {"due:monday"}},  // a blank before the value is no separator
    {"a :b", false, {"a:b"}},
    {"place:Z\xC3\xBCrich v=to-do w:a:b", false, {"place:Z\xC3\xBCrich", "v:to-do", "w:a:b"}},
    {"", false, {}},
    {"Z\xC3\xBCrich", true, {"Z", "rich"}},
    {"to-do", true, {"to", "do"}},
    {"a,b", true, {"a", "b"}},
    {"-x", true, {"x"}},
    {"x!", true, {"x"}},
    {"a - b", true, {"a", "b"}},
    {":x", true, {"x"}},  // no name before the colon: it is dropped and x is a name
    {"a:1 :x", true, {"a:1", "x"}},
    {"\xC3\xBC", true, {}},
};

TEST(TypedTags, SplitsAndTheTagsAdded)
{
    for (const TypedCase& c : typedCases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(pelloran::splitsNames(c.typed), c.splits);
        EXPECT_EQ(pelloran::typedTags(c.typed), c.tags);
    }
}

}  // namespace

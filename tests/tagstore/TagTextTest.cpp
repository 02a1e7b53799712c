// The tag text parser, the catalogue's counting and look-up, and composing a file's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tagstore/TagStore.h"

using namespace tagstore;

namespace {

// "name" or "name:value" for every catalogue entry, in catalogue order, separated by blanks.
std::string describe(const Catalogue& catalogue)
{
    std::string out;
    for (const Tag& tag : catalogue) {
        if (!out.empty())
            out += ' ';
        out += tag.name;
        if (!tag.value.empty()) {
            out += ':';
            out += tag.value;
        }
    }
    return out;
}

std::string describe(const TagRefs& refs)
{
    std::string out;
    for (const Tag* tag : refs) {
        if (!out.empty())
            out += ' ';
        out += tag->name;
    }
    return out;
}

// Two texts go through one catalogue, so a row can show what the second leaves of the first: `a:`
// after `a:old` keeps the value `old`.
struct ParseCase {
    std::string prior;      // a file text parsed first, in its own call
    std::string text;       // may hold a zero byte
    const char* catalogue;  // describe() of the catalogue afterwards
    const char* refs;       // describe() of the references of the second call
};

// A name ends at the first byte that cannot be part of it, so `foo-bar` gives two names. The first
// colon or equals sign after a name, even with blanks or a comma before it, starts the value,
// which runs to the next blank or line end and may hold further signs: `a:b=c` is a with `b=c`.
// With no name before it the sign is skipped, as in `=x`. When a name comes twice the later value
// wins, but an empty one changes nothing.
const ParseCase parseCases[] = {
    {"", "a b c", "a b c", "a b c"},
    {"", "a:1 b=2", "a:1 b:2", "a b"},
    {"", "a = x", "a:x", "a"},
    {"", "a :x", "a:x", "a"},
    {"", "a,   : x", "a:x", "a"},
    {"", "a::b", "a::b", "a"},
    {"", "a:b:c", "a:b:c", "a"},
    {"", "a:b=c", "a:b=c", "a"},
    {"", "a:  b", "a:b", "a"},
    {"", "tag:two words", "tag:two words", "tag words"},
    {"", "foo-bar", "foo bar", "foo bar"},
    {"", "foo_bar", "foo bar", "foo bar"},
    {"", "foo.bar", "foo bar", "foo bar"},
    {"", "caf\xC3\xA9", "caf", "caf"},
    {"", "caf\xC3\xA9:x", "caf:x", "caf"},
    {"", "=x", "x", "x"},
    {"", ":x", "x", "x"},
    {"a:old", "a:", "a:old", "a"},
    {"a:old", "a:   ", "a:old", "a"},
    {"", "a:1 a", "a:1", "a a"},
    {"", "a:1 a:2", "a:2", "a a"},
    {"", "a:x\tb", "a:x b", "a b"},
    {"", "\t a  \t", "a", "a"},
    {"", "", "", ""},
    {"", " \t  ", "", ""},
    {"", std::string("a\0b", 3), "a", "a"},
    {"", "Work work", "Work work", "Work work"},
    {"", "a:\xC3\xA9t\xC3\xA9", "a:\xC3\xA9t\xC3\xA9", "a"},
    {"", "x a= b=c", "x a:b=c", "x a"},
    // Line ends separate like blanks, so no value carries one into a stream.
    {"", "a:v\nb\rc:w\r\nd", "a:v b c:w d", "a b c d"},
    {"", "a:\r\n x", "a:x", "a"},
};

TEST(ParseTagText, TableOfTexts)
{
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE("text: " + c.text);
        Catalogue catalogue;
        Catalogue::iterator firstNew;
        TagRefs priorRefs;
        catalogue.parseTagText(c.prior.c_str(), firstNew, &priorRefs);
        TagRefs refs;
        // c_str() hands over a zero-terminated text, so `a\0b` is read as `a` alone. The separate
        // list holds just what this call refers to.
        catalogue.parseTagText(c.text.c_str(), firstNew, &refs);
        EXPECT_EQ(describe(catalogue), c.catalogue);
        EXPECT_EQ(describe(refs), c.refs);
    }
}

TEST(ParseTagText, FirstNewIsTheFirstAppendedEntryOrEnd)
{
    Catalogue catalogue;
    Catalogue::iterator firstNew;
    catalogue.parseTagText("a b", firstNew, nullptr);
    EXPECT_EQ(firstNew, catalogue.begin());

    catalogue.parseTagText("  ", firstNew, nullptr);
    EXPECT_EQ(firstNew, catalogue.end());

    // a and b are known already, so only c and d are appended. New entries go to the end, which
    // makes the range from firstNew to end() exactly the new ones.
    catalogue.parseTagText("b c a d", firstNew, nullptr);
    ASSERT_NE(firstNew, catalogue.end());
    EXPECT_EQ(firstNew->name, "c");
    EXPECT_EQ(std::next(firstNew)->name, "d");
    EXPECT_EQ(std::next(firstNew, 2), catalogue.end());

    catalogue.parseTagText("a a b", firstNew, nullptr);
    EXPECT_EQ(firstNew, catalogue.end());
}

TEST(ParseTagText, NameCountsOncePerText)
{
    Catalogue catalogue;
    Catalogue::iterator firstNew;
    TagRefs refs;
    // Passing a reference list makes the text count as a file's: the state goes up by one for each
    // file that names the tag, however often, while the list keeps all four mentions.
    catalogue.parseTagText("x x y x", firstNew, &refs);
    EXPECT_EQ(catalogue.find("x")->state, 1);
    EXPECT_EQ(catalogue.find("y")->state, 1);
    EXPECT_EQ(describe(refs), "x x y x");

    TagRefs second;
    catalogue.parseTagText("x", firstNew, &second);
    EXPECT_EQ(catalogue.find("x")->state, 2);

    // Typed text: new names arrive with 1, known names keep their state.
    catalogue.parseTagText("x n n", firstNew, nullptr);
    EXPECT_EQ(catalogue.find("x")->state, 2);
    EXPECT_EQ(catalogue.find("n")->state, 1);
}

TEST(ParseTagText, ValuesOfAFileAreItsOwnAndTypedValuesAreMarked)
{
    Catalogue catalogue;
    Catalogue::iterator firstNew;
    TagRefs refs;
    TagValues values;
    // Own values are keyed by the catalogue entry. A tag without a value is recorded as empty, and
    // of two values the last one stays.
    catalogue.parseTagText("due:mon plain note:a note:b", firstNew, &refs, &values);
    Tag* due = catalogue.find("due");
    Tag* plain = catalogue.find("plain");
    Tag* note = catalogue.find("note");
    EXPECT_EQ(values.at(due), "mon");
    EXPECT_EQ(values.at(plain), "");
    EXPECT_EQ(values.at(note), "b");
    EXPECT_FALSE(due->valueTyped);

    // Typing changes the shared entry and marks it, but leaves the values recorded for the file
    // alone. `plain` comes without a value and so is not marked.
    catalogue.parseTagText("due:sat plain", firstNew, nullptr);
    EXPECT_EQ(due->value, "sat");
    EXPECT_TRUE(due->valueTyped);
    EXPECT_FALSE(plain->valueTyped);
    EXPECT_EQ(values.at(due), "mon");
}

TEST(AddTag, AppendsOnceAndCountsByOne)
{
    Catalogue catalogue;
    Tag* first = nullptr;
    EXPECT_TRUE(catalogue.addTag("Work", 1, &first));
    EXPECT_TRUE(catalogue.addTag("work", 0));
    Tag* again = nullptr;
    // A known name is not added again, and the given state is not summed: 5 adds just one, so the
    // state goes from 1 to 2 and not to 6, and 0 adds nothing.
    EXPECT_FALSE(catalogue.addTag("Work", 5, &again));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->state, 2);
    EXPECT_FALSE(catalogue.addTag("work", 0));
    EXPECT_EQ(catalogue.find("work")->state, 0);
    EXPECT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue.find("WORK"), nullptr);
}

std::string numberedName(int i)
{
    std::string name = "t";
    name += std::to_string(i);
    return name;
}

// Reference lists and own values hold pointers to entries, so an entry must stay where it is while
// others are appended; 5000 of them put that to the test, along with the order.
TEST(AddTag, EntriesKeepTheirAddressAndOrderWhileTheCatalogueGrows)
{
    Catalogue catalogue;
    Tag* first = nullptr;
    catalogue.addTag("t0", 0, &first);
    for (int i = 1; i < 5000; ++i)
        catalogue.addTag(numberedName(i), 0);
    EXPECT_EQ(catalogue.find("t0"), first);
    EXPECT_EQ(&*catalogue.begin(), first);
    int i = 0;
    for (const Tag& tag : catalogue)
        ASSERT_EQ(tag.name, numberedName(i++));
}

// A catalogue with given states and a file whose text named the given tags.
struct ComposeFixture : ::testing::Test {
    Catalogue catalogue;
    TaggedFile file;

    void readFile(const char* text)
    {
        Catalogue::iterator firstNew;
        catalogue.parseTagText(text, firstNew, &file.tagRefs, &file.ownValues);
    }
    void setState(const char* name, int state) { catalogue.find(name)->state = state; }
    std::string compose() const { return composeFileText(file, catalogue); }
};

TEST_F(ComposeFixture, MixedInFileOrderThenSetInCatalogueOrder)
{
    catalogue.addTag("s1", 0);
    // A state of -1 means mixed and keeps the tag just where the file has it, in file order with
    // repeats: m2 m1 m2. State 1 puts the tag on the file once, in catalogue order, so s1 and s3
    // are gained and s2 is written once although named twice. `gone` at 0 is dropped.
    readFile("m2 s2 m1 m2 s2 gone");
    catalogue.addTag("s3", 0);
    setState("s1", 1);
    setState("s2", 1);
    setState("s3", 1);
    setState("m1", -1);
    setState("m2", -1);
    setState("gone", 0);
    EXPECT_EQ(compose(), "m2 m1 m2 s1 s2 s3");
}

TEST_F(ComposeFixture, ValuesAreWrittenAfterAColon)
{
    readFile("a:1 b=2 c");
    setState("a", 1);
    setState("b", -1);
    setState("c", 1);
    EXPECT_EQ(compose(), "b:2 a:1 c");
}

TEST_F(ComposeFixture, NothingToWriteIsTheEmptyText)
{
    readFile("a b");
    setState("a", 0);
    // A bare count of 2 is neither mixed nor set, so b is left out just like a.
    setState("b", 2);
    EXPECT_EQ(compose(), "");
}

TEST_F(ComposeFixture, FileKeepsItsOwnValueGainerTakesTheCatalogues)
{
    readFile("due:mon plain");
    Catalogue::iterator firstNew;
    TaggedFile other;
    // The catalogue now has the later values, due:fri and plain:x. The first file still writes its
    // own `mon` and its empty value for plain; the file without tags takes `fri` for the set tag
    // and does not get the mixed one.
    catalogue.parseTagText("due:fri plain:x", firstNew, &other.tagRefs, &other.ownValues);
    TaggedFile gainer;
    setState("due", 1);
    setState("plain", -1);
    EXPECT_EQ(composeFileText(file, catalogue), "plain due:mon");
    EXPECT_EQ(composeFileText(other, catalogue), "plain:x due:fri");
    EXPECT_EQ(composeFileText(gainer, catalogue), "due:fri");
}

TEST_F(ComposeFixture, TypedValueReplacesEveryFilesOwn)
{
    readFile("due:mon");
    Catalogue::iterator firstNew;
    catalogue.parseTagText("due:sat", firstNew, nullptr);
    setState("due", -1);
    EXPECT_EQ(compose(), "due:sat");
}

struct StreamPathCase {
    const wchar_t* path;
    const wchar_t* stream;
};

TEST(TagStreamPath, RewritesTextually)
{
    // The path is only edited as text: a drive or relative path gets the long-path prefix, a share
    // path turns into the UNC form, and a path with the prefix anywhere in it, even in the middle,
    // only gets the stream name.
    const StreamPathCase cases[] = {
        {L"C:\\dir\\a.txt", L"\\\\?\\C:\\dir\\a.txt:Tags"},
        {L"\\\\srv\\share\\a.txt", L"\\\\?\\UNC\\srv\\share\\a.txt:Tags"},
        {L"\\\\?\\C:\\dir\\a.txt", L"\\\\?\\C:\\dir\\a.txt:Tags"},
        {L"\\\\?\\UNC\\srv\\s\\a", L"\\\\?\\UNC\\srv\\s\\a:Tags"},
        {L"a.txt", L"\\\\?\\a.txt:Tags"},
        {L"C:/dir/a.txt", L"\\\\?\\C:/dir/a.txt:Tags"},
        {L"x\\\\?\\y", L"x\\\\?\\y:Tags"},
    };
    for (const StreamPathCase& c : cases)
        EXPECT_EQ(tagStreamPath(c.path), c.stream);
}

struct SeparatorCase {
    const wchar_t* path;
    wchar_t separator;
    const wchar_t* expected;
};

TEST(WithoutTrailingSeparator, StripsAllButARoot)
{
    // Repeated separators all go, yet a root keeps its own, because `C:` without it would mean the
    // current directory on that drive. With a backslash as separator a forward slash is stripped
    // too; with a forward slash, a backslash is an ordinary character of the name.
    const SeparatorCase cases[] = {
        {L"C:\\dir\\folder\\", L'\\', L"C:\\dir\\folder"},
        {L"C:\\dir\\folder\\\\", L'\\', L"C:\\dir\\folder"},
        {L"C:/dir/folder/", L'\\', L"C:/dir/folder"},
        {L"C:\\dir\\file.txt", L'\\', L"C:\\dir\\file.txt"},
        {L"folder\\", L'\\', L"folder"},
        {L"C:\\", L'\\', L"C:\\"},
        {L"C:", L'\\', L"C:"},
        {L"C:dir\\", L'\\', L"C:dir"},
        {L"\\", L'\\', L"\\"},
        {L"\\dir\\", L'\\', L"\\dir"},
        {L"\\\\server\\share\\", L'\\', L"\\\\server\\share\\"},
        {L"\\\\server\\share\\dir\\", L'\\', L"\\\\server\\share\\dir"},
        {L"\\\\?\\C:\\", L'\\', L"\\\\?\\C:\\"},
        {L"\\\\?\\C:\\dir\\", L'\\', L"\\\\?\\C:\\dir"},
        {L"\\\\?\\UNC\\server\\share\\", L'\\', L"\\\\?\\UNC\\server\\share\\"},
        {L"\\\\?\\UNC\\server\\share\\d\\", L'\\', L"\\\\?\\UNC\\server\\share\\d"},
        {L"", L'\\', L""},
        {L"/home/dir/", L'/', L"/home/dir"},
        {L"/", L'/', L"/"},
        {L"dir//", L'/', L"dir"},
        {L"name\\", L'/', L"name\\"},
    };
    for (const SeparatorCase& c : cases)
        EXPECT_EQ(withoutTrailingSeparator(c.path, c.separator), c.expected)
            << testing::PrintToString(std::wstring(c.path));
}

struct CommandLineCase {
    const wchar_t* line;
    std::vector<std::wstring> arguments;
};

// A quote always opens or closes, a backslash is always itself: the folders a file manager or
// Explorer's "Send to" passes with a trailing backslash inside quotes stay whole.
TEST(SplitCommandLine, QuotesGroupAndBackslashesAreLiteral)
{
    // In the first row the usual Windows rules would read the backslash before the quote as an
    // escape and join `next` to the folder. A quote may also open or close inside an argument, so
    // `"a"b" c"` gives `ab c`, and an empty pair gives an empty argument.
    const CommandLineCase cases[] = {
        {L"p.exe \"D:\\\" next", {L"p.exe", L"D:\\", L"next"}},
        {L"\"C:\\pro g\\p.exe\" \"C:\\My Dir\\\" \"C:\\a b.txt\"",
         {L"C:\\pro g\\p.exe", L"C:\\My Dir\\", L"C:\\a b.txt"}},
        {L"p a\\\\b c\\", {L"p", L"a\\\\b", L"c\\"}},
        {L"  p\t a   b  ", {L"p", L"a", L"b"}},
        {L"p \"a\"b\" c\"", {L"p", L"ab c"}},
        {L"p \"\" x", {L"p", L"", L"x"}},
        {L"p \"open to the end", {L"p", L"open to the end"}},
        {L"", {}},
    };
    for (const CommandLineCase& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.arguments)
            << testing::PrintToString(std::wstring(c.line));
}

}  // namespace

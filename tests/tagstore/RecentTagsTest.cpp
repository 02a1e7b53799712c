// recent_tags.ini beside the executable: read into the catalogue at load, rewritten at commit.
#include "PosixFixture.h"

using namespace tagstore;

namespace {

using RecentTags = TempDirFixture;

TEST_F(RecentTags, FirstRunRemembersFileTagsAndTypedTags)
{
    makeFile("A", "b a");
    TagStore& s = loaded({"A"});
    Catalogue::iterator firstNew;
    // Typed text, as no reference list is passed. Only names are remembered, so `later:friday`
    // leaves `later` in the file.
    s.catalogue.parseTagText("urgent later:friday", firstNew, nullptr);
    s.commit();
    EXPECT_EQ(readText("recent_tags.ini"), "b\r\na\r\nurgent\r\nlater\r\n");
}

TEST_F(RecentTags, FileSetNamesMoveToTheFront)
{
    writeText("recent_tags.ini", "b\r\na\r\n");
    makeFile("A", "c a");
    TagStore& s = loaded({"A"});
    EXPECT_EQ(state("b"), 0);
    EXPECT_EQ(state("a"), 1);
    s.commit();
    // The file names c and a, so those come first in the file's order; b is known from the list
    // only and follows.
    EXPECT_EQ(readText("recent_tags.ini"), "c\r\na\r\nb\r\n");
}

TEST_F(RecentTags, LinesAreWholeNames)
{
    // Empty lines vanish and the second `dup` is dropped, but a leading blank, an inner blank and
    // a colon belong to the name. The last line counts without a line end.
    writeText("recent_tags.ini",
              "\r\nfoo bar\r\n\n foo\r\nfoo\nk:v\r\n\r\ndup\r\nlast\r\ndup\r\nno end");
    TagStore& s = loaded({});
    std::vector<std::string> names;
    for (const Tag& tag : s.catalogue)
        names.push_back(tag.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"foo bar", " foo", "foo", "k:v", "dup", "last", "no end"}));
    s.commit();
    EXPECT_EQ(readText("recent_tags.ini"),
              "foo bar\r\n foo\r\nfoo\r\nk:v\r\ndup\r\nlast\r\nno end\r\n");
}

// A name never holds a byte that would end a stream's text on the next read.
TEST(KnownTagNames, LineEndsAndZeroBytesNeverEnterAName)
{
    struct Case {
        std::string bytes;
        std::vector<std::string_view> names;
    };
    // A zero byte drops the rest of its own line only: `ab\0cd` gives `ab`, and the next line is
    // still read. Explicit lengths keep that byte in the test string.
    const Case cases[] = {
        {"a\rb\r\nc\r", {"a", "b", "c"}},
        {std::string("ab\0cd\r\nef", 9), {"ab", "ef"}},
        {std::string("\0lost\r\nkept", 11), {"kept"}},
        {"\n\r\n\r", {}},
        {"x\n\ny", {"x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(knownTagNames(c.bytes), c.names) << testing::PrintToString(c.bytes);
}

TEST_F(RecentTags, UnsetTagsAreStillRemembered)
{
    makeFile("A", "x y");
    TagStore& s = loaded({"A"});
    // State 0 takes the tag off the file but leaves its catalogue entry, and that entry is enough
    // for the name to be remembered.
    s.catalogue.find("x")->state = 0;
    s.commit();
    EXPECT_EQ(stream("A"), "y");
    EXPECT_EQ(readText("recent_tags.ini"), "x\r\ny\r\n");
}

TEST_F(RecentTags, NameWithBlankSetOnAFileReadsBackAsTwoTags)
{
    writeText("recent_tags.ini", "foo bar\r\n");
    makeFile("A");
    TagStore& s = loaded({"A"});
    // A stream separates tags by blanks, so this one name is written as `foo bar` and parsed next
    // time as two names, each set, while the remembered name stays at 0.
    s.catalogue.find("foo bar")->state = 1;
    s.commit();
    EXPECT_EQ(stream("A"), "foo bar");

    loaded({"A"});
    EXPECT_EQ(state("foo"), 1);
    EXPECT_EQ(state("bar"), 1);
    EXPECT_EQ(state("foo bar"), 0);
}

TEST_F(RecentTags, UnwritableDirectoryStillCommitsTheFiles)
{
    makeFile("A", "x");
    TestPlatform& p = platformFor({"A"});
    p.exe = wide("no-such-dir/pelloran");
    TagStore s(p);
    s.load();
    EXPECT_EQ(s.exeDir, wide("no-such-dir"));
    s.catalogue.find("x")->state = 0;
    s.commit();
    EXPECT_EQ(stream("A"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
}

TEST_F(RecentTags, ExeDirIsTheExecutablesDirectory)
{
    TagStore& s = loaded({});
    EXPECT_EQ(s.exeDir, posixWidePath(dir.string()));
    EXPECT_EQ(s.recentTagsPath(), wide("recent_tags.ini"));
}

}  // namespace

// The file set on real files: load, normalisation and commit through "user.Tags" attributes.
#include "PosixFixture.h"

using namespace tagstore;

namespace {

using FileSet = TempDirFixture;

// A tag's state compares the members that carry it with all members: x is in A alone and reads -1,
// y is in both and reads 1. Commit writes a file's -1 tags first, in the file's own order, then
// the tags in state 1. B therefore turns from "y z" into "z y" though no state was edited.
TEST_F(FileSet, MixedTagsKeepFileOrderSharedTagsFollow)
{
    makeFile("A", "x y");
    makeFile("B", "y z");
    TagStore& s = loaded({"A", "B"});
    EXPECT_EQ(state("x"), -1);
    EXPECT_EQ(state("y"), 1);
    EXPECT_EQ(state("z"), -1);
    s.commit();
    EXPECT_EQ(stream("A"), "x y");
    EXPECT_EQ(stream("B"), "z y");
}

// State 0 takes y out of both files and state 1 adds w, which no file had and only the known-tags
// file supplied. x and z stay at -1, so each remains just where it was.
TEST_F(FileSet, ClearedTagLeavesEveryFileAndSetTagJoinsEvery)
{
    makeFile("A", "x y");
    makeFile("B", "y z");
    writeText("recent_tags.ini", "w\r\n");
    TagStore& s = loaded({"A", "B"});
    EXPECT_EQ(state("w"), 0);
    s.catalogue.find("y")->state = 0;
    s.catalogue.find("w")->state = 1;
    s.commit();
    EXPECT_EQ(stream("A"), "x w");
    EXPECT_EQ(stream("B"), "z w");
}

TEST_F(FileSet, OneFileHasEveryTagSet)
{
    makeFile("A", "p q:1");
    loaded({"A"});
    EXPECT_EQ(state("p"), 1);
    EXPECT_EQ(state("q"), 1);
}

// Members are counted, not distinct paths: x is found twice among two members, so it reads 1 and
// not -1.
TEST_F(FileSet, SamePathTwiceMakesTwoMembers)
{
    makeFile("A", "x y");
    TagStore& s = loaded({"A", "A"});
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_EQ(state("x"), 1);
    EXPECT_EQ(state("y"), 1);
    s.commit();
    EXPECT_EQ(stream("A"), "x y");
}

// The skipped path must not count as a member either; if it did, x would be in one of two and read
// -1.
TEST_F(FileSet, MissingPathIsSkippedOthersLoad)
{
    makeFile("A", "x");
    TagStore& s = loaded({"nothing-here", "A"});
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].path, wide("A"));
    EXPECT_EQ(state("x"), 1);
}

TEST_F(FileSet, NoArgumentsCommitWritesOnlyTheKnownTags)
{
    writeText("recent_tags.ini", "a\r\n");
    TagStore& s = loaded({});
    EXPECT_TRUE(s.files.empty());
    EXPECT_EQ(state("a"), 0);
    s.commit();
    EXPECT_EQ(readText("recent_tags.ini"), "a\r\n");
}

TEST_F(FileSet, LoadAloneTouchesNothing)
{
    makeFile("A", "x");
    makeFile("B");
    setTime("A", 1'600'000'000, 5);
    loaded({"A", "B"});
    // No stream (nullopt) and an empty stream ("") are different results; a load must not turn the
    // first into the second.
    EXPECT_EQ(stream("B"), std::nullopt);
    EXPECT_EQ(time("A").tv_nsec, 5);
    EXPECT_FALSE(std::filesystem::exists(dir / "recent_tags.ini"));
}

// x is at -1 and so does not reach A, yet commit still writes A, leaving an empty stream where
// there was none.
TEST_F(FileSet, FileWithoutStreamGetsAnEmptyOne)
{
    makeFile("A");
    makeFile("B", "x");
    TagStore& s = loaded({"A", "B"});
    EXPECT_TRUE(s.files[0].tagRefs.empty());
    s.commit();
    EXPECT_EQ(stream("A"), "");
    EXPECT_EQ(stream("B"), "x");
}

// Commit replaces the whole stream with the tags taken from its first line, so the line holding c
// is gone afterwards.
TEST_F(FileSet, OnlyTheFirstLineOfAStreamCounts)
{
    makeFile("A", "a b\r\nc");
    TagStore& s = loaded({"A"});
    EXPECT_EQ(s.catalogue.find("c"), nullptr);
    EXPECT_EQ(state("a"), 1);
    s.commit();
    EXPECT_EQ(stream("A"), "a b");
}

TEST_F(FileSet, LastWriteTimeSurvivesToTheNanosecond)
{
    makeFile("A", "x");
    std::filesystem::create_directory(dir / "D");
    // The folder's stream is set directly as an attribute; folders are members like files and must
    // keep their time too.
    ASSERT_EQ(::setxattr(at("D").c_str(), "user.Tags", "d", 1, 0), 0);
    setTime("A", 1'500'000'000, 123'456'789);
    setTime("D", 1'400'000'000, 987'654'321);
    TagStore& s = loaded({"A", "D"});
    s.catalogue.find("x")->state = 1;
    s.commit();
    EXPECT_EQ(stream("A"), "x");
    EXPECT_EQ(stream("D"), "d x");
    EXPECT_EQ(time("A").tv_sec, 1'500'000'000);
    EXPECT_EQ(time("A").tv_nsec, 123'456'789);
    EXPECT_EQ(time("D").tv_sec, 1'400'000'000);
    EXPECT_EQ(time("D").tv_nsec, 987'654'321);
}

// Counting x twice for A would give 2 for two members and make it look shared. The repeat itself
// is kept when A is written back.
TEST_F(FileSet, RepeatedNameCountsOncePerFile)
{
    makeFile("A", "x x");
    makeFile("B", "y");
    TagStore& s = loaded({"A", "B"});
    EXPECT_EQ(state("x"), -1);
    EXPECT_EQ(state("y"), -1);
    s.commit();
    EXPECT_EQ(stream("A"), "x x");
    EXPECT_EQ(stream("B"), "y");
}

TEST_F(FileSet, EachFileKeepsItsOwnValue)
{
    makeFile("A", "due:mon");
    makeFile("B", "due:fri");
    makeFile("C", "other");
    TagStore& s = loaded({"A", "B", "C"});
    // The catalogue holds one value per name, here that of the last file loaded with it, while
    // each file keeps its own for writing.
    EXPECT_EQ(s.catalogue.find("due")->value, "fri");
    s.commit();
    EXPECT_EQ(stream("A"), "due:mon");
    EXPECT_EQ(stream("B"), "due:fri");

    TagStore& again = loaded({"A", "B", "C"});
    // Raising the state changes only who has the tag: A keeps mon, and C, which had no value of
    // its own, gets the catalogue's fri.
    again.catalogue.find("due")->state = 1;
    again.commit();
    EXPECT_EQ(stream("A"), "due:mon");
    EXPECT_EQ(stream("C"), "other due:fri");
}

TEST_F(FileSet, TypedValueReachesEveryFile)
{
    makeFile("A", "due:mon");
    makeFile("B", "due:fri");
    TagStore& s = loaded({"A", "B"});
    Catalogue::iterator firstNew;
    // Unlike a raised state, a typed value replaces the value each file had.
    s.catalogue.parseTagText("due:sat", firstNew, nullptr);
    s.commit();
    EXPECT_EQ(stream("A"), "due:sat");
    EXPECT_EQ(stream("B"), "due:sat");
}

TEST_F(FileSet, PathWhoseTimeCannotBeReadIsLeftOut)
{
    makeFile("A", "x");
    makeFile("B", "y");
    TestPlatform& p = platformFor({"A", "B"});
    // With its time unreadable, A must drop out before its tags reach the catalogue, hence no x
    // below.
    p.failGetTime.insert(wide("A"));
    TagStore s(p);
    s.load();
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].path, wide("B"));
    EXPECT_EQ(s.catalogue.find("x"), nullptr);
}

TEST_F(FileSet, FailedTimeRestoreStopsNeitherOtherFilesNorKnownTags)
{
    makeFile("A", "x");
    makeFile("B", "x");
    setTime("B", 1'300'000'000, 42);
    TestPlatform& p = platformFor({"A", "B"});
    p.failSetTime.insert(wide("A"));
    TagStore s(p);
    s.load();
    s.commit();
    EXPECT_EQ(stream("A"), "x");
    EXPECT_EQ(stream("B"), "x");
    EXPECT_EQ(time("B").tv_nsec, 42);
    EXPECT_EQ(readText("recent_tags.ini"), "x\r\n");
}

TEST_F(FileSet, ChangeMadeBetweenLoadAndCommitKeepsItsTime)
{
    makeFile("A", "x");
    makeFile("B", "x");
    setTime("A", 1'200'000'000, 1);
    setTime("B", 1'200'000'000, 2);
    TagStore& s = loaded({"A", "B"});
    // This changes A's content and time but not its tags, so commit still accepts the file. The
    // time to keep is the one found at commit; putting back the loaded one would give
    // 1'200'000'000.
    writeText("A", "changed meanwhile");
    setTime("A", 1'250'000'000, 777);
    s.commit();
    EXPECT_EQ(time("A").tv_sec, 1'250'000'000);
    EXPECT_EQ(time("A").tv_nsec, 777);
    EXPECT_EQ(time("B").tv_sec, 1'200'000'000);
    EXPECT_EQ(time("B").tv_nsec, 2);
}

TEST_F(FileSet, PathBytesThatAreNotUtf8RoundTrip)
{
    // Neither byte is valid here: FF never occurs in UTF-8, and C3 needs a continuation byte but
    // is followed by "n".
    const std::string name = "bad\xFF\xC3name";
    makeFile(name, "x");
    std::string program = at("pelloran");
    std::string file = at(name);
    // The first argument is the program itself and must not become a member, so one file is
    // expected.
    const char* argv[] = {program.c_str(), file.c_str()};
    PosixTagPlatform p(2, argv);
    TagStore s(p);
    s.loadFiles();
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.catalogue.find("x")->state, 1);
    EXPECT_EQ(posixPathBytes(s.files[0].path), file);
}

TEST(PosixPlatform, ExecutablePathIsThisProgram)
{
    PosixTagPlatform p(std::vector<std::wstring>{});
    std::string exe = posixPathBytes(p.executablePath());
    // Compares the files themselves, not the spelling of their paths.
    EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe")) << exe;
}

TEST(PosixPlatform, WideConversionKeepsValidUtf8)
{
    EXPECT_EQ(posixWidePath("caf\xC3\xA9 \xF0\x9F\x98\x80"), L"caf\u00E9 \U0001F600");
    EXPECT_EQ(posixPathBytes(L"caf\u00E9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // In turn: an overlong form of zero, an encoded surrogate, a code point above U+10FFFF and a
    // sequence cut short. Each must come back byte for byte, so decoding may neither reject nor
    // replace them.
    for (std::string bytes : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        EXPECT_EQ(posixPathBytes(posixWidePath(bytes)), bytes);
}

}  // namespace

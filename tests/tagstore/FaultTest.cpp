// What a load and a commit do when files cannot be read, change under them, vanish, or come in a
// list file: no tag a file has is lost, and every file left as it was is named with the reason.
#include "PosixFixture.h"

#include <functional>
#include <sys/file.h>
#include <utility>

using namespace tagstore;

namespace {

using Faults = TempDirFixture;

// A file whose stream fails during the load never becomes a member, so its tags stay out of the
// catalogue and the commit has nothing to write to it.
TEST_F(Faults, StreamThatCannotBeReadLeavesTheFileOutAndUntouched)
{
    makeFile("A", "keep1 keep2:v");
    makeFile("B", "x");
    TestPlatform& p = platformFor({"A", "B"});
    p.failReadStream.insert(wide("A"));
    TagStore s(p);
    s.load();
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.catalogue.find("keep1"), nullptr);
    // The fault is lifted before the commit, so A keeps its tags because the load left it out, not
    // because it still cannot be read.
    p.failReadStream.clear();
    // Clearing B's one tag gives the commit a real write to make. The stream is then empty but
    // still there, which differs from having none.
    s.catalogue.find("x")->state = 0;
    s.commit();
    EXPECT_EQ(stream("A"), "keep1 keep2:v");
    EXPECT_EQ(stream("B"), "");
    // A is no member, yet the failure met by the load is still in the list after the commit.
    ASSERT_EQ(s.unwritten.size(), 1u);
    EXPECT_EQ(s.unwritten[0].path, wide("A"));
    EXPECT_EQ(s.unwritten[0].problem, TagWriteProblem::streamUnreadable);
}

// The load learns x from A but not n1 and n2, so a list written from what it knows would drop both
// names.
TEST_F(Faults, KnownTagsFileThatCannotBeReadIsNotRewritten)
{
    writeText("recent_tags.ini", "n1\r\nn2\r\n");
    makeFile("A", "x");
    TestPlatform& p = platformFor({"A"});
    p.failReadFile.insert(wide("recent_tags.ini"));
    TagStore s(p);
    s.load();
    // The file can be read again by now; the failed load alone has to keep the commit from writing
    // it.
    p.failReadFile.clear();
    s.commit();
    EXPECT_EQ(readText("recent_tags.ini"), "n1\r\nn2\r\n");
    EXPECT_EQ(stream("A"), "x");
    ASSERT_EQ(s.unwritten.size(), 1u);
    EXPECT_EQ(s.unwritten[0].path, wide("recent_tags.ini"));
    EXPECT_EQ(s.unwritten[0].problem, TagWriteProblem::knownTagsUnreadable);
}

// Between load and commit another program acts on A (which had tags) or B (which had none); C is
// left alone and is written as ever.
TEST_F(Faults, FileChangedOrGoneSinceTheLoadIsLeftAsItIs)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> meanwhile;
        const char* file;
        std::optional<std::string> expected;
        TagWriteProblem problem;
        bool aStays;                       // whether a file named A is still there afterwards
        const char* aRenamedTo = nullptr;  // where A's old tags are to be found instead
    };
    int heldWriter = -1;  // another writer's hold of A's stream, as the POSIX side takes it
    const Case cases[] = {
        {"A's tags changed",
         [](const std::filesystem::path& d) {
             ::setxattr((d / "A").c_str(), "user.Tags", "other", 5, 0);
         },
         "A", "other", TagWriteProblem::changedMeanwhile, true},
        {"A's tags removed",
         [](const std::filesystem::path& d) { ::removexattr((d / "A").c_str(), "user.Tags"); }, "A",
         std::nullopt, TagWriteProblem::changedMeanwhile, true},
        {"B given tags",
         [](const std::filesystem::path& d) {
             ::setxattr((d / "B").c_str(), "user.Tags", "b", 1, 0);
         },
         "B", "b", TagWriteProblem::changedMeanwhile, true},
        {"A deleted", [](const std::filesystem::path& d) { std::filesystem::remove(d / "A"); }, "A",
         std::nullopt, TagWriteProblem::fileMissing, false},
        {"A renamed",
         [](const std::filesystem::path& d) { std::filesystem::rename(d / "A", d / "A2"); }, "A",
         std::nullopt, TagWriteProblem::fileMissing, false, "A2"},
        {"A held by another writer for longer than the commit waits",
         [&](const std::filesystem::path& d) {
             heldWriter = ::open((d / "A").c_str(), O_RDONLY);
             ::flock(heldWriter, LOCK_EX);
         },
         "A", "a1 a2:v", TagWriteProblem::streamInUse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        makeFile("A", "a1 a2:v");
        makeFile("B");
        makeFile("C", "c");
        TagStore& s = loaded({"A", "B", "C"});
        Catalogue::iterator firstNew;
        s.catalogue.parseTagText("fresh", firstNew, nullptr);
        c.meanwhile(dir);
        s.commit();
        if (heldWriter >= 0)
            ::close(std::exchange(heldWriter, -1));
        EXPECT_EQ(stream(c.file), c.expected);
        EXPECT_EQ(stream("C"), "c fresh");
        if (c.aRenamedTo) {
            EXPECT_EQ(stream(c.aRenamedTo), "a1 a2:v");
        }
        EXPECT_EQ(std::filesystem::exists(at("A")), c.aStays);
        ASSERT_EQ(s.unwritten.size(), 1u);
        EXPECT_EQ(s.unwritten[0].path, wide(c.file));
        EXPECT_EQ(s.unwritten[0].problem, c.problem);
    }
}

// The commit's own write to A must not look like another program's when the path comes up again,
// and y is added once: "x y", not "x y y".
TEST_F(Faults, SamePathTwiceIsNotTakenForAChange)
{
    makeFile("A", "x");
    TagStore& s = loaded({"A", "A"});
    Catalogue::iterator firstNew;
    s.catalogue.parseTagText("y", firstNew, nullptr);
    s.commit();
    EXPECT_EQ(stream("A"), "x y");
    EXPECT_TRUE(s.unwritten.empty());
}

// The same file under two spellings of its path: the second member finds the text the first
// wrote, which is no change by another program, and the file keeps its time.
TEST_F(Faults, SameFileUnderTwoSpellingsIsWrittenOnce)
{
    // With no stream at the load, the first write creates one, so the second member finds a stream
    // where it had loaded none. That must count as the commit's own work just as a changed text
    // does.
    const std::optional<std::string> loadedStreams[] = {"x", std::nullopt};
    for (const std::optional<std::string>& tags : loadedStreams) {
        SCOPED_TRACE(tags ? *tags : "no stream");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "d");
        makeFile("d/f", tags);
        setTime("d/f", 1'600'000'000, 123'456'789);
        TagStore& s = loaded({"d/f", "./d/f"});
        // The two spellings are not merged into one member, so the commit really comes to the same
        // file twice.
        ASSERT_EQ(s.files.size(), 2u);
        Catalogue::iterator firstNew;
        s.catalogue.parseTagText("y", firstNew, nullptr);
        s.commit();
        EXPECT_EQ(stream("d/f"), tags ? "x y" : "y");
        EXPECT_TRUE(s.unwritten.empty());
        EXPECT_EQ(time("d/f").tv_sec, 1'600'000'000);
        EXPECT_EQ(time("d/f").tv_nsec, 123'456'789);
    }
}

// F's own tag c comes first, then a and b as loaded. From the file as it is at the commit, new1
// and new2 are appended in their order; a, b, c and the second new1 are already in the list and
// are skipped.
TEST_F(Faults, NamesAnotherRunRememberedMeanwhileAreKeptAfterOurs)
{
    writeText("recent_tags.ini", "a\r\nb\r\n");
    makeFile("F", "c");
    TagStore& s = loaded({"F"});
    writeText("recent_tags.ini", "a\r\nb\r\nnew1\r\nc\r\nnew2\r\nnew1\r\n");
    s.commit();
    EXPECT_EQ(readText("recent_tags.ini"), "c\r\na\r\nb\r\nnew1\r\nnew2\r\n");
    EXPECT_TRUE(s.unwritten.empty());
}

// Forgotten names leave the file even where another run's file still holds them, and a typed
// one with them; names that other run added stay. Forgetting undone keeps the name.
TEST_F(Faults, ForgottenNamesDoNotComeBackFromAnotherRunsFile)
{
    struct Case {
        std::vector<std::string> forgotten, rememberedAgain;
        std::string saved, stream;
    };
    const Case cases[] = {
        {{"typo"}, {}, "c\r\na\r\ntyped\r\nnew\r\n", "c typed"},
        {{"typo", "a", "typed"}, {}, "c\r\nnew\r\n", "c"},
        {{"typo"}, {"typo"}, "c\r\na\r\ntypo\r\ntyped\r\nnew\r\n", "c typed"},
    };
    for (const Case& c : cases) {
        writeText("recent_tags.ini", "a\r\ntypo\r\n");
        makeFile("F", "c");
        TagStore& s = loaded({"F"});
        Catalogue::iterator firstNew;
        s.catalogue.parseTagText("typed", firstNew, nullptr);
        for (const std::string& name : c.forgotten)
            TagStore::forget(*s.catalogue.find(name));
        for (const std::string& name : c.rememberedAgain)
            TagStore::remember(*s.catalogue.find(name));
        writeText("recent_tags.ini", "typo\r\na\r\nnew\r\ntypo\r\n");
        s.commit();
        EXPECT_EQ(readText("recent_tags.ini"), c.saved) << testing::PrintToString(c.forgotten);
        EXPECT_EQ(stream("F"), c.stream);  // a forgotten typed name is set on no file
        EXPECT_TRUE(s.unwritten.empty());
    }
}

TEST_F(Faults, TrailingSlashOfAFolderIsDropped)
{
    std::filesystem::create_directory(dir / "D");
    // The tag is put on the folder itself. The assertion ends the test here if the file system
    // refuses the attribute, before a missing tag could be blamed on the slash.
    ASSERT_EQ(::setxattr(at("D").c_str(), "user.Tags", "d", 1, 0), 0);
    TagStore& s = loaded({"D/"});
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.files[0].path, wide("D"));
    EXPECT_EQ(state("d"), 1);
}

// The single-file write that other programs of the project call: it replaces whatever stream is
// there, keeps the time to the nanosecond and never creates a file.
TEST_F(Faults, WriteTagTextReplacesTheWholeStreamAndKeepsTheTime)
{
    struct Case {
        std::optional<std::string> before;
        std::string text;
    };
    // The cases create a stream, shorten one, lengthen one and empty one. Shortening shows that
    // the old end goes too: writing "short" over just the first 5 bytes of "old longer text" would
    // leave "shortonger text".
    for (const Case& c : {Case{std::nullopt, "new"}, Case{"old longer text", "short"},
                          Case{"a", "a b c"}, Case{"x", ""}}) {
        makeFile("F", c.before);
        setTime("F", 1'500'000'000, 987'654'321);
        PosixTagPlatform p(std::vector<std::wstring>{});
        EXPECT_EQ(writeTagText(p, wide("F"), c.text), TagWriteProblem::none);
        EXPECT_EQ(stream("F"), c.text);
        EXPECT_EQ(time("F").tv_nsec, 987'654'321);
        std::filesystem::remove(at("F"));
    }
    PosixTagPlatform p(std::vector<std::wstring>{});
    EXPECT_EQ(writeTagText(p, wide("gone"), "x"), TagWriteProblem::fileMissing);
    EXPECT_FALSE(std::filesystem::exists(at("gone")));
}

using ListFiles = TempDirFixture;

// A line with a zero byte would name a file nobody named (the part before the zero): it is
// skipped and named in the report, in every encoding.
TEST_F(ListFiles, LineWithAZeroByteIsSkippedAndReported)
{
    makeFile("one", "t1");
    makeFile("two", "t2");
    const std::string one = at("one"), two = at("two");
    std::string utf16 = "\xFF\xFE";
    for (char c : one + "\n" + two + std::string("\0junk\n", 6))
        utf16 += std::string{c, '\0'};
    for (const std::string& bytes : {one + "\n" + two + std::string("\0junk\n", 6), utf16}) {
        writeText("list.txt", bytes);
        platform.emplace(std::vector<std::wstring>{wide("pelloran"), L"@" + wide("list.txt")},
                         wide("pelloran"));
        TagStore s(*platform);
        s.load();
        ASSERT_EQ(s.files.size(), 1u);
        EXPECT_EQ(posixPathBytes(s.files[0].path), one);
        ASSERT_EQ(s.unwritten.size(), 1u);
        EXPECT_EQ(s.unwritten[0].path, wide("list.txt"));
        EXPECT_EQ(s.unwritten[0].problem, TagWriteProblem::listLineWithZero);
    }
}

TEST_F(ListFiles, AtFileNamesAListOfPathsInAnyOfItsEncodings)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The names differ in their bytes: plain ASCII, an o with umlaut in UTF-8, and a lone F6 byte
    // that is not valid UTF-8. The last must pass through the list and the wide path unchanged to
    // find its file.
    makeFile("one", "t1");
    makeFile("tw\xC3\xB6", "t2");
    makeFile("th\xF6", "t3");
    const std::string one = at("one"), two = at("tw\xC3\xB6"), three = at("th\xF6");
    // Puts the byte order mark first and widens each character with a zero byte, so "a" becomes 61
    // 00 or 00 61. This holds for ASCII alone, which is why the UTF-16 cases list just the first
    // path.
    auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii) {
            out += bigEndian ? '\0' : c;
            out += bigEndian ? c : '\0';
        }
        return out;
    };
    const Case cases[] = {
        {"utf-8, LF", one + "\n" + two + "\n" + three + "\n"},
        {"utf-8 mark, CR LF, empty lines",
         "\xEF\xBB\xBF" + one + "\r\n\r\n" + two + "\r\n" + three},
        {"utf-16 little-endian", utf16(one + "\r\n", false)},
        {"utf-16 big-endian", utf16(one + "\n", true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText("list.txt", c.bytes);
        // The first argument stands for the program. "missing" names no file and drops out, so the
        // first member comes from the list.
        platform.emplace(
            std::vector<std::wstring>{wide("pelloran"), wide("missing"), L"@" + wide("list.txt")},
            wide("pelloran"));
        TagStore s(*platform);
        s.load();
        ASSERT_FALSE(s.files.empty());
        EXPECT_EQ(posixPathBytes(s.files[0].path), one);
        // The byte-encoded lists give three members and the UTF-16 ones a single member; any other
        // count above one fails here.
        if (s.files.size() > 1) {
            ASSERT_EQ(s.files.size(), 3u);
            EXPECT_EQ(posixPathBytes(s.files[1].path), two);
            EXPECT_EQ(posixPathBytes(s.files[2].path), three);
        }
    }
}

// A line of a UTF-16 list file keeps its surrogate pairs; each lone surrogate becomes U+FFFD.
TEST_F(ListFiles, Utf16LineKeepsPairsAndReplacesEachLoneSurrogate)
{
    PosixTagPlatform p(std::vector<std::wstring>{});
    EXPECT_EQ(p.pathFromUtf16(u"a\U0001F600b"), L"a\U0001F600b");
    // D800 is followed by y instead of a low half, both DC00 units lack a high half before them,
    // and D83D ends the text. Each becomes its own U+FFFD, so six units give six characters.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0xDC00, 0xDC00, 0xD83D};
    EXPECT_EQ(p.pathFromUtf16(std::u16string_view(lone, std::size(lone))),
              L"x\uFFFDy\uFFFD\uFFFD\uFFFD");
}

// "@list" exists under that very name and is taken as a file. "@outer" does not, so outer is read
// as a list; its line "@nested" is then a plain path that names nothing, and deep never comes in.
TEST_F(ListFiles, ExistingPathStartingWithAtWinsAndListsDoNotNest)
{
    makeFile("@list", "real");
    makeFile("list", "not-a-list");
    makeFile("inner");
    makeFile("deep");
    writeText("nested", "deep\n");
    writeText("outer", "@nested\ninner\n");
    const auto previous = std::filesystem::current_path();
    // The arguments must begin with the @ sign itself, so the paths are relative and the load has
    // to run inside the test's folder.
    std::filesystem::current_path(dir);
    platform.emplace(std::vector<std::wstring>{L"pelloran", L"@list", L"@outer"}, wide("pelloran"));
    TagStore s(*platform);
    s.load();
    // Restored before the assertions, because a failing ASSERT leaves the function at once and
    // later tests would run in the wrong folder.
    std::filesystem::current_path(previous);
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_EQ(s.files[0].path, L"@list");
    EXPECT_EQ(s.files[1].path, L"inner");
    // This is the tag of the file list, which would appear if the @ sign were stripped and that
    // file loaded instead.
    EXPECT_EQ(s.catalogue.find("not-a-list"), nullptr);
}

// Another program left a zero byte inside the first line: it reads as a blank, so the tags after
// it are shown and written back.
TEST_F(Faults, ZeroByteInAStreamReadsAsABlank)
{
    makeFile("A", std::string("nul:a\0b zw:x\r\nrest", 19));
    TagStore& s = loaded({"A"});
    EXPECT_EQ(state("b"), 1);
    EXPECT_EQ(state("zw"), 1);
    Catalogue::iterator firstNew;
    s.catalogue.parseTagText("fresh", firstNew, nullptr);
    s.commit();
    EXPECT_EQ(stream("A"), "nul:a b zw:x fresh");
    std::string text;
    EXPECT_EQ(readTagText(*platform, wide("A"), text), FileStatus::ok);
    EXPECT_EQ(text, "nul:a b zw:x fresh");
}

// The known-tags file keeps its permissions across its replacement; one nobody may write is left
// alone and reported; one whose bytes would not change is not written at all.
TEST_F(Faults, KnownTagsFileKeepsItsModeIsLeftAloneReadOnlyAndUnchanged)
{
    makeFile("A", "x");
    writeText("recent_tags.ini", "x\r\n");
    ASSERT_EQ(::chmod(at("recent_tags.ini").c_str(), 0640), 0);
    TagStore& s = loaded({"A"});
    Catalogue::iterator firstNew;
    s.catalogue.parseTagText("y", firstNew, nullptr);
    s.commit();
    EXPECT_EQ(readText("recent_tags.ini"), "x\r\ny\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(at("recent_tags.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(s.unwritten.empty());

    setTime("recent_tags.ini", 1'400'000'000, 5);
    const ino_t inode = info.st_ino;
    loaded({"A"}).commit();
    ASSERT_EQ(::stat(at("recent_tags.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_EQ(time("recent_tags.ini").tv_sec, 1'400'000'000);
    EXPECT_TRUE(store->unwritten.empty());

    ASSERT_EQ(::chmod(at("recent_tags.ini").c_str(), 0444), 0);
    TagStore& readOnly = loaded({"A"});
    readOnly.catalogue.parseTagText("z", firstNew, nullptr);
    readOnly.commit();
    EXPECT_EQ(readText("recent_tags.ini"), "x\r\ny\r\n");
    EXPECT_EQ(stream("A"), "x y z");
    ASSERT_EQ(readOnly.unwritten.size(), 1u);
    EXPECT_EQ(readOnly.unwritten[0].path, wide("recent_tags.ini"));
    EXPECT_EQ(readOnly.unwritten[0].problem, TagWriteProblem::knownTagsReadOnly);
}

// pelloran.ini is replaced as the known-tags file is: its mode kept, not written when it holds the
// bytes already, left alone and reported when read-only; read back as it is.
TEST_F(Faults, LayoutFileIsReplacedAsTheKnownTagsFileIs)
{
    TagStore& s = loaded({});
    EXPECT_EQ(s.loadLayout(), "");
    s.saveLayout("[Window]\r\n");
    EXPECT_EQ(readText("pelloran.ini"), "[Window]\r\n");
    ASSERT_EQ(::chmod(at("pelloran.ini").c_str(), 0640), 0);
    s.saveLayout("[Used Tags]\r\n");
    EXPECT_EQ(s.loadLayout(), "[Used Tags]\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(at("pelloran.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(s.unwritten.empty());

    ASSERT_EQ(::chmod(at("pelloran.ini").c_str(), 0444), 0);
    s.saveLayout("[Used Tags]\r\n");
    EXPECT_TRUE(s.unwritten.empty());
    s.saveLayout("[Free Tags]\r\n");
    EXPECT_EQ(readText("pelloran.ini"), "[Used Tags]\r\n");
    ASSERT_EQ(s.unwritten.size(), 1u);
    EXPECT_EQ(s.unwritten[0].path, wide("pelloran.ini"));
    EXPECT_EQ(s.unwritten[0].problem, TagWriteProblem::knownTagsReadOnly);
}

// A reason travels with each failure, in the numbers the report turns into words.
TEST_F(Faults, EveryFailureCarriesTheSystemsReason)
{
    makeFile("A", "x");
    makeFile("B", "y");
    TestPlatform& p = platformFor({"A", "B", "A/inside"});
    p.failGetTime.insert(wide("B"));
    TagStore s(p);
    s.load();
    ASSERT_EQ(s.unwritten.size(), 1u);
    EXPECT_EQ(s.unwritten[0].error, errorAccessDenied);
    FileTime time{};
    const FileOutcome underAFile = p.getLastWriteTime(wide("A/inside"), time);
    EXPECT_EQ(underAFile.status, FileStatus::missing);
    EXPECT_EQ(underAFile.error, errorPathNotFound);
    std::string bytes;
    const FileOutcome noStream = p.readTagStream(wide("B"), bytes);
    EXPECT_EQ(noStream.status, FileStatus::ok);
    makeFile("C");
    const FileOutcome none = p.readTagStream(wide("C"), bytes);
    EXPECT_EQ(none.status, FileStatus::missing);
    EXPECT_EQ(none.error, errorFileNotFound);
    EXPECT_EQ(p.setLastWriteTime(wide("gone"), 0).error, errorFileNotFound);
}

}  // namespace

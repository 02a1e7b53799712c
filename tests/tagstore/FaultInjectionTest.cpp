// Every file operation of a load and a commit fails in turn, the first, the second, ... the last,
// over real files of the platform the test is built for. After each run every stream reads as its
// old text or its new one, the known-tags file holds its old bytes or every name, every time is
// exact, and whatever kept its old bytes is named in the store's list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tagstore/TagStore.h"

using namespace tagstore;

namespace {

#ifdef _WIN32
using RealPlatform = Win32TagPlatform;
std::wstring widePath(const std::filesystem::path& path) { return path.wstring(); }
#else
class RealPlatform : public PosixTagPlatform {
public:
    RealPlatform() : PosixTagPlatform(std::vector<std::wstring>{}) {}
};
std::wstring widePath(const std::filesystem::path& path) { return posixWidePath(path.string()); }
#endif

// Counts every file operation and makes the one numbered `failAt` fail. A failing write that
// reaches beyond the end of its stream leaves half its bytes behind, as a volume that runs out
// part-way does; one over bytes already there fails before touching them. With `killAt` it stands
// for a program killed before its change numbered `killAt` (a stream made, a write, a cut, a stream
// removed, a time set, a file replaced): from there on nothing reaches the files any more.
class FaultyPlatform : public TagPlatform {
public:
    FaultyPlatform(TagPlatform& system, std::vector<std::wstring> programArguments,
                   std::wstring program)
        : real(system), arguments(std::move(programArguments)), exe(std::move(program))
    {
    }

    std::vector<std::wstring> commandLineArguments() override { return arguments; }
    std::wstring executablePath() override { return exe; }
    wchar_t pathSeparator() const override { return real.pathSeparator(); }
    FileOutcome getLastWriteTime(const std::wstring& path, FileTime& time) override
    {
        if (fails())
            return failure();
        return real.getLastWriteTime(path, time);
    }
    Outcome setLastWriteTime(const std::wstring& path, FileTime time) override
    {
        if (fails() || stopsBeforeChange())
            return Outcome(injectedError);
        if (readOnlyVolume)
            return Outcome(errorWriteProtect);
        return real.setLastWriteTime(path, time);
    }
    FileOutcome readTagStream(const std::wstring& path, std::string& bytes) override
    {
        if (fails())
            return failure();
        return real.readTagStream(path, bytes);
    }
    FileOutcome openTagStream(const std::wstring& path, StreamOpening how,
                              std::unique_ptr<TagStreamAccess>& stream) override
    {
        if (fails() || (how == StreamOpening::createNew && stopsBeforeChange()))
            return failure();
        if (readOnlyVolume)
            return {FileStatus::failed, errorWriteProtect};
        std::unique_ptr<TagStreamAccess> opened;
        FileOutcome status = real.openTagStream(path, how, opened);
        if (status == FileStatus::ok)
            stream = std::make_unique<FaultyStream>(*this, std::move(opened));
        return status;
    }
    Outcome removeTagStream(const std::wstring& path) override
    {
        if (fails() || stopsBeforeChange())
            return Outcome(injectedError);
        if (readOnlyVolume)
            return Outcome(errorWriteProtect);
        return real.removeTagStream(path);
    }
    FileOutcome readFile(const std::wstring& path, std::string& bytes) override
    {
        if (fails())
            return failure();
        return real.readFile(path, bytes);
    }
    Outcome replaceFile(const std::wstring& path, std::string_view bytes) override
    {
        if (fails() || stopsBeforeChange())
            return Outcome(injectedError);
        if (readOnlyVolume)
            return Outcome(errorWriteProtect);
        return real.replaceFile(path, bytes);
    }
    Outcome lockAcrossProcesses(const std::wstring& path, std::chrono::milliseconds patience,
                                std::unique_ptr<HeldLock>& lock) override
    {
        if (fails())
            return Outcome(injectedError);
        return real.lockAcrossProcesses(path, patience, lock);
    }
    std::wstring pathFromLineBytes(std::string_view bytes) override
    {
        return real.pathFromLineBytes(bytes);
    }
    std::wstring pathFromUtf16(std::u16string_view units) override
    {
        return real.pathFromUtf16(units);
    }

    static constexpr SystemError injectedError = errorDiskFull;
    int calls = 0;
    int failAt = 0;
    int changes = 0;
    int killAt = 0;
    bool fullVolume = false;      // a write that needs new room fails and writes nothing
    bool readOnlyVolume = false;  // streams open for reading alone; nothing can be changed

private:
    class FaultyStream : public TagStreamAccess {
    public:
        FaultyStream(FaultyPlatform& platform, std::unique_ptr<TagStreamAccess> opened)
            : owner(platform), real(std::move(opened))
        {
        }
        Outcome read(std::string& bytes) override
        {
            if (owner.fails())
                return Outcome(injectedError);
            if (Outcome read = real->read(bytes); !read)
                return read;
            length = bytes.size();
            return Outcome::success();
        }
        Outcome writeAt(std::uint64_t offset, std::string_view bytes) override
        {
            if (owner.stopped)
                return Outcome(injectedError);
            if (owner.fails()) {
                if (offset >= length)  // half of it lands, as on a full volume; the failure is ours
                    (void)real->writeAt(offset, bytes.substr(0, bytes.size() / 2));
                return Outcome(injectedError);
            }
            if (owner.stopsBeforeChange())
                return Outcome(injectedError);
            if (owner.fullVolume && offset + bytes.size() > length)
                return Outcome(errorDiskFull);
            if (Outcome written = real->writeAt(offset, bytes); !written)
                return written;
            length = std::max<std::uint64_t>(length, offset + bytes.size());
            return Outcome::success();
        }
        Outcome setLength(std::uint64_t size) override
        {
            if (owner.fails() || owner.stopsBeforeChange())
                return Outcome(injectedError);
            if (Outcome cut = real->setLength(size); !cut)
                return cut;
            length = size;
            return Outcome::success();
        }
        Outcome lockWriters(std::chrono::milliseconds patience) override
        {
            if (owner.fails())
                return Outcome(injectedError);
            return real->lockWriters(patience);
        }

    private:
        FaultyPlatform& owner;
        std::unique_ptr<TagStreamAccess> real;
        std::uint64_t length = 0;
    };

    static FileOutcome failure() { return {FileStatus::failed, injectedError}; }
    bool fails() { return stopped || ++calls == failAt; }
    bool stopsBeforeChange()
    {
        stopped = stopped || ++changes == killAt;
        return stopped;
    }

    TagPlatform& real;
    std::vector<std::wstring> arguments;
    std::wstring exe;
    bool stopped = false;
};

constexpr FileTime firstTime = 133000000001234567;

// The old tags of the fixture; "" for the file without a stream. A name starting with D is a
// directory.
using FixtureTags = std::map<std::string, std::string>;
const FixtureTags oldTags = {
    {"A", "a1 a2:a-value-long-enough-that-removing-it-shortens-the-text"},
    {"B", "b1"},
    {"C", ""},
    {"D", "d1 d2:x"},
};
const std::string oldKnownTags = "old1\r\nold2\r\n";

class FaultInjection : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("tagstore-faults-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    }
    void TearDown() override { removeFixture(); }

    std::wstring path(const std::string& name) const { return widePath(dir / name); }

    void makeFixture()
    {
        removeFixture();
        std::filesystem::create_directories(dir);
        FileTime time = firstTime;
        for (const auto& [name, tags] : fixtureTags) {
            if (name.starts_with("D"))
                std::filesystem::create_directory(dir / name);
            else
                std::ofstream(dir / name, std::ios::binary) << "content of " << name;
            if (!tags.empty()) {
                ASSERT_EQ(writeTagText(real, path(name), tags), TagWriteProblem::none);
            }
            ASSERT_TRUE(static_cast<bool>(real.setLastWriteTime(path(name), time)));
            times[name] = time++;
        }
        ASSERT_TRUE(static_cast<bool>(real.replaceFile(path("recent_tags.ini"), oldKnownTags)));
    }
    // Streams first: under Wine they are sibling files that a sweep of the directory cannot name.
    void removeFixture()
    {
        std::error_code ignored;
        for (const auto& entry : fixtureTags)
            std::filesystem::remove(tagStreamFile(entry.first), ignored);
        std::filesystem::remove_all(dir, ignored);
    }
#ifdef _WIN32
    std::filesystem::path tagStreamFile(const std::string& name) const
    {
        return std::filesystem::path(tagStreamPath(path(name)));
    }
#else
    std::filesystem::path tagStreamFile(const std::string&) const
    {
        return dir / "no-such-file";  // the attribute goes with its file
    }
#endif

    // One load and commit as the dialog does them: a tag typed, one of A's tags cleared.
    std::vector<UnwrittenFile> run(int failAt, int* calls = nullptr)
    {
        return commitWith(
            {"A", "B", "C", "D", "A"}, [&](FaultyPlatform& faulty) { faulty.failAt = failAt; },
            [](Catalogue& catalogue) {
                Catalogue::iterator firstNew;
                catalogue.parseTagText("fresh new:1", firstNew, nullptr);
                if (Tag* cleared = catalogue.find("a2"))
                    cleared->state = 0;
            },
            calls);
    }

    // A load, `edit` of the catalogue and a commit over the named files, on the faulty platform
    // as `configure` sets it; `calls` and `changes` receive the counts of the platform.
    std::vector<UnwrittenFile> commitWith(const std::vector<std::string>& names,
                                          const std::function<void(FaultyPlatform&)>& configure,
                                          const std::function<void(Catalogue&)>& edit,
                                          int* calls = nullptr, int* changes = nullptr)
    {
        std::vector<std::wstring> arguments{path("pelloran")};
        for (const std::string& name : names)
            arguments.push_back(path(name));
        FaultyPlatform faulty(real, arguments, path("pelloran"));
        configure(faulty);
        TagStore store(faulty);
        store.load();
        edit(store.catalogue);
        std::vector<UnwrittenFile> unwritten = store.commit();
        if (calls)
            *calls = faulty.calls;
        if (changes)
            *changes = faulty.changes;
        return unwritten;
    }

    // What a reader of the stream sees: its first line; none when there is no stream.
    std::optional<std::string> tagsOf(const std::string& name)
    {
        std::string bytes;
        if (real.readTagStream(path(name), bytes) != FileStatus::ok)
            return std::nullopt;
        return bytes.substr(0, bytes.find_first_of("\r\n"));
    }
    std::string knownTags()
    {
        std::string bytes;
        (void)real.readFile(path("recent_tags.ini"), bytes);  // none yet: no names
        return bytes;
    }
    static bool named(const std::vector<UnwrittenFile>& unwritten, const std::wstring& path)
    {
        for (const UnwrittenFile& file : unwritten)
            if (file.path == path)
                return true;
        return false;
    }

    RealPlatform real;
    FixtureTags fixtureTags = oldTags;
    std::filesystem::path dir;
    std::map<std::string, FileTime> times;
};

TEST_F(FaultInjection, EachFailingCallLeavesOldOrNewBytesAndExactTimes)
{
    makeFixture();
    int calls = 0;
    ASSERT_TRUE(run(0, &calls).empty());
    std::map<std::string, std::optional<std::string>> newTags;
    for (const auto& entry : oldTags) {
        newTags[entry.first] = tagsOf(entry.first);
        ASSERT_NE(newTags[entry.first], entry.second) << entry.first;
    }
    ASSERT_EQ(newTags["A"], "a1 fresh new:1");
    ASSERT_GT(calls, 30);

    for (int failAt = 1; failAt <= calls; ++failAt) {
        SCOPED_TRACE("failing call " + std::to_string(failAt) + " of " + std::to_string(calls));
        makeFixture();
        const std::vector<UnwrittenFile> unwritten = run(failAt);
        for (const auto& [name, old] : oldTags) {
            SCOPED_TRACE(name);
            // A file that had no stream keeps none, unless another writer (here: nobody) held
            // the one this commit made.
            const std::optional<std::string> now = tagsOf(name);
            const bool kept =
                old.empty() ? !now || (now == "" && named(unwritten, path(name))) : now == old;
            EXPECT_TRUE(kept || now == newTags[name]) << now.value_or("<none>");
            if (kept) {
                EXPECT_TRUE(named(unwritten, path(name)));
            }
            FileTime time = 0;
            EXPECT_EQ(real.getLastWriteTime(path(name), time), FileStatus::ok);
            EXPECT_EQ(time, times[name]);
        }
        const std::string known = knownTags();
        if (known == oldKnownTags) {
            EXPECT_TRUE(named(unwritten, path("recent_tags.ini")));
        } else {
            for (std::string_view name : {"old1", "old2", "fresh", "new"})
                EXPECT_NE(known.find(std::string(name) + "\r\n"), std::string::npos) << known;
        }
    }
}

// A program killed at any instant of its commit: before each change in turn (a stream made, a
// write, a cut, a time set, the known-tags file replaced), nothing more reaches the files. Every
// file's first line then names its old tags or its new ones, and the known-tags file is the old
// one or holds every name.
struct KillCase {
    const char* what;
    std::string old;  // "": no stream
    std::function<void(Catalogue&)> edit;
    std::string now;
};

void typeText(Catalogue& catalogue, const char* text)
{
    Catalogue::iterator firstNew;
    catalogue.parseTagText(text, firstNew, nullptr);
}

TEST_F(FaultInjection, AKillBeforeAnyChangeLeavesEveryFirstLineOldOrNew)
{
    const KillCase cases[] = {
        {"grows", "b:1 a", [](Catalogue& c) { typeText(c, "b:22"); }, "b:22 a"},
        {"shrinks", "b:333 a", [](Catalogue& c) { typeText(c, "b:4"); }, "b:4 a"},
        {"keeps its length", "b:1 a", [](Catalogue& c) { typeText(c, "b:2"); }, "b:2 a"},
        {"gets a first stream", "", [](Catalogue& c) { typeText(c, "fresh"); }, "fresh"},
        {"loses a value", "b:1 a",
         [](Catalogue& c) {
             c.find("b")->value.clear();
             c.find("b")->valueTyped = true;
         },
         "b a"},
        {"gains a value", "b a", [](Catalogue& c) { typeText(c, "b:1"); }, "b:1 a"},
    };
    auto noFault = [](FaultyPlatform&) {};
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.what);
        fixtureTags = {{"F", c.old}, {"D", c.old}};
        makeFixture();
        int changes = 0;
        ASSERT_TRUE(commitWith({"F", "D"}, noFault, c.edit, nullptr, &changes).empty());
        ASSERT_EQ(tagsOf("F"), c.now);
        ASSERT_EQ(tagsOf("D"), c.now);
        const std::string known = knownTags();
        for (int killAt = 1; killAt <= changes; ++killAt) {
            SCOPED_TRACE("killed before change " + std::to_string(killAt) + " of " +
                         std::to_string(changes));
            makeFixture();
            // Killed midway: what counts is what the streams hold, checked below.
            (void)commitWith(
                {"F", "D"}, [&](FaultyPlatform& p) { p.killAt = killAt; }, c.edit);
            for (const char* name : {"F", "D"}) {
                const std::string line = tagsOf(name).value_or("");
                EXPECT_TRUE(line == c.old || line == c.now) << name << ": " << line;
            }
            EXPECT_TRUE(knownTags() == oldKnownTags || knownTags() == known) << knownTags();
        }
    }
}

// On a full volume only a write that needs new room fails: a stream that shrinks or keeps its
// length is written (a 4,096-byte stream shrunk by one byte needs no byte more, not even for a
// moment), one that grows keeps its old bytes, and a first stream that cannot be filled is taken
// back. Extended attributes hold less than a page on the native side, so its stream is smaller.
#ifdef _WIN32
constexpr std::size_t pageStream = 4096;
#else
constexpr std::size_t pageStream = 1000;
#endif

struct FullCase {
    const char* what;
    std::string old;  // "": no stream
    std::function<void(Catalogue&)> edit;
    std::optional<std::string> now;  // none: no stream
    TagWriteProblem problem;
};

TEST_F(FaultInjection, AFullVolumeFailsOnlyWritesThatNeedRoom)
{
    std::string page = "x:AB";
    for (int i = 0; page.size() < pageStream - 8; ++i)
        page += " p" + std::to_string(i);
    page += " q" + std::string(pageStream - page.size() - 2, 'q');
    ASSERT_EQ(page.size(), pageStream);
    const FullCase cases[] = {
        {"shrinks by one byte", page, [](Catalogue& c) { typeText(c, "x:A"); },
         "x:A" + page.substr(4), TagWriteProblem::none},
        {"keeps its length", "b:1 a", [](Catalogue& c) { typeText(c, "b:2"); }, "b:2 a",
         TagWriteProblem::none},
        {"grows", "b:1 a", [](Catalogue& c) { typeText(c, "b:22"); }, "b:1 a",
         TagWriteProblem::writeFailed},
        {"gets a first stream", "", [](Catalogue& c) { typeText(c, "fresh"); }, std::nullopt,
         TagWriteProblem::writeFailed},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.what);
        fixtureTags = {{"F", c.old}};
        makeFixture();
        const std::vector<UnwrittenFile> unwritten = commitWith(
            {"F"}, [](FaultyPlatform& p) { p.fullVolume = true; }, c.edit);
        EXPECT_EQ(tagsOf("F"), c.now);
        FileTime time = 0;
        EXPECT_EQ(real.getLastWriteTime(path("F"), time), FileStatus::ok);
        EXPECT_EQ(time, firstTime);
        if (c.problem == TagWriteProblem::none) {
            EXPECT_FALSE(named(unwritten, path("F")));
        } else {
            ASSERT_FALSE(unwritten.empty());
            EXPECT_EQ(unwritten[0].path, path("F"));
            EXPECT_EQ(unwritten[0].problem, c.problem);
            EXPECT_EQ(unwritten[0].error, errorDiskFull);
        }
    }
}

// OK with nothing changed on a volume that takes no writes: every stream already holds its text,
// every time is as it was and the known-tags file would keep its bytes, so nothing is written
// and nothing is reported.
TEST_F(FaultInjection, NothingChangedOnAReadOnlyVolumeNeedsNoWrite)
{
    makeFixture();
    auto noEdit = [](Catalogue&) {};
    ASSERT_TRUE(commitWith(
                    {"A", "B", "C", "D"}, [](FaultyPlatform&) {}, noEdit)
                    .empty());
    const std::string known = knownTags();
    const std::vector<UnwrittenFile> unwritten = commitWith(
        {"A", "B", "C", "D"}, [](FaultyPlatform& p) { p.readOnlyVolume = true; }, noEdit);
    EXPECT_TRUE(unwritten.empty()) << unwritten.size();
    EXPECT_EQ(knownTags(), known);

    // A change that is needed is refused with the volume's reason.
    const std::vector<UnwrittenFile> refused = commitWith(
        {"A"}, [](FaultyPlatform& p) { p.readOnlyVolume = true; },
        [](Catalogue& c) { typeText(c, "more"); });
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].problem, TagWriteProblem::writeFailed);
    EXPECT_EQ(refused[0].error, errorWriteProtect);
    EXPECT_EQ(refused[1].path, path("recent_tags.ini"));
    EXPECT_EQ(refused[1].error, errorWriteProtect);
}

}  // namespace

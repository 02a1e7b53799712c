// Every file operation of a load and a commit fails in turn, the first, the second, ... the last,
// over real files of the platform the test is built for. After each run every stream reads as its
// old text or its new one, the known-tags file holds its old bytes or every name, every time is
// exact, and whatever kept its old bytes is named in the store's list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tagstore/TagStore.h"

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
                if (offset >= length)
                    (void)real->writeAt(offset, bytes.substr(0, bytes.size() / 2));
                return Outcome(injectedError);
            }
            if (owner.stopsBeforeChange())
                return Outcome(injectedError);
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

// The old tags of the fixture; "" for the file without a stream.
const std::map<std::string, std::string> oldTags = {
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
        std::filesystem::create_directories(dir / "D");
        FileTime time = firstTime;
        for (const auto& [name, tags] : oldTags) {
            if (name != "D")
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
        for (const auto& entry : oldTags)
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
        std::vector<std::wstring> arguments{path("pelloran")};
        for (const char* name : {"A", "B", "C", "D", "A"})
            arguments.push_back(path(name));
        FaultyPlatform faulty(real, arguments, path("pelloran"));
        faulty.failAt = failAt;
        TagStore store(faulty);
        store.load();
        Catalogue::iterator firstNew;
        store.catalogue.parseTagText("fresh new:1", firstNew, nullptr);
        if (Tag* cleared = store.catalogue.find("a2"))
            cleared->state = 0;
        std::vector<UnwrittenFile> unwritten = store.commit();
        if (calls)
            *calls = faulty.calls;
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
        (void)real.readFile(path("recent_tags.ini"), bytes);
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
            const std::optional<std::string> now = tagsOf(name);
            const bool kept = now.value_or("") == old;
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

}  // namespace

// The Windows side on real files: NTFS "Tags" streams (under Wine a sibling file "name:Tags"),
// exact 100-ns file times, read-only files, relative and forward-slash paths, the executable path.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tagstore/TagStore.h"

using namespace tagstore;

namespace {

// Replaces just the command line and the executable path; the file operations remain the real
// ones.
class TestPlatform : public Win32TagPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override { return arguments; }
    std::wstring executablePath() override { return exe; }

    std::vector<std::wstring> arguments;
    std::wstring exe;
};

// CreateDirectoryW fails when the name exists, so a successful call claims the directory for this
// run alone; otherwise the next number is tried. The temp path already ends in a backslash.
std::wstring uniqueTempDir()
{
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    for (unsigned i = GetTickCount();; ++i) {
        std::wstring dir = std::wstring(base) + L"tagstore-" +
                           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(i);
        if (CreateDirectoryW(dir.c_str(), nullptr))
            return dir;
    }
}

void removeTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = dir + L"\\" + name;
            // A read-only file cannot be deleted, so its attributes are reset first; the directory
            // test below uses those from the listing.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Works only on an empty directory, hence after the loop, and after FindClose has let go of
    // the search handle.
    RemoveDirectoryW(dir.c_str());
}

// Serves files and streams alike, as `name:Tags` is opened as a path of its own. Old content is
// replaced, and a short write counts as failure.
bool writeRaw(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
    return ok && n == bytes.size();
}

// The content of a file or stream, or "<none>" when it cannot be opened.
std::string readRaw(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "<none>";
    // At most 65536 bytes come back, enough for the short texts compared here; a failed read gives
    // an empty string.
    std::string bytes(65536, '\0');
    DWORD n = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
    bytes.resize(n);
    return bytes;
}

// The time in 100-ns ticks, joined from its two halves, or 0 when the file cannot be queried.
unsigned long long fileTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

bool setFileTime(const std::wstring& path, unsigned long long ticks)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory could not be opened, and the tests set times
    // on directories too. The null arguments below leave creation and access time alone.
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FILETIME t{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    BOOL ok = SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
    return ok;
}

// Ticks with a non-zero fraction below one second and below one microsecond.
constexpr unsigned long long oddTime = 133000000001234567ull;

// Gives each test a directory of its own and a store whose known-tags file lies in it. Files and
// streams must be set up before loaded(), which reads them; the test then edits states or parses
// typed text and commits. A second loaded() replaces the store, which ends the reference from the
// first.
class Win32FileSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = uniqueTempDir();
        platform.exe = dir + L"\\pelloran.exe";
    }
    void TearDown() override { removeTree(dir); }

    std::wstring at(const std::wstring& name) const { return dir + L"\\" + name; }
    std::wstring stream(const std::wstring& name) const { return at(name) + L":Tags"; }

    void makeFile(const std::wstring& name, const char* tags = nullptr)
    {
        ASSERT_TRUE(writeRaw(at(name), "main content"));
        if (tags) {
            ASSERT_TRUE(writeRaw(stream(name), tags));
        }
    }
    TagStore& loaded(std::vector<std::wstring> paths)
    {
        platform.arguments = {platform.exe};
        platform.arguments.insert(platform.arguments.end(), paths.begin(), paths.end());
        store.emplace(platform);
        store->load();
        return *store;
    }
    int state(const char* name) const
    {
        Tag* tag = store->catalogue.find(name);
        return tag ? tag->state : 99;
    }

    std::wstring dir;
    TestPlatform platform;
    std::optional<TagStore> store;
};

TEST_F(Win32FileSet, StreamsOfFilesAndDirectoriesAreReadAndWritten)
{
    makeFile(L"A", "x y:1");
    ASSERT_TRUE(CreateDirectoryW(at(L"D").c_str(), nullptr));
    ASSERT_TRUE(writeRaw(stream(L"D"), "y:2 z\r\nignored"));
    TagStore& s = loaded({at(L"A"), at(L"D")});
    // With two files loaded, x and z are on one each and so mixed (-1), and y is on both (1). In
    // the stream of D the text ends at the first line end, so `ignored` is no tag.
    EXPECT_EQ(state("x"), -1);
    EXPECT_EQ(state("y"), 1);
    EXPECT_EQ(state("z"), -1);
    EXPECT_EQ(s.catalogue.find("ignored"), nullptr);
    s.catalogue.find("x")->state = 1;
    s.commit();
    EXPECT_EQ(readRaw(stream(L"A")), "x y:1");
    // z is still mixed and stays where D had it, ahead of the set tags in catalogue order; y keeps
    // each file's own value, 1 in A and 2 in D.
    EXPECT_EQ(readRaw(stream(L"D")), "z x y:2");
    EXPECT_EQ(readRaw(at(L"A")), "main content");
    EXPECT_EQ(readRaw(at(L"recent_tags.ini")), "x\r\ny\r\nz\r\n");
}

TEST_F(Win32FileSet, LongerStreamIsCutAndHiddenFileKeepsItsAttributes)
{
    makeFile(L"H", "a:long-value-that-is-much-longer b");
    ASSERT_TRUE(SetFileAttributesW(at(L"H").c_str(), FILE_ATTRIBUTE_HIDDEN));
    DWORD attributes = GetFileAttributesW(at(L"H").c_str());
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    TagStore& s = loaded({at(L"H")});
    s.catalogue.find("a")->state = 0;
    s.commit();
    // The new text is one byte where the old had 34, so a write without a cut would leave the old
    // tail behind.
    EXPECT_EQ(readRaw(stream(L"H")), "b");
    EXPECT_EQ(GetFileAttributesW(at(L"H").c_str()), attributes);
}

TEST_F(Win32FileSet, FileWithoutStreamGetsAnEmptyOne)
{
    makeFile(L"A");
    TagStore& s = loaded({at(L"A")});
    EXPECT_TRUE(s.catalogue.empty());
    s.commit();
    EXPECT_EQ(readRaw(stream(L"A")), "");
}

TEST_F(Win32FileSet, TimesWithAFractionSurviveToTheTick)
{
    makeFile(L"A", "x");
    ASSERT_TRUE(CreateDirectoryW(at(L"D").c_str(), nullptr));
    ASSERT_TRUE(setFileTime(at(L"A"), oddTime));
    // One tick apart from A, so a time rounded to microseconds or swapped between the two would
    // show. D gains x, so its stream is really written.
    ASSERT_TRUE(setFileTime(at(L"D"), oddTime + 1));
    TagStore& s = loaded({at(L"A"), at(L"D")});
    EXPECT_EQ(static_cast<unsigned long long>(s.files[0].lastWriteTime), oddTime);
    s.catalogue.find("x")->state = 1;
    s.commit();
    EXPECT_EQ(readRaw(stream(L"D")), "x");
    EXPECT_EQ(fileTime(at(L"A")), oddTime);
    EXPECT_EQ(fileTime(at(L"D")), oddTime + 1);
}

// On NTFS a read-only file cannot take a new stream. Wine keeps streams as sibling files and lets
// them be made, so the stream is also held open without sharing by another handle, which stops the
// write on both.
TEST_F(Win32FileSet, UnwritableStreamIsSkippedButItsTimeIsRestored)
{
    makeFile(L"R", "old");
    makeFile(L"W", "x");
    TagStore& s = loaded({at(L"R"), at(L"W")});
    s.catalogue.find("x")->state = 1;
    // Set after the load, so the time expected at the end is not the one the file had when it was
    // loaded.
    ASSERT_TRUE(setFileTime(at(L"R"), oddTime));
    ASSERT_TRUE(SetFileAttributesW(at(L"R").c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE holder =
        CreateFileW(stream(L"R").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    s.commit();
    // Released before the checks, since readRaw could not open a stream held without sharing.
    CloseHandle(holder);
    EXPECT_EQ(readRaw(stream(L"R")), "old");
    EXPECT_EQ(fileTime(at(L"R")), oddTime);
    EXPECT_EQ(readRaw(stream(L"W")), "x");
    EXPECT_EQ(readRaw(at(L"recent_tags.ini")), "old\r\nx\r\n");
}

TEST_F(Win32FileSet, StreamsAreOpenedSharingDenyNone)
{
    makeFile(L"A", "x");
    // This handle has write and delete access, so the store can open the stream only if its own
    // share mode allows both.
    HANDLE writer = CreateFileW(stream(L"A").c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    TagStore& s = loaded({at(L"A")});
    EXPECT_EQ(state("x"), 1);
    Catalogue::iterator firstNew;
    // x is already set on the file; typing it again only changes its value, so commit has
    // something new to write.
    s.catalogue.parseTagText("x:1", firstNew, nullptr);
    s.commit();
    CloseHandle(writer);
    EXPECT_EQ(readRaw(stream(L"A")), "x:1");
}

TEST_F(Win32FileSet, RelativeAndForwardSlashPathsWork)
{
    makeFile(L"rel", "r");
    makeFile(L"fwd", "f");
    ASSERT_TRUE(setFileTime(at(L"rel"), oddTime));
    std::wstring forward = at(L"fwd");
    for (wchar_t& c : forward)
        if (c == L'\\')
            c = L'/';
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // `rel` is resolved against the current directory at load and again at commit, so it stays
    // changed until both are done. It is put back before the teardown because a process's current
    // directory cannot be removed.
    ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str()));
    TagStore& s = loaded({L"rel", forward});
    ASSERT_EQ(s.files.size(), 2u);
    EXPECT_EQ(s.files[0].path, L"rel");
    EXPECT_EQ(s.files[1].path, forward);
    EXPECT_EQ(state("r"), -1);
    EXPECT_EQ(state("f"), -1);
    s.catalogue.find("f")->state = 1;
    s.commit();
    SetCurrentDirectoryW(previous);
    // f was on one file of two and is now set, so `rel` gains it after its own mixed r; `fwd`
    // keeps f and does not get r.
    EXPECT_EQ(readRaw(stream(L"rel")), "r f");
    EXPECT_EQ(readRaw(stream(L"fwd")), "f");
    EXPECT_EQ(fileTime(at(L"rel")), oddTime);
}

TEST_F(Win32FileSet, MissingPathIsLeftOut)
{
    makeFile(L"A", "x");
    TagStore& s = loaded({at(L"missing"), at(L"A"), L"Q:\\no\\such\\drive"});
    ASSERT_EQ(s.files.size(), 1u);
    // Skipped paths leave no gap: the second argument is now the first file.
    EXPECT_EQ(s.files[0].path, at(L"A"));
}

// A stream or known-tags file that another program holds without sharing is not "no tags": the
// file is left out and the known-tags file is not rewritten, even when they are free again at OK.
TEST_F(Win32FileSet, StreamAndKnownTagsHeldAtLoadAreLeftAsTheyAre)
{
    makeFile(L"A", "keep1 keep2:v");
    makeFile(L"B", "x");
    ASSERT_TRUE(writeRaw(at(L"recent_tags.ini"), "n1\r\nn2\r\n"));
    HANDLE heldStream =
        CreateFileW(stream(L"A").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE ini = CreateFileW(at(L"recent_tags.ini").c_str(), GENERIC_READ, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(heldStream, INVALID_HANDLE_VALUE);
    ASSERT_NE(ini, INVALID_HANDLE_VALUE);
    TagStore& s = loaded({at(L"A"), at(L"B")});
    // Both files can be opened again before the commit, so their unchanged content shows that the
    // failure at load is remembered and not just met a second time.
    CloseHandle(heldStream);
    CloseHandle(ini);
    ASSERT_EQ(s.files.size(), 1u);
    EXPECT_EQ(s.catalogue.find("keep1"), nullptr);
    s.catalogue.find("x")->state = 0;
    s.commit();
    EXPECT_EQ(readRaw(stream(L"A")), "keep1 keep2:v");
    EXPECT_EQ(readRaw(stream(L"B")), "");
    EXPECT_EQ(readRaw(at(L"recent_tags.ini")), "n1\r\nn2\r\n");
    // One entry for the skipped file, then one for the known-tags file; B was written and has
    // none.
    ASSERT_EQ(s.unwritten.size(), 2u);
    EXPECT_EQ(s.unwritten[0].problem, TagWriteProblem::streamUnreadable);
    EXPECT_EQ(s.unwritten[1].problem, TagWriteProblem::knownTagsUnreadable);
}

TEST_F(Win32FileSet, FolderWithATrailingBackslashIsTheFolder)
{
    ASSERT_TRUE(CreateDirectoryW(at(L"D").c_str(), nullptr));
    ASSERT_TRUE(writeRaw(stream(L"D"), "d"));
    ASSERT_TRUE(setFileTime(at(L"D"), oddTime));
    // Appending the stream name to this spelling would give `D\:Tags`, another name than `D:Tags`,
    // so the separator has to go first.
    TagStore& s = loaded({at(L"D") + L"\\"});
    EXPECT_EQ(state("d"), 1);
    Catalogue::iterator firstNew;
    s.catalogue.parseTagText("e", firstNew, nullptr);
    s.commit();
    EXPECT_EQ(readRaw(stream(L"D")), "d e");
    EXPECT_EQ(readRaw(at(L"D") + L"\\:Tags"), "<none>");
    EXPECT_EQ(fileTime(at(L"D")), oddTime);
}

// Reads run in 64 KB pieces from the file pointer: a stream of several pieces comes back whole,
// and a read after writes on the same handle starts at the beginning again.
TEST_F(Win32FileSet, StreamReadsAreWholeAlsoAfterAWrite)
{
    // 196625 bytes, three full pieces and a rest of 17. The pattern repeats every 140 bytes, which
    // does not divide 65536, so a piece that is lost or read twice would not match. It holds no
    // zero byte, as makeFile takes a C string.
    std::string big(3 * 65536 + 17, 'a');
    for (std::size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>('b' + i % 20);
    makeFile(L"f", big.c_str());
    std::string bytes;
    ASSERT_EQ(platform.readTagStream(at(L"f"), bytes), FileStatus::ok);
    EXPECT_EQ(bytes, big);

    std::unique_ptr<TagStreamAccess> opened;
    ASSERT_EQ(platform.openTagStream(at(L"f"), StreamOpening::existing, opened), FileStatus::ok);
    ASSERT_TRUE(opened->read(bytes));
    EXPECT_EQ(bytes, big);
    // At the old size this appends; the next call overwrites bytes 1 and 2 without changing the
    // length. It ends at offset 3, while the read after it must begin at 0.
    ASSERT_TRUE(opened->writeAt(big.size(), "tail"));
    ASSERT_TRUE(opened->writeAt(1, "XY"));
    ASSERT_TRUE(opened->read(bytes));
    EXPECT_EQ(bytes, big.substr(0, 1) + "XY" + big.substr(3) + "tail");
}

// The known-tags file is replaced in one step by a new file that takes its attributes (hidden,
// system, archive) and its creation time; a read-only one is left alone and reported, also where
// the move would replace it (Wine).
TEST_F(Win32FileSet, KnownTagsFileKeepsItsAttributesAndCreationTimeAndReadOnlyIsLeftAlone)
{
    makeFile(L"A", "x");
    const std::wstring ini = at(L"recent_tags.ini");
    ASSERT_TRUE(writeRaw(ini, "x\r\n"));
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), kept));
    HANDLE h = CreateFileW(ini.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const FILETIME created{static_cast<DWORD>(oddTime), static_cast<DWORD>(oddTime >> 32)};
    ASSERT_TRUE(SetFileTime(h, &created, nullptr, nullptr));
    CloseHandle(h);
    // Wine keeps no creation time of its own on Linux file systems: there only the attributes can
    // be checked.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(ini.c_str(), GetFileExInfoStandard, &data));
    const bool creationKept = data.ftCreationTime.dwLowDateTime == created.dwLowDateTime &&
                              data.ftCreationTime.dwHighDateTime == created.dwHighDateTime;
    if (!creationKept)
        std::printf("creation time not checked: this file system does not keep one that is set\n");

    TagStore& s = loaded({at(L"A")});
    Catalogue::iterator firstNew;
    s.catalogue.parseTagText("y", firstNew, nullptr);
    s.commit();
    EXPECT_TRUE(s.unwritten.empty());
    EXPECT_EQ(readRaw(ini), "x\r\ny\r\n");
    EXPECT_EQ(GetFileAttributesW(ini.c_str()), kept);
    ASSERT_TRUE(GetFileAttributesExW(ini.c_str(), GetFileExInfoStandard, &data));
    if (creationKept) {
        EXPECT_EQ(data.ftCreationTime.dwLowDateTime, created.dwLowDateTime);
        EXPECT_EQ(data.ftCreationTime.dwHighDateTime, created.dwHighDateTime);
    }

    // This replaces the earlier attributes with read-only alone. The stream of A is not affected,
    // so z still reaches it while the list stays as it was and the reason is reported.
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    TagStore& again = loaded({at(L"A")});
    again.catalogue.parseTagText("z", firstNew, nullptr);
    again.commit();
    EXPECT_EQ(readRaw(ini), "x\r\ny\r\n");
    EXPECT_EQ(readRaw(stream(L"A")), "x y z");
    ASSERT_EQ(again.unwritten.size(), 1u);
    EXPECT_EQ(again.unwritten[0].problem, TagWriteProblem::knownTagsReadOnly);
    EXPECT_EQ(again.unwritten[0].error, static_cast<SystemError>(ERROR_FILE_READ_ONLY));
}

// A reader (another editor at its start, the file manager's plugin) has the known-tags file open
// while OK replaces it: the replace waits for it to let go instead of failing.
TEST_F(Win32FileSet, KnownTagsFileHeldOpenByAReaderIsReplacedOnceItLetsGo)
{
    makeFile(L"A", "x");
    const std::wstring ini = at(L"recent_tags.ini");
    ASSERT_TRUE(writeRaw(ini, "x\r\n"));
    HANDLE reader = CreateFileW(ini.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE letGo = CreateThread(
        nullptr, 0,
        [](void* handle) -> DWORD {
            // The handle stays open for 300 ms while the test loads and commits. The thread closes
            // it, so the test must not do so too.
            Sleep(300);
            CloseHandle(static_cast<HANDLE>(handle));
            return 0;
        },
        reader, 0, nullptr);
    ASSERT_NE(letGo, nullptr);

    TagStore& s = loaded({at(L"A")});
    Catalogue::iterator firstNew;
    s.catalogue.parseTagText("y", firstNew, nullptr);
    s.commit();
    WaitForSingleObject(letGo, INFINITE);
    CloseHandle(letGo);
    EXPECT_TRUE(s.unwritten.empty());
    EXPECT_EQ(readRaw(ini), "x\r\ny\r\n");
}

// Another writer of the program holds the stream's writers' lock (one byte at 2^62): a write
// waits two seconds, then leaves the stream as it was and says it is in use. Readers are never
// held up by the lock.
TEST_F(Win32FileSet, StreamHeldByAnotherWriterIsLeftAndReportedInUse)
{
    makeFile(L"A", "old");
    ASSERT_TRUE(setFileTime(at(L"A"), oddTime));
    HANDLE other = CreateFileW(stream(L"A").c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED position{};
    // The high half counts units of 2^32, so 0x40000000 (2^30) is offset 2^62. That lies far
    // beyond the text, so the lock blocks no read of it.
    position.OffsetHigh = 0x40000000;
    ASSERT_TRUE(
        LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position));
    EXPECT_EQ(readRaw(stream(L"A")), "old");
    const ULONGLONG start = GetTickCount64();
    const TagWriteOutcome held = writeTagText(platform, at(L"A"), "new");
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_EQ(held.problem, TagWriteProblem::streamInUse);
    EXPECT_EQ(held.error, static_cast<SystemError>(ERROR_LOCK_VIOLATION));
    // The lower limit is a little under two seconds because the tick counter moves in coarse
    // steps; the upper one leaves room for a slow machine.
    EXPECT_GE(waited, 1900u);
    EXPECT_LT(waited, 10000u);
    EXPECT_EQ(readRaw(stream(L"A")), "old");
    EXPECT_EQ(fileTime(at(L"A")), oddTime);
    // Must name the same range as the lock. With it gone, the same write goes through, so the lock
    // alone was the obstacle.
    UnlockFileEx(other, 0, 1, 0, &position);
    CloseHandle(other);
    EXPECT_EQ(writeTagText(platform, at(L"A"), "new"), TagWriteProblem::none);
    EXPECT_EQ(readRaw(stream(L"A")), "new");
}

TEST(Win32Platform, ReasonsAreTheSystemsWords)
{
    EXPECT_EQ(systemErrorText(ERROR_DISK_FULL).find(L"system error"), std::wstring::npos);
    EXPECT_NE(systemErrorText(ERROR_DISK_FULL), systemErrorText(ERROR_ACCESS_DENIED));
    // System messages end in a line break, which has to be cut off.
    EXPECT_NE(systemErrorText(ERROR_DISK_FULL).back(), L'\n');
    // A code without a system message falls back to its number in decimal: 0xDEAD is 57005.
    EXPECT_EQ(systemErrorText(0xDEADu), L"system error 57005");
}

TEST(Win32Platform, ListLinesAreUtf8OrTheAnsiCodePage)
{
    Win32TagPlatform platform;
    EXPECT_EQ(platform.pathFromLineBytes("C:\\caf\xC3\xA9"), L"C:\\caf\u00E9");
    char ansi[8] = {};
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, L"\u00E9", 1, ansi, sizeof ansi, nullptr, &lossy);
    // Runs only where the ANSI code page has this letter as a single byte, such as E9 in code page
    // 1252. Alone at the end that byte is not valid UTF-8, so the line is read in the ANSI code
    // page instead.
    if (n == 1 && !lossy) {
        EXPECT_EQ(platform.pathFromLineBytes(std::string("C:\\caf") + ansi), L"C:\\caf\u00E9");
    }
    EXPECT_EQ(platform.pathFromUtf16(u"C:\\\U0001F600"), L"C:\\\U0001F600");
}

TEST(Win32Platform, CommandLineAndExecutablePath)
{
    Win32TagPlatform platform;
    std::vector<std::wstring> arguments = platform.commandLineArguments();
    ASSERT_FALSE(arguments.empty());
    std::wstring exe = platform.executablePath();
    FileTime time{};
    EXPECT_EQ(platform.getLastWriteTime(exe, time), FileStatus::ok);
    EXPECT_EQ(exe.substr(exe.size() - 4), L".exe");
    // Compares addresses: both calls must return one shared object.
    EXPECT_EQ(&systemPlatform(), &systemPlatform());
}

}  // namespace

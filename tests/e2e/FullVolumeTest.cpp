// The real program on a volume with no room left, which full_volume.sh mounts (a small tmpfs)
// and names in PELLORAN_FULL_VOLUME: an OK whose new texts need more room than there is keeps every
// old byte of the stream and of recent_tags.ini, says so, and still ends with 1.

#include "tests/support/Driver.h"
#include "tests/support/FixtureFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr std::uint64_t timeA = 133000000001234567ULL;

// Writes a file until the volume refuses even one more byte.
void fillVolume(const std::wstring& filler)
{
    HANDLE file = CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    static char chunk[65536] = {};
    for (DWORD size : {DWORD(sizeof chunk), DWORD(4096), DWORD(1)}) {
        DWORD written = 0;
        while (WriteFile(file, chunk, size, &written, nullptr) && written == size) {}
    }
    CloseHandle(file);
}

TEST(FullVolume, OkKeepsEveryOldByteOfStreamAndKnownTagsAndSaysSo)
{
    const char* volume = std::getenv("PELLORAN_FULL_VOLUME");
    if (!volume)
        GTEST_SKIP() << "run by full_volume.sh, which mounts the volume";
    const std::wstring dir = driver::windowsPath(volume);
    const std::wstring program = dir + L"\\pelloran.exe";
    ASSERT_TRUE(CopyFileW(driver::windowsPath(PELLORAN_EXE).c_str(), program.c_str(), FALSE));

    std::string names;
    for (int i = 0; i < 454; ++i)
        names += "remembered" + std::to_string(i) + "\r\n";
    const std::wstring ini = dir + L"\\recent_tags.ini";
    ASSERT_TRUE(fixture::writeBytes(ini, names));
    std::string tags;
    for (int i = 0; tags.size() < 4090; ++i)
        tags += "project" + std::to_string(i) + " ";
    tags.resize(4090);
    const std::wstring a = dir + L"\\a.txt";
    ASSERT_TRUE(fixture::writeBytes(a, "content"));
    ASSERT_TRUE(fixture::writeStream(a, tags));
    ASSERT_TRUE(fixture::setLastWriteTicks(a, timeA));

    // The volume fills while the dialog is open, as when another program writes meanwhile. Filled
    // before the start, the start itself was refused once on a clean machine, before any OK.
    driver::ProgramRun run(program, {a});
    ASSERT_TRUE(run.started) << "CreateProcessW failed with error " << run.startError;
    ASSERT_NE(run.waitForDialog(), nullptr);
    fillVolume(dir + L"\\filler");
    run.type(L"one more tag than there is room for");
    run.click(1);
    HWND box = run.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    const std::wstring text = driver::ProgramRun::staticTexts(box);
    EXPECT_NE(text.find(a + L": could not be written"), std::wstring::npos);
    EXPECT_NE(text.find(L"recent_tags.ini: could not be written"), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, IDOK, 0);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), tags);
    EXPECT_EQ(fixture::readBytes(ini), names);
    EXPECT_EQ(fixture::lastWriteTicks(a), timeA);
}

}  // namespace

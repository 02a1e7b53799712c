// Drives the real pelloran.exe from outside, as Total Commander and a user would: the driver starts
// it on fixture files, finds its dialog, types and presses buttons through window messages, and then
// checks what the program wrote, its exit code and what it told the stand-in file manager.

#include "tests/support/FixtureFiles.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using fixture::TempDir;

constexpr UINT refreshMessage = 1075;

// The build tree's program.
std::wstring builtProgram() { return driver::windowsPath(PELLORAN_EXE); }

using driver::ProgramRun;
using driver::StandInFileManager;

// Each test has its own copy of the program, so recent_tags.ini beside it belongs to that test.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = dir / L"pelloran.exe";
        ASSERT_TRUE(CopyFileW(builtProgram().c_str(), program.c_str(), FALSE))
            << "no program at the build path";
    }

    std::wstring iniPath() const { return dir / L"recent_tags.ini"; }

    TempDir dir;
    std::wstring program;
    StandInFileManager fileManager;
};

constexpr std::uint64_t timeA = 133000000001234567ULL;
constexpr std::uint64_t timeB = 133100000007654321ULL;
constexpr std::uint64_t timeD = 132900000000000001ULL;

TEST_F(EndToEnd, OkWritesEveryFileKeepsTheirTimesRemembersTagsAndRefreshesTheFileManager)
{
    const std::wstring a = dir.addFile(L"a.txt", "x y", timeA);
    const std::wstring b = dir.addFile(L"b.txt", "y z", timeB);
    const std::wstring d = dir.addFolder(L"d", "y w:1", timeD);
    fixture::writeBytes(iniPath(), "old\r\ny\r\n");

    ProgramRun run(program, {a, dir / L"missing.txt", b, d});
    ASSERT_TRUE(run.started);
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.type(L"urgent later:friday");
    run.click(1);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), "x y urgent later:friday");
    EXPECT_EQ(fixture::readStream(b), "z y urgent later:friday");
    EXPECT_EQ(fixture::readStream(d), "w:1 y urgent later:friday");
    EXPECT_EQ(fixture::lastWriteTicks(a), timeA);
    EXPECT_EQ(fixture::lastWriteTicks(b), timeB);
    EXPECT_EQ(fixture::lastWriteTicks(d), timeD);
    EXPECT_EQ(fixture::readBytes(iniPath()), "x\r\ny\r\nz\r\nw\r\nold\r\nurgent\r\nlater\r\n");
    EXPECT_FALSE(fixture::readStream(dir / L"missing.txt").has_value());

    const auto& posted = StandInFileManager::received();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, refreshMessage);
    EXPECT_EQ(posted[0].wParam, 540u);
    EXPECT_EQ(posted[0].lParam, 0);
}

TEST_F(EndToEnd, AddTagsThenOkWithTheSameTextAddsNothingTwice)
{
    const std::wstring a = dir.addFile(L"a.txt", "x", timeA);

    ProgramRun run(program, {a});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.type(L"a a b:2");
    run.click(1003);
    run.click(1);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), "x a b:2");
    EXPECT_EQ(fixture::readBytes(iniPath()), "x\r\na\r\nb\r\n");
}

// Every way of leaving without OK ends with 2 and leaves streams, times and the remembered tags.
TEST_F(EndToEnd, CancelEscapeAndTheCloseBoxWriteNothing)
{
    enum class Leave { cancelButton, escapeKey, closeBox };
    const struct {
        const char* what;
        Leave leave;
    } cases[] = {{"Cancel", Leave::cancelButton},
                 {"Escape", Leave::escapeKey},
                 {"close box", Leave::closeBox}};

    const std::wstring a = dir.addFile(L"a.txt", "x y", timeA);
    const std::wstring d = dir.addFolder(L"d", "y", timeD);
    const std::string ini = "old\r\n";
    fixture::writeBytes(iniPath(), ini);

    for (const auto& c : cases) {
        StandInFileManager::received().clear();
        ProgramRun run(program, {a, d});
        ASSERT_NE(run.waitForDialog(), nullptr) << c.what;
        run.type(L"urgent x:changed");
        run.click(1003);
        switch (c.leave) {
            case Leave::cancelButton:
                run.click(2);
                break;
            case Leave::escapeKey:
                run.pressKeyInEditBox(VK_ESCAPE);
                break;
            case Leave::closeBox:
                PostMessageW(run.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
        }

        EXPECT_EQ(run.waitForExit(), 2u) << c.what;
        EXPECT_EQ(fixture::readStream(a), "x y") << c.what;
        EXPECT_EQ(fixture::readStream(d), "y") << c.what;
        EXPECT_EQ(fixture::lastWriteTicks(a), timeA) << c.what;
        EXPECT_EQ(fixture::lastWriteTicks(d), timeD) << c.what;
        EXPECT_EQ(fixture::readBytes(iniPath()), ini) << c.what;
        EXPECT_TRUE(StandInFileManager::received().empty()) << c.what;
    }
}

TEST_F(EndToEnd, EnterInTheEditBoxConfirms)
{
    const std::wstring a = dir.addFile(L"a.txt", "", timeA);

    ProgramRun run(program, {a});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.type(L"due=friday");
    run.pressKeyInEditBox(VK_RETURN);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), "due:friday");
    EXPECT_EQ(fixture::lastWriteTicks(a), timeA);
    EXPECT_EQ(StandInFileManager::received().size(), 1u);
}

// Bytes that are not UTF-8 in a stream and in recent_tags.ini, and an unpaired surrogate typed into
// the edit box, neither end the program nor change what is stored for the names the user left alone.
TEST_F(EndToEnd, TextThatIsNotUtf8IsWrittenBackUnchanged)
{
    const std::wstring a = dir.addFile(L"a.txt", "v:caf\xE9 q:\xF0\x9F", timeA);
    fixture::writeBytes(iniPath(), "\xFF\xFEname\r\n");

    ProgramRun run(program, {a});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.type(std::wstring(L"s:") + L'\xD800' + L"x");
    run.click(1);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), "v:caf\xE9 q:\xF0\x9F s:\xEF\xBF\xBDx");
    EXPECT_EQ(fixture::readBytes(iniPath()), "v\r\nq\r\n\xFF\xFEname\r\ns\r\n");
}

TEST_F(EndToEnd, NoArgumentsStillShowsTheDialogAndOkWritesOnlyTheRememberedTags)
{
    fixture::writeBytes(iniPath(), "b\r\n\r\na\r\nb\r\n");

    ProgramRun run(program, {});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.click(1);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readBytes(iniPath()), "b\r\na\r\n");
}

// A stream held by another program while the editor loads is left out, and stays as it was even
// when it is free again at OK; the user is told after the file manager has been asked to refresh.
TEST_F(EndToEnd, StreamHeldAtLoadIsKeptAndNamedInAMessageBox)
{
    const std::wstring a = dir.addFile(L"a.txt", "keep1 keep2:v", timeA);
    const std::wstring b = dir.addFile(L"b.txt", "x", timeB);
    HANDLE held = CreateFileW(fixture::streamPath(a).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    ProgramRun run(program, {a, b});
    ASSERT_NE(run.waitForDialog(), nullptr);
    CloseHandle(held);
    run.type(L"fresh");
    run.click(1);

    HWND box = run.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    driver::pumpFor(200);
    EXPECT_EQ(StandInFileManager::received().size(), 1u);
    const std::wstring text = ProgramRun::staticTexts(box);
    // The line ends with the system's reason in brackets.
    const std::size_t line = text.find(a + L": its tags could not be read");
    EXPECT_NE(line, std::wstring::npos) << std::string(text.begin(), text.end());
    if (line != std::wstring::npos) {
        const std::wstring rest = text.substr(line, text.find(L'\n', line) - line);
        EXPECT_NE(rest.find(L" ("), std::wstring::npos);
        EXPECT_TRUE(rest.ends_with(L")"));
    }
    EXPECT_EQ(text.find(b), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, IDOK, 0);

    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(a), "keep1 keep2:v");
    EXPECT_EQ(fixture::readStream(b), "x fresh");
    EXPECT_EQ(fixture::lastWriteTicks(a), timeA);
}

// Explorer's "Send to" passes a drive root as "D:\", a file manager a folder as "C:\My Dir\": the
// quote after the backslash still closes the path, and the arguments after it stay arguments.
TEST_F(EndToEnd, QuotedFolderWithATrailingBackslashIsTheFolder)
{
    const std::wstring folder = dir.addFolder(L"My Dir", "d", timeD);
    const std::wstring b = dir.addFile(L"b.txt", "x", timeB);
    ProgramRun run(program, {folder + L"\\", b});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.type(L"fresh");
    run.click(1);
    EXPECT_EQ(run.waitForMessageBox(3000), nullptr);
    EXPECT_EQ(run.waitForExit(), 1u);
    EXPECT_EQ(fixture::readStream(folder), "d fresh");
    EXPECT_EQ(fixture::readStream(b), "x fresh");
    EXPECT_EQ(fixture::lastWriteTicks(folder), timeD);
}

TEST_F(EndToEnd, NoMessageBoxWhenEverythingWasWritten)
{
    const std::wstring a = dir.addFile(L"a.txt", "x", timeA);
    ProgramRun run(program, {a});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.click(1);
    EXPECT_EQ(run.waitForMessageBox(3000), nullptr);
    EXPECT_EQ(run.waitForExit(), 1u);
}

// More paths than a command line holds, through a list file (UTF-8 with its mark, CR LF).
TEST_F(EndToEnd, TenThousandFilesThroughAListFile)
{
    constexpr int count = 10000;
    // "f" and the number; appended piecewise, which keeps GCC 12's -Wrestrict quiet.
    auto tagsOf = [](int i) {
        std::string text = "f";
        text += std::to_string(i);
        return text;
    };
    std::vector<std::wstring> files;
    std::string list = "\xEF\xBB\xBF";
    // A hundred folders: Wine looks for every new name through its whole directory.
    for (int i = 0; i < count; ++i) {
        const std::wstring folder = L"folder" + std::to_wstring(i / 100);
        if (i % 100 == 0)
            dir.addFolder(folder, "", timeD);
        const std::wstring name =
            folder + L"\\file-with-a-long-name-" + std::to_wstring(i) + L".txt";
        files.push_back(dir.addFile(name, tagsOf(i), timeA + i));
        list += std::string(files.back().begin(), files.back().end()) + "\r\n";
    }
    const std::wstring listFile = dir / L"selection.lst";
    ASSERT_TRUE(fixture::writeBytes(listFile, list));

    ProgramRun run(program, {L"@" + listFile});
    ASSERT_NE(run.waitForDialog(), nullptr);
    run.type(L"fresh");
    run.click(1);

    EXPECT_EQ(run.waitForExit(), 1u);
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        if (fixture::readStream(files[i]) != tagsOf(i) + " fresh" ||
            fixture::lastWriteTicks(files[i]) != timeA + i)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    DeleteFileW(listFile.c_str());
}

}  // namespace

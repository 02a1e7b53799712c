// The real program's OK against what can happen to it from outside: killed (TerminateProcess) at
// instants spread over its commit of 2,000 files, and five copies of it pressing OK at once over one
// recent_tags.ini. Every stream's first line is then its old tags or its new ones, and every name
// any run added is remembered.

#include "tests/support/Driver.h"
#include "tests/support/FixtureFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using driver::ProgramRun;
using fixture::TempDir;

std::wstring builtProgram() { return driver::windowsPath(PELLORAN_EXE); }

// The first line of a file's stream, as every reader takes it; "<none>" without a stream.
std::string firstLine(const std::wstring& file)
{
    const std::string bytes = fixture::readStream(file).value_or("<none>");
    return bytes.substr(0, bytes.find('\n'));
}

class WholeCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = dir / L"pelloran.exe";
        ASSERT_TRUE(CopyFileW(builtProgram().c_str(), program.c_str(), FALSE));
    }

    std::wstring iniPath() const { return dir / L"recent_tags.ini"; }

    TempDir dir;
    std::wstring program;
};

constexpr std::uint64_t baseTicks = 133000000001234567ULL;

// Old texts that grow (half of them: where a write once took two steps), shrink, keep their
// length and are not there at all: typing "b:22 fresh" gives the others "b:22 a fresh" and the
// last its first stream.
const char* const oldTexts[] = {"b:1 a", "b:333333333333 a", "b:1 a", "b:12345678 a", "b:1 a", ""};

// Files in folders of a hundred (Wine looks for every new name through its whole directory),
// through a list file as a file manager hands over a large selection.
class KilledCommit : public WholeCommit {
protected:
    static constexpr int fileCount = 2000;

    void SetUp() override
    {
        WholeCommit::SetUp();
        std::string list;
        for (int i = 0; i < fileCount; ++i) {
            const std::wstring folder = L"folder" + std::to_wstring(i / 100);
            if (i % 100 == 0)
                dir.addFolder(folder, "", baseTicks);
            files.push_back(
                dir.addFile(folder + L"\\file" + std::to_wstring(i) + L".txt", "", baseTicks));
            list += std::string(files.back().begin(), files.back().end()) + "\r\n";
        }
        listFile = dir / L"selection.lst";
        ASSERT_TRUE(fixture::writeBytes(listFile, list));
        resetFiles();
    }
    void TearDown() override { DeleteFileW(listFile.c_str()); }

    const char* oldText(int i) const { return oldTexts[i % std::size(oldTexts)]; }

    void resetFiles()
    {
        for (int i = 0; i < fileCount; ++i) {
            if (*oldText(i))
                fixture::writeStream(files[i], oldText(i));
            else
                DeleteFileW(fixture::streamPath(files[i]).c_str());
        }
        fixture::writeBytes(iniPath(), "remembered\r\n");
    }

    // Starts the program on every file, types the new tag and presses OK without waiting.
    void pressOk(ProgramRun& run)
    {
        ASSERT_NE(run.waitForDialog(), nullptr);
        run.type(L"b:22 fresh");
        PostMessageW(run.control(1), BM_CLICK, 0, 0);
    }

    std::vector<std::wstring> files;
    std::wstring listFile;
};

TEST_F(KilledCommit, AKillAtAnyInstantOfOkLeavesEveryStreamOldOrNew)
{
    // One whole OK first: the new texts, and how long the commit takes.
    std::vector<std::string> newTexts;
    ULONGLONG commitMs = 0;
    {
        ProgramRun run(program, {L"@" + listFile});
        pressOk(run);
        const ULONGLONG start = GetTickCount64();
        ASSERT_EQ(WaitForSingleObject(run.process.hProcess, driver::patienceMs), WAIT_OBJECT_0);
        commitMs = GetTickCount64() - start;
        for (const std::wstring& file : files)
            newTexts.push_back(firstLine(file));
    }
    for (int i = 0; i < fileCount; ++i)
        ASSERT_NE(newTexts[i], oldText(i)) << i;
    const std::string knownAfter = fixture::readBytes(iniPath()).value_or("");
    std::printf("a whole OK of %d files took %llu ms\n", fileCount,
                static_cast<unsigned long long>(commitMs));

    constexpr int kills = 16;
    int changedRuns = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        resetFiles();
        const DWORD delay = static_cast<DWORD>(commitMs * (2 * k + 1) / (2 * kills));
        {
            ProgramRun run(program, {L"@" + listFile});
            pressOk(run);
            Sleep(delay);
            TerminateProcess(run.process.hProcess, 77);
            WaitForSingleObject(run.process.hProcess, driver::patienceMs);
        }
        int neither = 0, renewed = 0;
        for (int i = 0; i < fileCount; ++i) {
            const std::string line = firstLine(files[i]);
            const bool old = line == oldText(i) || (!*oldText(i) && line == "<none>");
            renewed += !old && line == newTexts[i];
            if (!old && line != newTexts[i] && neither++ < 3)
                ADD_FAILURE() << "file " << i << " holds \"" << line << "\"";
        }
        EXPECT_EQ(neither, 0) << "killed after " << delay << " ms";
        changedRuns += renewed > 0 && renewed < fileCount;
        const std::string known = fixture::readBytes(iniPath()).value_or("");
        EXPECT_TRUE(known == "remembered\r\n" || known == knownAfter) << known;
    }
    // The kills fell inside the commit, not only before or after it.
    EXPECT_GE(changedRuns, 4);
}

// Five editors over one recent_tags.ini, each with a name of its own, press OK at once: each
// run's read, merge and replacement of the file is one step, so every name stays.
TEST_F(WholeCommit, FiveEditorsPressingOkAtOnceKeepEveryName)
{
    std::string names;
    for (int i = 0; i < 5000; ++i)
        names += "known" + std::to_string(i) + "\r\n";
    constexpr int rounds = 3, editors = 5;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(fixture::writeBytes(iniPath(), names));
        std::vector<std::unique_ptr<ProgramRun>> runs;
        for (int e = 0; e < editors; ++e) {
            const std::wstring file =
                dir.addFile(L"r" + std::to_wstring(round) + L"e" + std::to_wstring(e) + L".txt",
                            "x", baseTicks);
            runs.push_back(std::make_unique<ProgramRun>(program, std::vector<std::wstring>{file}));
        }
        for (int e = 0; e < editors; ++e) {
            ASSERT_NE(runs[e]->waitForDialog(), nullptr);
            runs[e]->type(L"added" + std::to_wstring(e));
        }
        for (int e = 0; e < editors; ++e)
            PostMessageW(runs[e]->control(1), BM_CLICK, 0, 0);
        for (int e = 0; e < editors; ++e) {
            const DWORD code = runs[e]->waitForExit();
            EXPECT_EQ(code, 1u) << "editor " << e;
            if (HWND box = code == 99 ? runs[e]->waitForMessageBox(1000) : nullptr) {
                const std::wstring text = ProgramRun::staticTexts(box);
                ADD_FAILURE() << "editor " << e << " says "
                              << std::string(text.begin(), text.end());
            }
        }
        const std::string known = fixture::readBytes(iniPath()).value_or("");
        for (int e = 0; e < editors; ++e)
            EXPECT_NE(known.find("\r\nadded" + std::to_string(e) + "\r\n"), std::string::npos)
                << "added" << e;
        EXPECT_NE(known.find("\r\nknown4999\r\n"), std::string::npos);
    }
}

}  // namespace

#pragma once
// The real program as the accessibility tests run it: copied into a private folder beside a
// recent_tags.ini, on two files tagged "x m" and "m z:late" (so "Used Tags" shows x mixed, m ticked,
// z mixed with the value "late"), started and waited for until its dialog shows.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/Driver.h"
#include "tests/support/FixtureFiles.h"

namespace support {

class TwoTaggedFiles {
public:
    // recentTags: the lines of recent_tags.ini, each ended by CR LF.
    TwoTaggedFiles(const std::wstring& builtProgram, const std::string& recentTags)
        : exe(dir / L"pelloran.exe"),
          a(dir.addFile(L"a.txt", "x m", 133000000001234567ULL)),
          b(dir.addFile(L"b.txt", "m z:late", 133100000007654321ULL))
    {
        if (!CopyFileW(builtProgram.c_str(), exe.c_str(), FALSE) ||
            !fixture::writeBytes(dir / L"recent_tags.ini", recentTags))
            return;
        program.emplace(exe, std::vector<std::wstring>{a, b});
        dialog = program->started ? program->waitForDialog() : nullptr;
        driver::pumpFor(300);
    }

    HWND list(int id) const { return GetDlgItem(dialog, id); }

    fixture::TempDir dir;
    std::wstring exe, a, b;
    std::optional<driver::ProgramRun> program;
    HWND dialog = nullptr;  // null when the program did not come up
};

}  // namespace support

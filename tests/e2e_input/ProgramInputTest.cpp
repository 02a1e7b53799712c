// The real pelloran.exe under real input: the driver starts it on two fixture files, clicks check
// boxes in both lists, ticks a free tag with Space, sorts the used tags by a header click and
// presses OK, all through SendInput. The tag streams then show exactly the states clicked.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "RealInput.h"
#include "tests/e2e/FixtureFiles.h"

namespace {

constexpr DWORD patienceMs = 30000;
constexpr int usedListId = 1000;
constexpr int freeListId = 1001;

std::wstring builtProgram() {
  const std::string built = PELLORAN_EXE;
  std::wstring path(built.begin(), built.end());
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

class Program {
public:
  Program(const std::wstring& exe, const std::wstring& a, const std::wstring& b) {
    std::wstring commandLine = L"\"" + exe + L"\" \"" + a + L"\" \"" + b + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process) != FALSE;
  }
  ~Program() {
    if (!started) return;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  HWND waitForDialog() {
    const DWORD start = GetTickCount();
    while (started && GetTickCount() - start < patienceMs) {
      HWND found = nullptr;
      while ((found = FindWindowExW(nullptr, found, L"#32770", L"Pelloran")) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == process.dwProcessId && IsWindowVisible(found)) return found;
      }
      realinput::settle(50);
    }
    return nullptr;
  }

  DWORD waitForExit() {
    if (WaitForSingleObject(process.hProcess, patienceMs) != WAIT_OBJECT_0) return 99;
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
  }

  bool started = false;
  PROCESS_INFORMATION process{};
};

POINT centreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(ProgramInput, ClickedStatesReachTheStreams) {
  fixture::TempDir dir;
  const std::wstring exe = dir / L"pelloran.exe";
  ASSERT_TRUE(CopyFileW(builtProgram().c_str(), exe.c_str(), FALSE));
  ASSERT_TRUE(fixture::writeBytes(dir / L"recent_tags.ini", "w\r\nv\r\nu\r\n"));
  const std::wstring a = dir.addFile(L"a.txt", "x m", 133000000001234567ULL);
  const std::wstring b = dir.addFile(L"b.txt", "m z", 133100000007654321ULL);

  Program program(exe, a, b);
  ASSERT_TRUE(program.started);
  HWND dialog = program.waitForDialog();
  ASSERT_NE(dialog, nullptr);
  realinput::settle(500);
  const int rowHeight = realinput::listRowHeight();
  ASSERT_GT(rowHeight, 6);
  realinput::ListOnScreen used{GetDlgItem(dialog, usedListId), rowHeight};
  realinput::ListOnScreen free{GetDlgItem(dialog, freeListId), rowHeight};
  ASSERT_NE(used.window, nullptr);
  ASSERT_NE(free.window, nullptr);

  // Used tags in catalogue order x (-1), m (1), z (-1); the header click sorts them m, x, z.
  realinput::click(used.header(21 + 40));
  realinput::click(used.box(1));  // x: -1 -> 0
  realinput::click(used.box(1));  // x: 0 -> 1
  realinput::click(used.box(1));  // x: 1 -> -1, each file keeps what it had
  realinput::click(used.box(2));  // z: -1 -> 0, off every file
  realinput::click(used.box(0));  // m: 1 -> -1
  realinput::click(used.box(0));  // m: -1 -> 0, off every file

  // Free tags w, v, u (all 0): v by its box, w by Space on its focused row, u ticked and cleared.
  realinput::click(free.box(1));
  realinput::click(free.name(0));
  realinput::key(VK_SPACE);
  realinput::click(free.box(2));
  realinput::click(free.box(2));

  realinput::click(centreOf(GetDlgItem(dialog, IDOK)));
  EXPECT_EQ(program.waitForExit(), 1u);
  // Mixed tags of the file in its own order, then every ticked tag in catalogue order.
  // Unsorted, the same clicks would have left x and m ticked on both files.
  EXPECT_EQ(fixture::readStream(a), "x w v");
  EXPECT_EQ(fixture::readStream(b), "w v");
}

}  // namespace

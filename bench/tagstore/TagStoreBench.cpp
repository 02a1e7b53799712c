// The tag editor's file work against its floor, the same system calls made directly by a program
// of its own (tagstore_floor), for 0, 1,000, 5,000 and 10,000 files with a few tags each and 5,000
// known tags. Printed side by side, the minimum and the median of seven rounds (or --rounds N):
// - in process: the tag store's load and commit against the floor's own load and commit;
// - end to end: pelloran.exe started on a list file until its dialog has painted for the first
//   time (visible, and then every window of it painted and its thread back in its message loop:
//   what a user sees), and from OK until the process has ended, against the floor program showing
//   a plain dialog of the same size with two plain list boxes, driven the same way;
// - where the start-up time goes: each step of both programs, timed inside them from the moment
//   the process was created (the editor writes them when PELLORAN_STARTUP_TIMES names a file).
// The editor and the floor take turns round by round, each going first in every other round, so
// that neither always finds the file system's caches as the other left them. This program keeps a
// window of its own open throughout: Wine closes its desktop once no program has used it for a
// second or two, and the next program to start would pay for a new one (about 130 ms).
// Every run is checked: every stream must hold its old text and " fresh", every time be exact,
// and every dialog must have painted.
// Files lie in folders of a hundred: Wine looks for every new name through the whole directory,
// which would make building the fixture quadratic (opening existing files is not affected).
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tagstore/TagStore.h"

using namespace tagstore;

namespace {

constexpr int knownTags = 5000;
int rounds = 7;  // --rounds N
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring windowsPath(const char* built)
{
    std::string path = built;
    std::wstring wide(path.begin(), path.end());
    if (!wide.empty() && wide[0] == L'/')
        wide = L"Z:" + wide;
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

bool writeBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return written == bytes.size();
}

std::string readBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<none>";
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

FILETIME ticks(ULONGLONG value) { return {DWORD(value), DWORD(value >> 32)}; }

ULONGLONG lastWriteTicks(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

void setLastWriteTicks(const std::wstring& path, ULONGLONG value)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME time = ticks(value);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

std::string numbered(const char* prefix, int i)
{
    std::string text = prefix;
    text += std::to_string(i);
    return text;
}

// Every tag is on some files only, so an unchanged commit keeps each file's text and a typed tag
// follows it.
std::string fileText(int i)
{
    std::string text = numbered("g", i % 10);
    text += numbered(" f", i);
    text += numbered(" d", i % 5);
    text += numbered(":v", i % 7);
    return text;
}

double seconds()
{
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency);
}

struct Fixture {
    std::wstring dir;
    std::vector<std::wstring> files;
    std::wstring list;
    std::wstring known;
    std::string knownBytes;
    static constexpr ULONGLONG firstTime = 133000000001234567ULL;

    explicit Fixture(int n)
    {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, base);
        dir = std::wstring(base) + L"pelloran-bench-" + std::to_wstring(GetCurrentProcessId()) +
              L"-" + std::to_wstring(n);
        CreateDirectoryW(dir.c_str(), nullptr);
        std::string listBytes = "\xEF\xBB\xBF";
        for (int i = 0; i < n; ++i) {
            const std::wstring folder = dir + L"\\folder" + std::to_wstring(i / 100);
            if (i % 100 == 0)
                CreateDirectoryW(folder.c_str(), nullptr);
            files.push_back(folder + L"\\file" + std::to_wstring(i) + L".txt");
            writeBytes(files.back(), "content");
            listBytes += std::string(files.back().begin(), files.back().end()) + "\r\n";
        }
        list = dir + L"\\selection.lst";
        writeBytes(list, listBytes);
        known = dir + L"\\recent_tags.ini";
        for (int i = 0; i < knownTags; ++i)
            knownBytes += numbered("r", i) + "\r\n";
        reset();
    }
    ~Fixture()
    {
        for (const std::wstring& file : files) {
            DeleteFileW((file + L":Tags").c_str());
            DeleteFileW(file.c_str());
        }
        for (std::size_t i = 0; i < files.size(); i += 100)
            RemoveDirectoryW((dir + L"\\folder" + std::to_wstring(i / 100)).c_str());
        for (const wchar_t* name : {L"\\selection.lst", L"\\recent_tags.ini", L"\\pelloran.exe",
                                    L"\\floor-times.txt", L"\\editor-steps.txt"})
            DeleteFileW((dir + name).c_str());
        RemoveDirectoryW(dir.c_str());
    }

    void reset()
    {
        for (std::size_t i = 0; i < files.size(); ++i) {
            writeBytes(files[i] + L":Tags", fileText(int(i)));
            setLastWriteTicks(files[i], firstTime + i);
        }
        writeBytes(known, knownBytes);
    }

    // The files whose stream or time is not what the commit should have left.
    int wrongFiles() const
    {
        int wrong = 0;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (readBytes(files[i] + L":Tags") != fileText(int(i)) + " fresh" ||
                lastWriteTicks(files[i]) != firstTime + i)
                ++wrong;
        return wrong;
    }
};

// A program's start-up steps: the name of each and when it ended, in ms since process creation.
using Steps = std::vector<std::pair<std::string, double>>;

// One run's times in seconds (negative: not measured), its faults and its start-up steps.
struct Figures {
    double load = -1;
    double commit = -1;
    double painted = -1;
    double okToExit = -1;
    int wrong = 0;
    Steps steps;
};

// The runs of one side: each figure's minimum and median, and the steps of the run that painted
// soonest.
struct Samples {
    std::vector<Figures> runs;
    int wrong = 0;

    void add(const Figures& run)
    {
        runs.push_back(run);
        wrong += run.wrong;
    }
    // The minimum and the median of one figure over the runs that measured it.
    std::array<double, 2> minAndMedian(double Figures::*figure) const
    {
        std::vector<double> values;
        for (const Figures& run : runs)
            if (run.*figure >= 0)
                values.push_back(run.*figure);
        if (values.empty())
            return {-1, -1};
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        const double median =
            values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
        return {values.front(), median};
    }
    const Steps& fastestSteps() const
    {
        static const Steps none;
        const Figures* fastest = nullptr;
        for (const Figures& run : runs)
            if (run.painted >= 0 && (fastest == nullptr || run.painted < fastest->painted))
                fastest = &run;
        return fastest != nullptr ? fastest->steps : none;
    }
};

Steps readSteps(const std::string& lines)
{
    Steps steps;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(start, end - start);
        const std::size_t space = line.rfind(' ');
        if (space != std::string::npos &&
            line.find_first_not_of("0123456789. ") != std::string::npos)
            steps.push_back({line.substr(0, space), std::atof(line.c_str() + space + 1)});
        start = end + 1;
    }
    return steps;
}

// Handles what is sent or posted to this program's own window while it waits.
void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Waits for an object, handling this program's messages meanwhile; false on timeout.
bool waitFor(HANDLE object, DWORD milliseconds)
{
    const double deadline = seconds() + milliseconds / 1000.0;
    for (;;) {
        const double left = deadline - seconds();
        if (left <= 0)
            return false;
        const DWORD got =
            MsgWaitForMultipleObjects(1, &object, FALSE, DWORD(left * 1000) + 1, QS_ALLINPUT);
        if (got == WAIT_OBJECT_0)
            return true;
        if (got != WAIT_OBJECT_0 + 1)
            return false;
        pumpMessages();
    }
}

// A window of this program's own, never shown, open for the whole run: it keeps Wine's desktop
// in use between the programs' runs.
class DesktopKeeper {
public:
    DesktopKeeper()
        : window(CreateWindowExW(0, L"STATIC", L"tagstore bench", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~DesktopKeeper()
    {
        if (window != nullptr)
            DestroyWindow(window);
    }
    DesktopKeeper(const DesktopKeeper&) = delete;
    DesktopKeeper& operator=(const DesktopKeeper&) = delete;
    bool open() const { return window != nullptr; }

private:
    HWND window;
};

bool start(std::wstring commandLine, PROCESS_INFORMATION& process)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process) != FALSE;
}

void finish(PROCESS_INFORMATION& process)
{
    while (!waitFor(process.hProcess, 60000))
        std::fprintf(stderr, "still waiting for process %lu to end\n", process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

HWND visibleDialogOf(DWORD processId)
{
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"#32770", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        if (owner == processId && IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

// The process's visible dialog; null when the process ended without one or showed none within
// a minute.
HWND waitForDialog(const PROCESS_INFORMATION& process)
{
    const double deadline = seconds() + 60;
    for (;;) {
        if (HWND dialog = visibleDialogOf(process.dwProcessId))
            return dialog;
        if (waitFor(process.hProcess, 1) || seconds() > deadline)
            return nullptr;
    }
}

// True once the window's thread has handled a message sent to it: it is back in its message loop,
// so whatever it was doing before (a WM_PAINT, a ShowWindow) has returned.
bool roundTrip(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
}

bool updatePending(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

// Whether the dialog or any window inside it still has something to paint.
bool paintPending(HWND dialog)
{
    if (updatePending(dialog))
        return true;
    bool pending = false;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) -> BOOL {
            if (!IsWindowVisible(child) || !updatePending(child))
                return TRUE;
            *reinterpret_cast<bool*>(found) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// Waits until the dialog, visible, has painted itself and all its windows: nothing is left to
// paint, and the dialog's thread, which validates a window when it begins to paint it, has
// returned to its loop since. False when the dialog did not get there within a minute.
bool waitForFirstPaint(HWND dialog)
{
    const double deadline = seconds() + 60;
    while (seconds() < deadline) {
        if (!roundTrip(dialog))
            return false;
        if (!paintPending(dialog)) {
            if (!roundTrip(dialog))
                return false;
            if (!paintPending(dialog))
                return true;
        }
        pumpMessages();
    }
    return false;
}

// Both programs alike: started, timed until their dialog has painted for the first time, given
// "fresh" in the tag edit box, sent OK and timed until they have ended.
Figures runDialogProgram(const Fixture& fixture, const std::wstring& commandLine)
{
    Figures figures;
    PROCESS_INFORMATION process{};
    const double started = seconds();
    if (!start(commandLine, process)) {
        std::fprintf(stderr, "could not start %ls\n", commandLine.c_str());
        figures.wrong = 1;
        return figures;
    }
    const HWND dialog = waitForDialog(process);
    if (dialog == nullptr) {
        std::fprintf(stderr, "no dialog from %ls\n", commandLine.c_str());
        TerminateProcess(process.hProcess, 1);  // still running when it timed out
        finish(process);
        figures.wrong = 1;
        return figures;
    }
    if (!waitForFirstPaint(dialog)) {
        std::fprintf(stderr, "the dialog of %ls did not finish painting\n", commandLine.c_str());
        figures.wrong = 1;
    } else {
        figures.painted = seconds() - started;
    }
    SendMessageW(GetDlgItem(dialog, 1004), WM_SETTEXT, 0, LPARAM(L"fresh"));
    const double ok = seconds();
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    finish(process);
    figures.okToExit = seconds() - ok;
    figures.wrong += fixture.wrongFiles();
    return figures;
}

Figures runFloor(const Fixture& fixture, const std::wstring& floorProgram)
{
    const std::wstring times = fixture.dir + L"\\floor-times.txt";
    Figures figures =
        runDialogProgram(fixture, L"\"" + floorProgram + L"\" \"" + fixture.list + L"\" \"" +
                                      fixture.known + L"\" \"" + times + L"\"");
    const std::string written = readBytes(times);
    std::sscanf(written.c_str(), "%lf %lf", &figures.load, &figures.commit);
    figures.steps = readSteps(written);
    return figures;
}

Figures runEditor(const Fixture& fixture, const std::wstring& program)
{
    const std::wstring steps = fixture.dir + L"\\editor-steps.txt";
    SetEnvironmentVariableW(L"PELLORAN_STARTUP_TIMES", steps.c_str());
    Figures figures = runDialogProgram(fixture, L"\"" + program + L"\" \"@" + fixture.list + L"\"");
    SetEnvironmentVariableW(L"PELLORAN_STARTUP_TIMES", nullptr);
    figures.steps = readSteps(readBytes(steps));
    return figures;
}

class BenchPlatform : public Win32TagPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override { return arguments; }
    std::wstring executablePath() override { return exe; }
    std::vector<std::wstring> arguments;
    std::wstring exe;
};

Figures runStore(const Fixture& fixture)
{
    Figures figures;
    BenchPlatform platform;
    platform.exe = fixture.dir + L"\\pelloran.exe";
    platform.arguments = {platform.exe, L"@" + fixture.list};
    const double started = seconds();
    TagStore store(platform);
    store.load();
    const double loaded = seconds();
    Catalogue::iterator firstNew;
    store.catalogue.parseTagText("fresh", firstNew, nullptr);
    const double committing = seconds();
    const bool clean = store.commit().empty();
    figures.commit = seconds() - committing;
    figures.load = loaded - started;
    figures.wrong = fixture.wrongFiles() + (clean ? 0 : 1);
    return figures;
}

// Each step's own time (from the end of the one before, the first from process creation), the
// floor's beside the editor's where both programs take the step.
void printSteps(const Steps& floorSteps, const Steps& editorSteps)
{
    auto own = [](const Steps& steps, std::size_t i) {
        return steps[i].second - (i > 0 ? steps[i - 1].second : 0.0);
    };
    auto floorStep = [&](const std::string& name) {
        for (std::size_t i = 0; i < floorSteps.size(); ++i)
            if (floorSteps[i].first == name)
                return own(floorSteps, i);
        return -1.0;
    };
    for (std::size_t i = 0; i < editorSteps.size(); ++i) {
        const double floorTime = floorStep(editorSteps[i].first);
        char floorText[16] = "       -";
        if (floorTime >= 0)
            std::snprintf(floorText, sizeof floorText, "%8.1f", floorTime);
        std::printf("              |   %-30s %s %8.1f\n", editorSteps[i].first.c_str(), floorText,
                    own(editorSteps, i));
    }
}

// One figure's minimum or median for both sides, in ms, and their ratio.
std::string pairText(double floorTime, double ours)
{
    char text[40];
    if (floorTime < 0 || ours < 0)
        std::snprintf(text, sizeof text, "       -        -     -");
    else if (floorTime < 1e-4)  // no files: nothing to compare in process
        std::snprintf(text, sizeof text, "%8.1f %8.1f     -", floorTime * 1e3, ours * 1e3);
    else
        std::snprintf(text, sizeof text, "%8.1f %8.1f %5.2f", floorTime * 1e3, ours * 1e3,
                      ours / floorTime);
    return text;
}

// False when a stream, a time or a dialog's painting came out wrong.
bool measure(int n, const std::wstring& program, const std::wstring& floorProgram)
{
    Fixture fixture(n);
    const std::wstring copy = fixture.dir + L"\\pelloran.exe";
    CopyFileW(program.c_str(), copy.c_str(), FALSE);
    Samples floor, editor, store;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((round + turn) % 2 == 0)
                floor.add(runFloor(fixture, floorProgram));
            else
                editor.add(runEditor(fixture, copy));
            fixture.reset();
        }
        store.add(runStore(fixture));
        fixture.reset();
    }
    const bool right = floor.wrong + editor.wrong + store.wrong == 0;
    const char* names[] = {"min", "median"};
    for (int statistic = 0; statistic < 2; ++statistic) {
        auto pair = [&](const Samples& floorSide, const Samples& ours, double Figures::*figure) {
            return pairText(floorSide.minAndMedian(figure)[statistic],
                            ours.minAndMedian(figure)[statistic]);
        };
        std::printf("%6d %-6s | %s | %s || %s | %s | %s\n", n, names[statistic],
                    pair(floor, store, &Figures::load).c_str(),
                    pair(floor, store, &Figures::commit).c_str(),
                    pair(floor, editor, &Figures::painted).c_str(),
                    pair(floor, editor, &Figures::okToExit).c_str(),
                    right ? "every stream, time and paint checked" : "WRONG");
    }
    std::fflush(stdout);
    printSteps(floor.fastestSteps(), editor.fastestSteps());
    return right;
}

}  // namespace

int main(int argc, char** argv)
{
    // --rounds N: more rounds settle the figures where the file system's times vary widely between
    // runs; --sizes A,B,...: the file counts (0 is what the program costs by itself).
    std::vector<int> sizes{0, 1000, 5000, 10000};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes.clear();
            for (const char* p = argv[i + 1]; *p != '\0';) {
                char* end = nullptr;
                sizes.push_back(int(std::strtol(p, &end, 10)));
                p = *end == ',' ? end + 1 : end;
                if (end == p && *p != '\0')
                    break;
            }
        }
    }
    const std::wstring program = windowsPath(PELLORAN_EXE);
    const std::wstring floorProgram = windowsPath(FLOOR_EXE);
    DesktopKeeper keeper;
    if (!keeper.open())
        std::fprintf(stderr, "no window of its own: Wine's desktop may close between runs\n");
    std::printf(
        "Tag editor against the floor of the same system calls made directly (minimum and median "
        "of %d rounds, ms; %d known tags, 4 tags a file, \"fresh\" added)\n",
        rounds, knownTags);
    std::printf(
        "                   in process: load          commit      ||   end to end: "
        "first paint done      OK to exit\n");
    std::printf(
        "     N        |    floor    store ratio |    floor    store ratio ||    floor   editor "
        "ratio |    floor   editor ratio\n");
    std::printf("              |   start-up step (ms of its own)      floor   editor\n");
    // No files at all first: what starting, showing and ending the program costs by itself.
    bool right = true;
    for (int n : sizes)
        right = measure(n, program, floorProgram) && right;
    return right ? 0 : 1;
}

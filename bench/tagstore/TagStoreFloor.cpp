// The floor for the tag editor: the same system calls done directly, with nothing of the project's
// code. It shows a plain dialog the size of the editor's, with two plain list boxes and an edit box;
// while the dialog starts it loads (each file's attributes and whole tag stream, the known-tags
// file) and fills the lists; on OK it commits (each file's attributes, its stream written with the
// edit box's text after the first line, its last-write time set back; the known-tags file written)
// and ends. Its phase times and its start-up steps (milliseconds since the process was created)
// go to `timesFile`.
// Unlike the editor, whose commit guards another program's work, the floor's commit does not read
// each stream again before writing it (to leave a stream changed since the load alone), nor read
// the known-tags file before replacing it (to keep names another run added), nor lock either
// against other writers of the program, and it writes that file in place rather than through a
// flushed new file moved over it.
// Usage: tagstore_floor <list> <known-tags file> <times file>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string readAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    // A short read is the end of a disk file: no second call to see 0 bytes.
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
        if (got < sizeof buffer)
            break;
    }
    CloseHandle(file);
    return bytes;
}

std::vector<std::wstring> listedPaths(const std::string& list)
{
    std::vector<std::wstring> paths;
    std::size_t start = list.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (start < list.size()) {
        std::size_t end = list.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start) {
            int n =
                MultiByteToWideChar(CP_UTF8, 0, list.data() + start, int(end - start), nullptr, 0);
            std::wstring path(n, L'\0');
            MultiByteToWideChar(CP_UTF8, 0, list.data() + start, int(end - start), path.data(), n);
            paths.push_back(path);
        }
        start = end + 1;
    }
    return paths;
}

double now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

struct Member {
    std::wstring path;
    std::string text;
};

struct Floor {
    std::wstring list, knownPath, timesPath;
    std::vector<Member> members;
    std::string known;
    double loadTime = 0, commitTime = 0;
    std::vector<std::pair<const char*, double>> steps;
};

Floor run;

LONGLONG ticksOf(const FILETIME& time)
{
    return (LONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void mark(const char* step)
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    run.steps.push_back({step, double(ticksOf(now) - ticksOf(created)) / 1e4});
}

void load()
{
    const double start = now();
    for (const std::wstring& path : listedPaths(readAll(run.list))) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            continue;
        std::string stream = readAll(L"\\\\?\\" + path + L":Tags");
        run.members.push_back({path, stream.substr(0, stream.find('\n'))});
    }
    run.known = readAll(run.knownPath);
    run.loadTime = now() - start;
}

std::wstring wide(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

// The files' tags in one list, the known tags in the other, as the editor shows them.
void fillLists(HWND dialog)
{
    std::set<std::string> used;
    for (const Member& member : run.members) {
        std::size_t start = 0;
        while (start < member.text.size()) {
            std::size_t end = member.text.find(' ', start);
            if (end == std::string::npos)
                end = member.text.size();
            if (end > start)
                used.insert(member.text.substr(start, end - start));
            start = end + 1;
        }
    }
    HWND usedBox = GetDlgItem(dialog, 1002);
    HWND freeBox = GetDlgItem(dialog, 1003);
    SendMessageW(usedBox, WM_SETREDRAW, FALSE, 0);
    SendMessageW(freeBox, WM_SETREDRAW, FALSE, 0);
    for (const std::string& tag : used)
        SendMessageW(usedBox, LB_ADDSTRING, 0, LPARAM(wide(tag).c_str()));
    for (const std::wstring& line : listedPaths(run.known))
        SendMessageW(freeBox, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    SendMessageW(usedBox, WM_SETREDRAW, TRUE, 0);
    SendMessageW(freeBox, WM_SETREDRAW, TRUE, 0);
}

void commit(const std::string& added)
{
    const double start = now();
    for (const Member& member : run.members) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(member.path.c_str(), GetFileExInfoStandard, &data))
            continue;
        const std::string text = member.text + " " + added;
        HANDLE stream = CreateFileW((L"\\\\?\\" + member.path + L":Tags").c_str(), GENERIC_WRITE,
                                    shareAll, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD written = 0;
        WriteFile(stream, text.data(), DWORD(text.size()), &written, nullptr);
        SetEndOfFile(stream);
        CloseHandle(stream);
        HANDLE file = CreateFileW(member.path.c_str(), FILE_WRITE_ATTRIBUTES, shareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        SetFileTime(file, nullptr, nullptr, &data.ftLastWriteTime);
        CloseHandle(file);
    }
    const std::string known = run.known + added + "\r\n";
    HANDLE ini = CreateFileW(run.knownPath.c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_ALWAYS,
                             0, nullptr);
    DWORD written = 0;
    WriteFile(ini, known.data(), DWORD(known.size()), &written, nullptr);
    CloseHandle(ini);
    run.commitTime = now() - start;
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
        case WM_INITDIALOG:
            mark("dialog and controls created");
            load();
            mark("files and known tags loaded");
            fillLists(dialog);
            mark("lists filled");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                char added[256] = {};
                GetDlgItemTextA(dialog, 1004, added, sizeof added);
                commit(added);
                EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
    }
    return FALSE;
}

// An in-memory template like the editor's dialog: same size, font and style, plain controls.
class Template {
public:
    const DLGTEMPLATE* get()
    {
        words.clear();
        header(5);
        control(0x0080, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 137, 50, 14, L"OK");
        control(0x0083, 1002, WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_BORDER, 7, 7, 104,
                124, L"");
        control(0x0083, 1003, WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_BORDER, 120, 7,
                104, 124, L"");
        control(0x0081, 1004, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 47, 138, 64, 12, L"");
        control(0x0080, IDCANCEL, WS_TABSTOP, 174, 137, 50, 14, L"Cancel");
        return reinterpret_cast<const DLGTEMPLATE*>(words.data());
    }

private:
    void add(DWORD value)
    {
        words.push_back(WORD(value & 0xFFFF));
        words.push_back(WORD(value >> 16));
    }
    void text(const wchar_t* value)
    {
        do
            words.push_back(WORD(*value));
        while (*value++);
    }
    void header(WORD controls)
    {
        add(DS_SETFONT | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
            WS_MINIMIZEBOX | WS_CLIPCHILDREN | DS_CENTER | WS_VISIBLE);
        add(0);
        words.insert(words.end(), {controls, 0, 0, 231, 158, 0, 0});
        text(L"Floor");
        words.push_back(8);
        text(L"MS Shell Dlg");
    }
    void control(WORD atom, WORD id, DWORD style, short x, short y, short cx, short cy,
                 const wchar_t* title)
    {
        if (words.size() % 2)  // each control starts on a DWORD
            words.push_back(0);
        add(WS_CHILD | WS_VISIBLE | style);
        add(0);
        words.insert(words.end(), {WORD(x), WORD(y), WORD(cx), WORD(cy), id, 0xFFFF, atom});
        text(title);
        words.push_back(0);
    }
    std::vector<WORD> words;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    mark("entry");
    run.list = argv[1];
    run.knownPath = argv[2];
    run.timesPath = argv[3];
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    mark("InitCommonControlsEx");
    Template dialog;
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr, dialogProc, 0);
    if (FILE* times = _wfopen(run.timesPath.c_str(), L"w")) {
        std::fprintf(times, "%.6f %.6f\n", run.loadTime, run.commitTime);
        for (const auto& [step, ms] : run.steps)
            std::fprintf(times, "%s %.3f\n", step, ms);
        std::fclose(times);
    }
    return result == IDOK ? 0 : 1;
}

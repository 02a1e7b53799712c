// The floor for the tag editor's file work: the same system calls done directly, with nothing of
// the project's code. It reads a list file of paths; loads (each file's attributes and whole tag
// stream, the known-tags file), signals `loaded`, waits for `go`, then commits (each file's
// attributes, its stream written with " fresh" after the first line, its last-write time set back;
// the known-tags file written) and ends. Its own phase times go to `timesFile`.
// Usage: tagstore_floor <list> <known-tags file> <loaded event> <go event> <times file>
#include <windows.h>

#include <cstdio>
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

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 6)
        return 2;
    HANDLE loaded = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, argv[4]);

    const double loadStart = now();
    std::vector<Member> members;
    for (const std::wstring& path : listedPaths(readAll(argv[1]))) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            continue;
        std::string stream = readAll(L"\\\\?\\" + path + L":Tags");
        members.push_back({path, stream.substr(0, stream.find('\n'))});
    }
    std::string known = readAll(argv[2]);
    const double loadTime = now() - loadStart;
    SetEvent(loaded);
    WaitForSingleObject(go, INFINITE);

    const double commitStart = now();
    for (const Member& member : members) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(member.path.c_str(), GetFileExInfoStandard, &data))
            continue;
        const std::string text = member.text + " fresh";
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
    known += "fresh\r\n";
    HANDLE ini = CreateFileW(argv[2], GENERIC_WRITE, shareAll, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(ini, known.data(), DWORD(known.size()), &written, nullptr);
    CloseHandle(ini);
    const double commitTime = now() - commitStart;

    if (FILE* times = _wfopen(argv[5], L"w")) {
        std::fprintf(times, "%.6f %.6f\n", loadTime, commitTime);
        std::fclose(times);
    }
    return 0;
}

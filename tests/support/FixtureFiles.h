#pragma once
// Fixture files for the tag editor's tests: a private temporary directory with files and folders
// whose Tags streams and last-write times the test sets first and reads back afterwards.
// Header only; Win32 directly, so the checks do not rest on the code under test.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

inline std::wstring streamPath(const std::wstring& path) { return L"\\\\?\\" + path + L":Tags"; }

inline bool writeBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Nothing when the file cannot be opened, so a missing stream and an empty one differ.
inline std::optional<std::string> readBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline bool writeStream(const std::wstring& path, const std::string& text)
{
    return writeBytes(streamPath(path), text);
}
inline std::optional<std::string> readStream(const std::wstring& path)
{
    return readBytes(streamPath(path));
}

// Last-write times as 100-ns ticks, through the system calls themselves: the file-system library of
// mingw keeps whole seconds only.
inline bool setLastWriteTicks(const std::wstring& path, std::uint64_t ticks)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const BOOL ok = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return ok != FALSE;
}

inline std::uint64_t lastWriteTicks(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

// A fresh directory under the temporary folder, removed again with everything in it.
class TempDir {
public:
    TempDir()
    {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, base);
        static unsigned serial = 0;
        for (;;) {
            path = std::wstring(base) + L"pelloran-test-" + std::to_wstring(GetCurrentProcessId()) +
                   L"-" + std::to_wstring(++serial);
            if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    // Folders first, with their streams (under Wine a folder's stream is a sibling file, which a
    // plain sweep of the directory does not name in a form that can be deleted), then one sweep.
    ~TempDir()
    {
        for (const std::wstring& folder : folders) {
            DeleteFileW(streamPath(folder).c_str());
            sweep(folder);
        }
        for (const std::wstring& file : files)
            DeleteFileW(streamPath(file).c_str());
        sweep(path);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::wstring operator/(const std::wstring& name) const { return path + L"\\" + name; }

    // A file with the given content, tag text and last-write time.
    std::wstring addFile(const std::wstring& name, const std::string& tags, std::uint64_t ticks)
    {
        const std::wstring file = *this / name;
        writeBytes(file, "content of " + std::string(name.begin(), name.end()));
        writeStream(file, tags);
        setLastWriteTicks(file, ticks);
        files.push_back(file);
        return file;
    }

    std::wstring addFolder(const std::wstring& name, const std::string& tags, std::uint64_t ticks)
    {
        const std::wstring folder = *this / name;
        CreateDirectoryW(folder.c_str(), nullptr);
        writeStream(folder, tags);
        setLastWriteTicks(folder, ticks);
        folders.push_back(folder);
        return folder;
    }

    std::wstring path;

private:
    static void sweep(const std::wstring& directory)
    {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileW((directory + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(directory.c_str());
    }

    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};

}  // namespace fixture

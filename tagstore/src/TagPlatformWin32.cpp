#include "tagstore/TagPlatform.h"
#include "tagstore/TagStore.h"

#include <windows.h>
#include <shellapi.h>

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FileHandle {
public:
    explicit FileHandle(HANDLE owned) : handle(owned) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (valid())
            CloseHandle(handle);
    }
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle; }

private:
    HANDLE handle;
};

class LocalArgv {
public:
    explicit LocalArgv(LPWSTR* owned) : argv(owned) {}
    LocalArgv(const LocalArgv&) = delete;
    LocalArgv& operator=(const LocalArgv&) = delete;
    ~LocalArgv()
    {
        if (argv)
            LocalFree(argv);
    }
    LPWSTR* get() const { return argv; }

private:
    LPWSTR* argv;
};

// The absolute, backslashed form of a path, so that "\\?\" (which turns off the system's own
// rewriting) also works for relative paths and forward slashes. The path as given when that fails.
std::wstring fullPath(const std::wstring& path)
{
    if (path.find(L"\\\\?\\") != std::wstring::npos)
        return path;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(),
                                   nullptr);
        if (n == 0)
            return path;
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(n);
    }
}

std::wstring longFormOf(const std::wstring& path) { return extendedPath(fullPath(path)); }

HANDLE openShared(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags)
{
    return CreateFileW(path.c_str(), access, shareAll, nullptr, disposition, flags, nullptr);
}

bool readAll(HANDLE handle, std::string& bytes)
{
    std::string content;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr))
            return false;
        if (n == 0)
            break;
        content.append(buffer, n);
    }
    bytes = std::move(content);
    return true;
}

bool writeAll(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD n = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &n, nullptr) || n == 0)
            return false;
        bytes.remove_prefix(n);
    }
    return true;
}

bool readWholeFile(const std::wstring& path, std::string& bytes)
{
    FileHandle file(openShared(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return file.valid() && readAll(file.get(), bytes);
}

// Opened and then cut to length 0 rather than created anew: CREATE_ALWAYS fails on a hidden or
// system file and would replace the attributes of the file that owns a stream.
bool writeWholeFile(const std::wstring& path, std::string_view bytes)
{
    FileHandle file(openShared(path, GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    return file.valid() && SetEndOfFile(file.get()) && writeAll(file.get(), bytes);
}

FileTime toFileTime(const FILETIME& time)
{
    return static_cast<FileTime>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                                 time.dwLowDateTime);
}

FILETIME fromFileTime(FileTime time)
{
    auto ticks = static_cast<ULONGLONG>(time);
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

// The attributes of a file or directory; for a symbolic link, through a handle to its target.
bool targetAttributes(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    std::wstring full = longFormOf(path);
    if (!GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data))
        return false;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    FileHandle file(
        openShared(full, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info))
        return false;
    data.dwFileAttributes = info.dwFileAttributes;
    data.ftCreationTime = info.ftCreationTime;
    data.ftLastAccessTime = info.ftLastAccessTime;
    data.ftLastWriteTime = info.ftLastWriteTime;
    return true;
}

}  // namespace

std::vector<std::wstring> Win32TagPlatform::commandLineArguments()
{
    int count = 0;
    LocalArgv argv(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> arguments;
    if (!argv.get())
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.emplace_back(argv.get()[i]);
    return arguments;
}

std::wstring Win32TagPlatform::executablePath()
{
    // A buffer that the name fills completely may hold it cut short: grow and ask again.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        if (buffer.size() >= 0x10000)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool Win32TagPlatform::exists(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return targetAttributes(path, data);
}

bool Win32TagPlatform::getLastWriteTime(const std::wstring& path, FileTime& time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!targetAttributes(path, data))
        return false;
    time = toFileTime(data.ftLastWriteTime);
    return true;
}

bool Win32TagPlatform::setLastWriteTime(const std::wstring& path, FileTime time)
{
    // Backup semantics let a directory be opened as well; the other two times are passed as null
    // and so stay as the system keeps them.
    FileHandle file(openShared(longFormOf(path), FILE_WRITE_ATTRIBUTES, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS));
    FILETIME lastWrite = fromFileTime(time);
    return file.valid() && SetFileTime(file.get(), nullptr, nullptr, &lastWrite);
}

bool Win32TagPlatform::readTagStream(const std::wstring& path, std::string& bytes)
{
    return readWholeFile(tagStreamPath(fullPath(path)), bytes);
}

bool Win32TagPlatform::writeTagStream(const std::wstring& path, std::string_view bytes)
{
    return writeWholeFile(tagStreamPath(fullPath(path)), bytes);
}

// The long form, since the executable's directory (and so the known-tags file) may be deeper than
// MAX_PATH.
bool Win32TagPlatform::readFile(const std::wstring& path, std::string& bytes)
{
    return readWholeFile(longFormOf(path), bytes);
}

bool Win32TagPlatform::writeFile(const std::wstring& path, std::string_view bytes)
{
    return writeWholeFile(longFormOf(path), bytes);
}

TagPlatform& systemPlatform()
{
    static Win32TagPlatform platform;
    return platform;
}

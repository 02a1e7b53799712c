#include "tagstore/TagPlatform.h"
#include "tagstore/TagStore.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FileHandle {
public:
    explicit FileHandle(HANDLE owned) : handle(owned) {}
    FileHandle(FileHandle&& other) noexcept
        : handle(std::exchange(other.handle, INVALID_HANDLE_VALUE))
    {
    }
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

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Everything from the file pointer on, where a handle just opened starts. A disk file's read comes
// back short only at its end, so a short read ends it, sparing the call that would return 0 bytes
// (not free: see the README's benchmark notes). Plain sequential reads: a read given its offset
// costs a fifth more per small stream under Wine, and the pointer is where it has to be anyway.
bool readToEnd(HANDLE handle, std::string& bytes)
{
    std::string content;
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &n, nullptr))
            return false;
        content.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    bytes = std::move(content);
    return true;
}

bool writeAll(HANDLE handle, std::uint64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        OVERLAPPED position = at(offset);
        DWORD n = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &n, &position) || n == 0)
            return false;
        bytes.remove_prefix(n);
        offset += n;
    }
    return true;
}

// missing for "does not exist" alone; every other failure is failed.
FileStatus statusOfLastError()
{
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStatus::missing
                                                                          : FileStatus::failed;
}

FileStatus readWholeFile(const std::wstring& path, std::string& bytes)
{
    FileHandle file(openShared(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid())
        return statusOfLastError();
    return readToEnd(file.get(), bytes) ? FileStatus::ok : FileStatus::failed;
}

// An open stream; the handle is closed with it.
class StreamHandle : public TagStreamAccess {
public:
    explicit StreamHandle(FileHandle opened) : file(std::move(opened)) {}
    // From the start: a write moves the file pointer of this (synchronous) handle.
    bool read(std::string& bytes) override
    {
        if (written && !SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
            return false;
        return readToEnd(file.get(), bytes);
    }
    bool writeAt(std::uint64_t offset, std::string_view bytes) override
    {
        written = true;
        return writeAll(file.get(), offset, bytes);
    }
    bool setLength(std::uint64_t length) override
    {
        FILE_END_OF_FILE_INFO end;
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
        return SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end) != FALSE;
    }

private:
    FileHandle file;
    bool written = false;
};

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

FileStatus Win32TagPlatform::getLastWriteTime(const std::wstring& path, FileTime& time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!targetAttributes(path, data))
        return statusOfLastError();
    time = toFileTime(data.ftLastWriteTime);
    return FileStatus::ok;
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

FileStatus Win32TagPlatform::readTagStream(const std::wstring& path, std::string& bytes)
{
    return readWholeFile(tagStreamPath(fullPath(path)), bytes);
}

FileStatus Win32TagPlatform::openTagStream(const std::wstring& path, StreamOpening how,
                                           std::unique_ptr<TagStreamAccess>& stream)
{
    DWORD disposition = how == StreamOpening::existing ? OPEN_EXISTING : CREATE_NEW;
    FileHandle file(openShared(tagStreamPath(fullPath(path)), GENERIC_READ | GENERIC_WRITE,
                               disposition, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return FileStatus::present;
        return statusOfLastError();
    }
    stream = std::make_unique<StreamHandle>(std::move(file));
    return FileStatus::ok;
}

// The long form, since the executable's directory (and so the known-tags file) may be deeper than
// MAX_PATH.
FileStatus Win32TagPlatform::readFile(const std::wstring& path, std::string& bytes)
{
    return readWholeFile(longFormOf(path), bytes);
}

bool Win32TagPlatform::replaceFile(const std::wstring& path, std::string_view bytes)
{
    std::wstring target = longFormOf(path);
    std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    bool ok = false;
    {
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = file.valid() && writeAll(file.get(), 0, bytes) && FlushFileBuffers(file.get());
    }
    ok = ok && MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

std::wstring Win32TagPlatform::pathFromLineBytes(std::string_view bytes)
{
    auto convert = [&](UINT codePage, DWORD flags) {
        int size = static_cast<int>(bytes.size());
        int n = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
        std::wstring path(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
        if (n > 0)
            MultiByteToWideChar(codePage, flags, bytes.data(), size, path.data(), n);
        return path;
    };
    std::wstring path = convert(CP_UTF8, MB_ERR_INVALID_CHARS);
    return path.empty() ? convert(CP_ACP, 0) : path;
}

std::wstring Win32TagPlatform::pathFromUtf16(std::u16string_view units)
{
    return std::wstring(units.begin(), units.end());
}

TagPlatform& systemPlatform()
{
    static Win32TagPlatform platform;
    return platform;
}

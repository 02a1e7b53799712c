#include "tagstore/TagPlatform.h"
#include "tagstore/TagStore.h"

#include <windows.h>

#include "base/win/KernelHandles.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tagstore {

namespace {

using base::KernelHandle;

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The calling thread's last error as a failure's reason; never 0, even where a call failed without
// saying why.
Outcome lastFailure()
{
    const DWORD error = GetLastError();
    return Outcome(error != 0 ? error : errorGeneralFailure);
}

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
[[nodiscard]] bool readToEnd(HANDLE handle, std::string& bytes)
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

// One call per piece of up to a gigabyte, so that a text that fits one page is written by one call
// (whole against a kill) and the caller's order of writes is the order the system sees.
Outcome writeAll(HANDLE handle, std::uint64_t offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        OVERLAPPED position = at(offset);
        DWORD n = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &n, &position))
            return lastFailure();
        if (n == 0)
            return Outcome(errorDiskFull);
        bytes.remove_prefix(n);
        offset += n;
    }
    return Outcome::success();
}

// missing for "does not exist" alone; every other failure is failed. Either way with the reason.
FileOutcome statusOfLastError()
{
    const SystemError error = lastFailure().error;
    return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStatus::missing
                                                                           : FileStatus::failed,
            error};
}

FileOutcome readWholeFile(const std::wstring& path, std::string& bytes)
{
    KernelHandle file(openShared(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file)
        return statusOfLastError();
    if (!readToEnd(file.get(), bytes))
        return {FileStatus::failed, lastFailure().error};
    return {FileStatus::ok};
}

// The writers' lock of a stream: one byte far beyond any content. A lock on bytes of the content
// would be mandatory on Windows and fail the file manager's and other programs' reads of them.
constexpr std::uint64_t writersLockOffset = std::uint64_t(1) << 62;

// An open stream; the handle is closed with it, and its writers' lock let go first.
class StreamHandle : public TagStreamAccess {
public:
    explicit StreamHandle(KernelHandle opened) : file(std::move(opened)) {}
    StreamHandle(const StreamHandle&) = delete;
    StreamHandle& operator=(const StreamHandle&) = delete;
    ~StreamHandle() override
    {
        if (locked) {
            OVERLAPPED position = at(writersLockOffset);
            UnlockFileEx(file.get(), 0, 1, 0, &position);
        }
    }
    // From the start: a write moves the file pointer of this (synchronous) handle.
    Outcome read(std::string& bytes) override
    {
        if (written && !SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
            return lastFailure();
        return readToEnd(file.get(), bytes) ? Outcome::success() : lastFailure();
    }
    Outcome writeAt(std::uint64_t offset, std::string_view bytes) override
    {
        written = true;
        return writeAll(file.get(), offset, bytes);
    }
    Outcome setLength(std::uint64_t length) override
    {
        FILE_END_OF_FILE_INFO end;
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
        if (!SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end))
            return lastFailure();
        return Outcome::success();
    }
    // Polled: a waiting LockFileEx on a synchronous handle cannot be given a time limit. A volume
    // that knows no locks (some network file systems) is written without one, as before locks.
    Outcome lockWriters(std::chrono::milliseconds patience) override
    {
        const ULONGLONG start = GetTickCount64();
        for (DWORD pause = 1;; pause = pause < 16 ? pause * 2 : pause) {
            OVERLAPPED position = at(writersLockOffset);
            if (LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &position)) {
                locked = true;
                return Outcome::success();
            }
            const Outcome failed = lastFailure();
            if (failed.error == ERROR_NOT_SUPPORTED || failed.error == ERROR_INVALID_FUNCTION)
                return Outcome::success();
            if (failed.error != ERROR_LOCK_VIOLATION && failed.error != ERROR_IO_PENDING)
                return failed;
            if (GetTickCount64() - start >= static_cast<ULONGLONG>(patience.count()))
                return Outcome(errorLockViolation);
            Sleep(pause);
        }
    }

private:
    KernelHandle file;
    bool written = false;
    bool locked = false;
};

// A named mutex of the session, named after the path's long form in capitals, so that every
// spelling of one path names one mutex. Let go when destroyed; one left by a process that was
// killed is taken over.
class NamedMutexLock : public HeldLock {
public:
    explicit NamedMutexLock(KernelHandle owned) : mutex(std::move(owned)) {}
    ~NamedMutexLock() override { ReleaseMutex(mutex.get()); }

private:
    KernelHandle mutex;
};

std::wstring mutexNameFor(const std::wstring& path)
{
    std::wstring upper = path;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: a backslash may not stand in a name
    for (wchar_t c : upper) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17];
    for (int i = 15; i >= 0; --i, hash >>= 4)
        digits[i] = L"0123456789abcdef"[hash & 0xF];
    digits[16] = L'\0';
    return std::wstring(L"Local\\Pelloran-") + digits;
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
[[nodiscard]] bool targetAttributes(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    std::wstring full = longFormOf(path);
    if (!GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data))
        return false;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    KernelHandle file(
        openShared(full, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info))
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
    return splitCommandLine(GetCommandLineW());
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

FileOutcome Win32TagPlatform::getLastWriteTime(const std::wstring& path, FileTime& time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!targetAttributes(path, data))
        return statusOfLastError();
    time = toFileTime(data.ftLastWriteTime);
    return {FileStatus::ok};
}

Outcome Win32TagPlatform::setLastWriteTime(const std::wstring& path, FileTime time)
{
    // Backup semantics let a directory be opened as well; the other two times are passed as null
    // and so stay as the system keeps them.
    KernelHandle file(openShared(longFormOf(path), FILE_WRITE_ATTRIBUTES, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS));
    FILETIME lastWrite = fromFileTime(time);
    if (!file || !SetFileTime(file.get(), nullptr, nullptr, &lastWrite))
        return lastFailure();
    return Outcome::success();
}

FileOutcome Win32TagPlatform::readTagStream(const std::wstring& path, std::string& bytes)
{
    return readWholeFile(tagStreamPath(fullPath(path)), bytes);
}

FileOutcome Win32TagPlatform::openTagStream(const std::wstring& path, StreamOpening how,
                                            std::unique_ptr<TagStreamAccess>& stream)
{
    DWORD disposition = how == StreamOpening::existing ? OPEN_EXISTING : CREATE_NEW;
    KernelHandle file(openShared(tagStreamPath(fullPath(path)), GENERIC_READ | GENERIC_WRITE,
                                 disposition, FILE_ATTRIBUTE_NORMAL));
    if (!file) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            return {FileStatus::present, error};
        return statusOfLastError();
    }
    stream = std::make_unique<StreamHandle>(std::move(file));
    return {FileStatus::ok};
}

Outcome Win32TagPlatform::removeTagStream(const std::wstring& path)
{
    if (!DeleteFileW(tagStreamPath(fullPath(path)).c_str()))
        return lastFailure();
    return Outcome::success();
}

// The long form, since the executable's directory (and so the known-tags file) may be deeper than
// MAX_PATH.
FileOutcome Win32TagPlatform::readFile(const std::wstring& path, std::string& bytes)
{
    return readWholeFile(longFormOf(path), bytes);
}

namespace {

// The attributes a new file can be given; read-only is never among them, since the new file must
// take the old one's place.
constexpr DWORD copiedAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                   FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

// Writes `bytes` into a new file at `temporary`, with the old file's creation time when there is
// one; flushed, so that the move never puts an empty file in place.
Outcome writeNewFile(const std::wstring& temporary, std::string_view bytes,
                     const WIN32_FILE_ATTRIBUTE_DATA* old)
{
    KernelHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return lastFailure();
    if (Outcome written = writeAll(file.get(), 0, bytes); !written)
        return written;
    if (old && !SetFileTime(file.get(), &old->ftCreationTime, nullptr, nullptr))
        return lastFailure();
    if (!FlushFileBuffers(file.get()))
        return lastFailure();
    return Outcome::success();
}

// Moves the new file over the old one. A file that someone has open cannot be replaced, even when
// it was opened to share deletion (Windows without POSIX renames, and Wine, say "access denied"):
// readers such as another editor at its start or the file manager's plugin hold it only briefly,
// so the move is tried again for up to two seconds.
Outcome moveIntoPlace(const std::wstring& temporary, const std::wstring& target)
{
    constexpr DWORD patienceMs = 2000;
    constexpr DWORD pauseMs = 20;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Outcome::success();
        const Outcome failed = lastFailure();
        const bool held =
            failed.error == ERROR_ACCESS_DENIED || failed.error == ERROR_SHARING_VIOLATION;
        if (!held || GetTickCount64() - start >= patienceMs)
            return failed;
        Sleep(pauseMs);
    }
}

}  // namespace

// MoveFileExW, not ReplaceFileW: under Wine the latter drops the hidden attribute as well and is
// not one step (it removes the old file before it moves the new one in).
Outcome Win32TagPlatform::replaceFile(const std::wstring& path, std::string_view bytes)
{
    std::wstring target = longFormOf(path);
    std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool existed = GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &old);
    if (existed && (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return Outcome(errorFileReadOnly);  // Windows would refuse the move; Wine would make it
    Outcome outcome = writeNewFile(temporary, bytes, existed ? &old : nullptr);
    const DWORD attributes = old.dwFileAttributes & copiedAttributes;
    if (outcome && existed && attributes && !SetFileAttributesW(temporary.c_str(), attributes))
        outcome = lastFailure();
    if (outcome)
        outcome = moveIntoPlace(temporary, target);
    if (!outcome) {
        SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temporary.c_str());
    }
    return outcome;
}

Outcome Win32TagPlatform::lockAcrossProcesses(const std::wstring& path,
                                              std::chrono::milliseconds patience,
                                              std::unique_ptr<HeldLock>& lock)
{
    KernelHandle mutex(CreateMutexW(nullptr, FALSE, mutexNameFor(longFormOf(path)).c_str()));
    if (!mutex)
        return lastFailure();
    const DWORD waited = WaitForSingleObject(mutex.get(), static_cast<DWORD>(patience.count()));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return Outcome(waited == WAIT_TIMEOUT ? errorLockViolation : errorGeneralFailure);
    lock = std::make_unique<NamedMutexLock>(std::move(mutex));
    return Outcome::success();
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

std::wstring systemErrorText(SystemError error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const base::LocalMemory<wchar_t*> allocated(text);
    std::wstring words = length > 0 && text ? std::wstring(text, length) : std::wstring();
    while (!words.empty() &&
           (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' '))
        words.pop_back();
    return words.empty() ? L"system error " + std::to_wstring(error) : words;
}

TagPlatform& systemPlatform()
{
    static Win32TagPlatform platform;
    return platform;
}

}  // namespace tagstore

#pragma once
// The few system operations the tag store needs, behind one interface so that the store itself
// stays portable. Two sides: Win32 (NTFS stream "Tags", FILETIME ticks) and POSIX (extended
// attribute "user.Tags", nanoseconds since 1970).
//
// Conventions: paths are wide strings as the user gave them; no operation throws; every failure
// is a false (or non-ok) result that carries the system's reason and leaves the out-argument
// unchanged. A file time is an opaque 64-bit number of the platform's own unit, only ever read and
// written back.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tagstore {

using FileTime = std::int64_t;

// The system's reason for a failure, in the numbering of the Windows error codes (GetLastError);
// the POSIX side maps errno onto the numbers below. 0 stands for no error.
using SystemError = std::uint32_t;

// The reasons the portable side tells apart or the POSIX side maps errno onto.
inline constexpr SystemError errorFileNotFound = 2;
inline constexpr SystemError errorPathNotFound = 3;
inline constexpr SystemError errorAccessDenied = 5;
inline constexpr SystemError errorWriteProtect = 19;
inline constexpr SystemError errorGeneralFailure = 31;
inline constexpr SystemError errorSharingViolation = 32;
inline constexpr SystemError errorLockViolation = 33;
inline constexpr SystemError errorNotSupported = 50;
inline constexpr SystemError errorFileExists = 80;
inline constexpr SystemError errorDiskFull = 112;
inline constexpr SystemError errorAlreadyExists = 183;
inline constexpr SystemError errorFileReadOnly = 6009;

// How an operation on a path ended. `missing` is only ever "the system says it does not exist"
// (on Windows ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND); every other failure is `failed`, so
// that nothing unreadable is ever taken for empty.
enum class FileStatus { ok, missing, present, failed };

// A FileStatus with the system's reason; it converts to its status, so it can be switched on and
// compared with one.
struct [[nodiscard]] FileOutcome {
    FileOutcome(FileStatus how = FileStatus::failed, SystemError why = 0) : status(how), error(why)
    {
    }
    operator FileStatus() const { return status; }

    FileStatus status;
    SystemError error;  // with failed: never 0 from the system's platforms
};

// Whether an operation succeeded and, when it did not, the system's reason (never 0).
struct [[nodiscard]] Outcome {
    static Outcome success() { return Outcome(0); }
    explicit Outcome(SystemError why) : error(why) {}
    explicit operator bool() const { return error == 0; }

    SystemError error;
};

// An open tag stream, changed in place; closed when destroyed. Offsets and lengths in bytes.
class TagStreamAccess {
public:
    virtual ~TagStreamAccess() = default;
    // The whole content, from the start, as the system holds it now.
    virtual Outcome read(std::string& bytes) = 0;
    virtual Outcome writeAt(std::uint64_t offset, std::string_view bytes) = 0;
    virtual Outcome setLength(std::uint64_t length) = 0;
    // Waits up to `patience` until no other writer of this program (thread or process) holds the
    // stream, then holds it until the stream is closed. errorLockViolation when the wait ran out.
    // Readers and other programs are never held up: the lock covers no byte of the content.
    virtual Outcome lockWriters(std::chrono::milliseconds patience) = 0;
};

enum class StreamOpening {
    existing,   // the stream must exist: `missing` when it does not
    createNew,  // the stream must not exist yet: `present` when it does
};

// A lock held across processes; let go when destroyed.
class HeldLock {
public:
    virtual ~HeldLock() = default;
};

class TagPlatform {
public:
    virtual ~TagPlatform() = default;

    // The program's arguments, the program itself first; empty when they cannot be had.
    virtual std::vector<std::wstring> commandLineArguments() = 0;
    // Full path of the running executable; empty when it cannot be had.
    virtual std::wstring executablePath() = 0;
    // The character that ends a directory name in executablePath().
    virtual wchar_t pathSeparator() const = 0;

    // The one question about a path the load asks: whether it exists (symbolic links followed)
    // and, if so, its time.
    virtual FileOutcome getLastWriteTime(const std::wstring& path, FileTime& time) = 0;
    // Sets the last-write time alone, of a file or directory, following symbolic links.
    virtual Outcome setLastWriteTime(const std::wstring& path, FileTime time) = 0;

    // The whole content of the file's tag stream.
    virtual FileOutcome readTagStream(const std::wstring& path, std::string& bytes) = 0;
    // Opens the file's tag stream for reading and writing, shared deny-none. Never creates the
    // file itself, only its stream.
    virtual FileOutcome openTagStream(const std::wstring& path, StreamOpening how,
                                      std::unique_ptr<TagStreamAccess>& stream) = 0;
    // Removes the file's tag stream; a stream still open elsewhere goes once it is closed.
    virtual Outcome removeTagStream(const std::wstring& path) = 0;

    // Plain files (the known-tags file), read whole, shared deny-none.
    virtual FileOutcome readFile(const std::wstring& path, std::string& bytes) = 0;
    // Writes a new file beside `path` and puts it in the place of `path` in one step, so that a
    // failure at any point leaves the old file whole. The new file takes the old one's attributes
    // and creation time; an old file that is read-only is left alone (errorFileReadOnly).
    virtual Outcome replaceFile(const std::wstring& path, std::string_view bytes) = 0;
    // Waits up to `patience` until no other process holds the lock named by `path` (a file's path;
    // the file itself is not touched), then holds it in `lock`.
    virtual Outcome lockAcrossProcesses(const std::wstring& path,
                                        std::chrono::milliseconds patience,
                                        std::unique_ptr<HeldLock>& lock) = 0;

    // One line of a list file as a path: UTF-8 when the bytes are valid UTF-8, otherwise the
    // system's ANSI code page.
    virtual std::wstring pathFromLineBytes(std::string_view bytes) = 0;
    // One line of a UTF-16 list file as a path.
    virtual std::wstring pathFromUtf16(std::u16string_view units) = 0;
};

// The system's own words for a reason, one sentence without a line end (on Windows from
// FormatMessageW); a number when the system has none.
std::wstring systemErrorText(SystemError error);

#ifdef _WIN32
// Streams through "\\?\" + the absolute backslashed path + ":Tags", CreateFileW, deny-none sharing;
// the command line split as paths need it (splitCommandLine).
class Win32TagPlatform : public TagPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override;
    std::wstring executablePath() override;
    wchar_t pathSeparator() const override { return L'\\'; }
    FileOutcome getLastWriteTime(const std::wstring& path, FileTime& time) override;
    Outcome setLastWriteTime(const std::wstring& path, FileTime time) override;
    FileOutcome readTagStream(const std::wstring& path, std::string& bytes) override;
    FileOutcome openTagStream(const std::wstring& path, StreamOpening how,
                              std::unique_ptr<TagStreamAccess>& stream) override;
    Outcome removeTagStream(const std::wstring& path) override;
    FileOutcome readFile(const std::wstring& path, std::string& bytes) override;
    Outcome replaceFile(const std::wstring& path, std::string_view bytes) override;
    Outcome lockAcrossProcesses(const std::wstring& path, std::chrono::milliseconds patience,
                                std::unique_ptr<HeldLock>& lock) override;
    std::wstring pathFromLineBytes(std::string_view bytes) override;
    std::wstring pathFromUtf16(std::u16string_view units) override;
};

// The process's platform object; lives until the program ends.
TagPlatform& systemPlatform();
#else
// Streams as the extended attribute "user.Tags"; paths and arguments as UTF-8 (bytes that are not
// valid UTF-8 survive the round trip through wide strings). An attribute is replaced whole by the
// system, so every change of an open stream is complete or not made at all.
class PosixTagPlatform : public TagPlatform {
public:
    PosixTagPlatform(int argc, const char* const* argv);
    explicit PosixTagPlatform(std::vector<std::wstring> arguments);

    std::vector<std::wstring> commandLineArguments() override;
    std::wstring executablePath() override;
    wchar_t pathSeparator() const override { return L'/'; }
    FileOutcome getLastWriteTime(const std::wstring& path, FileTime& time) override;
    Outcome setLastWriteTime(const std::wstring& path, FileTime time) override;
    FileOutcome readTagStream(const std::wstring& path, std::string& bytes) override;
    FileOutcome openTagStream(const std::wstring& path, StreamOpening how,
                              std::unique_ptr<TagStreamAccess>& stream) override;
    Outcome removeTagStream(const std::wstring& path) override;
    FileOutcome readFile(const std::wstring& path, std::string& bytes) override;
    Outcome replaceFile(const std::wstring& path, std::string_view bytes) override;
    Outcome lockAcrossProcesses(const std::wstring& path, std::chrono::milliseconds patience,
                                std::unique_ptr<HeldLock>& lock) override;
    std::wstring pathFromLineBytes(std::string_view bytes) override;
    std::wstring pathFromUtf16(std::u16string_view units) override;

private:
    std::vector<std::wstring> arguments;
};

// Conversions between system byte paths and wide strings, lossless for any bytes.
std::string posixPathBytes(const std::wstring& path);
std::wstring posixWidePath(std::string_view bytes);
#endif

}  // namespace tagstore

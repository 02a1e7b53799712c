#pragma once
// The few system operations the tag store needs, behind one interface so that the store itself
// stays portable. Two sides: Win32 (NTFS stream "Tags", FILETIME ticks) and POSIX (extended
// attribute "user.Tags", nanoseconds since 1970).
//
// Conventions: paths are wide strings as the user gave them; no operation throws; every failure
// is a false (or non-ok) result and leaves the out-argument unchanged. A file time is an opaque
// 64-bit number of the platform's own unit, only ever read and written back.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using FileTime = std::int64_t;

// How an operation on a path ended. `missing` is only ever "the system says it does not exist"
// (on Windows ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND); every other failure is `failed`, so
// that nothing unreadable is ever taken for empty.
enum class FileStatus { ok, missing, present, failed };

// An open tag stream, changed in place; closed when destroyed. Offsets and lengths in bytes.
class TagStreamAccess {
public:
    virtual ~TagStreamAccess() = default;
    // The whole content, from the start.
    virtual bool read(std::string& bytes) = 0;
    virtual bool writeAt(std::uint64_t offset, std::string_view bytes) = 0;
    virtual bool setLength(std::uint64_t length) = 0;
};

enum class StreamOpening {
    existing,   // the stream must exist: `missing` when it does not
    createNew,  // the stream must not exist yet: `present` when it does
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
    virtual FileStatus getLastWriteTime(const std::wstring& path, FileTime& time) = 0;
    // Sets the last-write time alone, of a file or directory, following symbolic links.
    virtual bool setLastWriteTime(const std::wstring& path, FileTime time) = 0;

    // The whole content of the file's tag stream.
    virtual FileStatus readTagStream(const std::wstring& path, std::string& bytes) = 0;
    // Opens the file's tag stream for reading and writing, shared deny-none. Never creates the
    // file itself, only its stream.
    virtual FileStatus openTagStream(const std::wstring& path, StreamOpening how,
                                     std::unique_ptr<TagStreamAccess>& stream) = 0;

    // Plain files (the known-tags file), read whole, shared deny-none.
    virtual FileStatus readFile(const std::wstring& path, std::string& bytes) = 0;
    // Writes a new file beside `path` and puts it in the place of `path` in one step, so that a
    // failure at any point leaves the old file whole.
    virtual bool replaceFile(const std::wstring& path, std::string_view bytes) = 0;

    // One line of a list file as a path: UTF-8 when the bytes are valid UTF-8, otherwise the
    // system's ANSI code page.
    virtual std::wstring pathFromLineBytes(std::string_view bytes) = 0;
    // One line of a UTF-16 list file as a path.
    virtual std::wstring pathFromUtf16(std::u16string_view units) = 0;
};

#ifdef _WIN32
// Streams through "\\?\" + the absolute backslashed path + ":Tags", CreateFileW, deny-none sharing.
class Win32TagPlatform : public TagPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override;
    std::wstring executablePath() override;
    wchar_t pathSeparator() const override { return L'\\'; }
    FileStatus getLastWriteTime(const std::wstring& path, FileTime& time) override;
    bool setLastWriteTime(const std::wstring& path, FileTime time) override;
    FileStatus readTagStream(const std::wstring& path, std::string& bytes) override;
    FileStatus openTagStream(const std::wstring& path, StreamOpening how,
                             std::unique_ptr<TagStreamAccess>& stream) override;
    FileStatus readFile(const std::wstring& path, std::string& bytes) override;
    bool replaceFile(const std::wstring& path, std::string_view bytes) override;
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
    FileStatus getLastWriteTime(const std::wstring& path, FileTime& time) override;
    bool setLastWriteTime(const std::wstring& path, FileTime time) override;
    FileStatus readTagStream(const std::wstring& path, std::string& bytes) override;
    FileStatus openTagStream(const std::wstring& path, StreamOpening how,
                             std::unique_ptr<TagStreamAccess>& stream) override;
    FileStatus readFile(const std::wstring& path, std::string& bytes) override;
    bool replaceFile(const std::wstring& path, std::string_view bytes) override;
    std::wstring pathFromLineBytes(std::string_view bytes) override;
    std::wstring pathFromUtf16(std::u16string_view units) override;

private:
    std::vector<std::wstring> arguments;
};

// Conversions between system byte paths and wide strings, lossless for any bytes.
std::string posixPathBytes(const std::wstring& path);
std::wstring posixWidePath(std::string_view bytes);
#endif

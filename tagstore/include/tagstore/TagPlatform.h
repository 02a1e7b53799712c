#pragma once
// The few system operations the tag store needs, behind one interface so that the store itself
// stays portable. Two sides: Win32 (NTFS stream "Tags", FILETIME ticks) and POSIX (extended
// attribute "user.Tags", nanoseconds since 1970).
//
// Conventions: paths are wide strings as the user gave them; no operation throws; every failure
// is a false result and leaves the out-argument unchanged. A file time is an opaque 64-bit number
// of the platform's own unit, only ever read and written back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using FileTime = std::int64_t;

class TagPlatform {
public:
    virtual ~TagPlatform() = default;

    // The program's arguments, the program itself first; empty when they cannot be had.
    virtual std::vector<std::wstring> commandLineArguments() = 0;
    // Full path of the running executable; empty when it cannot be had.
    virtual std::wstring executablePath() = 0;
    // The character that ends a directory name in executablePath().
    virtual wchar_t pathSeparator() const = 0;

    // True when the path names an existing file or directory (symbolic links followed); false when
    // it does not exist or the test itself fails.
    virtual bool exists(const std::wstring& path) = 0;
    virtual bool getLastWriteTime(const std::wstring& path, FileTime& time) = 0;
    // Sets the last-write time alone, of a file or directory, following symbolic links.
    virtual bool setLastWriteTime(const std::wstring& path, FileTime time) = 0;

    // The whole content of the file's tag stream; false when there is none or it cannot be read.
    virtual bool readTagStream(const std::wstring& path, std::string& bytes) = 0;
    // Replaces the whole content of the file's tag stream, creating it when missing.
    virtual bool writeTagStream(const std::wstring& path, std::string_view bytes) = 0;

    // Plain files (the known-tags file), read and written whole, shared deny-none.
    virtual bool readFile(const std::wstring& path, std::string& bytes) = 0;
    virtual bool writeFile(const std::wstring& path, std::string_view bytes) = 0;
};

#ifdef _WIN32
// Streams through "\\?\" + the absolute backslashed path + ":Tags", CreateFileW, deny-none sharing.
class Win32TagPlatform : public TagPlatform {
public:
    std::vector<std::wstring> commandLineArguments() override;
    std::wstring executablePath() override;
    wchar_t pathSeparator() const override { return L'\\'; }
    bool exists(const std::wstring& path) override;
    bool getLastWriteTime(const std::wstring& path, FileTime& time) override;
    bool setLastWriteTime(const std::wstring& path, FileTime time) override;
    bool readTagStream(const std::wstring& path, std::string& bytes) override;
    bool writeTagStream(const std::wstring& path, std::string_view bytes) override;
    bool readFile(const std::wstring& path, std::string& bytes) override;
    bool writeFile(const std::wstring& path, std::string_view bytes) override;
};

// The process's platform object; lives until the program ends.
TagPlatform& systemPlatform();
#else
// Streams as the extended attribute "user.Tags"; paths and arguments as UTF-8 (bytes that are not
// valid UTF-8 survive the round trip through wide strings).
class PosixTagPlatform : public TagPlatform {
public:
    PosixTagPlatform(int argc, const char* const* argv);
    explicit PosixTagPlatform(std::vector<std::wstring> arguments);

    std::vector<std::wstring> commandLineArguments() override;
    std::wstring executablePath() override;
    wchar_t pathSeparator() const override { return L'/'; }
    bool exists(const std::wstring& path) override;
    bool getLastWriteTime(const std::wstring& path, FileTime& time) override;
    bool setLastWriteTime(const std::wstring& path, FileTime time) override;
    bool readTagStream(const std::wstring& path, std::string& bytes) override;
    bool writeTagStream(const std::wstring& path, std::string_view bytes) override;
    bool readFile(const std::wstring& path, std::string& bytes) override;
    bool writeFile(const std::wstring& path, std::string_view bytes) override;

private:
    std::vector<std::wstring> arguments;
};

// Conversions between system byte paths and wide strings, lossless for any bytes.
std::string posixPathBytes(const std::wstring& path);
std::wstring posixWidePath(std::string_view bytes);
#endif

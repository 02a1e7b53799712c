/*
 * Implements the tag platform on Linux, with the tag text held in an extended attribute of the
 * tagged file. Paths arrive as wide strings and pass through posixPathBytes before each system
 * call; posixWidePath does the reverse for paths that come from the system or a list file.
 * openTagStream reads the attribute once and hands its content to an AttributeStream, which stores
 * every later change whole. Failed calls are turned into a FileStatus through errno, so it has to
 * be read before another call can change it.
 */
#include "tagstore/TagPlatform.h"
#include "tagstore/TextConverter.h"

#include <cerrno>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Linux lets ordinary processes set attributes of their own only under the "user." prefix.
constexpr const char* streamAttribute = "user.Tags";

// Bytes that are not valid UTF-8 travel as U+DC80..U+DCFF, so any path survives the round trip.
constexpr wchar_t escapeBase = 0xDC00;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at `p` (at most `left` bytes), and its code point; 0 if invalid.
std::size_t decodeUtf8(const unsigned char* p, std::size_t left, char32_t& c)
{
    // Reads p[0] at once, so `left` must be at least 1. C0 and C1 are refused here because they
    // could only begin overlong forms.
    std::size_t length = p[0] < 0x80                   ? 1
                         : p[0] >= 0xC2 && p[0] < 0xE0 ? 2
                         : p[0] >= 0xE0 && p[0] < 0xF0 ? 3
                         : p[0] >= 0xF0 && p[0] < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || length > left)
        return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    c = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refusing surrogates keeps the escapes unambiguous: the bytes ED B2 80 would decode to
    // U+DC80, which must stand for the single byte 80 alone.
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

bool readWhole(int fd, std::string& bytes)
{
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    // Assigned only after the end was reached, so a read that fails halfway leaves the caller's
    // string as it was.
    bytes = std::move(content);
    return true;
}

bool writeWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// missing when the last call failed because the path or attribute does not exist.
FileStatus absentOr(FileStatus otherwise)
{
    // ENODATA is the answer for an absent attribute, so a missing file and a file without tags
    // both come back as missing.
    return errno == ENOENT || errno == ENOTDIR || errno == ENODATA ? FileStatus::missing
                                                                   : otherwise;
}

FileStatus readAttribute(const std::string& name, std::string& bytes)
{
    for (;;) {
        ssize_t size = ::getxattr(name.c_str(), streamAttribute, nullptr, 0);
        if (size < 0)
            return absentOr(FileStatus::failed);
        std::string content(static_cast<std::size_t>(size), '\0');
        ssize_t n = ::getxattr(name.c_str(), streamAttribute, content.data(), content.size());
        if (n < 0 && errno == ERANGE)
            continue;  // grew between the two calls
        if (n < 0)
            return absentOr(FileStatus::failed);
        // An attribute that shrank between the calls fills less of the buffer: with 10 bytes asked
        // for and 6 returned, 6 are kept.
        content.resize(static_cast<std::size_t>(n));
        bytes = std::move(content);
        return FileStatus::ok;
    }
}

// The attribute as a stream: each change is made to a copy and stored whole, so the attribute
// holds either the bytes before a change or after it. Its content is the one read at the opening,
// kept current by every change stored, so reading asks the system nothing.
class AttributeStream : public TagStreamAccess {
public:
    AttributeStream(std::string path, std::string bytes)
        : name(std::move(path)), content(std::move(bytes))
    {
    }
    bool read(std::string& bytes) override
    {
        bytes = content;
        return true;
    }
    bool writeAt(std::uint64_t offset, std::string_view bytes) override
    {
        std::string changed = content;
        // replace throws when the offset lies beyond the end, so the copy grows first, with zero
        // bytes in any gap. Writing "XYZ" at 2 into "abcd" makes it 5 long and gives "abXYZ".
        if (changed.size() < offset + bytes.size())
            changed.resize(offset + bytes.size());
        changed.replace(offset, bytes.size(), bytes);
        return store(std::move(changed));
    }
    bool setLength(std::uint64_t length) override
    {
        std::string changed = content;
        changed.resize(length);
        return store(std::move(changed));
    }

private:
    bool store(std::string changed)
    {
        // XATTR_REPLACE fails when the attribute was removed meanwhile, instead of making it
        // again. `content` changes only after success, so it still matches the last stored state
        // when a call fails.
        if (::setxattr(name.c_str(), streamAttribute, changed.data(), changed.size(),
                       XATTR_REPLACE) != 0)
            return false;
        content = std::move(changed);
        return true;
    }

    std::string name;
    std::string content;
};

}  // namespace

std::string posixPathBytes(const std::wstring& path)
{
    std::string out;
    for (wchar_t w : path) {
        auto c = static_cast<char32_t>(w);
        // Undoes the escape made in posixWidePath: U+DCE9 becomes the one byte E9, not a
        // three-byte sequence.
        if (c >= escapeBase + 0x80 && c <= escapeBase + 0xFF)
            out += static_cast<char>(c - escapeBase);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::wstring posixWidePath(std::string_view bytes)
{
    std::wstring out;
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        char32_t c = 0;
        std::size_t length = decodeUtf8(p, left, c);
        if (length == 0) {
            // Only one byte is consumed, and decoding resumes at the next: C3 28 gives U+DCC3 and
            // then "(". Bytes below 0x80 always decode, so the escape falls within U+DC80..U+DCFF.
            c = escapeBase + *p;
            length = 1;
        }
        out += static_cast<wchar_t>(c);
        p += length;
        left -= length;
    }
    return out;
}

PosixTagPlatform::PosixTagPlatform(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i)
        arguments.push_back(posixWidePath(argv[i]));
}

PosixTagPlatform::PosixTagPlatform(std::vector<std::wstring> arguments)
    : arguments(std::move(arguments))
{
}

std::vector<std::wstring> PosixTagPlatform::commandLineArguments() { return arguments; }

std::wstring PosixTagPlatform::executablePath()
{
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long path without an error and adds no terminator, so a completely
        // filled buffer may hold only part of it. The buffer then doubles, 256 to 512, and the
        // call is repeated.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return posixWidePath(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

FileStatus PosixTagPlatform::getLastWriteTime(const std::wstring& path, FileTime& time)
{
    struct stat info {};
    if (::stat(posixPathBytes(path).c_str(), &info) != 0)
        return absentOr(FileStatus::failed);
    // Nanoseconds since 1970: 5 s and 7 ns give 5,000,000,007. setLastWriteTime splits the number
    // the same way.
    time = static_cast<FileTime>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return FileStatus::ok;
}

bool PosixTagPlatform::setLastWriteTime(const std::wstring& path, FileTime time)
{
    FileTime seconds = time / 1'000'000'000;
    FileTime nanoseconds = time % 1'000'000'000;
    // Division rounds toward zero, but tv_nsec may not be negative. A time of -1 gives 0 s and -1
    // ns, which becomes -1 s and 999,999,999 ns.
    if (nanoseconds < 0) {
        nanoseconds += 1'000'000'000;
        --seconds;
    }
    struct timespec times[2]{};
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    return ::utimensat(AT_FDCWD, posixPathBytes(path).c_str(), times, 0) == 0;
}

FileStatus PosixTagPlatform::readTagStream(const std::wstring& path, std::string& bytes)
{
    return readAttribute(posixPathBytes(path), bytes);
}

FileStatus PosixTagPlatform::openTagStream(const std::wstring& path, StreamOpening how,
                                           std::unique_ptr<TagStreamAccess>& stream)
{
    std::string name = posixPathBytes(path);
    std::string content;
    // Read even for createNew, where a missing attribute leaves `content` empty, matching the
    // empty attribute created below.
    FileStatus found = readAttribute(name, content);
    if (found == FileStatus::failed)
        return found;
    if (how == StreamOpening::existing && found == FileStatus::missing)
        return FileStatus::missing;
    if (how == StreamOpening::createNew) {
        if (found == FileStatus::ok)
            return FileStatus::present;
        // Never creates the file: setting an attribute of a missing path fails.
        if (::setxattr(name.c_str(), streamAttribute, "", 0, XATTR_CREATE) != 0)
            return errno == EEXIST ? FileStatus::present : absentOr(FileStatus::failed);
    }
    stream = std::make_unique<AttributeStream>(std::move(name), std::move(content));
    return FileStatus::ok;
}

FileStatus PosixTagPlatform::readFile(const std::wstring& path, std::string& bytes)
{
    int fd = ::open(posixPathBytes(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return absentOr(FileStatus::failed);
    bool ok = readWhole(fd, bytes);
    ::close(fd);
    return ok ? FileStatus::ok : FileStatus::failed;
}

bool PosixTagPlatform::replaceFile(const std::wstring& path, std::string_view bytes)
{
    std::string target = posixPathBytes(path);
    // Beside the target, so that rename stays within one file system and replaces the target in
    // one step. The process id keeps two running processes from sharing a temporary file.
    std::string temporary = target + "." + std::to_string(::getpid()) + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The data is flushed before the rename, so that after a crash the target's name does not lead
    // to content that never reached the disk.
    bool ok = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing failed; its own error counts as a
    // failure too.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    // The target still holds its old content here; only the temporary file is removed.
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

std::wstring PosixTagPlatform::pathFromLineBytes(std::string_view bytes)
{
    return posixWidePath(bytes);
}

// Through UTF-8, which holds every code point the units name; a lone surrogate becomes U+FFFD.
std::wstring PosixTagPlatform::pathFromUtf16(std::u16string_view units)
{
    // A surrogate pair ends up as a single wchar_t: D83D DE00 becomes U+1F600.
    return posixWidePath(pelloran::textConverter().toUtf8(units));
}

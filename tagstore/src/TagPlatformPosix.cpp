/*
 * Stores a file's tags in one extended attribute and supplies the plain-file, time and locking
 * calls around it. Wide paths are turned into bytes before each system call, and a failing call's
 * errno is turned at once into a portable reason. An open stream works on its own copy of the
 * attribute, so a writer has to take the lock and then read again before it changes anything.
 * Out-arguments are assigned only after the work has succeeded. Both kinds of lock are polled
 * flocks that last as long as their descriptor.
 */
#include "tagstore/TagPlatform.h"
#include "tagstore/TextConverter.h"

#include "base/posix/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tagstore {

namespace {

constexpr const char* streamAttribute = "user.Tags";

// Bytes that are not valid UTF-8 travel as U+DC80..U+DCFF, so any path survives the round trip.
constexpr wchar_t escapeBase = 0xDC00;

// Each branch puts the high bits in the lead byte and six bits in each following byte: U+20AC
// becomes E2 82 AC, from 2, 02 and 2C.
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
    // The lead byte alone fixes the length. 80 to BF are continuation bytes, C0 and C1 could only
    // begin an overlong form, and F5 upwards would exceed U+10FFFF, so all of these give 0.
    std::size_t length = p[0] < 0x80                   ? 1
                         : p[0] >= 0xC2 && p[0] < 0xE0 ? 2
                         : p[0] >= 0xE0 && p[0] < 0xF0 ? 3
                         : p[0] >= 0xF0 && p[0] < 0xF5 ? 4
                                                       : 0;
    // A sequence cut off by the end of the input is refused here, before the loop could read past
    // `left`. The caller must pass at least one byte.
    if (length == 0 || length > left)
        return 0;
    // The mask keeps the lead byte's payload: 1F for length 2, 0F for 3 and 07 for 4.
    c = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Indexed by length, the least code point that needs that many bytes; E0 80 80 decodes to 0,
    // below 0x800, and is refused. Surrogates are refused too, so the bytes ED B2 80 never decode
    // to the escape U+DC80 but become three escapes, which turn back into the same three bytes.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// errno as a reason in the Windows numbering the portable side knows; anything else as a general
// failure.
SystemError mappedErrno(int error)
{
    switch (error) {
        case 0:
            return errorGeneralFailure;  // a failure that gave no reason
        case ENOENT:
        case ENODATA:
            return errorFileNotFound;
        case ENOTDIR:
            return errorPathNotFound;
        case EACCES:
        case EPERM:
            return errorAccessDenied;
        case EROFS:
            return errorWriteProtect;
        case EBUSY:
        case ETXTBSY:
            return errorSharingViolation;
        case EWOULDBLOCK:
            return errorLockViolation;
        case EEXIST:
            return errorFileExists;
        case ENOSPC:
        case EDQUOT:
        case E2BIG:
            return errorDiskFull;
        case ENOTSUP:
            return errorNotSupported;
        default:
            return errorGeneralFailure;
    }
}

// Call it directly after the failing call, since any later system call may overwrite errno.
Outcome lastFailure() { return Outcome(mappedErrno(errno)); }

// Reads to the end of the file in pieces and hands over `bytes` only when complete. On false the
// caller takes the reason from errno.
[[nodiscard]] bool readWhole(int fd, std::string& bytes)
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
    bytes = std::move(content);
    return true;
}

[[nodiscard]] bool writeWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write may accept fewer bytes than offered; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// missing when the last call failed because the path or attribute does not exist; failed
// otherwise. Either way with the reason.
FileOutcome absentOrFailed()
{
    const int error = errno;
    return {error == ENOENT || error == ENOTDIR || error == ENODATA ? FileStatus::missing
                                                                    : FileStatus::failed,
            mappedErrno(error)};
}

// Asks for the size first, then for the content. A missing file and a missing attribute both come
// back as `missing`.
FileOutcome readAttribute(const std::string& name, std::string& bytes)
{
    for (;;) {
        ssize_t size = ::getxattr(name.c_str(), streamAttribute, nullptr, 0);
        if (size < 0)
            return absentOrFailed();
        std::string content(static_cast<std::size_t>(size), '\0');
        ssize_t n = ::getxattr(name.c_str(), streamAttribute, content.data(), content.size());
        if (n < 0 && errno == ERANGE)
            continue;  // grew between the two calls
        if (n < 0)
            return absentOrFailed();
        // An attribute that shrank between the two calls yields fewer bytes than the buffer holds.
        content.resize(static_cast<std::size_t>(n));
        bytes = std::move(content);
        return {FileStatus::ok};
    }
}

// An exclusive flock on a descriptor of its own, polled until `patience` runs out; let go when
// the descriptor is closed.
class FlockHolder {
public:
    // A flock belongs to the open file description, so two holders exclude each other even within
    // one process, which is what keeps threads apart. An O_CREAT in `flags` makes the file when it
    // is absent.
    Outcome take(const std::string& name, int flags, std::chrono::milliseconds patience)
    {
        fd.reset(::open(name.c_str(), flags | O_CLOEXEC, 0666));
        if (!fd)
            return lastFailure();
        const auto deadline = std::chrono::steady_clock::now() + patience;
        // The pauses run 1, 2, 4, 8, 16, 16 ms and so on. With a patience of 20 ms the tries fall
        // at about 0, 1, 3, 7, 15 and 31 ms, and the one at 31 gives up.
        for (auto pause = std::chrono::milliseconds(1);;
             pause = std::min(pause * 2, std::chrono::milliseconds(16))) {
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
                return Outcome::success();
            if (errno != EWOULDBLOCK && errno != EINTR)
                return lastFailure();
            // Checked after a try, so even a patience of zero makes one attempt.
            if (std::chrono::steady_clock::now() >= deadline)
                return Outcome(errorLockViolation);
            std::this_thread::sleep_for(pause);
        }
    }

private:
    base::Descriptor fd;
};

// Gives the holder a virtual destructor, so that destroying the lock through HeldLock closes the
// descriptor.
class FlockLock : public HeldLock {
public:
    FlockHolder holder;
};

// The attribute as a stream: each change is made to a copy and stored whole, so the attribute
// holds either the bytes before a change or after it. Its content is the one last read, kept
// current by every change stored. The writers' lock is a flock on the file itself.
class AttributeStream : public TagStreamAccess {
public:
    AttributeStream(std::string path, std::string bytes)
        : name(std::move(path)), content(std::move(bytes))
    {
    }
    // Also refreshes the copy that writeAt and setLength start from. Without a read after
    // lockWriters, the next change would be built on the bytes seen at opening and would overwrite
    // what another writer stored in between.
    Outcome read(std::string& bytes) override
    {
        std::string now;
        const FileOutcome read = readAttribute(name, now);
        if (read != FileStatus::ok)
            return Outcome(read.error);
        content = std::move(now);
        bytes = content;
        return Outcome::success();
    }
    // Writing past the end fills the gap with zero bytes: "xy" at offset 5 of "abc" gives seven
    // bytes, with two zeros in the middle.
    Outcome writeAt(std::uint64_t offset, std::string_view bytes) override
    {
        std::string changed = content;
        if (changed.size() < offset + bytes.size())
            changed.resize(offset + bytes.size());
        changed.replace(offset, bytes.size(), bytes);
        return store(std::move(changed));
    }
    // A greater length pads with zero bytes, a smaller one cuts the end off.
    Outcome setLength(std::uint64_t length) override
    {
        std::string changed = content;
        changed.resize(length);
        return store(std::move(changed));
    }
    Outcome lockWriters(std::chrono::milliseconds patience) override
    {
        // Read-only is enough for a flock and also works on a directory, which cannot be opened
        // for writing.
        return writers.take(name, O_RDONLY, patience);
    }

private:
    Outcome store(std::string changed)
    {
        // XATTR_REPLACE makes the call fail when the attribute has been removed meanwhile, instead
        // of bringing it back. `content` changes only after success, so it still matches the last
        // stored state after a failure.
        if (::setxattr(name.c_str(), streamAttribute, changed.data(), changed.size(),
                       XATTR_REPLACE) != 0)
            return lastFailure();
        content = std::move(changed);
        return Outcome::success();
    }

    std::string name;
    std::string content;
    FlockHolder writers;
};

}  // namespace

std::string posixPathBytes(const std::wstring& path)
{
    std::string out;
    for (wchar_t w : path) {
        auto c = static_cast<char32_t>(w);
        // Only bytes from 80 upwards are ever escaped, as lower ones are valid UTF-8 by
        // themselves; hence the range starts at U+DC80.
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
            // Only one byte is consumed, so decoding resumes at the very next one: the bytes 61 FF
            // 62 become U+0061, U+DCFF, U+0062.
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
        // readlink cuts a long target without an error and adds no terminating zero. A completely
        // filled buffer may therefore be a cut one, and the call is repeated with twice the room,
        // 512 after 256.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return posixWidePath(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

FileOutcome PosixTagPlatform::getLastWriteTime(const std::wstring& path, FileTime& time)
{
    struct stat info {};
    if (::stat(posixPathBytes(path).c_str(), &info) != 0)
        return absentOrFailed();
    // tv_nsec counts forward even before 1970: half a second before it is -1 s plus 500,000,000
    // ns, giving -500,000,000.
    time = static_cast<FileTime>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return {FileStatus::ok};
}

Outcome PosixTagPlatform::setLastWriteTime(const std::wstring& path, FileTime time)
{
    FileTime seconds = time / 1'000'000'000;
    FileTime nanoseconds = time % 1'000'000'000;
    // Division truncates towards zero, but utimensat takes no negative nanoseconds. -500,000,000
    // splits into 0 and -500,000,000, which becomes -1 s and 500,000,000 ns, the pair that
    // getLastWriteTime started from.
    if (nanoseconds < 0) {
        nanoseconds += 1'000'000'000;
        --seconds;
    }
    struct timespec times[2]{};
    // Leaves the last-access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    if (::utimensat(AT_FDCWD, posixPathBytes(path).c_str(), times, 0) != 0)
        return lastFailure();
    return Outcome::success();
}

FileOutcome PosixTagPlatform::readTagStream(const std::wstring& path, std::string& bytes)
{
    return readAttribute(posixPathBytes(path), bytes);
}

// Reads the attribute first, both to learn whether it exists and to give the stream its starting
// content.
FileOutcome PosixTagPlatform::openTagStream(const std::wstring& path, StreamOpening how,
                                            std::unique_ptr<TagStreamAccess>& stream)
{
    std::string name = posixPathBytes(path);
    std::string content;
    FileOutcome found = readAttribute(name, content);
    if (found == FileStatus::failed)
        return found;
    if (how == StreamOpening::existing && found == FileStatus::missing)
        return found;
    if (how == StreamOpening::createNew) {
        if (found == FileStatus::ok)
            return {FileStatus::present, errorFileExists};
        // Never creates the file: setting an attribute of a missing path fails.
        if (::setxattr(name.c_str(), streamAttribute, "", 0, XATTR_CREATE) != 0)
            return errno == EEXIST ? FileOutcome{FileStatus::present, errorFileExists}
                                   : absentOrFailed();
    }
    stream = std::make_unique<AttributeStream>(std::move(name), std::move(content));
    return {FileStatus::ok};
}

// An attribute that is not there counts as a failure, with errorFileNotFound.
Outcome PosixTagPlatform::removeTagStream(const std::wstring& path)
{
    if (::removexattr(posixPathBytes(path).c_str(), streamAttribute) != 0)
        return lastFailure();
    return Outcome::success();
}

FileOutcome PosixTagPlatform::readFile(const std::wstring& path, std::string& bytes)
{
    const base::Descriptor file(::open(posixPathBytes(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return absentOrFailed();
    // Once the file is open, a failure is never `missing`. A directory, for example, opens but
    // cannot be read, and ends as `failed` with errorGeneralFailure.
    if (!readWhole(file.get(), bytes))
        return {FileStatus::failed, mappedErrno(errno)};
    return {FileStatus::ok};
}

// The new file takes the old one's permissions; one that nobody may write is read-only and left
// alone, as on Windows.
Outcome PosixTagPlatform::replaceFile(const std::wstring& path, std::string_view bytes)
{
    // The new file lies in the same directory because rename replaces in one step only within a
    // file system. The process id in its name keeps two processes from writing the same one.
    std::string target = posixPathBytes(path);
    std::string temporary = target + "." + std::to_string(::getpid()) + ".new";
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // Tests the write bits of owner, group and others together: 0444 leaves 0 and is refused, 0644
    // leaves 0200 and goes on. The check is needed because rename asks for permission on the
    // directory, not on the file.
    if (existed && (old.st_mode & 0222) == 0)
        return Outcome(errorFileReadOnly);
    base::Descriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file)
        return lastFailure();
    Outcome outcome = Outcome::success();
    // The data is forced to disk before the rename, so that a crash cannot leave the name on a
    // file whose content never arrived. fchmod is needed since the mode given to open is reduced
    // by the umask. The chain stops at the first failure, so errno belongs to that step.
    if (!writeWhole(file.get(), bytes) || ::fsync(file.get()) != 0 ||
        (existed && ::fchmod(file.get(), old.st_mode & 07777) != 0))
        outcome = lastFailure();
    // Closed here, not by the owner: a failing close may be the write's own failure.
    if (::close(file.release()) != 0 && outcome)
        outcome = lastFailure();
    if (outcome && ::rename(temporary.c_str(), target.c_str()) != 0)
        outcome = lastFailure();
    // Reached after a failed rename as well, so no failure leaves the new file behind on purpose;
    // the reason is already stored and unlink cannot disturb it.
    if (!outcome)
        ::unlink(temporary.c_str());
    return outcome;
}

// A lock file beside the path, left in place: removing it would let a third process lock a new
// file while a second still holds the old one.
Outcome PosixTagPlatform::lockAcrossProcesses(const std::wstring& path,
                                              std::chrono::milliseconds patience,
                                              std::unique_ptr<HeldLock>& lock)
{
    // The lock is not put on the file itself because replaceFile swaps in a new one: a process
    // waiting on the old file would then not exclude one that opens the new. If the wait runs out,
    // `held` closes its descriptor and `lock` stays unchanged.
    auto held = std::make_unique<FlockLock>();
    if (Outcome taken =
            held->holder.take(posixPathBytes(path) + ".lock", O_RDWR | O_CREAT, patience);
        !taken)
        return taken;
    lock = std::move(held);
    return Outcome::success();
}

// The words of the few reasons the POSIX side maps errno onto.
std::wstring systemErrorText(SystemError error)
{
    switch (error) {
        case errorFileNotFound:
            return L"The file does not exist.";
        case errorPathNotFound:
            return L"The path does not exist.";
        case errorAccessDenied:
            return L"Access is denied.";
        case errorWriteProtect:
            return L"The medium is write-protected.";
        case errorSharingViolation:
            return L"The file is in use by another program.";
        case errorLockViolation:
            return L"The file is locked by another program.";
        case errorNotSupported:
            return L"The file system does not support this.";
        case errorFileExists:
            return L"The file exists.";
        case errorDiskFull:
            return L"The disk is full.";
        case errorFileReadOnly:
            return L"The file is read-only.";
        default:
            // errorGeneralFailure has no words of its own and reads "system error 31".
            return L"system error " + std::to_wstring(error);
    }
}

std::wstring PosixTagPlatform::pathFromLineBytes(std::string_view bytes)
{
    // There is no ANSI code page on this side: bytes that are not UTF-8 are escaped, and
    // posixPathBytes later restores exactly the name in the list.
    return posixWidePath(bytes);
}

// Through UTF-8, which holds every code point the units name; a lone surrogate becomes U+FFFD.
std::wstring PosixTagPlatform::pathFromUtf16(std::u16string_view units)
{
    // A surrogate pair ends as one wide character: D83D DE00 becomes F0 9F 98 80 and then U+1F600.
    return posixWidePath(textConverter().toUtf8(units));
}

}  // namespace tagstore

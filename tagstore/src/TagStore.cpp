#include "tagstore/TagStore.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>

namespace tagstore {

namespace {

// Another editor's merge takes milliseconds, its flush of the new file on a busy disk may take
// seconds; a lock that a killed editor held is let go at once, so only a stuck one waits this out.
constexpr std::chrono::milliseconds knownTagsPatience{30000};

// The value a file writes for `tag`: a value the user typed wins; otherwise a file that carries the
// tag keeps its own, and one that gains it takes the catalogue's.
const std::string& valueFor(const TaggedFile& file, const Tag& tag)
{
    if (tag.valueTyped)
        return tag.value;
    auto own = file.ownValues.find(&tag);
    return own != file.ownValues.end() ? own->second : tag.value;
}

void appendItem(std::string& text, const std::string& name, const std::string& value)
{
    if (!text.empty())
        text += ' ';
    text += name;
    if (!value.empty()) {
        text += ':';
        text += value;
    }
}

std::string composeWith(const TaggedFile& file, const std::vector<const Tag*>& setOnAll)
{
    std::string text;
    for (const Tag* tag : file.tagRefs)
        if (tag->state == -1)
            appendItem(text, tag->name, valueFor(file, *tag));
    for (const Tag* tag : setOnAll)
        appendItem(text, tag->name, valueFor(file, *tag));
    return text;
}

std::vector<const Tag*> tagsSetOnAll(const Catalogue& catalogue)
{
    std::vector<const Tag*> set;
    for (const Tag& tag : catalogue)
        if (tag.state == 1)
            set.push_back(&tag);
    return set;
}

// The first line of a stream read in text mode: up to the first LF, without a CR just before it.
// A zero byte that another program left in it reads as a blank, so the tags after it survive.
std::string firstLine(const std::string& bytes)
{
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (line.size() < bytes.size() && !line.empty() && line.back() == '\r')
        line.pop_back();
    std::replace(line.begin(), line.end(), '\0', ' ');
    return line;
}

}  // namespace

std::string composeFileText(const TaggedFile& file, const Catalogue& catalogue)
{
    return composeWith(file, tagsSetOnAll(catalogue));
}

std::wstring extendedPath(const std::wstring& path)
{
    if (path.find(L"\\\\?\\") != std::wstring::npos)
        return path;
    if (path.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

std::wstring tagStreamPath(const std::wstring& path) { return extendedPath(path) + L":Tags"; }

FileOutcome readTagText(TagPlatform& platform, const std::wstring& path, std::string& text)
{
    std::string bytes;
    const FileOutcome read = platform.readTagStream(path, bytes);
    if (read == FileStatus::ok)
        text = firstLine(bytes);
    else if (read == FileStatus::missing)
        text.clear();
    return read;
}

namespace {

bool isSeparator(wchar_t c, wchar_t separator)
{
    return c == separator || (separator == L'\\' && c == L'/');
}

// Length of the root that begins a Windows path ("\", "C:\", "\\server\share\", "\\?\C:\",
// "\\?\UNC\server\share\"), or 0 when it has none. Separators within it are kept.
std::size_t windowsRootLength(const std::wstring& path)
{
    auto sep = [&](std::size_t i) { return i < path.size() && isSeparator(path[i], L'\\'); };
    auto segmentEnd = [&](std::size_t i) {
        while (i < path.size() && !sep(i))
            ++i;
        return i;
    };
    std::size_t start = 0;
    bool server = false;
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        start = 4;
        server = path.compare(4, 4, L"UNC\\") == 0;
        if (server)
            start = 8;
    } else if (sep(0) && sep(1)) {
        start = 2;
        server = true;
    }
    if (server)
        return std::min(segmentEnd(segmentEnd(start) + 1) + 1, path.size());
    if (path.size() >= start + 2 && path[start + 1] == L':')
        return sep(start + 2) ? start + 3 : start + 2;
    if (start > 0)
        return std::min(segmentEnd(start) + 1, path.size());  // a volume name
    return sep(0) ? 1 : 0;
}

void appendUtf8Item(std::string& bytes, std::string_view name)
{
    bytes += name;
    bytes += "\r\n";
}

}  // namespace

std::wstring withoutTrailingSeparator(std::wstring path, wchar_t separator)
{
    std::size_t keep =
        separator == L'\\' ? windowsRootLength(path) : (path.starts_with(L"/") ? 1 : 0);
    while (path.size() > keep && isSeparator(path.back(), separator))
        path.pop_back();
    return path;
}

std::vector<std::string_view> knownTagNames(std::string_view bytes)
{
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        line = line.substr(0, line.find('\0'));
        if (!line.empty())
            names.push_back(line);
        start = end + 1;
    }
    return names;
}

std::vector<std::wstring> listFilePaths(std::string_view bytes, TagPlatform& platform,
                                        std::size_t* zeroLines)
{
    // CR and LF both end a line, so that no path ends in a stray CR of a doubled line end.
    std::vector<std::wstring> paths;
    auto holdsZero = [&](bool zero) {
        if (zero && zeroLines)
            ++*zeroLines;
        return zero;
    };
    const bool utf16le = bytes.starts_with("\xFF\xFE");
    const bool utf16be = bytes.starts_with("\xFE\xFF");
    if (utf16le || utf16be) {
        std::u16string line;
        auto flush = [&] {
            if (!line.empty() && !holdsZero(line.find(u'\0') != std::u16string::npos))
                paths.push_back(platform.pathFromUtf16(line));
            line.clear();
        };
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            auto first = static_cast<unsigned char>(bytes[i]);
            auto second = static_cast<unsigned char>(bytes[i + 1]);
            auto unit =
                static_cast<char16_t>(utf16le ? first | (second << 8) : (first << 8) | second);
            if (unit == u'\n' || unit == u'\r')
                flush();
            else
                line += unit;
        }
        flush();
        return paths;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && !holdsZero(line.find('\0') != std::string_view::npos))
            paths.push_back(platform.pathFromLineBytes(line));
        start = end + 1;
    }
    return paths;
}

std::vector<std::wstring> splitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> arguments;
    std::size_t i = 0;
    auto blank = [&] { return line[i] == L' ' || line[i] == L'\t'; };
    for (;;) {
        while (i < line.size() && blank())
            ++i;
        if (i == line.size())
            return arguments;
        std::wstring argument;
        bool quoted = false;
        for (; i < line.size() && (quoted || !blank()); ++i) {
            if (line[i] == L'"')
                quoted = !quoted;
            else
                argument += line[i];
        }
        arguments.push_back(std::move(argument));
    }
}

namespace {

// Puts `text` into an open stream that holds `old`, ordered so that at every instant (a failure,
// a kill) the stream's first line is the old text or the new one; a reader's line ends at a bare
// LF. Growing: room first, the old text's own bytes untouched and a LF behind them, which is where
// a full volume fails (and is taken back); then the new text over the start in one write, which
// makes it the whole stream. Shrinking: the new text and a LF in one write, then the cut; a cut
// that fails leaves the old rest on later, unread lines. Bytes equal to the old ones are not
// written again. `wrote` tells whether anything was written.
TagWriteOutcome putText(TagStreamAccess& stream, const std::string& old, std::string_view text,
                        bool& wrote)
{
    std::string body(text);
    if (text.size() < old.size())
        body += '\n';
    if (body.size() > old.size()) {
        std::string room(body.size() - old.size(), ' ');
        room.front() = '\n';
        wrote = true;
        if (Outcome made = stream.writeAt(old.size(), room); !made) {
            // A cut that fails leaves filler behind the old first line, which reads the same.
            (void)stream.setLength(old.size());
            return {TagWriteProblem::writeFailed, made.error};
        }
    }
    const std::size_t overlap = std::min(body.size(), old.size());
    const std::size_t differs = static_cast<std::size_t>(
        std::mismatch(body.begin(), body.begin() + overlap, old.begin()).first - body.begin());
    if (differs < body.size()) {
        wrote = true;
        if (Outcome put = stream.writeAt(differs, std::string_view(body).substr(differs)); !put) {
            if (body.size() > old.size())  // as above: what stays behind the first line is filler
                (void)stream.setLength(old.size());
            return {TagWriteProblem::writeFailed, put.error};
        }
    }
    if (text.size() < old.size()) {
        wrote = true;
        (void)stream.setLength(text.size());  // on failure the new text still is the first line
    }
    return {};
}

// Whether a stream that cannot be opened for writing (a volume that takes no writes) already
// holds `text`, or holds nothing where `text` is empty, so that no write is needed.
bool alreadyHolds(TagPlatform& platform, const std::wstring& path,
                  const std::optional<std::string>* expected, std::string_view text)
{
    std::string current;
    switch (platform.readTagStream(path, current)) {
        case FileStatus::ok:
            return current == text;
        case FileStatus::missing:
            return text.empty() && (!expected || !*expected);
        default:
            return false;
    }
}

// Opens the stream as `expected` says (or in whatever state it is in), so that `created` tells
// whether this call made it.
FileOutcome openFor(TagPlatform& platform, const std::wstring& path,
                    const std::optional<std::string>* expected,
                    std::unique_ptr<TagStreamAccess>& stream, bool& created, bool& asExpected)
{
    FileOutcome opened;
    if (expected) {
        opened = platform.openTagStream(
            path, *expected ? StreamOpening::existing : StreamOpening::createNew, stream);
        asExpected = opened == FileStatus::ok;
        created = asExpected && !*expected;
        if (opened == FileStatus::present)
            opened = platform.openTagStream(path, StreamOpening::existing, stream);
        return opened;
    }
    // Whatever is there is replaced; a stream made or removed between the two tries is met by
    // the other.
    for (int attempt = 0; attempt < 2; ++attempt) {
        opened = platform.openTagStream(path, StreamOpening::existing, stream);
        if (opened != FileStatus::missing)
            break;
        opened = platform.openTagStream(path, StreamOpening::createNew, stream);
        created = opened == FileStatus::ok;
        if (opened != FileStatus::present)
            break;
    }
    return opened;
}

TagWriteOutcome openAndPut(TagPlatform& platform, const std::wstring& path,
                           const std::optional<std::string>* expected, std::string_view text,
                           bool& changed)
{
    std::unique_ptr<TagStreamAccess> stream;
    // A stream that holds neither what was expected nor the text itself was changed meanwhile; one
    // that already holds the text (an earlier write to the same file under another spelling of its
    // path) is done, even where no stream was expected.
    bool created = false;
    bool asExpected = false;
    const FileOutcome opened = openFor(platform, path, expected, stream, created, asExpected);
    changed = created;
    if (expected && (opened == FileStatus::missing || opened == FileStatus::present))
        return {TagWriteProblem::changedMeanwhile};
    if (opened != FileStatus::ok || !stream) {
        if (alreadyHolds(platform, path, expected, text))
            return {};
        return {TagWriteProblem::writeFailed, opened.error};
    }
    // A stream this call made and that another writer holds now is that writer's to fill.
    if (Outcome locked = stream->lockWriters(writerPatience); !locked)
        return {TagWriteProblem::streamInUse, locked.error};
    std::string current;
    TagWriteOutcome outcome;
    if (Outcome read = stream->read(current); !read) {
        outcome = {TagWriteProblem::streamUnreadable, read.error};
    } else if (expected && current != text &&
               !(asExpected && current == (*expected ? **expected : std::string()))) {
        return {TagWriteProblem::changedMeanwhile};
    } else {
        bool wrote = false;
        outcome = putText(*stream, current, text, wrote);
        changed = changed || wrote;
    }
    // Taken back while the stream is still held, so that no other writer meets it half made.
    // One that cannot be taken back stays empty or holds filler, which reads as no tags.
    if (outcome.problem != TagWriteProblem::none && created && current.empty())
        (void)platform.removeTagStream(path);
    return outcome;
}

TagWriteOutcome writeWithTime(TagPlatform& platform, const std::wstring& path,
                              const std::optional<std::string>* expected, std::string_view text,
                              FileTime& time)
{
    const FileOutcome timed = platform.getLastWriteTime(path, time);
    switch (timed) {
        case FileStatus::ok:
            break;
        case FileStatus::missing:
            return {TagWriteProblem::fileMissing, timed.error};
        default:
            return {TagWriteProblem::timeUnreadable, timed.error};
    }
    // The stream is closed before the time is set back: closing a written stream may touch it.
    // Where nothing was written, the time is as it was.
    bool changed = false;
    TagWriteOutcome outcome = openAndPut(platform, path, expected, text, changed);
    if (!changed)
        return outcome;
    if (Outcome restored = platform.setLastWriteTime(path, time);
        !restored && outcome.problem == TagWriteProblem::none)
        outcome = {TagWriteProblem::timeNotRestored, restored.error};
    return outcome;
}

}  // namespace

TagWriteOutcome writeTagText(TagPlatform& platform, const std::wstring& path, std::string_view text)
{
    FileTime time{};
    return writeWithTime(platform, path, nullptr, text, time);
}

TagWriteOutcome writeTagTextIfUnchanged(TagPlatform& platform, const std::wstring& path,
                                        const std::optional<std::string>& expected,
                                        std::string_view text, FileTime& time)
{
    return writeWithTime(platform, path, &expected, text, time);
}

TagStore::TagStore(TagPlatform& system) : platform(system) {}

void TagStore::load()
{
    std::wstring exe = platform.executablePath();
    std::size_t cut = exe.rfind(platform.pathSeparator());
    exeDir = cut == std::wstring::npos ? std::wstring() : exe.substr(0, cut);
    loadFiles();
    normalizeStates();
    loadRecentTags();
}

void TagStore::loadFiles()
{
    std::vector<std::wstring> args = platform.commandLineArguments();
    for (std::size_t i = 1; i < args.size(); ++i)
        addArgument(args[i], true);
}

void TagStore::addArgument(const std::wstring& argument, bool listAllowed)
{
    TaggedFile file;
    file.path = withoutTrailingSeparator(argument, platform.pathSeparator());
    // One question per path: its time tells whether it exists as well.
    const FileOutcome timed = platform.getLastWriteTime(file.path, file.lastWriteTime);
    switch (timed) {
        case FileStatus::ok:
            if (FileOutcome read = readFileTags(file); read == FileStatus::ok)
                files.push_back(std::move(file));
            else
                noteUnwritten(file.path, TagWriteProblem::streamUnreadable, read.error);
            return;
        case FileStatus::missing:
            break;
        default:
            noteUnwritten(file.path, TagWriteProblem::timeUnreadable, timed.error);
            return;
    }
    // A path that exists wins over a list file of the same name without its "@".
    std::string list;
    if (listAllowed && argument.starts_with(L'@') &&
        platform.readFile(argument.substr(1), list) == FileStatus::ok) {
        std::size_t zeroLines = 0;
        for (const std::wstring& path : listFilePaths(list, platform, &zeroLines))
            addArgument(path, false);
        for (std::size_t i = 0; i < zeroLines; ++i)
            noteUnwritten(argument.substr(1), TagWriteProblem::listLineWithZero);
    }
}

void TagStore::noteUnwritten(const std::wstring& path, TagWriteProblem problem, SystemError error)
{
    unwritten.push_back({path, problem, error});
}

void TagStore::normalizeStates()
{
    auto n = static_cast<std::int64_t>(files.size());
    for (Tag& tag : catalogue) {
        if (tag.state == n)
            tag.state = 1;
        else if (tag.state != 0)
            tag.state = -1;
    }
}

FileOutcome TagStore::readFileTags(TaggedFile& file)
{
    std::string bytes;
    const FileOutcome read = platform.readTagStream(file.path, bytes);
    switch (read) {
        case FileStatus::ok:
            break;
        case FileStatus::missing:
            return {FileStatus::ok};
        default:
            return read;
    }
    Catalogue::iterator firstNew;
    catalogue.parseTagText(firstLine(bytes).c_str(), firstNew, &file.tagRefs, &file.ownValues);
    file.streamBytes = std::move(bytes);
    return read;
}

TagWriteOutcome TagStore::writeFileTags(TaggedFile& file)
{
    return writeFileTags(file, tagsSetOnAll(catalogue));
}

TagWriteOutcome TagStore::writeFileTags(TaggedFile& file, const std::vector<const Tag*>& setOnAll)
{
    // The time restored is the file's time right now, so a change another program made since the
    // load keeps its own time.
    const std::string text = composeWith(file, setOnAll);
    const TagWriteOutcome outcome =
        writeTagTextIfUnchanged(platform, file.path, file.streamBytes, text, file.lastWriteTime);
    if (outcome.problem != TagWriteProblem::none)
        noteUnwritten(file.path, outcome.problem, outcome.error);
    return outcome;
}

const std::vector<UnwrittenFile>& TagStore::commit()
{
    std::vector<const Tag*> setOnAll = tagsSetOnAll(catalogue);
    for (TaggedFile& file : files)
        (void)writeFileTags(file, setOnAll);  // noted in `unwritten`
    saveRecentTags();
    return unwritten;
}

std::wstring TagStore::recentTagsPath() const
{
    return exeDir + platform.pathSeparator() + L"recent_tags.ini";
}

void TagStore::loadRecentTags()
{
    std::string bytes;
    if (exeDir.empty())
        return;
    const FileOutcome read = platform.readFile(recentTagsPath(), bytes);
    knownTagsUnreadable = read == FileStatus::failed;
    knownTagsError = read.error;
    for (std::string_view name : knownTagNames(bytes))
        catalogue.addTag(name, 0);
}

void TagStore::saveRecentTags()
{
    if (exeDir.empty())
        return;
    const std::wstring path = recentTagsPath();
    if (knownTagsUnreadable) {
        noteUnwritten(path, TagWriteProblem::knownTagsUnreadable, knownTagsError);
        return;
    }
    // Bytes that would not change need neither the lock nor a write, which a volume that takes no
    // writes could not give; a file not there yet is made, even empty.
    std::string now;
    std::string bytes;
    if (!mergeKnownTags(path, now, bytes))
        return;
    replaceLocked(path, [&](std::string& merged) { return mergeKnownTags(path, now, merged); });
}

void TagStore::replaceLocked(const std::wstring& path,
                             const std::function<bool(std::string&)>& compose)
{
    std::unique_ptr<HeldLock> held;
    if (Outcome locked = platform.lockAcrossProcesses(path, knownTagsPatience, held); !locked) {
        noteUnwritten(path, TagWriteProblem::writeFailed, locked.error);
        return;
    }
    std::string bytes;
    if (!compose(bytes))
        return;
    if (Outcome replaced = platform.replaceFile(path, bytes); !replaced)
        noteUnwritten(path,
                      replaced.error == errorFileReadOnly ? TagWriteProblem::knownTagsReadOnly
                                                          : TagWriteProblem::writeFailed,
                      replaced.error);
}

std::wstring TagStore::layoutPath() const
{
    return exeDir + platform.pathSeparator() + L"pelloran.ini";
}

std::string TagStore::loadLayout()
{
    std::string bytes;
    if (!exeDir.empty())
        static_cast<void>(platform.readFile(layoutPath(), bytes));  // unreadable: as without
    return bytes;
}

void TagStore::saveLayout(std::string_view bytes)
{
    if (exeDir.empty())
        return;
    const std::wstring path = layoutPath();
    std::string now;
    if (platform.readFile(path, now) == FileStatus::ok && now == bytes)
        return;
    replaceLocked(path, [bytes](std::string& out) {
        out.assign(bytes);
        return true;
    });
}

void TagStore::forget(Tag& tag)
{
    tag.state = 0;
    tag.forgotten = true;
}

void TagStore::remember(Tag& tag) { tag.forgotten = false; }

bool TagStore::mergeKnownTags(const std::wstring& path, std::string& now, std::string& merged)
{
    now.clear();
    const FileOutcome read = platform.readFile(path, now);
    if (read == FileStatus::failed) {
        noteUnwritten(path, TagWriteProblem::knownTagsUnreadable, read.error);
        return false;
    }
    merged.clear();
    for (const Tag& tag : catalogue)
        if (!tag.forgotten)
            appendUtf8Item(merged, tag.name);
    // Names another run remembered meanwhile stay, after ours; a forgotten one is ours, so it
    // does not come back from there.
    std::unordered_set<std::string_view> added;
    for (std::string_view name : knownTagNames(now))
        if (!catalogue.find(name) && added.insert(name).second)
            appendUtf8Item(merged, name);
    return read != FileStatus::ok || merged != now;
}

}  // namespace tagstore

#include "tagstore/TagStore.h"

#include <algorithm>
#include <unordered_set>

namespace {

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
std::string firstLine(const std::string& bytes)
{
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (line.size() < bytes.size() && !line.empty() && line.back() == '\r')
        line.pop_back();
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

FileStatus readTagText(TagPlatform& platform, const std::wstring& path, std::string& text)
{
    std::string bytes;
    const FileStatus read = platform.readTagStream(path, bytes);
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

std::vector<std::wstring> listFilePaths(std::string_view bytes, TagPlatform& platform)
{
    // CR and LF both end a line, so that no path ends in a stray CR of a doubled line end.
    std::vector<std::wstring> paths;
    const bool utf16le = bytes.starts_with("\xFF\xFE");
    const bool utf16be = bytes.starts_with("\xFE\xFF");
    if (utf16le || utf16be) {
        std::u16string line;
        auto flush = [&] {
            if (!line.empty())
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
        if (end > start)
            paths.push_back(platform.pathFromLineBytes(bytes.substr(start, end - start)));
        start = end + 1;
    }
    return paths;
}

namespace {

// Puts `text` into an open stream that holds `old`, so that every failure leaves a stream whose
// first line is either the old text or the new one. Growing: the bytes beyond the old end first,
// which is where a full volume fails, and taken back when they fail; then the bytes over the old
// ones. Shrinking: the text with a line end behind it, then the cut, so that a cut that fails
// leaves the old rest on later, unread lines. Bytes equal to the old ones are not written again.
TagWriteProblem putText(TagStreamAccess& stream, const std::string& old, std::string_view text)
{
    std::string body(text);
    if (text.size() < old.size())
        body += "\r\n";
    const std::size_t overlap = std::min(body.size(), old.size());
    const bool grows = body.size() > old.size();
    if (grows && !stream.writeAt(old.size(), std::string_view(body).substr(old.size()))) {
        stream.setLength(old.size());
        return TagWriteProblem::writeFailed;
    }
    const std::size_t differs = static_cast<std::size_t>(
        std::mismatch(body.begin(), body.begin() + overlap, old.begin()).first - body.begin());
    if (differs < overlap &&
        !stream.writeAt(differs, std::string_view(body).substr(differs, overlap - differs))) {
        if (grows)
            stream.setLength(old.size());
        return TagWriteProblem::writeFailed;
    }
    if (text.size() < old.size())
        stream.setLength(text.size());  // on failure the new text still is the first line
    return TagWriteProblem::none;
}

TagWriteProblem openAndPut(TagPlatform& platform, const std::wstring& path,
                           const std::optional<std::string>* expected, std::string_view text)
{
    std::unique_ptr<TagStreamAccess> stream;
    FileStatus opened = FileStatus::failed;
    // A stream that holds neither what was expected nor the text itself was changed meanwhile; one
    // that already holds the text (an earlier write to the same file under another spelling of its
    // path) is done, even where no stream was expected.
    bool asExpected = false;
    if (expected) {
        opened = platform.openTagStream(
            path, *expected ? StreamOpening::existing : StreamOpening::createNew, stream);
        asExpected = opened == FileStatus::ok;
        if (opened == FileStatus::present)
            opened = platform.openTagStream(path, StreamOpening::existing, stream);
        if (opened == FileStatus::missing || opened == FileStatus::present)
            return TagWriteProblem::changedMeanwhile;
    } else {
        // Whatever is there is replaced; a stream made or removed between the two tries is met by
        // the other.
        for (int attempt = 0; attempt < 2; ++attempt) {
            opened = platform.openTagStream(path, StreamOpening::existing, stream);
            if (opened != FileStatus::missing)
                break;
            opened = platform.openTagStream(path, StreamOpening::createNew, stream);
            if (opened != FileStatus::present)
                break;
        }
    }
    if (opened != FileStatus::ok || !stream)
        return TagWriteProblem::writeFailed;
    std::string current;
    if (!stream->read(current))
        return TagWriteProblem::streamUnreadable;
    if (expected && current != text &&
        !(asExpected && current == (*expected ? **expected : std::string())))
        return TagWriteProblem::changedMeanwhile;
    return putText(*stream, current, text);
}

TagWriteProblem writeWithTime(TagPlatform& platform, const std::wstring& path,
                              const std::optional<std::string>* expected, std::string_view text,
                              FileTime& time)
{
    switch (platform.getLastWriteTime(path, time)) {
        case FileStatus::ok:
            break;
        case FileStatus::missing:
            return TagWriteProblem::fileMissing;
        default:
            return TagWriteProblem::timeUnreadable;
    }
    // The stream is closed before the time is set back: closing a written stream may touch it.
    TagWriteProblem problem = openAndPut(platform, path, expected, text);
    if (!platform.setLastWriteTime(path, time) && problem == TagWriteProblem::none)
        problem = TagWriteProblem::timeNotRestored;
    return problem;
}

}  // namespace

TagWriteProblem writeTagText(TagPlatform& platform, const std::wstring& path, std::string_view text)
{
    FileTime time{};
    return writeWithTime(platform, path, nullptr, text, time);
}

TagWriteProblem writeTagTextIfUnchanged(TagPlatform& platform, const std::wstring& path,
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
    switch (platform.getLastWriteTime(file.path, file.lastWriteTime)) {
        case FileStatus::ok:
            if (readFileTags(file))
                files.push_back(std::move(file));
            else
                noteUnwritten(file.path, TagWriteProblem::streamUnreadable);
            return;
        case FileStatus::missing:
            break;
        default:
            noteUnwritten(file.path, TagWriteProblem::timeUnreadable);
            return;
    }
    // A path that exists wins over a list file of the same name without its "@".
    std::string list;
    if (listAllowed && argument.starts_with(L'@') &&
        platform.readFile(argument.substr(1), list) == FileStatus::ok) {
        for (const std::wstring& path : listFilePaths(list, platform))
            addArgument(path, false);
    }
}

void TagStore::noteUnwritten(const std::wstring& path, TagWriteProblem problem)
{
    unwritten.push_back({path, problem});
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

bool TagStore::readFileTags(TaggedFile& file)
{
    std::string bytes;
    switch (platform.readTagStream(file.path, bytes)) {
        case FileStatus::ok:
            break;
        case FileStatus::missing:
            return true;
        default:
            return false;
    }
    Catalogue::iterator firstNew;
    catalogue.parseTagText(firstLine(bytes).c_str(), firstNew, &file.tagRefs, &file.ownValues);
    file.streamBytes = std::move(bytes);
    return true;
}

TagWriteProblem TagStore::writeFileTags(TaggedFile& file)
{
    return writeFileTags(file, tagsSetOnAll(catalogue));
}

TagWriteProblem TagStore::writeFileTags(TaggedFile& file, const std::vector<const Tag*>& setOnAll)
{
    // The time restored is the file's time right now, so a change another program made since the
    // load keeps its own time.
    const std::string text = composeWith(file, setOnAll);
    TagWriteProblem problem =
        writeTagTextIfUnchanged(platform, file.path, file.streamBytes, text, file.lastWriteTime);
    if (problem != TagWriteProblem::none)
        noteUnwritten(file.path, problem);
    return problem;
}

const std::vector<UnwrittenFile>& TagStore::commit()
{
    std::vector<const Tag*> setOnAll = tagsSetOnAll(catalogue);
    for (TaggedFile& file : files)
        writeFileTags(file, setOnAll);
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
    FileStatus read = platform.readFile(recentTagsPath(), bytes);
    knownTagsUnreadable = read == FileStatus::failed;
    for (std::string_view name : knownTagNames(bytes))
        catalogue.addTag(name, 0);
}

void TagStore::saveRecentTags()
{
    if (exeDir.empty())
        return;
    std::string now;
    if (knownTagsUnreadable || platform.readFile(recentTagsPath(), now) == FileStatus::failed) {
        noteUnwritten(recentTagsPath(), TagWriteProblem::knownTagsUnreadable);
        return;
    }
    std::string bytes;
    for (const Tag& tag : catalogue)
        appendUtf8Item(bytes, tag.name);
    // Names another run remembered meanwhile stay, after ours.
    std::unordered_set<std::string_view> added;
    for (std::string_view name : knownTagNames(now))
        if (!catalogue.find(name) && added.insert(name).second)
            appendUtf8Item(bytes, name);
    if (!platform.replaceFile(recentTagsPath(), bytes))
        noteUnwritten(recentTagsPath(), TagWriteProblem::writeFailed);
}

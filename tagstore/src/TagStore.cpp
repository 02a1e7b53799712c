#include "tagstore/TagStore.h"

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

bool readTagText(TagPlatform& platform, const std::wstring& path, std::string& text)
{
    std::string bytes;
    if (!platform.readTagStream(path, bytes))
        return false;
    text = firstLine(bytes);
    return true;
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
    for (std::size_t i = 1; i < args.size(); ++i) {
        TaggedFile file;
        file.path = args[i];
        // A path that cannot be tested or timed is left out like a missing one.
        if (!platform.exists(file.path) ||
            !platform.getLastWriteTime(file.path, file.lastWriteTime))
            continue;
        readFileTags(file);
        files.push_back(std::move(file));
    }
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

void TagStore::readFileTags(TaggedFile& file)
{
    std::string text;
    if (!readTagText(platform, file.path, text))
        return;
    Catalogue::iterator firstNew;
    catalogue.parseTagText(text.c_str(), firstNew, &file.tagRefs, &file.ownValues);
}

void TagStore::writeFileTags(TaggedFile& file) { writeFileTags(file, tagsSetOnAll(catalogue)); }

void TagStore::writeFileTags(TaggedFile& file, const std::vector<const Tag*>& setOnAll)
{
    // The time restored is the file's time right now, so a change another program made since the
    // load keeps its own time. When it cannot be read, the time read at load is used.
    platform.getLastWriteTime(file.path, file.lastWriteTime);
    platform.writeTagStream(file.path, composeWith(file, setOnAll));
    platform.setLastWriteTime(file.path, file.lastWriteTime);
}

void TagStore::commit()
{
    std::vector<const Tag*> setOnAll = tagsSetOnAll(catalogue);
    for (TaggedFile& file : files)
        writeFileTags(file, setOnAll);
    saveRecentTags();
}

std::wstring TagStore::recentTagsPath() const
{
    return exeDir + platform.pathSeparator() + L"recent_tags.ini";
}

void TagStore::loadRecentTags()
{
    std::string bytes;
    if (exeDir.empty() || !platform.readFile(recentTagsPath(), bytes))
        return;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        bool terminated = end != std::string::npos;
        if (!terminated)
            end = bytes.size();
        std::size_t length = end - start;
        if (terminated && length > 0 && bytes[end - 1] == '\r')
            --length;
        if (length > 0)
            catalogue.addTag(std::string_view(bytes).substr(start, length), 0);
        start = end + 1;
    }
}

void TagStore::saveRecentTags()
{
    if (exeDir.empty())
        return;
    std::string bytes;
    for (const Tag& tag : catalogue) {
        bytes += tag.name;
        bytes += "\r\n";
    }
    platform.writeFile(recentTagsPath(), bytes);
}

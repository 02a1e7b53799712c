// A whole load and commit over files held in memory: a commit with no change and a reload keep
// every file's names, values and every tag's state; after a commit with typed text no stream and no
// known name holds a zero byte or line end.
#include "FuzzCheck.h"
#include "tagstore/TagStore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace tagstore;

namespace {

// Files with a time and perhaps a stream, and plain files, all in memory; nothing ever fails.
class MemoryPlatform : public TagPlatform {
public:
    struct File {
        FileTime time = 0;
        // No value means the file has no stream, which is different from a stream of zero bytes.
        std::optional<std::string> stream;
    };

    std::vector<std::wstring> commandLineArguments() override { return arguments; }
    std::wstring executablePath() override { return L"/m/pelloran"; }
    wchar_t pathSeparator() const override { return L'/'; }
    FileOutcome getLastWriteTime(const std::wstring& path, FileTime& time) override
    {
        auto file = files.find(path);
        if (file == files.end())
            return FileStatus::missing;
        time = file->second.time;
        return FileStatus::ok;
    }
    Outcome setLastWriteTime(const std::wstring& path, FileTime time) override
    {
        // An unknown path gets a new entry here instead of an error. The checks at the end of the
        // run would then fail, since `times` has no such path.
        files[path].time = time;
        return Outcome::success();
    }
    FileOutcome readTagStream(const std::wstring& path, std::string& bytes) override
    {
        auto file = files.find(path);
        // An unknown file and a file without a stream give the same answer, so the caller can't
        // tell them apart.
        if (file == files.end() || !file->second.stream)
            return FileStatus::missing;
        bytes = *file->second.stream;
        return FileStatus::ok;
    }
    FileOutcome openTagStream(const std::wstring& path, StreamOpening how,
                              std::unique_ptr<TagStreamAccess>& stream) override
    {
        auto file = files.find(path);
        if (file == files.end())
            return FileStatus::missing;
        std::optional<std::string>& bytes = file->second.stream;
        // `existing` needs a stream and `createNew` needs none; past both checks a missing stream
        // starts empty, and one already there keeps its bytes, as opening doesn't truncate.
        if (how == StreamOpening::existing && !bytes)
            return FileStatus::missing;
        if (how == StreamOpening::createNew && bytes)
            return FileStatus::present;
        if (!bytes)
            bytes.emplace();
        // The stream edits the string inside the map entry directly. Adding other files doesn't
        // move it, but removeTagStream destroys it, so a stream must not be used after that call.
        stream = std::make_unique<Stream>(*bytes);
        return FileStatus::ok;
    }
    FileOutcome readFile(const std::wstring& path, std::string& bytes) override
    {
        auto file = plain.find(path);
        if (file == plain.end())
            return FileStatus::missing;
        bytes = file->second;
        return FileStatus::ok;
    }
    Outcome removeTagStream(const std::wstring& path) override
    {
        files[path].stream.reset();
        return Outcome::success();
    }
    Outcome replaceFile(const std::wstring& path, std::string_view bytes) override
    {
        plain[path] = std::string(bytes);
        return Outcome::success();
    }
    Outcome lockAcrossProcesses(const std::wstring&, std::chrono::milliseconds,
                                std::unique_ptr<HeldLock>&) override
    {
        // The lock pointer is left as the caller passed it.
        return Outcome::success();
    }
    std::wstring pathFromLineBytes(std::string_view bytes) override
    {
        // Each byte becomes one wide character with no UTF-8 decoding, so a two-byte letter gives
        // two characters.
        return std::wstring(bytes.begin(), bytes.end());
    }
    std::wstring pathFromUtf16(std::u16string_view units) override
    {
        return std::wstring(units.begin(), units.end());
    }

    std::vector<std::wstring> arguments{L"/m/pelloran"};
    std::map<std::wstring, File> files;
    std::map<std::wstring, std::string> plain;

private:
    class Stream : public TagStreamAccess {
    public:
        explicit Stream(std::string& content) : bytes(content) {}
        Outcome read(std::string& out) override
        {
            out = bytes;
            return Outcome::success();
        }
        Outcome writeAt(std::uint64_t offset, std::string_view data) override
        {
            // Growing first keeps `offset` within the string, where replace would otherwise throw.
            // Two bytes written at offset 5 of "abc" make 7 bytes, with zero bytes at 3 and 4. A
            // shorter write leaves the old tail until setLength cuts it.
            if (bytes.size() < offset + data.size())
                bytes.resize(offset + data.size());
            bytes.replace(offset, data.size(), data);
            return Outcome::success();
        }
        Outcome setLength(std::uint64_t length) override
        {
            bytes.resize(length);
            return Outcome::success();
        }
        Outcome lockWriters(std::chrono::milliseconds) override { return Outcome::success(); }

    private:
        std::string& bytes;
    };
};

// Per file the set of names and each name's value; per name its state.
struct Picture {
    std::vector<std::map<std::string, std::string>> files;
    std::map<std::string, int> states;
    bool operator==(const Picture&) const = default;
};

Picture pictureOf(const TagStore& store)
{
    Picture picture;
    for (const TaggedFile& file : store.files) {
        // Keyed by name, because tag pointers belong to one store and two stores are compared. The
        // order and repeats of a file's tags are lost here.
        std::map<std::string, std::string> tags;
        for (const Tag* tag : file.tagRefs) {
            auto own = file.ownValues.find(tag);
            // A tag with no value of its own looks the same as one whose value is empty.
            tags[tag->name] = own == file.ownValues.end() ? std::string() : own->second;
        }
        picture.files.push_back(tags);
    }
    // Takes in the whole catalogue, so tags that no file carries are compared too.
    for (const Tag& tag : store.catalogue)
        picture.states[tag.name] = tag.state;
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Parts separated by 0x01: the known-tags file, then up to eight files' streams (0x02 alone: no
    // stream), the last part is typed text.
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01) {
            parts.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(data[i]);
        }
    }
    // The text after the last 0x01 is a part as well, even when empty: "a", 0x01, "b", 0x01 gives
    // "a", "b" and an empty typed text.
    parts.push_back(part);
    // Two parts mean known tags and typed text with no file; ten leave eight for files.
    if (parts.size() < 2 || parts.size() > 10)
        return 0;

    MemoryPlatform platform;
    // This must be the path the store uses for its known tags, or the last loop would check the
    // untouched input.
    platform.plain[L"/m/recent_tags.ini"] = parts.front();
    std::map<std::wstring, FileTime> times;  // each file's time, which no commit may change
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        const std::wstring path = L"/m/f" + std::to_wstring(i);
        platform.arguments.push_back(path);
        MemoryPlatform::File& file = platform.files[path];
        // Each file gets a different time (1007, 2007 and so on), so a time set on the wrong file
        // shows.
        file.time = static_cast<FileTime>(i * 1000 + 7);
        times[path] = file.time;
        if (parts[i] != "\x02")
            file.stream = parts[i];
    }

    Picture loaded;
    {
        TagStore store(platform);
        store.load();
        // The picture copies names and values, so it can outlive this store.
        loaded = pictureOf(store);
        FUZZ_CHECK(store.commit().empty());
    }
    {
        // A new store over the same platform knows just what the first one left in the maps.
        TagStore store(platform);
        store.load();
        FUZZ_CHECK(pictureOf(store) == loaded);
        Catalogue::iterator firstNew;
        // Passed as a C string, so typed text stops at its first zero byte. The null means no
        // file's tag list is filled.
        store.catalogue.parseTagText(parts.back().c_str(), firstNew, nullptr);
        FUZZ_CHECK(store.commit().empty());
    }
    for (const auto& [path, file] : platform.files) {
        FUZZ_CHECK(file.stream && holdsNoLineEnd(file.stream->data(), file.stream->size()));
        // The count test comes first because `at` throws for a path that isn't there. Writing a
        // stream doesn't touch `time` here, so this tests the value the commit sets.
        FUZZ_CHECK(times.count(path) && file.time == times.at(path));
    }
    // The names are views, so the text they come from has to stay alive through the loop.
    const std::string& known = platform.plain[L"/m/recent_tags.ini"];
    for (std::string_view name : knownTagNames(known))
        FUZZ_CHECK(holdsNoLineEnd(name.data(), name.size()));
    return 0;
}

#pragma once
// The tag record, the catalogue of every tag known during one run, and the tag text parser.
//
// Conventions:
// - Names and values are byte strings holding UTF-8 exactly as stored; nothing here converts them.
// - The catalogue is append-only and node-based: an entry's address stays valid for the whole run,
//   so files and list rows hold plain `Tag*`. Iteration is insertion order. Never change an entry's
//   `name` after it is in the catalogue (it is the key of the look-up index).
// - A name is unique by exact, case-sensitive bytes; look-ups go through a hash index, not a scan.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tagstore {

struct Tag {
    std::string name;
    std::string value;        // empty: the tag has no value
    std::int32_t state = 0;   // while loading: number of files carrying it; then 1, 0 or -1
    bool valueTyped = false;  // the user gave this name a value during the run (see parseTagText);
                              // whoever sets `value` directly for the user sets this too
    bool forgotten = false;   // the user asked to forget the name: the known-tags file drops it
};

// The entries a file's text named, in text order; a name named twice is referenced twice.
using TagRefs = std::vector<Tag*>;

// A file's own value for every tag its text named; an empty string when the text gave none.
using TagValues = std::unordered_map<const Tag*, std::string>;

class Catalogue {
public:
    using iterator = std::list<Tag>::iterator;
    using const_iterator = std::list<Tag>::const_iterator;

    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    Catalogue(Catalogue&&) = default;
    Catalogue& operator=(Catalogue&&) = default;

    iterator begin() { return tags.begin(); }
    iterator end() { return tags.end(); }
    const_iterator begin() const { return tags.begin(); }
    const_iterator end() const { return tags.end(); }
    std::size_t size() const { return tags.size(); }
    bool empty() const { return tags.empty(); }

    // The entry named exactly `name`, or nullptr.
    Tag* find(std::string_view name) const;

    // Finds `name` or appends it (empty value, state = counted). A found entry's state rises by one
    // when `counted` is not 0; its value is never touched. `entry` (may be null) receives the entry.
    // Returns true when a new entry was appended.
    bool addTag(std::string_view name, int counted, Tag** entry = nullptr);

    // Parses one tag text (up to its zero byte) into the catalogue. `firstNew` receives the first
    // entry this call appended, or end() when it appended none; every entry from there to end() is
    // new, with state 1. With `refs` given, a name already known counts once per call however often
    // the text repeats it, so one call per file makes `state` the number of files carrying the tag;
    // with `refs` null the states of names already known are left alone.
    //
    // Values: a value in the text becomes the entry's catalogue value. With `refs` given the text is
    // a file's own text: the names are appended to `refs`, and `values` (if given) receives the
    // file's own value per name. With `refs` null the text is what the user typed: every value it
    // assigns marks the entry `valueTyped`, so the commit writes that value to every file carrying
    // the tag instead of each file's own value.
    void parseTagText(const char* text, iterator& firstNew, TagRefs* refs,
                      TagValues* values = nullptr);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::list<Tag> tags;
    std::unordered_map<std::string, Tag*, NameHash, std::equal_to<>> index;
};

}  // namespace tagstore

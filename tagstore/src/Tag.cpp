/*
 * Keeps one entry per tag name and turns tag text into such entries. parseTagText walks a
 * zero-terminated string with a small state machine; each finished name goes through find and
 * addTag, and a finished value is stored on the entry named last. The same parser serves a file's
 * text, where `refs` is given and every distinct name raises the entry's state by one, and typed
 * text, where `refs` is null and only new names are counted.
 */
#include "tagstore/Tag.h"

#include <unordered_set>

namespace tagstore {

Tag* Catalogue::find(std::string_view name) const
{
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Returns true only when the name was new. An existing entry's state rises by one if `counted` is
// not zero, whatever its size, and `entry` receives the entry in both cases.
bool Catalogue::addTag(std::string_view name, int counted, Tag** entry)
{
    Tag* tag = find(name);
    bool inserted = tag == nullptr;
    if (inserted) {
        tag = &tags.emplace_back(Tag{std::string(name), std::string(), counted});
        index.emplace(tag->name, tag);
    } else if (counted != 0) {
        ++tag->state;
    }
    if (entry)
        *entry = tag;
    return inserted;
}

namespace {

bool isNameChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Line ends separate like blanks: a value never carries one into a stream, where the next read
// would stop at it.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isAssign(unsigned char c) { return c == ':' || c == '='; }

enum class ParseState { BETWEEN, IN_NAME, AFTER_NAME, BEFORE_VALUE, IN_VALUE };

}  // namespace

void Catalogue::parseTagText(const char* text, iterator& firstNew, TagRefs* refs, TagValues* values)
{
    firstNew = tags.end();
    std::unordered_set<const Tag*> counted;
    Tag* current = nullptr;
    const char* tokenStart = text;
    ParseState state = ParseState::BETWEEN;

    auto completeName = [&](const char* p) {
        std::string_view name(tokenStart, static_cast<std::size_t>(p - tokenStart));
        // A file's text counts each name once; typed text counts only the names it appends.
        Tag* tag = find(name);
        // For the file text "rock rock" the first name counts 1 and the second 0, so one file
        // never raises a state twice.
        int count = tag == nullptr || (refs && counted.insert(tag).second) ? 1 : 0;
        if (addTag(name, count, &tag)) {
            counted.insert(tag);
            if (firstNew == tags.end())
                firstNew = std::prev(tags.end());
        }
        current = tag;
        if (refs)
            refs->push_back(tag);
        // A name without a value still gets an empty own value, but in "a=1 a" the second mention
        // leaves the 1 in place.
        if (refs && values)
            values->try_emplace(tag);
    };
    auto assignValue = [&](const char* p) {
        std::string value(tokenStart, static_cast<std::size_t>(p - tokenStart));
        if (refs && values)
            (*values)[current] = value;
        if (!refs)
            current->valueTyped = true;
        // The catalogue keeps the value parsed last, so a later file's value replaces an earlier
        // one's.
        current->value = std::move(value);
    };

    for (const char* p = text;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (state) {
            case ParseState::BETWEEN:
                if (isNameChar(c)) {
                    tokenStart = p;
                    state = ParseState::IN_NAME;
                }
                break;
            case ParseState::IN_NAME:
                if (!isNameChar(c)) {
                    completeName(p);
                    state = isAssign(c) ? ParseState::BEFORE_VALUE : ParseState::AFTER_NAME;
                }
                break;
            case ParseState::AFTER_NAME:
                if (isAssign(c)) {
                    state = ParseState::BEFORE_VALUE;
                } else if (isNameChar(c)) {
                    tokenStart = p;
                    state = ParseState::IN_NAME;
                }
                break;
            case ParseState::BEFORE_VALUE:
                // Blanks after the sign are skipped, so "a= b" gives a the value b; "a=" at the
                // end of the text leaves the old value alone.
                if (!isBlank(c) && c != 0) {
                    tokenStart = p;
                    state = ParseState::IN_VALUE;
                }
                break;
            case ParseState::IN_VALUE:
                if (isBlank(c) || c == 0) {
                    assignValue(p);
                    state = ParseState::BETWEEN;
                }
                break;
        }
        // Tested after the switch, so that the terminating zero first completes a name or value
        // still open.
        if (c == 0)
            return;
    }
}

}  // namespace tagstore

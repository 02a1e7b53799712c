/*
 * Examines typed tag text without touching the tag store. One function walks the bytes through a
 * small state machine and only answers whether a name would be cut or a character dropped; the
 * other runs the catalogue's own parser and lists what came out. The state machine has to follow
 * the same grammar as that parser, or the two disagree.
 */
#include "TypedTags.h"

#include "tagstore/Tag.h"

namespace pelloran {

namespace {

bool isNameByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isBlankByte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isAssignByte(unsigned char c) { return c == ':' || c == '='; }

}  // namespace

bool splitsNames(std::string_view typed)
{
    // The tag text parser's places: between tags, in a name, after one (where ':' or '=' may
    // still come), before a value and in it, where any character but a blank belongs.
    enum class At { between, name, afterName, beforeValue, value } at = At::between;
    // "to-do" stops at '-' inside a name and gives true; "a : b-c" gives false, since '-' then
    // lies in a value.
    for (const char byte : typed) {
        const auto c = static_cast<unsigned char>(byte);
        switch (at) {
            case At::between:
            case At::afterName:
                // An assign byte is accepted only after a name: "a :x" passes, ":x" gives true.
                if (isNameByte(c))
                    at = At::name;
                else if (at == At::afterName && isAssignByte(c))
                    at = At::beforeValue;
                else if (!isBlankByte(c))
                    return true;
                break;
            case At::name:
                if (isAssignByte(c))
                    at = At::beforeValue;
                else if (isBlankByte(c))
                    at = At::afterName;
                else if (!isNameByte(c))
                    return true;
                break;
            case At::beforeValue:
                if (!isBlankByte(c))
                    at = At::value;
                break;
            case At::value:
                if (isBlankByte(c))
                    at = At::between;
                break;
        }
    }
    return false;
}

std::vector<std::string> typedTags(std::string_view typed)
{
    // A local catalogue takes the parsed tags and is discarded on return.
    Catalogue catalogue;
    Catalogue::iterator firstNew;
    catalogue.parseTagText(std::string(typed).c_str(), firstNew, nullptr);
    std::vector<std::string> tags;
    for (const Tag& tag : catalogue)
        tags.push_back(tag.value.empty() ? tag.name : tag.name + ':' + tag.value);
    return tags;
}

}  // namespace pelloran

// The file-manager content plugin: the tags of a file as columns, search fields and an editable
// field. Every call reads the file's stream afresh through the tag store and closes it before it
// returns; nothing is cached and nothing is shared between calls but stateless objects, so the
// host may call from any number of threads at once. Only ContentSetValueW ever writes.
#include "ContentPlugin.h"
#include "FileTags.h"
#include "tagstore/TagPlatform.h"
#include "tagstore/TagStore.h"
#include "tagstore/TextConverter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

using namespace content;

namespace {

using pelloran::FileTags;
using pelloran::textConverter;

enum FieldIndex { FIELD_TAGS, FIELD_TAG_COUNT, FIELD_TAG_NAMES };

struct Field {
    const char* name;
    int type;
    int flags;
};

const Field fields[] = {
    {"Tags", ft_stringw, contflags_edit | contflags_fieldsearch},
    {"Tag count", ft_numeric_32, 0},
    {"Tag names", ft_stringw, 0},
};
constexpr int fieldCount = static_cast<int>(sizeof fields / sizeof fields[0]);

// The operators of the field search, in the order of ContentFindValueW's OperationIndex.
constexpr char searchOperators[] = "has !has";
enum Operator { OP_HAS, OP_HAS_NOT, OPERATOR_COUNT };

const Field* fieldAt(int index)
{
    return index >= 0 && index < fieldCount ? &fields[index] : nullptr;
}

// An exception must never reach the host (it would take the file manager down with it): the
// only one possible here is a failed allocation, answered as a failure of the call.
template <class Call>
int guarded(Call call) noexcept
{
    try {
        return call();
    } catch (...) {
        return ft_fileerror;
    }
}

// Copies `text` into a host buffer of `size` bytes, cut to fit, always zero-terminated.
void copyAnsi(char* buffer, int size, const char* text)
{
    if (!buffer || size <= 0)
        return;
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

std::wstring ansiToWide(const char* text)
{
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
    wide.pop_back();
    return wide;
}

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Puts a text into the host's buffer of `bytes` bytes: as much as fits with its zero, never half
// of a surrogate pair.
int putWide(void* buffer, int bytes, const std::wstring& text)
{
    const std::size_t units = bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(wchar_t) : 0;
    if (units == 0)
        return ft_fieldempty;
    std::size_t length = std::min(text.size(), units - 1);
    if (length < text.size() && length > 0 && isHighSurrogate(text[length - 1]))
        --length;
    auto* out = static_cast<wchar_t*>(buffer);
    std::memcpy(out, text.data(), length * sizeof(wchar_t));
    out[length] = L'\0';
    return ft_stringw;
}

// The ANSI form for old hosts, cut after the last whole character that fits with its zero.
int putAnsi(void* buffer, int bytes, const std::wstring& text)
{
    if (bytes <= 0)
        return ft_fieldempty;
    auto* out = static_cast<char*>(buffer);
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int units = isHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
        char character[16];
        const int length = WideCharToMultiByte(CP_ACP, 0, text.data() + i, units, character,
                                               sizeof character, nullptr, nullptr);
        if (length <= 0 ||
            used + static_cast<std::size_t>(length) + 1 > static_cast<std::size_t>(bytes))
            break;
        std::memcpy(out + used, character, static_cast<std::size_t>(length));
        used += static_cast<std::size_t>(length);
        i += static_cast<std::size_t>(units);
    }
    out[used] = '\0';
    return ft_string;
}

// A folder may be named with a trailing backslash ("C:\dir\"), as some tools do; its stream is
// the folder's own.
std::wstring fileOf(const std::wstring& path) { return withoutTrailingSeparator(path, L'\\'); }

// The file's tag text. Nothing when it cannot be had: the file is missing, or its stream is
// there but cannot be read. Only a stream that is not there means "no tags".
std::optional<std::string> readTags(const std::wstring& given)
{
    const std::wstring path = fileOf(given);
    TagPlatform& platform = systemPlatform();
    std::string text;
    FileTime time{};
    switch (readTagText(platform, path, text)) {
        case FileStatus::ok:
            return text;
        case FileStatus::missing:
            if (platform.getLastWriteTime(path, time) == FileStatus::ok)
                return text;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The editor's own safe write: the file is never created, a failure leaves the old text whole,
// and the last-write time is set back to the tick.
bool writeTags(const std::wstring& path, const std::string& text)
{
    return writeTagText(systemPlatform(), fileOf(path), text) == TagWriteProblem::none;
}

// One field of one file, as text or number, or the error result.
struct Value {
    int type;
    std::wstring text;
    std::int32_t number;
};

Value valueOf(const std::wstring& path, int field)
{
    std::optional<std::string> text = readTags(path);
    if (!text)
        return {ft_fileerror, {}, 0};
    const FileTags tags(std::move(*text));
    switch (field) {
        case FIELD_TAGS:
            if (tags.empty())
                return {ft_fieldempty, {}, 0};
            return {ft_stringw, textConverter().toWide(tags.text()), 0};
        case FIELD_TAG_COUNT:
            return {ft_numeric_32, {}, tags.nameCount()};
        case FIELD_TAG_NAMES:
            if (tags.empty())
                return {ft_fieldempty, {}, 0};
            return {ft_stringw, textConverter().toWide(tags.blankedNames()), 0};
    }
    return {ft_nosuchfield, {}, 0};
}

int putNumber(void* buffer, int bytes, std::int32_t number)
{
    if (bytes < static_cast<int>(sizeof number))
        return ft_fieldempty;
    std::memcpy(buffer, &number, sizeof number);
    return ft_numeric_32;
}

template <class PutText>
int getValue(const std::wstring& path, int field, void* buffer, int bytes, PutText putText)
{
    if (!fieldAt(field))
        return ft_nosuchfield;
    if (!buffer)
        return ft_fileerror;
    const Value value = valueOf(path, field);
    if (value.type == ft_stringw)
        return putText(buffer, bytes, value.text);
    if (value.type == ft_numeric_32)
        return putNumber(buffer, bytes, value.number);
    return value.type;
}

// The text a host hands over for a string field, wide or ANSI; nothing for other types.
std::optional<std::wstring> typedText(int type, const void* value)
{
    if (!value)
        return std::nullopt;
    if (type == ft_stringw)
        return std::wstring(static_cast<const wchar_t*>(value));
    if (type == ft_string)
        return ansiToWide(static_cast<const char*>(value));
    return std::nullopt;
}

std::optional<std::wstring> searchText(int type, const void* value)
{
    if (!value || type != ft_stringw)
        return std::nullopt;
    const auto* search = static_cast<const StringSearchValue*>(value);
    if (search->wide)
        return std::wstring(search->wide);
    if (search->ansi)
        return ansiToWide(search->ansi);
    return std::nullopt;
}

}  // namespace

extern "C" {

int __stdcall ContentGetSupportedField(int FieldIndex, char* FieldName, char* Units, int maxlen)
{
    const Field* field = fieldAt(FieldIndex);
    if (!field)
        return ft_nomorefields;
    copyAnsi(FieldName, maxlen, field->name);
    copyAnsi(Units, maxlen, "");
    return field->type;
}

int __stdcall ContentGetSupportedFieldFlags(int FieldIndex)
{
    if (FieldIndex == -1) {
        int all = 0;
        for (const Field& field : fields)
            all |= field.flags;
        return all;
    }
    const Field* field = fieldAt(FieldIndex);
    return field ? field->flags : 0;
}

// Reading a stream is as fast as the host's own look at the file, so no field is ever delayed.
int __stdcall ContentGetValueW(WCHAR* FileName, int FieldIndex, int, void* FieldValue, int maxlen,
                               int)
{
    return guarded([&] {
        if (!FileName)
            return fieldAt(FieldIndex) ? ft_fileerror : ft_nosuchfield;
        return getValue(FileName, FieldIndex, FieldValue, maxlen, putWide);
    });
}

int __stdcall ContentGetValue(char* FileName, int FieldIndex, int, void* FieldValue, int maxlen,
                              int)
{
    return guarded([&] {
        if (!FileName)
            return fieldAt(FieldIndex) ? ft_fileerror : ft_nosuchfield;
        return getValue(ansiToWide(FileName), FieldIndex, FieldValue, maxlen, putAnsi);
    });
}

// The plugin keeps no settings, so the host's suggested ini file is not used.
void __stdcall ContentSetDefaultParams(ContentDefaultParamStruct*) {}

// The typed text replaces the file's tags, written as the editor would write them.
int __stdcall ContentSetValueW(WCHAR* FileName, int FieldIndex, int, int FieldType,
                               void* FieldValue, int)
{
    return guarded([&] {
        if (!FileName)
            return FieldIndex == -1 ? ft_setsuccess : ft_fileerror;  // the end of a batch
        if (FieldIndex != FIELD_TAGS)
            return ft_nosuchfield;
        const std::optional<std::wstring> typed = typedText(FieldType, FieldValue);
        if (!typed)
            return ft_nosuchfield;
        const std::string text =
            pelloran::composedTagText(textConverter().toUtf8(pelloran::singleLine(*typed)));
        return writeTags(FileName, text) ? ft_setsuccess : ft_fileerror;
    });
}

int __stdcall ContentGetSupportedOperators(int FieldIndex, char* FieldOperators, int maxlen)
{
    const Field* field = fieldAt(FieldIndex);
    if (!field || !(field->flags & contflags_fieldsearch) || !FieldOperators ||
        maxlen < static_cast<int>(sizeof searchOperators))
        return 0;
    std::memcpy(FieldOperators, searchOperators, sizeof searchOperators);
    return OPERATOR_COUNT;
}

// The search text is tag text: `has urgent` finds the files that carry the name "urgent" itself
// (not "urgently"), `has project:apollo` those whose "project" has that value.
int __stdcall ContentFindValueW(WCHAR* FileName, int FieldIndex, int, int OperationIndex,
                                int FieldType, int, void* FieldValue)
{
    return guarded([&] {
        if (FieldIndex != FIELD_TAGS || OperationIndex < 0 || OperationIndex >= OPERATOR_COUNT)
            return ft_nosuchfield;
        const std::optional<std::wstring> search = searchText(FieldType, FieldValue);
        if (!search)
            return ft_nosuchfield;
        if (!FileName)
            return ft_fileerror;
        std::optional<std::string> text = readTags(FileName);
        if (!text)
            return ft_fileerror;
        const bool has = FileTags(std::move(*text)).has(textConverter().toUtf8(*search));
        return has == (OperationIndex == OP_HAS) ? ft_found : ft_notfound;
    });
}

}  // extern "C"

#pragma once
// The one converter between the tag store's UTF-8 byte strings and the UTF-16 text of the windows.
//
// Conventions: UTF-8 without byte-order mark, code points up to U+10FFFF, surrogate pairs in UTF-16.
// Text met on the way is not trusted: a value written by another program or a hand-edited line of
// recent_tags.ini may hold bytes that are not UTF-8, and an edit box may hold an unpaired surrogate.
// Neither direction fails; each invalid sequence becomes one U+FFFD (a maximal ill-formed subpart in
// UTF-8, one lone surrogate in UTF-16), so the user sees where the text is damaged and the rest reads
// as written. Only display text goes through here: the stored bytes stay as they were.
//
// Portable: no <windows.h>. On Windows, where wchar_t is a UTF-16 unit, the wide overloads serve
// the window code directly.

#include <string>
#include <string_view>

namespace tagstore {

class TextConverter {
public:
    std::u16string toUtf16(std::string_view utf8) const;
    std::string toUtf8(std::u16string_view utf16) const;

#ifdef _WIN32
    std::wstring toWide(std::string_view utf8) const;
    std::string toUtf8(std::wstring_view utf16) const;
#endif
};

// The process-wide converter; it exists before the entry point runs and lives until the process ends.
const TextConverter& textConverter();

}  // namespace tagstore

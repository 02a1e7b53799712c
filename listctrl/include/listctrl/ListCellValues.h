#pragma once
// Values read from cells' stored texts, shared by the model, sorting and editing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "listctrl/ListTypes.h"

namespace listctrl {

/// The leading decimal integer of a text as the C library reads it, as a 32-bit value saturated
/// instead of overflowing (the native build's long has 64 bits, Windows' 32), 0 when there is none.
inline int32_t leadingInt32(std::wstring_view text)
{
    const long long value = std::wcstoll(std::wstring(text).c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

/// The parts of a date cell's stored text (YYYYMMDDhhmmss, shorter texts read as far as they go);
/// false for the empty text, which holds no date.
[[nodiscard]] inline bool readDateText(std::wstring_view text, ListDateTime& time)
{
    time = ListDateTime{};
    if (text.empty())
        return false;
    // Each field is read from its own fixed slice, so digits of the next field never run into it.
    auto field = [&text](size_t start, size_t length) -> uint16_t {
        if (start >= text.size())
            return 0;
        long value = std::wcstol(std::wstring(text.substr(start, length)).c_str(), nullptr, 10);
        return static_cast<uint16_t>(std::clamp<long>(value, 0, 0xFFFF));
    };
    time.wYear = field(0, 4);
    time.wMonth = field(4, 2);
    time.wDay = field(6, 2);
    time.wHour = field(8, 2);
    time.wMinute = field(10, 2);
    time.wSecond = field(12, 2);
    return true;
}

}  // namespace listctrl

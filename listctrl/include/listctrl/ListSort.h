#pragma once
// Sorting of CListImpl by a header click (included by ListImpl.h).
//
// Texts are ordered by their UTF-16 code units as unsigned 16-bit values, the first difference
// deciding and a prefix coming first: wcscmp's order where wchar_t is 16 bits. Where wchar_t holds
// 32-bit code points, a character above U+FFFF is compared through its surrogate pair, so both
// builds order every text alike. No case folding, no locale, no numbers.
//
// A column given another order (setColumnSort) sorts by value: each text is read once, the texts
// that hold no value come first in the order of texts, then the others by value (ties in any
// order, as with texts). A column with the program's own comparison (setColumnSortLess) sorts by
// it alone.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Assert.h"
#include "listctrl/ListCellValues.h"
#include "listctrl/ListImpl.h"

namespace listctrl {

/// Yields the UTF-16 code units of a wide text one by one, -1 at the end.
class Utf16Units {
public:
    /// Reads `units` from position `start` on.
    Utf16Units(std::wstring_view units, size_t start) : text(units), next(start) {}

    /// The next code unit, -1 at the end.
    int32_t take()
    {
        if (pendingTrail >= 0) {
            int32_t unit = pendingTrail;
            pendingTrail = -1;
            return unit;
        }
        if (next >= text.size())
            return -1;
        uint32_t c = static_cast<uint32_t>(text[next++]);
        if (c <= 0xFFFF)
            return static_cast<int32_t>(c);
        if (c > 0x10FFFF)
            return 0xFFFD;  // no UTF-16 form: reads as the replacement character
        c -= 0x10000;
        pendingTrail = static_cast<int32_t>(0xDC00 + (c & 0x3FF));
        return static_cast<int32_t>(0xD800 + (c >> 10));
    }

private:
    std::wstring_view text;
    size_t next;
    int32_t pendingTrail = -1;
};

/// < 0, 0 or > 0 as a orders before, with or after b.
inline int compareUtf16(std::wstring_view a, std::wstring_view b)
{
    size_t common = (std::min)(a.size(), b.size());
    size_t i = 0;
    while (i < common && a[i] == b[i])
        ++i;
    if constexpr (sizeof(wchar_t) == 2) {
        if (i < common)
            return static_cast<uint16_t>(a[i]) < static_cast<uint16_t>(b[i]) ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    } else {
        // Equal characters have equal code units, so the comparison goes on from the first difference.
        Utf16Units unitsA(a, i), unitsB(b, i);
        for (;;) {
            int32_t ua = unitsA.take(), ub = unitsB.take();
            if (ua != ub)
                return ua < ub ? -1 : 1;
            if (ua < 0)
                return 0;
        }
    }
}

namespace sortvalue {

inline size_t skipBlanks(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    return i;
}

/// The leading whole number after blanks ("12", "-3", " +7 pieces"), saturated at the 64-bit
/// range; false when the text does not begin with one.
inline bool wholeNumber(std::wstring_view text, int64_t& value)
{
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9')
        return false;
    // Gathered as a negative number, whose range is the larger one.
    constexpr int64_t lowest = (std::numeric_limits<int64_t>::min)();
    int64_t sum = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        const int digit = text[i] - L'0';
        sum = sum < (lowest + digit) / 10 ? lowest : sum * 10 - digit;
    }
    value = negative ? sum : (sum == lowest ? (std::numeric_limits<int64_t>::max)() : -sum);
    return true;
}

/// The leading decimal number after blanks, with '.' as its decimal point and an optional
/// exponent ("3.25", "-0.5", "1e3 g"); false when there is none or it is out of a double's range.
inline bool decimalNumber(std::wstring_view text, double& value)
{
    size_t i = skipBlanks(text);
    if (i < text.size() && text[i] == L'+')
        ++i;
    char digits[64];
    size_t length = 0;
    for (; i < text.size() && length < sizeof digits; ++i) {
        const wchar_t c = text[i];
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+' || c == L'e' ||
              c == L'E'))
            break;
        digits[length++] = static_cast<char>(c);
    }
    double read = 0;
    const std::from_chars_result result = std::from_chars(digits, digits + length, read);
    if (result.ec != std::errc() || !std::isfinite(read))
        return false;  // no number, or one beyond a double's range
    value = read;
    return true;
}

/// A date cell's stored text as one number that orders chronologically; false for no date.
inline bool date(std::wstring_view text, int64_t& value)
{
    ListDateTime t;
    if (!readDateText(text, t))
        return false;
    value =
        ((((int64_t{t.wYear} * 100 + t.wMonth) * 100 + t.wDay) * 100 + t.wHour) * 100 + t.wMinute) *
            100 +
        t.wSecond;
    return true;
}

/// The readings as function objects, so that a sort's loop calls them inline.
struct WholeNumber {
    /// Reads the leading whole number; false when the text holds none.
    bool operator()(std::wstring_view text, int64_t& value) const
    {
        return wholeNumber(text, value);
    }
};
/// Reads the leading decimal number.
struct DecimalNumber {
    /// Reads the leading decimal number; false when the text holds none.
    bool operator()(std::wstring_view text, double& value) const
    {
        return decimalNumber(text, value);
    }
};
/// Reads a date cell's stored date.
struct Date {
    /// Reads the date as YYYYMMDDhhmmss digits in one number; false when the text holds none.
    bool operator()(std::wstring_view text, int64_t& value) const { return date(text, value); }
};

/// Asks the processor to fetch the memory at `address` ahead of its use; nothing where the
/// compiler has no way to ask.
inline void prefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

/// A value as 64 bits whose unsigned order is the value's order, and the row it came from.
struct OrderedKey {
    uint64_t bits;  ///< the value's bits, in unsigned order
    size_t row;     ///< the row it was read from
};

inline uint64_t orderedBits(int64_t value)
{
    return static_cast<uint64_t>(value) ^ (uint64_t{1} << 63);
}

/// Negative numbers have their bits reversed, so that -2 orders before -1; NaN never comes here.
inline uint64_t orderedBits(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    constexpr uint64_t sign = uint64_t{1} << 63;
    return bits & sign ? ~bits : bits | sign;
}

/// Sorts the keys by their bits, 11 bits at a time from the least significant, each digit a stable
/// counting pass; digits that every key shares are passed over, so numbers of a narrow range take
/// few passes (three for any 33-bit range). Linear in the keys, where std::sort is n log n; without
/// memory for a second array it falls back to std::sort.
inline void sortKeys(std::vector<OrderedKey>& keys)
{
    constexpr int digitBits = 11, digits = (64 + digitBits - 1) / digitBits;
    constexpr size_t radix = size_t{1} << digitBits;
    std::vector<OrderedKey> other;
    std::vector<size_t> counts;
    try {
        other.resize(keys.size());
        counts.assign(digits * radix, 0);
    } catch (const std::bad_alloc&) {
        std::sort(keys.begin(), keys.end(),
                  [](const OrderedKey& a, const OrderedKey& b) { return a.bits < b.bits; });
        return;
    }
    // Digits counted from the smallest key up, so that a narrow range leaves its high digits 0.
    uint64_t lowest = ~uint64_t{0};
    for (const OrderedKey& key : keys)
        lowest = (std::min)(lowest, key.bits);
    auto digitOf = [lowest](uint64_t bits, int d) {
        return static_cast<size_t>((bits - lowest) >> (digitBits * d)) & (radix - 1);
    };
    for (const OrderedKey& key : keys)
        for (int d = 0; d < digits; ++d)
            ++counts[d * radix + digitOf(key.bits, d)];
    for (int d = 0; d < digits; ++d) {
        size_t* count = &counts[d * radix];
        if (std::find(count, count + radix, keys.size()) != count + radix)
            continue;  // one digit for every key: nothing to order by
        size_t start = 0;
        for (size_t digit = 0; digit < radix; ++digit)
            start += std::exchange(count[digit], start);
        for (const OrderedKey& key : keys)
            other[count[digitOf(key.bits, d)]++] = key;
        keys.swap(other);
    }
}

/// Two texts in a by-value order, each read anew: for rows that are sorted without keys.
template <class Value, class ValueOf>
bool less(ValueOf& valueOf, std::wstring_view a, std::wstring_view b)
{
    Value va{}, vb{};
    const bool hasA = valueOf(a, va), hasB = valueOf(b, vb);
    if (hasA != hasB)
        return hasB;
    if (!hasA)
        return compareUtf16(a, b) < 0;
    return va < vb;
}

}  // namespace sortvalue

template <class T>
bool CListImpl<T>::sortColumn(int32_t position)
{
    int32_t index = columnIndexAt(position);
    host->beginWaitCursor();
    const int32_t rows = getItemCount();
    if (index == sortIndex) {
        sortAscending = !sortAscending;
        derived().reverseRows();
    } else {
        sortAscending = true;
        sortIndex = index;
        sortRowsByColumn(index);
    }
    PELLORAN_ASSERT(getItemCount() == rows);  // the storage reorders its rows, it keeps them all
    selection.clear();
    focusItem = -1;
    focusSubItem = -1;
    anchorItem = -1;
    tellChange(ListChange::rows, -1, -1);
    tellChange(ListChange::selection, -1, -1);
    tellChange(ListChange::focus, -1, -1);
    invalidateWindow();
    host->endWaitCursor();
    return true;
}

/// A row without a cell for the column sorts as an empty text.
template <class T>
void CListImpl<T>::sortRowsByText(int32_t index)
{
    derived().sortRows(
        index, [](std::wstring_view a, std::wstring_view b) { return compareUtf16(a, b) < 0; });
}

template <class T>
void CListImpl<T>::sortRowsByColumn(int32_t index)
{
    const CellColumn* column = columnByIndex(index);
    switch (column ? column->sort : ColumnSort::text) {
        case ColumnSort::wholeNumber:
            derived().template sortRowsByValue<int64_t>(index, sortvalue::WholeNumber{});
            return;
        case ColumnSort::decimalNumber:
            derived().template sortRowsByValue<double>(index, sortvalue::DecimalNumber{});
            return;
        case ColumnSort::date:
            derived().template sortRowsByValue<int64_t>(index, sortvalue::Date{});
            return;
        case ColumnSort::custom:
            if (column->sortLess) {
                derived().sortRows(
                    index, [&less = column->sortLess](std::wstring_view a, std::wstring_view b) {
                        return less(a, b);
                    });
                return;
            }
            break;
        case ColumnSort::text:
            break;
    }
    sortRowsByText(index);
}

}  // namespace listctrl

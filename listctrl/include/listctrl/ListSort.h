#pragma once
// Sorting of CListImpl by a header click (included by ListImpl.h).
//
// Texts are ordered by their UTF-16 code units as unsigned 16-bit values, the first difference
// deciding and a prefix coming first: wcscmp's order where wchar_t is 16 bits. Where wchar_t holds
// 32-bit code points, a character above U+FFFF is compared through its surrogate pair, so both
// builds order every text alike. No case folding, no locale, no numbers.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/Assert.h"
#include "listctrl/ListImpl.h"

namespace listctrl {

// Yields the UTF-16 code units of a wide text one by one, -1 at the end.
class Utf16Units {
public:
    Utf16Units(std::wstring_view units, size_t start) : text(units), next(start) {}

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

// < 0, 0 or > 0 as a orders before, with or after b.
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
        sortRowsByText(index);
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

// A row without a cell for the column sorts as an empty text.
template <class T>
void CListImpl<T>::sortRowsByText(int32_t index)
{
    derived().sortRows(
        index, [](std::wstring_view a, std::wstring_view b) { return compareUtf16(a, b) < 0; });
}

}  // namespace listctrl

#pragma once
// In-place editing (included by ListImpl.h): opening an editor (at once or by TIMER_EDIT_DELAY),
// the characters a number cell takes, and the end of an edit.
//
// The list decides whether and where an editor opens; the host creates the editor window over the
// rectangle. A cell that needs no editor, or a read-only one, counts as handled.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "listctrl/ListCellValues.h"
#include "listctrl/ListImpl.h"
#include "listctrl/ListKeyCodes.h"

namespace listctrl {

/// The text and selection of a text field a character is typed into.
struct NumberField {
    std::wstring text;  ///< the field's text
    int32_t start = 0;  ///< selection, start <= end, character positions
    int32_t end = 0;    ///< end of the selection (exclusive)
};

/// '-' in a number cell that may be negative flips the sign of the whole value. The most negative
/// integer has no positive counterpart, so its text stays as it is.
inline void flipNumberSign(CellFlags flags, NumberField& field)
{
    const int32_t length = static_cast<int32_t>(field.text.size());
    const int32_t start = std::clamp(field.start, 0, length);
    const int32_t end = std::clamp(field.end, start, length);
    wchar_t buffer[400];
    bool negative = false;
    if (flags & CELLF_DECIMAL) {
        const double value = std::wcstod(field.text.c_str(), nullptr);
        negative = value < 0;
        std::swprintf(buffer, 400, L"%lf", -value);
    } else {
        const int32_t value = leadingInt32(field.text);
        if (value == INT32_MIN)
            return;
        negative = value < 0;
        std::swprintf(buffer, 400, L"%ld", static_cast<long>(-value));
    }
    field.text = buffer;
    const int32_t shift = negative ? -1 : 1;
    const int32_t newLength = static_cast<int32_t>(field.text.size());
    field.start = std::clamp(start + shift, 0, newLength);
    field.end = std::clamp(end + shift, field.start, newLength);
}

/// Whether the text the character would make is still a number as the flags allow: digits, one
/// point for decimals, the comparison operators in front for filters, minus signs in front.
inline bool isNumberCandidate(CellFlags flags, const std::wstring& candidate)
{
    int32_t points = 0, less = 0, equal = 0, greater = 0;
    int32_t lastMinus = -1, firstDigit = -1, lessAt = -1, equalAt = -1, greaterAt = -1;
    const bool operators = (flags & CELLF_OPERATORS) != 0;
    for (int32_t i = 0; i < static_cast<int32_t>(candidate.size()); ++i) {
        const wchar_t c = candidate[i];
        if (c == L'-') {
            lastMinus = i;
        } else if (c == L'.') {
            if (!(flags & CELLF_DECIMAL))
                return false;
            ++points;
        } else if (c == L'<' || c == L'=' || c == L'>') {
            if (!operators)
                return false;
            int32_t& count = c == L'<' ? less : c == L'=' ? equal : greater;
            int32_t& at = c == L'<' ? lessAt : c == L'=' ? equalAt : greaterAt;
            ++count;
            at = i;
        } else if (std::iswdigit(static_cast<wint_t>(c))) {
            if (firstDigit < 0)
                firstDigit = i;
        } else {
            return false;
        }
        if (points > 1 || less > 1 || equal > 1 || greater > 1)
            return false;
    }
    if (greaterAt >= 0 && equalAt >= 0 && greaterAt > equalAt)
        return false;
    if (lessAt >= 0 && equalAt >= 0 && lessAt > equalAt)
        return false;
    if (firstDigit >= 0 && (std::max)({lessAt, equalAt, greaterAt, lastMinus}) > firstDigit)
        return false;
    return true;
}

/// Decides a character typed into the text field of a cell with these flags: true lets the field
/// insert it in place of the selection; false swallows it. A sign flip swallows the '-' and leaves
/// the new text and selection in `field` for the field to take.
inline bool filterNumberChar(CellFlags flags, uint16_t ch, NumberField& field)
{
    if (!(flags & (CELLF_NUMBER | CELLF_DECIMAL)) || ch == 8)
        return true;
    if ((flags & CELLF_NEGATIVE) && ch == L'-') {
        flipNumberSign(flags, field);
        return false;
    }
    const size_t length = field.text.size();
    const size_t start =
        (std::min<size_t>)(static_cast<size_t>((std::max)(field.start, 0)), length);
    const size_t end =
        std::clamp<size_t>(static_cast<size_t>((std::max)(field.end, 0)), start, length);
    std::wstring candidate = field.text.substr(0, start);
    candidate += static_cast<wchar_t>(ch);
    candidate += field.text.substr(end);
    return isNumberCandidate(flags, candidate);
}

template <class T>
void CListImpl<T>::onEditTimer()
{
    host->killTimer(TIMER_EDIT_DELAY);
    int32_t item = -1, position = -1;
    if (getFocusItem(item, position))
        editItem(item, position);
}

template <class T>
bool CListImpl<T>::editItem(int32_t item, int32_t position)
{
    if (!ensureVisible(item, position))
        return false;
    if (!host->hasFocus())
        return false;
    ListRect rect;
    if (!getCellRect(item, position, rect))
        return false;
    int32_t index = columnIndexAt(position);
    CellFlags flags = getItemFlags(item, index);
    if (flags & CELLF_READONLY)
        return true;

    ListEditorRequest request;
    request.kind = cellKindFacts(getItemFormat(item, index)).editor;
    if (request.kind == ListEditorKind::none)
        return true;
    // The date editor starts from the stored date, the others from the text.
    if (request.kind == ListEditorKind::date)
        request.hasDate = getItemDate(item, index, request.date);
    else
        request.text = getItemText(item, index);
    request.item = item;
    request.position = position;
    request.rect = rect;
    request.flags = flags;

    // The focus cell shows its editing look before the editor covers it.
    edit_.editing = true;
    host->invalidate(true);
    host->updateNow();
    bool opened = false;
    if (request.kind != ListEditorKind::combo || getItemChoices(item, index, request.choices))
        opened = host->openEditor(request);
    if (!opened)
        edit_.editing = false;
    return opened;
}

/// Escape writes nothing and tells nobody; every other end writes the editor's value, sent on to
/// the parent as LN_MODIFIED whether it changed or not. A Tab moves on to the next cell afterwards
/// (posted, so the key arrives after this report has been handled).
template <class T>
void CListImpl<T>::onEndEdit(int32_t item, int32_t position, uint16_t exitKey,
                             const std::wstring& text, const ListDateTime* date)
{
    edit_.editing = false;
    const int32_t index = columnIndexAt(position);
    if (exitKey != LVK_ESCAPE) {
        if (date == nullptr)
            setItemText(item, index, text);
        else
            setItemText(item, index, checkValue(text) != 0 ? dateText(*date) : std::wstring());
        if (exitKey == LVK_TAB)
            host->postKeyDown(LVK_TAB);
        notifyParent(item, position, LN_MODIFIED);
    }
    // The focus that went elsewhere took the focused look from every selected row.
    ListRect row;
    if (!host->hasFocus())
        invalidateWindow();
    else if (getCellRect(item, -1, row))
        host->invalidateRect(row, true);
}

template <class T>
std::wstring CListImpl<T>::dateText(const ListDateTime& date)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%04d%02d%02d%02d%02d%02d", date.wYear, date.wMonth, date.wDay,
                  date.wHour, date.wMinute, date.wSecond);
    return buffer;
}

}  // namespace listctrl

#pragma once
// Keyboard navigation and type-to-find of CListImpl (included by ListSelection.h).
//
// Conventions: keys are Win32 virtual-key codes; Shift and Ctrl are read from the host at the key
// press. A key either moves the focus (and, without Ctrl, the selection with it), toggles the
// focus cell's check box, selects everything, starts a type-to-find step, or (Ctrl+Tab) hands
// the focus on to the next control of the list's dialog.
#include <algorithm>
#include <cwctype>

#include "listctrl/ListImpl.h"
#include "listctrl/ListKeyCodes.h"

namespace listctrl {

/// A pause of this many milliseconds between two keys starts a new type-to-find search.
inline constexpr uint32_t SEARCH_PAUSE_MS = 800;

template <class T>
void CListImpl<T>::onKeyDown(uint32_t key)
{
    stopSmoothScroll();
    bool ctrl = host->isCtrlDown();
    bool shift = host->isShiftDown();
    int32_t item = -1, pos = -1;
    getFocusItem(item, pos);
    int32_t page = (std::max)(visibleRowCount(false), 1);
    int32_t count = getItemCount();
    int32_t last = getColumnCount() - 1;
    int32_t keyState = shift ? LMK_SHIFT : 0;

    switch (key) {
        case LVK_TAB:
            // Ctrl+Tab leaves the list, as from a data grid in a dialog.
            if (ctrl) {
                host->focusNextDialogControl(shift);
                return;
            }
            if (keyboard_.cellFocus)
                setFocusItem(item, shift ? (std::max)(pos - 1, 0) : (std::min)(pos + 1, last));
            selectItem(focusItem, focusSubItem, keyState);
            return;
        case LVK_PRIOR:
            setFocusItem(item - page + 1 > 0 ? item - page + 1 : 0, pos);
            break;
        case LVK_NEXT:
            setFocusItem(item + page - 1 < count - 1 ? item + page - 1 : count - 1, pos);
            break;
        case LVK_END:
            setFocusItem(count - 1, pos);
            break;
        case LVK_HOME:
            setFocusItem(0, pos);
            break;
        case LVK_UP:
            setFocusItem((std::max)(item - 1, 0), pos);
            break;
        case LVK_DOWN:
            setFocusItem((std::min)(item + 1, count - 1), pos);
            break;
        case LVK_LEFT:
            if (keyboard_.cellFocus)
                setFocusItem(item, (std::max)(pos - 1, 0));
            else
                scrollByKey(-(ctrl ? 50 : 5));
            break;
        case LVK_RIGHT:
            if (keyboard_.cellFocus)
                setFocusItem(item, (std::min)(pos + 1, last));
            else
                scrollByKey(ctrl ? 50 : 5);
            break;
        case LVK_SPACE:
            if (toggleFocusCheck(item, pos))
                return;
            if (!ctrl)
                findByKey(key);
            return;
        case LVK_A:
            if (ctrl) {
                selectAll();
                return;
            }
            findByKey(key);
            return;
        default:
            if (!ctrl)
                findByKey(key);
            return;
    }
    // Ctrl moves only the focus; plain keys move a single selection, Shift extends it.
    if (ctrl)
        return;
    selectItem(focusItem, focusSubItem, keyState);
}

/// Left and Right without cell focus scroll the view; the scroll bar keeps the position in range.
template <class T>
void CListImpl<T>::scrollByKey(int32_t step)
{
    int32_t next = hpos + step;
    if (step < 0)
        next = next > 0 ? next : 0;
    else
        next = next < totalWidth - 1 ? next : totalWidth - 1;
    updateScrollBars(LSB_HORZ, next, false);
    invalidateWindow();
}

template <class T>
bool CListImpl<T>::toggleFocusCheck(int32_t item, int32_t position)
{
    int32_t index = columnIndexAt(position);
    if (getItemFlags(item, index) & CELLF_READONLY)
        return false;
    if (!toggleCheck(item, index))
        return false;
    notifyParent(item, position, LN_MODIFIED);
    invalidateCell(item, -1);
    return true;
}

/// Case is ignored for the letters A to Z only.
template <class T>
bool CListImpl<T>::textBeginsWith(int32_t item, int32_t index, const std::wstring& prefix) const
{
    const std::wstring_view text = itemTextView(item, index);
    if (text.size() < prefix.size())
        return false;
    auto fold = [](wchar_t c) {
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    };
    for (size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    return true;
}

template <class T>
void CListImpl<T>::setCellFocus(bool on)
{
    keyboard_.cellFocus = on;
}

template <class T>
void CListImpl<T>::findByKey(uint32_t key)
{
    wchar_t ch = static_cast<wchar_t>(static_cast<uint16_t>(key));
    if (!std::iswprint(static_cast<wint_t>(ch)) || !std::iswupper(static_cast<wint_t>(ch)))
        return;
    int32_t column = sortIndex != -1 ? sortIndex : 0;
    int32_t item = -1, pos = -1;
    getFocusItem(item, pos);
    int32_t start = item + 1;
    uint32_t now = host->tickCount();

    int32_t from = 0;
    if (now - keyboard_.searchTime >= SEARCH_PAUSE_MS) {
        from = (!keyboard_.searchText.empty() && keyboard_.searchText[0] == ch) ? start : 0;
        keyboard_.searchText.assign(1, ch);
    } else {
        // A key equal to the first one is never appended: repeating a letter steps through its items.
        if (keyboard_.searchText.empty() || keyboard_.searchText[0] != ch)
            keyboard_.searchText += ch;
        if (keyboard_.searchText.size() > 1 && textBeginsWith(item, column, keyboard_.searchText)) {
            keyboard_.searchTime = now;
            return;
        }
        from = start;
    }
    keyboard_.searchTime = now;

    int32_t count = getItemCount();
    int32_t found = -1;
    for (int32_t i = (std::max)(from, 0); i < count && found < 0; ++i)
        if (textBeginsWith(i, column, keyboard_.searchText))
            found = i;
    for (int32_t i = 0; i < count && found < 0; ++i)
        if (textBeginsWith(i, column, keyboard_.searchText))
            found = i;
    if (found < 0)
        return;
    selectItem(found, pos, LMK_LBUTTON);
    ensureVisible(found, pos);
}

}  // namespace listctrl

#pragma once
// What every cell kind answers, and the answers of a plain text cell that a kind keeps unless it
// says otherwise. A kind is a stateless type with static members (no virtual calls: the core asks
// its rows' kinds while it walks them); CellKinds.h registers every kind against its format.
//
// A kind owns:
// - which editor a click opens (`editor`),
// - its text as painted and in its title tip (`shownText`, `tipText`),
// - what screen readers hear: its role, value and what names it (`role`, `accessValue`,
//   `accessName`, `namesRow`),
// - what a press does (`press`) and, for boxes, its mark (`markOf`, `toggledText`).
// Its painting lives on the Win32 side (cells/win/), found by the kind's type.
// This header never includes <windows.h>.
#include <cstdint>
#include <string>
#include <string_view>

#include "listctrl/ListHost.h"
#include "listctrl/ListTypes.h"

namespace listctrl {

/// What an element of the list is to screen readers.
enum class AccessRole { none, table, header, columnHeader, row, cell, checkBox, link, progressBar };

/// What names a cell for screen readers: its text as shown, its row's name or its column's name.
enum class AccessName { shownText, row, column };

/// The answers of a plain text cell, which a kind keeps unless it gives its own.
/// \tparam Kind the kind itself, so that tipText reaches the kind's shownText.
template <class Kind>
struct CellKindBase {
    static constexpr ListEditorKind editor = ListEditorKind::none;  ///< the editor a click opens
    static constexpr AccessRole role = AccessRole::cell;  ///< what the cell is to screen readers
    /// what names the cell for screen readers
    static constexpr AccessName accessName = AccessName::shownText;
    /// Whether its text can name its row (the first such cell in display order does).
    static constexpr bool namesRow = true;
    /// Whether the pointer over it, when it can be pressed, is a link's.
    static constexpr bool link = false;
    /// Whether it is a box whose text is its state (its column is never narrower than the box).
    static constexpr bool box = false;

    /// The text as the cell paints it.
    template <class L>
    static std::wstring shownText(const L& list, int32_t item, int32_t index)
    {
        return list.getItemText(item, index);
    }
    /// What screen readers read as its value; empty for none.
    template <class L>
    static std::wstring accessValue(const L&, int32_t, int32_t)
    {
        return {};
    }
    /// What the title tip shows over it when its text does not fit; empty for none.
    template <class L>
    static std::wstring tipText(const L& list, int32_t item, int32_t index)
    {
        return Kind::shownText(list, item, index);
    }
    /// A press of the left button on a cell that is not read-only, after the selection rules.
    template <class L>
    static void press(L&, int32_t, int32_t, int32_t)
    {
    }
    /// The mark a box shows for the number its text reads as; clear for anything but a box.
    static constexpr CheckMark markOf(int32_t) { return CheckMark::clear; }
    /// The text a click on a box writes; null for anything but a box.
    static constexpr const wchar_t* toggledText(int32_t) { return nullptr; }
    /// The text that shows a mark (the nearest this kind can show); null for anything but a box.
    static constexpr const wchar_t* textOfMark(CheckMark) { return nullptr; }
    /// A screen reader's word for the default action on a box showing mark.
    static constexpr const wchar_t* boxAction(CheckMark) { return nullptr; }
};

}  // namespace listctrl

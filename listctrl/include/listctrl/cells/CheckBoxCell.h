#pragma once
// CELL_CHECKBOX and CELL_CHECKBOX3: a box whose text is its state. A two-state box is ticked from
// 1 up and a click flips it between "1" and "0"; a three-state box is mixed below 0 and a click
// goes clear, ticked, mixed, clear. A box has no text to show in a tip, is named by its row and
// names no row itself.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

/// What the two box kinds share: a box named by its row, with no tip, toggled by a press.
template <class Kind>
struct BoxCellBase : CellKindBase<Kind> {
    static constexpr AccessRole role = AccessRole::checkBox;   ///< a check box
    static constexpr AccessName accessName = AccessName::row;  ///< named by its row
    static constexpr bool namesRow = false;                    ///< a box names no row
    static constexpr bool box = true;                          ///< its text is its state

    /// No tip: a box has no text to show.
    template <class L>
    static std::wstring tipText(const L&, int32_t, int32_t)
    {
        return {};
    }
    /// Toggles the box, tells the parent (LN_MODIFIED) and repaints the row.
    template <class L>
    static void press(L& list, int32_t item, int32_t position, int32_t index)
    {
        list.toggleCheck(item, index);
        list.notifyParent(item, position, LN_MODIFIED);
        list.invalidateCell(item, -1);
    }
};

/// CELL_CHECKBOX: ticked from 1 up; a click flips it between "1" and "0".
struct CheckBoxCell : BoxCellBase<CheckBoxCell> {
    static constexpr CellFormat format = CELL_CHECKBOX;  ///< CELL_CHECKBOX

    /// Ticked from 1 up, clear otherwise.
    static constexpr CheckMark markOf(int32_t value)
    {
        return value > 0 ? CheckMark::ticked : CheckMark::clear;
    }
    /// "1" for a box that is not ticked, "0" for a ticked one.
    static constexpr const wchar_t* toggledText(int32_t value) { return value < 1 ? L"1" : L"0"; }
    /// "1" for a tick, "0" for anything else (a two-state box shows no mixed mark).
    static constexpr const wchar_t* textOfMark(CheckMark mark)
    {
        return mark == CheckMark::ticked ? L"1" : L"0";
    }
    /// "Uncheck" on a ticked box, "Check" otherwise.
    static constexpr const wchar_t* boxAction(CheckMark mark)
    {
        return mark == CheckMark::ticked ? L"Uncheck" : L"Check";
    }
};

/// CELL_CHECKBOX3: mixed below 0; a click goes clear, ticked, mixed, clear.
struct CheckBox3Cell : BoxCellBase<CheckBox3Cell> {
    static constexpr CellFormat format = CELL_CHECKBOX3;  ///< CELL_CHECKBOX3

    /// Mixed below 0, ticked from 1 up, clear at 0.
    static constexpr CheckMark markOf(int32_t value)
    {
        return value < 0 ? CheckMark::mixed : CheckBoxCell::markOf(value);
    }
    /// The next state's text: "0" after mixed, "1" after clear, "-1" after ticked.
    static constexpr const wchar_t* toggledText(int32_t value)
    {
        return value < 0 ? L"0" : (value == 0 ? L"1" : L"-1");
    }
    /// "-1" for mixed, "1" for a tick, "0" for clear.
    static constexpr const wchar_t* textOfMark(CheckMark mark)
    {
        return mark == CheckMark::mixed ? L"-1" : CheckBoxCell::textOfMark(mark);
    }
    /// "Toggle": the next state depends on the current one.
    static constexpr const wchar_t* boxAction(CheckMark) { return L"Toggle"; }
};

}  // namespace listctrl

#pragma once
// CELL_CHECKBOX and CELL_CHECKBOX3: a box whose text is its state. A two-state box is ticked from
// 1 up and a click flips it between "1" and "0"; a three-state box is mixed below 0 and a click
// goes clear, ticked, mixed, clear. A box has no text to show in a tip, is named by its row and
// names no row itself.
#include "listctrl/cells/CellKind.h"

namespace listctrl {

template <class Kind>
struct BoxCellBase : CellKindBase<Kind> {
    static constexpr AccessRole role = AccessRole::checkBox;
    static constexpr AccessName accessName = AccessName::row;
    static constexpr bool namesRow = false;
    static constexpr bool box = true;

    template <class L>
    static std::wstring tipText(const L&, int32_t, int32_t)
    {
        return {};
    }
    template <class L>
    static void press(L& list, int32_t item, int32_t position, int32_t index)
    {
        list.toggleCheck(item, index);
        list.notifyParent(item, position, LN_MODIFIED);
        list.invalidateCell(item, -1);
    }
};

struct CheckBoxCell : BoxCellBase<CheckBoxCell> {
    static constexpr CellFormat format = CELL_CHECKBOX;

    static constexpr CheckMark markOf(int32_t value)
    {
        return value > 0 ? CheckMark::ticked : CheckMark::clear;
    }
    static constexpr const wchar_t* toggledText(int32_t value) { return value < 1 ? L"1" : L"0"; }
    static constexpr const wchar_t* textOfMark(CheckMark mark)
    {
        return mark == CheckMark::ticked ? L"1" : L"0";
    }
    static constexpr const wchar_t* boxAction(CheckMark mark)
    {
        return mark == CheckMark::ticked ? L"Uncheck" : L"Check";
    }
};

struct CheckBox3Cell : BoxCellBase<CheckBox3Cell> {
    static constexpr CellFormat format = CELL_CHECKBOX3;

    static constexpr CheckMark markOf(int32_t value)
    {
        return value < 0 ? CheckMark::mixed : CheckBoxCell::markOf(value);
    }
    static constexpr const wchar_t* toggledText(int32_t value)
    {
        return value < 0 ? L"0" : (value == 0 ? L"1" : L"-1");
    }
    static constexpr const wchar_t* textOfMark(CheckMark mark)
    {
        return mark == CheckMark::mixed ? L"-1" : CheckBoxCell::textOfMark(mark);
    }
    static constexpr const wchar_t* boxAction(CheckMark) { return L"Toggle"; }
};

}  // namespace listctrl

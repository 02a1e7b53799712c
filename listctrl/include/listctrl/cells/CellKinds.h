#pragma once
// The registration of the cell kinds: each format's kind, and the one place that goes from a
// cell's format to its kind. The core asks a cell's kind (visitCellKind) instead of switching on
// formats; a new kind is its own header (and its painting in cells/win/) plus one entry here.
// This header never includes <windows.h>.
#include <type_traits>

#include "listctrl/cells/CellKind.h"
#include "listctrl/cells/CheckBoxCell.h"
#include "listctrl/cells/CustomCell.h"
#include "listctrl/cells/DateTimeCell.h"
#include "listctrl/cells/DropListCell.h"
#include "listctrl/cells/EditCell.h"
#include "listctrl/cells/LinkCell.h"
#include "listctrl/cells/ProgressCell.h"
#include "listctrl/cells/TextCell.h"

namespace listctrl {

/// The kinds the list knows, and the step from a format to its kind.
template <class... Kinds>
struct CellKindList {
    /// Calls visit with the kind of format (a value of the kind's type); a format no kind has is
    /// text. Every call of visit returns the same type.
    template <class Visit>
    static constexpr decltype(auto) visit(CellFormat format, Visit&& visit)
    {
        using Result = decltype(visit(TextCell{}));
        if constexpr (std::is_void_v<Result>) {
            if (!((format == Kinds::format ? (visit(Kinds{}), true) : false) || ...))
                visit(TextCell{});
        } else {
            Result result{};
            if (!((format == Kinds::format ? (result = visit(Kinds{}), true) : false) || ...))
                result = visit(TextCell{});
            return result;
        }
    }
};

/// Every kind of cell.
using CellKinds = CellKindList<TextCell, EditCell, DateTimeCell, DropListCell, CheckBoxCell,
                               CheckBox3Cell, LinkCell, ProgressCell, CustomCell>;

/// Calls visit with the kind of format (a value of the kind's type); an unknown format is text.
template <class Visit>
constexpr decltype(auto) visitCellKind(CellFormat format, Visit&& visit)
{
    return CellKinds::visit(format, static_cast<Visit&&>(visit));
}

/// The fixed answers of a format's kind (see CellKind.h).
struct CellKindFacts {
    ListEditorKind editor;  ///< the editor a click opens
    AccessRole role;        ///< what the cell is to screen readers
    AccessName accessName;  ///< what names the cell for screen readers
    bool namesRow;          ///< whether its text can name its row
    bool link;              ///< whether the pointer over it is a link's
    bool box;               ///< whether it is a box whose text is its state
};

/// The fixed answers of the kind of format; an unknown format answers as text.
constexpr CellKindFacts cellKindFacts(CellFormat format)
{
    return visitCellKind(format, [](auto kind) {
        using Kind = decltype(kind);
        return CellKindFacts{Kind::editor,   Kind::role, Kind::accessName,
                             Kind::namesRow, Kind::link, Kind::box};
    });
}

/// The mark a box of this format shows for the number its text reads as; clear for no box.
constexpr CheckMark checkMarkOf(CellFormat format, int32_t value)
{
    return visitCellKind(format, [value](auto kind) { return decltype(kind)::markOf(value); });
}

/// The text that shows a state (below 0 mixed, 0 clear, above ticked) in a box of this format, as
/// near as the box can show it: "1" or "0", "-1" in a three-state box; null for no box.
inline const wchar_t* checkTextOf(CellFormat format, int32_t state)
{
    const CheckMark mark = CheckBox3Cell::markOf(state);
    return visitCellKind(format, [mark](auto kind) { return decltype(kind)::textOfMark(mark); });
}

}  // namespace listctrl

#pragma once
// What a cell kind's painting gets (CellPainting<L>): the device context, the cell, its state and
// look, and the one step every kind the list draws shares, the ground under its content.
//
// Conventions:
// - A kind paints through an overload of paintCellKind(kind, CellPainting<L>&) in its own header
//   of this folder, found by the kind's type (a kind derived from another paints as that one
//   unless it has its own). CellPainters.h includes them all.
// - L is the list class (a CListImpl<T>) and is only read. Every rectangle comes from its geometry
//   and every size from its metrics; every colour from its palette.
#include <windows.h>

#include <functional>
#include <string_view>

#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/ListDrawing.h"
#include "listctrl/win/ListResources.h"

namespace listctrl {

/// What a program's owner-draw hook for CELL_CUSTOM cells is given. The DC is clipped to the cell
/// and its state is put back after the hook; the list painted nothing of the cell but the row's
/// selection under it.
struct CustomCellDraw {
    HDC dc;                  ///< clipped to the cell; its state is put back after the hook
    RECT cell;               ///< the cell's rectangle in the DC
    int32_t item;            ///< the row
    int32_t index;           ///< the column index
    int32_t position;        ///< the column position
    std::wstring_view text;  ///< the cell's text, valid during the call
    CellFlags flags;         ///< the cell's flags (its column's when it has none)
    bool selected;           ///< the row is selected
    bool focusCell;          ///< the cell is the focus cell (cell focus mode)
    bool hot;                ///< the pointer is over the cell
    bool focused;            ///< the list (or its editor) has the keyboard focus
    bool themed;             ///< the themed look
};
/// A program's owner-draw hook for CELL_CUSTOM cells (setCustomCellHook); an empty one draws
/// nothing.
using CustomCellHook = std::function<void(const CustomCellDraw&)>;

/// \cond internal

/// What every cell of one paint shares.
template <class L>
struct CellPaintScene {
    const L& list;
    const ListResources& resources;
    const ListColours& colours;
    const ListMetrics& metrics;
    bool themed;
    bool focused;
    const CustomCellHook* custom;
};

template <class L>
class CellPainting {
public:
    /// The solid colour under a cell's content, when it is one colour: the picture cache needs it.
    struct Ground {
        bool solid;
        COLORREF colour;
    };

    CellPainting(const CellPaintScene<L>& shared, HDC target, int32_t row, int32_t column,
                 int32_t columnIndex, const ListRect& area, bool rowSelected, bool isFocusCell)
        : scene(shared),
          list(shared.list),
          dc(target),
          item(row),
          position(column),
          index(columnIndex),
          cellRect(area),
          cell(toRect(area)),
          selected(rowSelected),
          focusCell(isFocusCell)
    {
    }

    /// The focus cell's look or the cell's own background, and with them the text's colour, font,
    /// box and ground; false when the text box is empty (nothing more shows then).
    bool paintGround()
    {
        const ListColours& c = scene.colours;
        data = list.findStyle(item, index);
        value = list.itemTextView(item, index);
        text = toColorRef(c.textColour);
        if (focusCell) {
            paintFocusCell();
        } else if (data) {
            if (data->background != c.windowColour)
                fillRounded(dc, cell, toColorRef(data->background));
            text = toColorRef(data->textColour);
        }
        box = toRect(list.cellTextBox(cellRect, position));
        if (isEmptyRect(box))
            return false;
        font = data && data->font ? static_cast<HFONT>(data->font) : scene.resources.listFont.get();
        if (!scene.themed && selected && !focusCell)
            text = toColorRef(c.selectionTextColour);
        flags = list.getItemFlags(item, index);
        ground = groundOf();
        return true;
    }

    /// Text in the text box with the cell's font, colour and alignment; nothing for no text.
    void drawText(std::wstring_view shown) const
    {
        if (!shown.empty())
            drawListText(dc, box, shown, font, text, flags);
    }

    const CellPaintScene<L>& scene;
    const L& list;
    HDC dc;
    int32_t item;
    int32_t position;
    int32_t index;
    ListRect cellRect;
    RECT cell;
    bool selected;
    bool focusCell;
    /// Set by paintGround.
    const CellStyle* data = nullptr;
    std::wstring_view value;
    COLORREF text = 0;
    HFONT font = nullptr;
    RECT box{};
    CellFlags flags = 0;
    Ground ground{true, 0};

private:
    /// The focused cell's own look; its text is always textColour.
    void paintFocusCell() const
    {
        const ListColours& c = scene.colours;
        const int inset = scene.metrics.frameInset;
        if (!scene.themed) {
            if (list.editState().editing) {
                fillSolid(dc, cell, toColorRef(c.windowColour));
                frameRect(dc, cell, toColorRef(c.cellFocusColour));
            } else {
                fillSolid(dc, cell, toColorRef(c.cellFocusColour));
            }
        } else if (scene.focused) {
            doubleFrame(dc, cell, toColorRef(c.focusFrameOuter), toColorRef(c.focusFrameInner),
                        toColorRef(c.windowColour));
            if (list.editState().editing)
                fillSolid(dc, shrunk(cell, inset), toColorRef(c.windowColour));
            else
                verticalGradient(dc, shrunk(cell, inset), toColorRef(c.cellFillTop),
                                 toColorRef(c.cellFillBottom));
        }
    }

    Ground groundOf() const
    {
        const ListColours& c = scene.colours;
        if (focusCell || (data && data->background != c.windowColour))
            return Ground{false, 0};
        if (selected)
            return scene.themed ? Ground{false, 0} : Ground{true, toColorRef(c.selectionColour)};
        return Ground{true, toColorRef(c.windowColour)};
    }
};

/// \endcond

}  // namespace listctrl

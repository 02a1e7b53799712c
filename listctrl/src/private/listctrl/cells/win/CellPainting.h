#pragma once
// What a cell kind's painting gets (CellPainting): the device context, the cell, its state and
// look, and the one step every kind the list draws shares, the ground under its content.
//
// Conventions:
// - A kind paints through an overload of paintCellKind(kind, CellPainting&) in its own header
//   of this folder, found by the kind's type (a kind derived from another paints as that one
//   unless it has its own). CellPainters.h includes them all.
// - The list is read through its paint model (ListPaintModel.h). Every rectangle comes from its
//   geometry and every size from its metrics; every colour from its palette.
#include <windows.h>

#include <string_view>

#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/cells/win/CellPaint.h"
#include "listctrl/win/ListDrawing.h"
#include "listctrl/win/ListPaintModel.h"
#include "listctrl/win/ListResources.h"

namespace listctrl {

// What every cell of one paint shares.
struct CellPaintScene {
    const ListPaintModel& list;
    const ListResources& resources;
    const ListColours& colours;
    const ListMetrics& metrics;
    bool themed;
    bool focused;
    const CustomCellHook* custom;
};

class CellPainting {
public:
    // The solid colour under a cell's content, when it is one colour: the picture cache needs it.
    struct Ground {
        bool solid;
        COLORREF colour;
    };

    CellPainting(const CellPaintScene& shared, HDC target, int32_t row, int32_t column,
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

    // The focus cell's look or the cell's own background, and with them the text's colour, font,
    // box and ground; false when the text box is empty (nothing more shows then).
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

    // Text in the text box with the cell's font, colour and alignment; nothing for no text.
    void drawText(std::wstring_view shown) const
    {
        if (!shown.empty())
            drawListText(dc, box, shown, font, text, flags);
    }

    const CellPaintScene& scene;
    const ListPaintModel& list;
    HDC dc;
    int32_t item;
    int32_t position;
    int32_t index;
    ListRect cellRect;
    RECT cell;
    bool selected;
    bool focusCell;
    // Set by paintGround.
    const CellStyle* data = nullptr;
    std::wstring_view value;
    COLORREF text = 0;
    HFONT font = nullptr;
    RECT box{};
    CellFlags flags = 0;
    Ground ground{true, 0};

private:
    // The focused cell's own look; its text is always textColour.
    void paintFocusCell() const
    {
        const ListColours& c = scene.colours;
        const int inset = scene.metrics.frameInset;
        if (!scene.themed) {
            if (list.editing) {
                fillSolid(dc, cell, toColorRef(c.windowColour));
                frameRect(dc, cell, toColorRef(c.cellFocusColour));
            } else {
                fillSolid(dc, cell, toColorRef(c.cellFocusColour));
            }
        } else if (scene.focused) {
            doubleFrame(dc, cell, toColorRef(c.focusFrameOuter), toColorRef(c.focusFrameInner),
                        toColorRef(c.windowColour));
            if (list.editing)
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

}  // namespace listctrl

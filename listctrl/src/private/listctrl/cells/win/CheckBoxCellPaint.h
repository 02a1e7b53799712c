#pragma once
// The painting of box cells: the built-in image of the box's mark, centred in the text box. Over a
// solid ground the image comes from the picture atlas (an image-list image is slow to draw).
#include "listctrl/cells/CheckBoxCell.h"
#include "listctrl/cells/win/CellPainting.h"
#include "listctrl/win/ListResourceIds.h"

namespace listctrl {

constexpr int boxImage(const CheckBoxCell&, CheckMark mark)
{
    return mark == CheckMark::ticked ? LISTIMAGE_CHECK_TICKED : LISTIMAGE_CHECK_CLEAR;
}

constexpr int boxImage(const CheckBox3Cell&, CheckMark mark)
{
    switch (mark) {
        case CheckMark::mixed:
            return LISTIMAGE_CHECK3_MIXED;
        case CheckMark::ticked:
            return LISTIMAGE_CHECK3_TICKED;
        case CheckMark::clear:
            break;
    }
    return LISTIMAGE_CHECK_CLEAR;
}

inline void paintBoxGlyph(CellPainting& cell, int image)
{
    const RECT glyph = toRect(cell.list.checkBoxGlyphRect(cell.cellRect, cell.position));
    HIMAGELIST images = cell.scene.resources.images.get();
    if (!images || isEmptyRect(glyph))
        return;
    if (cell.scene.colours.drawnPictures) {
        drawCheckBoxPicture(cell.dc, image, glyph, cell.scene.colours);
        return;
    }
    if (!cell.ground.solid) {
        drawListImage(cell.dc, images, image, glyph.left, glyph.top, glyph.right, glyph.bottom);
        return;
    }
    const PictureKey key{
        images, image, 0, glyph.right - glyph.left, glyph.bottom - glyph.top, cell.ground.colour};
    cell.scene.resources.pictures.draw(
        cell.dc, glyph, key, [images, image](HDC target, const RECT& area) {
            drawListImage(target, images, image, area.left, area.top, area.right, area.bottom);
        });
}

template <class Kind>
void paintCellKind(const BoxCellBase<Kind>&, CellPainting& cell)
{
    if (!cell.paintGround())
        return;
    const int32_t value = cell.data ? cell.list.checkValue(cell.value) : 0;
    paintBoxGlyph(cell, boxImage(Kind{}, Kind::markOf(value)));
}

}  // namespace listctrl

#pragma once
// The painting of progress cells: the PROGRESS theme's bar and chunk, or (no theme, or
// CELLF_PLAIN_PROGRESS) a double frame with a gradient bar. Over a solid ground the themed bar
// comes from the picture atlas.
#include "listctrl/cells/ProgressCell.h"
#include "listctrl/cells/win/CellPainting.h"

namespace listctrl {

// The themed bar and its chunk, filled `fill` pixels, in frame-relative coordinates.
inline void drawThemedBar(HTHEME theme, HDC dc, const RECT& frame, int fill, const ListMetrics& m)
{
    DrawThemeBackground(theme, dc, kProgressBarPart, 0, &frame, nullptr);
    RECT bar{frame.left + m.themedBarInset, frame.top + m.themedBarInset,
             frame.right - m.themedBarRightInset, frame.bottom - m.themedBarInset};
    bar.right = bar.left + fill;
    if (!isEmptyRect(bar))
        DrawThemeBackground(theme, dc, kProgressChunkPart, 0, &bar, nullptr);
}

inline void paintCellKind(const ProgressCell&, CellPainting& cell)
{
    if (!cell.paintGround())
        return;
    const ListColours& c = cell.scene.colours;
    const ListMetrics& m = cell.scene.metrics;
    const double percent = cell.data ? cell.list.progressPercent(cell.value) : 0.0;
    const RECT frame = toRect(cell.list.progressFrameRect(cell.cellRect));
    HTHEME theme = cell.scene.resources.progressTheme.get();
    HDC dc = cell.dc;
    if (!theme || (cell.flags & CELLF_PLAIN_PROGRESS)) {
        doubleFrame(dc, frame, toColorRef(c.shadowColour), toColorRef(c.faceColour),
                    toColorRef(c.windowColour));
        RECT bar = shrunk(frame, m.plainBarInset);
        bar.right = bar.left + progressFillWidth(bar.right - bar.left, percent);
        if (!isEmptyRect(bar))
            verticalGradient(dc, bar, toColorRef(c.progressTop), toColorRef(c.progressBottom));
        return;
    }
    const int interior = frame.right - frame.left - m.themedBarInset - m.themedBarRightInset;
    const int fill = progressFillWidth(interior, percent);
    if (!cell.ground.solid) {
        drawThemedBar(theme, dc, frame, fill, m);
        return;
    }
    const PictureKey key{theme,
                         kProgressBarPart,
                         fill,
                         frame.right - frame.left,
                         frame.bottom - frame.top,
                         cell.ground.colour};
    cell.scene.resources.pictures.draw(dc, frame, key,
                                       [theme, fill, &m](HDC target, const RECT& area) {
                                           drawThemedBar(theme, target, area, fill, m);
                                       });
}

}  // namespace listctrl

#pragma once
// Painting of the list control: background, item rows with their selection look, the cells (each
// as its kind paints it, cells/win/), the rubber band and the column header, in the themed look
// (the HEADER theme is open) and the classic look.
//
// Conventions:
// - ListPainter is made for one paint call and keeps only what that call reads again and again
//   (look, focus, focus cell); L is the list class (a CListImpl<T>) and is only read. Its host tells whether the window has the keyboard focus.
// - Every rectangle comes from the list's geometry (rowRect, paintCellRect, getHeaderItemRect,
//   cellTextBox, headerTitleBox, checkBoxGlyphRect, progressFrameRect), and every other size
//   (image sizes, the insets of frames, bars and the sort indicator) from the list's metrics.
// - Every pen, brush, memory DC, bitmap and object selection made here is owned by one of the
//   window layer's owners (Handles.h) and released before the painting call returns; the DC's state
//   is saved and restored around paint(). The one thing that outlives a paint is the resources'
//   picture atlas (ListResources.h), which holds header items, check boxes and themed bars that
//   Wine would otherwise draw slowly on every frame.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/cells/CellKinds.h"
#include "listctrl/cells/win/CellPainters.h"
#include "listctrl/win/ListDrawing.h"
#include "listctrl/win/ListPaintModel.h"
#include "listctrl/win/ListResources.h"

namespace listctrl {

// Edges of the rubber band moved to client coordinates and pinned to the item area at the ends of
// the scroll ranges.
inline RECT rubberBandRect(const ListPaintModel& list, const RECT& client)
{
    const int h = list.headerHeight;
    const ListRect& band = list.bandRect;
    RECT r{band.left - list.hpos, band.top - list.vpos, band.right - list.hpos,
           band.bottom - list.vpos};
    const RECT v{client.left, h, client.right, client.bottom};
    const int clientWidth = client.right - client.left;
    if (list.hpos > list.totalWidth - clientWidth - 1 && r.right > v.right)
        r.right = v.right;
    if (list.hpos == 0 && r.left < v.left)
        r.left = v.left;
    int content = list.getItemCount() * list.rowHeight + h;
    if (content < 2)
        content = 1;
    if (list.vpos > content + h - v.bottom && r.bottom > v.bottom)
        r.bottom = v.bottom;
    if (list.vpos == 0 && r.top < h)
        r.top = h;
    return r;
}

// ---- The painter ------------------------------------------------------------------------------------

class ListPainter {
public:
    // custom: the program's owner-draw hook for CELL_CUSTOM cells, if any.
    ListPainter(const ListPaintModel& list, const ListResources& resources,
                const CustomCellHook* custom = nullptr)
        : list_(list),
          res_(resources),
          c_(list.colours),
          m_(list.metrics),
          themed_(resources.themed()),
          focused_(list.editing || (list.host && list.host->hasFocus())),
          scene_{list, resources, list.colours, list.metrics, themed_, focused_, custom}
    {
        const ListPoint size = list.clientSize();
        client_ = RECT{0, 0, size.x, size.y};
        list.getFocusItem(focusItem_, focusPosition_);
    }

    // Everything that intersects the DC's clip box.
    void paint(HDC dc) const
    {
        winlayer::SavedDC saved(dc);
        RECT clip;
        if (GetClipBox(dc, &clip) == ERROR)
            return;
        fillSolid(dc, clip, colour(c_.windowColour));
        paintRows(dc, clip);
        if (list_.rubberBand)
            paintRubberBand(dc);
        paintHeaderIn(dc);
    }

    // The background of the smooth-scroll picture: the first step of paint.
    void paintBackground(HDC dc, const RECT& area) const
    {
        fillSolid(dc, area, colour(c_.windowColour));
    }

    // One item row in the given row rectangle (its top may be anywhere, e.g. 0 in the scroll picture).
    void paintRow(HDC dc, int32_t item, const ListRect& row) const
    {
        RECT clip;
        if (GetClipBox(dc, &clip) == ERROR)
            return;
        FontRestorer font(dc);
        paintRowIn(dc, item, row, clip);
    }

    // The picture of a dragged header item in b (its own size, at 0, 0): the item pressed, with
    // its picture and title but no sort indicator.
    void paintDragImage(HDC dc, int32_t p, const RECT& b) const
    {
        if (p < 0 || p >= list_.getColumnCount())
            return;
        if (themed_) {
            DrawThemeBackground(res_.headerTheme.get(), dc, kHeaderItemPart, kHeaderItemPressed, &b,
                                nullptr);
        } else {
            fillSolid(dc, b, colour(c_.faceColour));
            edge3d(dc, b, colour(c_.lightColour), colour(c_.shadowColour));
        }
        FontRestorer font(dc);
        paintHeaderContentIn(dc, p, b, true);
    }

private:
    void paintRowIn(HDC dc, int32_t item, const ListRect& row, const RECT& clip) const
    {
        const bool selected = list_.isSelected(item);
        if (selected)
            paintSelection(dc, toRect(row));
        const int32_t m = list_.getColumnCount();
        for (int32_t p = 0; p < m; ++p) {
            const ListRect cell = list_.paintCellRect(row, p);
            if (cell.left > clip.right)
                break;
            if (cell.right < clip.left || list_.columns[p].width == 1)
                continue;
            const bool focusCell = list_.cellFocus && item == focusItem_ && p == focusPosition_;
            paintCell(dc, item, p, cell, selected, focusCell);
        }
        if (c_.plainMarks && item == focusItem_)
            paintFocusRectangle(dc, row, selected);
    }

    // Around the focused cell, or the row when no cell has the focus: in the selection's text
    // colour over a selection, otherwise in the text colour.
    void paintFocusRectangle(HDC dc, const ListRect& row, bool selected) const
    {
        const bool onCell =
            list_.cellFocus && focusPosition_ >= 0 && focusPosition_ < list_.getColumnCount();
        const RECT r = toRect(onCell ? list_.paintCellRect(row, focusPosition_) : row);
        const bool overSelection = selected && !onCell;
        frameRect(dc, r, colour(overSelection ? c_.selectionTextColour : c_.textColour));
    }

    void paintHeaderIn(HDC dc) const
    {
        RECT clip;
        if (GetClipBox(dc, &clip) == ERROR)
            return;
        const int h = list_.headerHeight;
        if (h < clip.top)
            return;
        if (!themed_)
            fillSolid(dc, RECT{0, 0, client_.right, h}, colour(c_.faceColour));
        int32_t walked = 0;
        const int32_t m = list_.getColumnCount();
        for (int32_t p = 0; p < m; ++p) {
            ListRect item;
            if (!list_.getHeaderItemRect(p, item))
                break;
            if (item.left > clip.right)
                break;
            walked += list_.columns[p].width;
            if (item.right < clip.left)
                continue;
            paintHeaderItem(dc, p, toRect(item));
        }
        if (themed_) {
            if (walked < client_.right - client_.left) {
                const RECT rest{walked, 0, client_.right + 2, h};
                drawHeaderItemBackground(dc, rest, kHeaderItemNormal);
            }
        } else if (walked > 0) {
            edge3d(dc, RECT{0, 0, client_.right + 2, h}, colour(c_.lightColour),
                   colour(c_.shadowColour));
        }
    }

    // A drag image leaves no room for the sort indicator and lets the picture reach its edge.
    void paintHeaderContentIn(HDC dc, int32_t p, const RECT& r, bool dragImage) const
    {
        const CellColumn& column = list_.columns[p];
        const bool sortShown = !dragImage && list_.showsSortIndicator(column);
        RECT t = toRect(list_.headerTitleBox(toListRect(r), p, sortShown));
        const int imageWidth = m_.imageWidth;
        const int imageHeight = m_.imageHeight;
        if (column.image != -1) {
            int x = column.title.empty() ? (t.left + t.right) / 2 - imageWidth / 2 : t.left;
            if (themed_)
                x -= 1;
            const int y = (r.top + r.bottom) / 2 - imageHeight / 2;
            drawHeaderImage(
                dc, column.image, x, y,
                (std::min<int>)(x + imageWidth,
                                dragImage ? r.right : r.right - m_.headerImageRightClear),
                (std::min<int>)(y + imageHeight, r.bottom));
            t.left += imageWidth + m_.headerImageGap;
        }
        if (!isEmptyRect(t) && !column.title.empty())
            drawListText(dc, t, column.title, listFont(), colour(c_.headerTextColour),
                         column.flags);
        if (sortShown) {
            const int x = t.right + m_.sortIndicatorGap;
            const int y = list_.headerHeight / 2 - m_.sortIndicatorRise;
            drawHeaderImage(dc, list_.sortAscending ? LISTIMAGE_SORT_DOWN : LISTIMAGE_SORT_UP, x, y,
                            (std::min<int>)(x + imageWidth, r.right),
                            (std::min<int>)(y + imageHeight, r.bottom));
        }
    }

    // The bitmap's colours suit a light header; a palette with drawn pictures has them in the
    // header's text colour.
    void drawHeaderImage(HDC dc, int image, int x, int y, int right, int bottom) const
    {
        if (c_.drawnPictures)
            drawImageSilhouette(dc, res_.images.get(), image, x, y, right, bottom,
                                colour(c_.headerTextColour));
        else
            drawListImage(dc, res_.images.get(), image, x, y, right, bottom);
    }

    static COLORREF colour(ListColour c) { return toColorRef(c); }
    HFONT listFont() const { return res_.listFont.get(); }

    void paintRows(HDC dc, const RECT& clip) const
    {
        if (list_.rowHeight <= 0)
            return;
        const int32_t n = list_.getItemCount();
        for (int32_t item = list_.firstVisibleRow(); item < n; ++item) {
            const ListRect row = list_.rowRect(item);
            if (row.top > clip.bottom || row.left > clip.right)
                break;
            if (row.bottom >= clip.top && row.right >= clip.left)
                paintRowIn(dc, item, row, clip);
        }
    }

    void paintSelection(HDC dc, const RECT& row) const
    {
        if (!themed_) {
            fillSolid(dc, row, colour(c_.selectionColour));
        } else if (focused_) {
            doubleFrame(dc, row, colour(c_.focusFrameOuter), colour(c_.focusFrameInner),
                        colour(c_.windowColour));
            verticalGradient(dc, shrunk(row, m_.frameInset), colour(c_.focusFillTop),
                             colour(c_.focusFillBottom));
        } else {
            doubleFrame(dc, row, colour(c_.blurFrameOuter), colour(c_.blurFrameInner),
                        colour(c_.windowColour));
            verticalGradient(dc, shrunk(row, m_.frameInset), colour(c_.blurFillTop),
                             colour(c_.blurFillBottom));
        }
    }

    // A cell as its kind paints it (cells/win/).
    void paintCell(HDC dc, int32_t item, int32_t p, const ListRect& cellRect, bool selected,
                   bool focusCell) const
    {
        const int32_t index = list_.columnIndexAt(p);
        CellPainting cell(scene_, dc, item, p, index, cellRect, selected, focusCell);
        visitCellKind(list_.getItemFormat(item, index),
                      [&cell](auto kind) { paintCellKind(kind, cell); });
    }

    void drawHeaderItemBackground(HDC dc, const RECT& r, int state) const
    {
        HTHEME theme = res_.headerTheme.get();
        const PictureKey key{theme,
                             kHeaderItemPart,
                             state,
                             r.right - r.left,
                             r.bottom - r.top,
                             colour(c_.windowColour)};
        res_.pictures.draw(dc, r, key, [theme, state](HDC target, const RECT& area) {
            DrawThemeBackground(theme, target, kHeaderItemPart, state, &area, nullptr);
        });
    }

    void paintRubberBand(HDC dc) const
    {
        const RECT r = rubberBandRect(list_, client_);
        const RECT v{client_.left, list_.headerHeight, client_.right, client_.bottom};
        RECT a;
        if (!c_.plainMarks && IntersectRect(&a, &r, &v))
            blendWithColour(dc, a, colour(themed_ ? c_.selectionColour : c_.cellFocusColour));
        frameRect(dc, r, colour(themed_ ? c_.selectionColour : c_.textColour));
    }

    void paintHeaderItem(HDC dc, int32_t p, const RECT& r) const
    {
        if (themed_) {
            const int state = p == list_.pressedColumn     ? kHeaderItemPressed
                              : p == list_.hotHeaderColumn ? kHeaderItemHot
                                                           : kHeaderItemNormal;
            drawHeaderItemBackground(dc, r, state);
        } else {
            if (p == list_.pressedColumn)
                fillSolid(dc, r, colour(c_.pressedColour));
            const int top = r.top + m_.headerSeparatorInset;
            const int bottom = list_.headerHeight - m_.headerSeparatorInset;
            if (bottom > top) {
                fillSolid(dc, RECT{r.right - 1, top, r.right, bottom}, colour(c_.shadowColour));
                fillSolid(dc, RECT{r.right, top, r.right + 1, bottom}, colour(c_.lightColour));
            }
        }
        paintHeaderContentIn(dc, p, r, false);
    }

    const ListPaintModel& list_;
    const ListResources& res_;
    const ListColours& c_;
    const ListMetrics& m_;
    bool themed_;
    bool focused_;
    CellPaintScene scene_;
    RECT client_{};
    // The focus cell, the same for every row of one paint.
    int32_t focusItem_ = -1;
    int32_t focusPosition_ = -1;
};

// ---- The smooth-scroll picture ------------------------------------------------------------------

// One off-screen picture of the rows, compatible with the window; the animation copies parts of it.
class ScrollImage {
public:
    ScrollImage() = default;
    ScrollImage(const ScrollImage&) = delete;
    ScrollImage& operator=(const ScrollImage&) = delete;
    ~ScrollImage() { release(); }

    // Replaces any previous picture; false when no bitmap of that size can be had.
    [[nodiscard]] bool prepare(HWND wnd, int width, int height);
    HDC dc() const { return memory_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool ready() const { return static_cast<bool>(bitmap_); }
    // Copies the destination rectangle's size from the picture at (sourceX, sourceY) to the window.
    void blit(HWND wnd, const ListRect& destination, int sourceX, int sourceY) const;
    // Copies what the window shows in `source` (client coordinates) into the picture at
    // (0, destinationY); false, copying nothing, unless every pixel of it is the window's own and
    // on the screen (nothing covers it).
    [[nodiscard]] bool copyFromWindow(HWND wnd, const ListRect& source, int destinationY) const;
    void release();

private:
    winlayer::MemoryDC memory_;
    winlayer::Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;  // the memory DC's own bitmap, selected back before deleting ours
    int width_ = 0;
    int height_ = 0;
};

}  // namespace listctrl

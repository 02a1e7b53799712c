#pragma once
// Painting of the list control: background, item rows with their selection look, every cell
// format, the focused cell, the rubber band and the column header, in the themed look (the HEADER
// theme is open) and the classic look.
//
// Conventions:
// - ListPainter<L> is made for one paint call and keeps only what that call reads again and again
//   (look, focus, focus cell); L is the list class (a CListImpl<T>) and is only read. Its host tells whether the window has the keyboard focus.
// - Every rectangle comes from the list's geometry (rowRect, paintCellRect, getHeaderItemRect,
//   cellTextBox, headerTitleBox, checkBoxGlyphRect, progressFrameRect), and image sizes from the
//   list's imageWidth and imageHeight; only the insets that belong to the drawing itself (frames,
//   bars) are applied here.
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

#include "listctrl/ListTypes.h"
#include "listctrl/win/ListResources.h"

namespace listctrl {

// ---- Conversions between the core's records and Win32's ------------------------------------------

static_assert(sizeof(ListRect) == sizeof(RECT));
static_assert(sizeof(ListDateTime) == sizeof(SYSTEMTIME));

inline RECT toRect(const ListRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline ListRect toListRect(const RECT& r) { return ListRect{r.left, r.top, r.right, r.bottom}; }
inline COLORREF toColorRef(ListColour c) { return static_cast<COLORREF>(c); }
inline SYSTEMTIME toSystemTime(const ListDateTime& t) noexcept
{
    return SYSTEMTIME{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                      t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
}
inline ListDateTime toListDateTime(const SYSTEMTIME& t) noexcept
{
    return ListDateTime{t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                        t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
}
inline RECT shrunk(const RECT& r, int by)
{
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}
inline bool isEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Puts back the font a DC had when the scope began.
class FontRestorer {
public:
    explicit FontRestorer(HDC dc) : dc_(dc), font_(GetCurrentObject(dc, OBJ_FONT)) {}
    FontRestorer(const FontRestorer&) = delete;
    FontRestorer& operator=(const FontRestorer&) = delete;
    ~FontRestorer()
    {
        if (font_ && GetCurrentObject(dc_, OBJ_FONT) != font_)
            SelectObject(dc_, font_);
    }

private:
    HDC dc_;
    HGDIOBJ font_;
};

// Parts and states of the HEADER and PROGRESS theme classes that the list draws.
inline constexpr int kHeaderItemPart = 1;
inline constexpr int kHeaderItemNormal = 1;
inline constexpr int kHeaderItemHot = 2;
inline constexpr int kHeaderItemPressed = 3;
inline constexpr int kProgressBarPart = 1;
inline constexpr int kProgressChunkPart = 3;

// ---- Drawing helpers ------------------------------------------------------------------------------

// Fills a rectangle with a solid colour (ExtTextOut with ETO_OPAQUE, no brush needed).
void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
// Rounded frame with a 5 x 5 corner ellipse in outer, then a 2 x 2 one inside it in inner, both
// filled with fill (the list's windowColour).
void doubleFrame(HDC dc, const RECT& rect, COLORREF outer, COLORREF inner, COLORREF fill);
// Vertical gradient from top at the upper edge to bottom at the lower edge.
void verticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);
// One-pixel lines: top and left in light, right and bottom (just inside the edges) in dark.
void edge3d(HDC dc, const RECT& rect, COLORREF light, COLORREF dark);
// Rounded rectangle (corner ellipse 3 x 3) with outline and fill in one colour: a cell's own background.
void fillRounded(HDC dc, const RECT& rect, COLORREF colour);
// One-pixel frame just inside a rectangle.
void frameRect(HDC dc, const RECT& rect, COLORREF colour);
// Blends a rectangle of the DC with a colour: 180/255 of each pixel plus 75/255 of the colour.
void blendWithColour(HDC dc, const RECT& rect, COLORREF colour);
// DrawText flags of every list text: single line, centred vertically, no prefix, end ellipsis, and
// the horizontal alignment of the flags.
UINT listTextFlags(CellFlags flags);
// Text in the given font and colour, transparent background, with listTextFlags. The font stays
// selected (selecting a font costs Wine about 8 microseconds, even the same one again); a
// FontRestorer puts the previous one back.
void drawListText(HDC dc, const RECT& box, std::wstring_view text, HFONT font, COLORREF colour,
                  CellFlags flags);
// Image of the built-in list, transparent, cut at the right and bottom of area.
void drawListImage(HDC dc, HIMAGELIST images, int index, int x, int y, int right, int bottom);

// Image shown by a check-box cell of the given format for its value.
int checkBoxImage(CellFormat format, int32_t value);
// Width of the filled part of a progress bar of this width for a percentage 0..100.
int progressFillWidth(int width, double percent);

// Edges of the rubber band moved to client coordinates and pinned to the item area at the ends of
// the scroll ranges. The list type provides bandRect, hpos, vpos, totalWidth, rowHeight,
// headerHeight and getItemCount.
template <class L>
RECT rubberBandRect(const L& list, const RECT& client)
{
    const int h = list.headerHeight;
    RECT r{list.bandRect.left - list.hpos, list.bandRect.top - list.vpos,
           list.bandRect.right - list.hpos, list.bandRect.bottom - list.vpos};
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

template <class L>
class ListPainter {
public:
    ListPainter(const L& list, const ListResources& resources)
        : list_(list),
          res_(resources),
          c_(list.colours),
          themed_(resources.themed()),
          focused_(list.editing || (list.host && list.host->hasFocus()))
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
        const bool sortShown = !dragImage && showsSortIndicator(column);
        RECT t = toRect(L::headerTitleBox(toListRect(r), p, sortShown));
        const int imageWidth = list_.imageWidth;
        const int imageHeight = list_.imageHeight;
        if (column.image != -1) {
            int x = column.title.empty() ? (t.left + t.right) / 2 - imageWidth / 2 : t.left;
            if (themed_)
                x -= 1;
            const int y = (r.top + r.bottom) / 2 - imageHeight / 2;
            drawListImage(dc, res_.images.get(), column.image, x, y,
                          (std::min<int>)(x + imageWidth, dragImage ? r.right : r.right - 2),
                          (std::min<int>)(y + imageHeight, r.bottom));
            t.left += imageWidth + 4;
        }
        if (!isEmptyRect(t) && !column.title.empty())
            drawListText(dc, t, column.title, listFont(), colour(c_.headerTextColour),
                         column.flags);
        if (sortShown) {
            const int x = t.right + 4;
            const int y = list_.headerHeight / 2 - 3;
            drawListImage(dc, res_.images.get(),
                          list_.sortAscending ? LISTIMAGE_SORT_DOWN : LISTIMAGE_SORT_UP, x, y,
                          (std::min<int>)(x + imageWidth, r.right),
                          (std::min<int>)(y + imageHeight, r.bottom));
        }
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
            verticalGradient(dc, shrunk(row, 2), colour(c_.focusFillTop),
                             colour(c_.focusFillBottom));
        } else {
            doubleFrame(dc, row, colour(c_.blurFrameOuter), colour(c_.blurFrameInner),
                        colour(c_.windowColour));
            verticalGradient(dc, shrunk(row, 2), colour(c_.blurFillTop), colour(c_.blurFillBottom));
        }
    }

    // The focused cell's own look; its text is always textColour.
    void paintFocusCell(HDC dc, const RECT& cell) const
    {
        if (!themed_) {
            if (list_.editing) {
                fillSolid(dc, cell, colour(c_.windowColour));
                frameRect(dc, cell, colour(c_.cellFocusColour));
            } else {
                fillSolid(dc, cell, colour(c_.cellFocusColour));
            }
        } else if (focused_) {
            doubleFrame(dc, cell, colour(c_.focusFrameOuter), colour(c_.focusFrameInner),
                        colour(c_.windowColour));
            if (list_.editing)
                fillSolid(dc, shrunk(cell, 2), colour(c_.windowColour));
            else
                verticalGradient(dc, shrunk(cell, 2), colour(c_.cellFillTop),
                                 colour(c_.cellFillBottom));
        }
    }

    void paintCell(HDC dc, int32_t item, int32_t p, const ListRect& cellRect, bool selected,
                   bool focusCell) const
    {
        const int32_t index = list_.columnIndexAt(p);
        const CellFormat format = list_.getItemFormat(item, index);
        if (format == CELL_CUSTOM)
            return;
        const RECT cell = toRect(cellRect);
        const CellStyle* data = list_.findStyle(item, index);
        const std::wstring_view value = list_.itemTextView(item, index);
        COLORREF text = colour(c_.textColour);
        if (focusCell) {
            paintFocusCell(dc, cell);
        } else if (data) {
            if (data->background != c_.windowColour)
                fillRounded(dc, cell, colour(data->background));
            text = colour(data->textColour);
        }
        const RECT box = toRect(list_.cellTextBox(cellRect, p));
        if (isEmptyRect(box))
            return;
        HFONT font = data && data->font ? static_cast<HFONT>(data->font) : listFont();
        if (!themed_ && selected && !focusCell)
            text = colour(c_.selectionTextColour);
        const CellFlags flags = list_.getItemFlags(item, index);
        const Ground ground = groundOf(data, selected, focusCell);
        switch (format) {
            case CELL_DATETIME: {
                const std::wstring shown = list_.formatItemDate(item, index);
                if (!shown.empty())
                    drawListText(dc, box, shown, font, text, flags);
                break;
            }
            case CELL_CHECKBOX:
            case CELL_CHECKBOX3: {
                const int image = checkBoxImage(format, data ? L::checkValue(value) : 0);
                paintGlyph(dc, image, toRect(list_.checkBoxGlyphRect(cellRect, p)), ground);
                break;
            }
            case CELL_LINK:
                if (item == list_.hotItem && p == list_.hotSubItem && !(flags & CELLF_READONLY)) {
                    font = res_.linkFont.get();
                    text = colour(c_.linkColour);
                }
                if (!value.empty())
                    drawListText(dc, box, value, font, text, flags);
                break;
            case CELL_PROGRESS:
                paintProgress(dc, cellRect, flags, data ? L::progressPercent(value) : 0.0, ground);
                break;
            default:
                if (!value.empty())
                    drawListText(dc, box, value, font, text, flags);
                break;
        }
    }

    // The solid colour under a cell's content, when it is one colour: the picture cache needs it.
    struct Ground {
        bool solid;
        COLORREF colour;
    };
    Ground groundOf(const CellStyle* data, bool selected, bool focusCell) const
    {
        if (focusCell || (data && data->background != c_.windowColour))
            return Ground{false, 0};
        if (selected)
            return themed_ ? Ground{false, 0} : Ground{true, colour(c_.selectionColour)};
        return Ground{true, colour(c_.windowColour)};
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

    void paintGlyph(HDC dc, int image, const RECT& glyph, Ground ground) const
    {
        HIMAGELIST images = res_.images.get();
        if (!images || isEmptyRect(glyph))
            return;
        if (!ground.solid) {
            drawListImage(dc, images, image, glyph.left, glyph.top, glyph.right, glyph.bottom);
            return;
        }
        const PictureKey key{
            images, image, 0, glyph.right - glyph.left, glyph.bottom - glyph.top, ground.colour};
        res_.pictures.draw(dc, glyph, key, [images, image](HDC target, const RECT& area) {
            drawListImage(target, images, image, area.left, area.top, area.right, area.bottom);
        });
    }

    // The themed bar and its chunk, filled `fill` pixels, in frame-relative coordinates.
    static void drawThemedBar(HTHEME theme, HDC dc, const RECT& frame, int fill)
    {
        DrawThemeBackground(theme, dc, kProgressBarPart, 0, &frame, nullptr);
        RECT bar{frame.left + 3, frame.top + 3, frame.right - 2, frame.bottom - 3};
        bar.right = bar.left + fill;
        if (!isEmptyRect(bar))
            DrawThemeBackground(theme, dc, kProgressChunkPart, 0, &bar, nullptr);
    }

    void paintProgress(HDC dc, const ListRect& cell, CellFlags flags, double percent,
                       Ground ground) const
    {
        const RECT frame = toRect(L::progressFrameRect(cell));
        HTHEME theme = res_.progressTheme.get();
        if (!theme || (flags & CELLF_PLAIN_PROGRESS)) {
            doubleFrame(dc, frame, colour(c_.shadowColour), colour(c_.faceColour),
                        colour(c_.windowColour));
            RECT bar = shrunk(frame, 3);
            bar.right = bar.left + progressFillWidth(bar.right - bar.left, percent);
            if (!isEmptyRect(bar))
                verticalGradient(dc, bar, colour(c_.progressTop), colour(c_.progressBottom));
            return;
        }
        // The themed bar's interior is the frame less 3 on the left and 2 on the right.
        const int fill = progressFillWidth(frame.right - frame.left - 5, percent);
        if (!ground.solid) {
            drawThemedBar(theme, dc, frame, fill);
            return;
        }
        const PictureKey key{theme,
                             kProgressBarPart,
                             fill,
                             frame.right - frame.left,
                             frame.bottom - frame.top,
                             ground.colour};
        res_.pictures.draw(dc, frame, key, [theme, fill](HDC target, const RECT& area) {
            drawThemedBar(theme, target, area, fill);
        });
    }

    void paintRubberBand(HDC dc) const
    {
        const RECT r = rubberBandRect(list_, client_);
        const RECT v{client_.left, list_.headerHeight, client_.right, client_.bottom};
        RECT a;
        if (IntersectRect(&a, &r, &v))
            blendWithColour(dc, a, colour(themed_ ? c_.selectionColour : c_.cellFocusColour));
        frameRect(dc, r, colour(themed_ ? c_.selectionColour : c_.textColour));
    }

    bool showsSortIndicator(const CellColumn& column) const
    {
        return column.width > kSortIndicatorSpace && !column.fixed &&
               column.index == list_.sortIndex;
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
            const int top = r.top + 4;
            const int bottom = list_.headerHeight - 4;
            if (bottom > top) {
                fillSolid(dc, RECT{r.right - 1, top, r.right, bottom}, colour(c_.shadowColour));
                fillSolid(dc, RECT{r.right, top, r.right + 1, bottom}, colour(c_.lightColour));
            }
        }
        paintHeaderContentIn(dc, p, r, false);
    }

    const L& list_;
    const ListResources& res_;
    const ListColours& c_;
    bool themed_;
    bool focused_;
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

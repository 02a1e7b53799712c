#pragma once
// The drawing helpers of the list's painting (the painter, the cell kinds' painting, the title tip
// and the editors): the few shapes, fills, texts and images the list is drawn of, over the
// conversions of ListConversions.h. Every GDI object made here is owned and released before
// the call returns.
#include <windows.h>
#include <commctrl.h>

#include <string_view>

#include "listctrl/ListTypes.h"
#include "listctrl/win/ListConversions.h"
#include "winlayer/Handles.h"

namespace listctrl {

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

// The image's opaque pixels in one colour (a header picture in a palette of its own), cut like
// drawListImage.
void drawImageSilhouette(HDC dc, HIMAGELIST images, int index, int x, int y, int right, int bottom,
                         COLORREF colour);
// A check-box image (clear, ticked or mixed) drawn in the palette's picture colours in area.
void drawCheckBoxPicture(HDC dc, int image, const RECT& area, const ListColours& c);

// Width of the filled part of a progress bar of this width for a percentage 0..100.
int progressFillWidth(int width, double percent);

}  // namespace listctrl

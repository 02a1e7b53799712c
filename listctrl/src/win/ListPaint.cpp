/*
 * Wraps GDI for the list: plain and rounded fills, frames, gradients, text, image-list pictures,
 * and an off-screen picture for scrolling. The free functions draw straight into the device
 * context they get, and most of the shapes build on roundRect or fillSolid. fillSolid and
 * drawListText put back the colours they change, but drawListText leaves its font selected. A
 * ScrollImage must be given its bitmap by prepare first; until that succeeds, blit does nothing
 * and copyFromWindow returns false.
 */
#include "listctrl/win/ListPaint.h"

#include <utility>

namespace listctrl {

namespace {

winlayer::Pen solidPen(COLORREF colour) { return winlayer::Pen(CreatePen(PS_SOLID, 1, colour)); }
winlayer::Brush solidBrush(COLORREF colour) { return winlayer::Brush(CreateSolidBrush(colour)); }

void roundRect(HDC dc, const RECT& rect, int corner, COLORREF outline, COLORREF fill)
{
    winlayer::Pen pen = solidPen(outline);
    winlayer::Brush brush = solidBrush(fill);
    if (!pen || !brush)
        return;
    // The guards are declared after the pen and brush, so they end first; a GDI object should be
    // out of the device context before it is deleted.
    winlayer::SelectObjectGuard selectPen(dc, pen.get());
    winlayer::SelectObjectGuard selectBrush(dc, brush.get());
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, corner, corner);
}

TRIVERTEX vertex(int x, int y, COLORREF colour)
{
    TRIVERTEX v{};
    v.x = x;
    v.y = y;
    // TRIVERTEX channels have 16 bits, so the 8-bit value goes into the high byte: 0x80 becomes
    // 0x8000.
    v.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    v.Alpha = 0;
    return v;
}

}  // namespace

void fillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    const COLORREF previous = SetBkColor(dc, colour);
    // With ETO_OPAQUE and no characters, the call just fills the rectangle with the background
    // colour, so no brush has to be created.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
    SetBkColor(dc, previous);
}

void doubleFrame(HDC dc, const RECT& rect, COLORREF outer, COLORREF inner, COLORREF fill)
{
    roundRect(dc, rect, 5, outer, fill);
    // The second shape repaints the fill one pixel further in, which leaves the outer outline
    // showing around it.
    roundRect(dc, shrunk(rect, 1), 2, inner, fill);
}

void verticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom)
{
    if (isEmptyRect(rect))
        return;
    TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, top),
                             vertex(rect.right, rect.bottom, bottom)};
    // The mesh names its corners by index into vertices: 0 is the upper left, 1 the lower right.
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void edge3d(HDC dc, const RECT& rect, COLORREF light, COLORREF dark)
{
    fillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, light);
    fillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, light);
    // The dark strips come last and so own the shared corners: in a 10 by 10 box at the origin,
    // pixels (9,0) and (0,9) end up dark.
    fillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, dark);
    fillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
}

void fillRounded(HDC dc, const RECT& rect, COLORREF colour)
{
    roundRect(dc, rect, 3, colour, colour);
}

void frameRect(HDC dc, const RECT& rect, COLORREF colour)
{
    winlayer::Brush brush = solidBrush(colour);
    if (brush)
        FrameRect(dc, &rect, brush.get());
}

// AlphaBlend needs a source and a destination: the colour is the destination, the copy of the
// screen blended onto it at constant alpha 180, and the result goes back to the screen.
void blendWithColour(HDC dc, const RECT& rect, COLORREF colour)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    winlayer::MemoryDC memory(dc);
    winlayer::Bitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!memory || !bitmap)
        return;
    winlayer::SelectObjectGuard selectBitmap(memory.get(), bitmap.get());
    fillSolid(memory.get(), RECT{0, 0, width, height}, colour);
    // A constant alpha of 180 keeps 180/255 of the screen, about 71%. A white pixel (255) over a
    // black colour (0) becomes 180 in each channel.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 180, 0};
    AlphaBlend(memory.get(), 0, 0, width, height, dc, rect.left, rect.top, width, height, blend);
    BitBlt(dc, rect.left, rect.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

UINT listTextFlags(CellFlags flags)
{
    UINT result = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Centring wins when both alignment flags are set; with neither, the text stays at the left.
    if (flags & CELLF_CENTER)
        result |= DT_CENTER;
    else if (flags & CELLF_RIGHT)
        result |= DT_RIGHT;
    return result;
}

void drawListText(HDC dc, const RECT& box, std::wstring_view text, HFONT font, COLORREF colour,
                  CellFlags flags)
{
    // A null font keeps the current one. The new font stays selected afterwards, so a run of cells
    // in one font selects it once; it must not be deleted while the context still holds it.
    if (font && GetCurrentObject(dc, OBJ_FONT) != font)
        SelectObject(dc, font);
    const COLORREF previousColour = SetTextColor(dc, colour);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    RECT r = box;
    // The length is passed because a string_view need not end in a null character.
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, listTextFlags(flags));
    SetBkMode(dc, previousMode);
    SetTextColor(dc, previousColour);
}

void drawListImage(HDC dc, HIMAGELIST images, int index, int x, int y, int right, int bottom)
{
    // ImageList_DrawEx takes a zero width and height to mean the whole image, so an empty area has
    // to return here.
    if (!images || right <= x || bottom <= y)
        return;
    ImageList_DrawEx(images, index, dc, x, y, right - x, bottom - y, CLR_DEFAULT, CLR_DEFAULT,
                     ILD_TRANSPARENT);
}

int progressFillWidth(int width, double percent)
{
    // Written as !(percent > 0) so that a NaN also gives 0.
    if (width <= 0 || !(percent > 0))
        return 0;
    if (percent > 100)
        percent = 100;
    // The cast rounds down: a width of 50 at 33.3 percent is 16.65, so 16 pixels are filled.
    return static_cast<int>(width * percent / 100.0);
}

bool ScrollImage::prepare(HWND wnd, int width, int height)
{
    // Releasing first means a failure below leaves an empty image, not one of the old size.
    release();
    if (width <= 0 || height <= 0)
        return false;
    winlayer::WindowDC screen(wnd);
    if (!screen.get())
        return false;
    winlayer::MemoryDC memory(screen.get());
    winlayer::Bitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    if (!memory || !bitmap)
        return false;
    // The members are set only once everything exists. The object that was selected before is kept
    // so that release can put it back.
    previous_ = SelectObject(memory.get(), bitmap.get());
    memory_ = std::move(memory);
    bitmap_ = std::move(bitmap);
    width_ = width;
    height_ = height;
    return true;
}

void ScrollImage::blit(HWND wnd, const ListRect& destination, int sourceX, int sourceY) const
{
    if (!bitmap_)
        return;
    winlayer::WindowDC screen(wnd);
    if (!screen.get())
        return;
    BitBlt(screen.get(), destination.left, destination.top, destination.width(),
           destination.height(), memory_.get(), sourceX, sourceY, SRCCOPY);
}

bool ScrollImage::copyFromWindow(HWND wnd, const ListRect& source, int destinationY) const
{
    if (!bitmap_ || source.isEmpty() || !IsWindowVisible(wnd) ||
        IsIconic(GetAncestor(wnd, GA_ROOT)))
        return false;
    winlayer::WindowDC screen(wnd);
    // GetRandomRgn copies into an existing region, so an empty one is made for it.
    winlayer::Region visible(CreateRectRgn(0, 0, 0, 0));
    if (!screen.get() || !visible || GetRandomRgn(screen.get(), visible.get(), SYSRGN) != 1)
        return false;
    POINT corners[2] = {{source.left, source.top}, {source.right, source.bottom}};
    MapWindowPoints(wnd, nullptr, corners, 2);  // the system region is in screen coordinates
    winlayer::Region uncovered(
        CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
    // Source minus visible region must leave nothing. If another window covers even a strip of the
    // source, the difference is not empty and the copy is refused, since those pixels are not the
    // list's.
    if (!uncovered ||
        CombineRgn(uncovered.get(), uncovered.get(), visible.get(), RGN_DIFF) != NULLREGION)
        return false;
    return BitBlt(memory_.get(), 0, destinationY, source.width(), source.height(), screen.get(),
                  source.left, source.top, SRCCOPY) != FALSE;
}

void ScrollImage::release()
{
    // The bitmap has to leave the memory context before it is deleted. On an empty image the whole
    // method does nothing harmful, so prepare can call it each time.
    if (memory_ && previous_)
        SelectObject(memory_.get(), previous_);
    previous_ = nullptr;
    bitmap_.reset();
    memory_.reset();
    width_ = 0;
    height_ = 0;
}

}  // namespace listctrl

/*
 * Fetches what painting the list needs from the system (colours, fonts, images, themes) and packs
 * drawn pictures into one shared bitmap, the atlas. Themes open only while themeLibraryAvailable
 * agrees. Loading images or themes again also empties the picture cache, since its pictures may
 * show the old ones.
 */
#include "listctrl/win/ListResources.h"

#include <atomic>
#include <utility>

namespace listctrl {

namespace {

std::atomic<bool> themeHidden{false};

// Size of NONCLIENTMETRICSW without iPaddedBorderWidth: every Windows version accepts it.
constexpr UINT kNonClientMetricsSize = 500;

}  // namespace

void readColours(ListColours& c)
{
    c.windowColour = GetSysColor(COLOR_WINDOW);
    c.faceColour = GetSysColor(COLOR_BTNFACE);
    c.lightColour = GetSysColor(COLOR_BTNHIGHLIGHT);
    c.shadowColour = GetSysColor(COLOR_BTNSHADOW);
    c.headerTextColour = GetSysColor(COLOR_WINDOWTEXT);
    c.pressedColour = RGB(130, 140, 180);
    c.selectionColour = GetSysColor(COLOR_HIGHLIGHT);
    c.selectionTextColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    c.textColour = GetSysColor(COLOR_WINDOWTEXT);
    c.focusFrameOuter = RGB(170, 200, 245);
    c.focusFrameInner = RGB(230, 250, 250);
    c.focusFillTop = RGB(210, 240, 250);
    c.focusFillBottom = RGB(185, 215, 250);
    c.blurFillTop = RGB(250, 250, 250);
    c.blurFillBottom = RGB(235, 235, 235);
    c.blurFrameOuter = RGB(220, 220, 220);
    c.blurFrameInner = RGB(245, 245, 245);
    c.cellFillTop = RGB(235, 245, 245);
    c.cellFillBottom = RGB(225, 235, 245);
    c.progressTop = RGB(170, 240, 170);
    c.progressBottom = RGB(45, 210, 50);
    c.cellFocusColour = RGB(180, 190, 210);
    c.linkColour = RGB(0, 0, 200);
}

// The library stays loaded for the rest of the process: theme handles may outlive any one list.
// A function-local static is initialised once, under the compiler's own lock.
bool themeLibraryAvailable()
{
    // A failed load is remembered as well and not tried again, while the hidden flag is read at
    // each call and so takes effect at once.
    static const bool loaded = LoadLibraryW(L"uxtheme.dll") != nullptr;
    return loaded && !themeHidden;
}

void setThemeLibraryHidden(bool hidden) { themeHidden = hidden; }

HTHEME openTheme(HWND wnd, const wchar_t* classList)
{
    return themeLibraryAvailable() ? OpenThemeData(wnd, classList) : nullptr;
}

bool ListResources::loadImages(HINSTANCE module)
{
    pictures.clear();
    // The number of images follows from the bitmap's width divided by LISTIMAGE_WIDTH. The old
    // list is gone even when loading fails.
    images.reset(ImageList_LoadImageW(module, MAKEINTRESOURCEW(IDB_LISTIMAGES), LISTIMAGE_WIDTH, 0,
                                      LISTIMAGE_MASK_RGB, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    return static_cast<bool>(images);
}

bool ListResources::refreshFonts()
{
    // Both fonts go first, so a failed query leaves none rather than outdated ones.
    listFont.reset();
    linkFont.reset();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = kNonClientMetricsSize;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
        return false;
    LOGFONTW description = metrics.lfMessageFont;
    listFont.reset(CreateFontIndirectW(&description));
    // The same description serves again, so the link font differs from the list font by the
    // underline alone.
    description.lfUnderline = TRUE;
    linkFont.reset(CreateFontIndirectW(&description));
    return listFont && linkFont;
}

void ListResources::refreshThemes(HWND wnd)
{
    pictures.clear();
    headerTheme.reset();
    progressTheme.reset();
    headerTheme.reset(openTheme(wnd, L"HEADER"));
    progressTheme.reset(openTheme(wnd, L"PROGRESS"));
}

int measureRowHeight(HWND wnd, HFONT font)
{
    winlayer::WindowDC dc(wnd);
    if (!dc.get())
        return 0;
    winlayer::SelectObjectGuard selectFont(dc.get(), font);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc.get(), L"Height", 6, &size))
        return 0;
    // A text 15 pixels high gives a row of 21.
    return size.cy + 6;
}

PictureCache::~PictureCache()
{
    // A bitmap cannot be deleted while it is selected into a DC, so the atlas is swapped out
    // before the members are destroyed.
    if (memory_ && original_)
        SelectObject(memory_.get(), original_);
}

// Forgets the places but keeps the atlas and its DC for reuse. Slots handed out earlier may be
// overwritten from now on.
void PictureCache::clear()
{
    slots_.clear();
    shelves_.clear();
}

// Reserves room only; drawing is up to the caller. Pictures stand side by side on shelves of one
// exact height, stacked from the top. On false, slot is unchanged.
bool PictureCache::place(HDC compatible, int width, int height, POINT& slot)
{
    if (width > kAtlasWidth || height > kAtlasHeight)
        return false;
    if (!atlas_) {
        // The members are set once all steps have worked, so after a failure the next call tries
        // again.
        winlayer::MemoryDC memory(compatible);
        winlayer::Bitmap atlas(
            memory ? CreateCompatibleBitmap(compatible, kAtlasWidth, kAtlasHeight) : nullptr);
        if (!atlas)
            return false;
        HGDIOBJ original = SelectObject(memory.get(), atlas.get());
        if (!original || original == HGDI_ERROR)
            return false;
        memory_ = std::move(memory);
        atlas_ = std::move(atlas);
        original_ = original;
    }
    for (Shelf& shelf : shelves_) {
        // With 40 pixels used, a picture 30 wide gets x = 40 and leaves used at 70.
        if (shelf.height == height && shelf.used + width <= kAtlasWidth) {
            slot = POINT{shelf.used, shelf.top};
            shelf.used += width;
            return true;
        }
    }
    // After shelves of height 20 and 16 the next one starts at 36.
    const int top = shelves_.empty() ? 0 : shelves_.back().top + shelves_.back().height;
    if (top + height > kAtlasHeight) {
        // Full: start again; what is still needed is drawn again on demand.
        clear();
        // Recurses once at most: with no shelves left top is 0, and the height has already passed
        // the check against kAtlasHeight.
        return place(compatible, width, height, slot);
    }
    shelves_.push_back(Shelf{top, height, width});
    slot = POINT{0, top};
    return true;
}

}  // namespace listctrl

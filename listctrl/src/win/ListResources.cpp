/*
 * Provides what the list draws with: a palette for each colour mode, image lists, fonts, theme
 * handles, the editors' brush and an atlas that packs small pictures into one bitmap. A palette
 * comes from systemListColours and is then handed to refreshThemes and refreshEditorBrush, which
 * decide from it whether themes or a brush are needed. Loading images or refreshing themes also
 * empties the picture cache, so pictures made with the former resources are not reused. One
 * process-wide flag can make theme opening act as if the theme library were absent.
 */
#include "listctrl/win/ListResources.h"

#include "winlayer/Dpi.h"

#include <atomic>
#include <utility>

namespace listctrl {

namespace {

// Atomic because the flag is shared by the whole process and may be read on one thread while
// another sets it.
std::atomic<bool> themeHidden{false};

}  // namespace

ListColours systemListColours(winlayer::ColourMode mode)
{
    ListColours c;
    switch (mode) {
        case winlayer::ColourMode::light:
            readColours(c);
            break;
        case winlayer::ColourMode::dark:
            c = darkListColours();
            break;
        case winlayer::ColourMode::highContrast:
            readHighContrastColours(c);
            break;
    }
    return c;
}

void readHighContrastColours(ListColours& c)
{
    // Only the colours the user's high-contrast theme sets, each in the role it is made for.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Starting from a fresh record drops whatever an earlier palette left in fields that are not
    // set below.
    c = ListColours{};
    c.windowColour = window;
    c.faceColour = GetSysColor(COLOR_BTNFACE);
    c.lightColour = text;
    c.shadowColour = text;
    c.headerTextColour = text;
    c.pressedColour = GetSysColor(COLOR_GRAYTEXT);
    c.selectionColour = highlight;
    c.selectionTextColour = highlightText;
    c.textColour = text;
    c.focusFrameOuter = c.focusFrameInner = text;
    // Top and bottom get the same colour, so a gradient drawn between them comes out flat.
    c.focusFillTop = c.focusFillBottom = highlight;
    c.blurFrameOuter = c.blurFrameInner = text;
    c.blurFillTop = c.blurFillBottom = highlight;
    c.cellFillTop = c.cellFillBottom = window;
    c.progressTop = c.progressBottom = highlight;
    // The focused cell keeps the window's ground under its text; the focus rectangle marks it.
    c.cellFocusColour = window;
    c.linkColour = GetSysColor(COLOR_HOTLIGHT);
    c.selectedLinkColour = highlightText;
    c.tipBackground = window;
    c.tipTextColour = text;
    c.dropArrowColour = highlight;
    c.pictureFrameColour = text;
    c.pictureMarkColour = text;
    c.pictureFaceColour = window;
    // refreshThemes reads this flag and then opens no theme handles.
    c.themePictures = false;
    c.drawnPictures = true;
    c.plainMarks = true;
}

void readColours(ListColours& c)
{
    // The fixed colours are the record's own defaults; the system's are read over theirs.
    c = ListColours{};
    c.windowColour = GetSysColor(COLOR_WINDOW);
    c.faceColour = GetSysColor(COLOR_BTNFACE);
    c.lightColour = GetSysColor(COLOR_BTNHIGHLIGHT);
    c.shadowColour = GetSysColor(COLOR_BTNSHADOW);
    c.headerTextColour = GetSysColor(COLOR_WINDOWTEXT);
    c.selectionColour = GetSysColor(COLOR_HIGHLIGHT);
    c.selectionTextColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    c.textColour = GetSysColor(COLOR_WINDOWTEXT);
    c.tipBackground = GetSysColor(COLOR_INFOBK);
    c.tipTextColour = GetSysColor(COLOR_INFOTEXT);
}

// The library stays loaded for the rest of the process: theme handles may outlive any one list.
// A function-local static is initialised once, under the compiler's own lock.
bool themeLibraryAvailable()
{
    static const bool loaded = LoadLibraryW(L"uxtheme.dll") != nullptr;
    // The load is tried once, but the hidden flag is read on each call, so hiding can be switched
    // while the program runs. Handles that are already open are not affected.
    return loaded && !themeHidden;
}

void setThemeLibraryHidden(bool hidden) { themeHidden = hidden; }

HTHEME openTheme(HWND wnd, const wchar_t* classList, int dpi)
{
    if (!themeLibraryAvailable())
        return nullptr;
    // A dpi of zero or less means the window's own.
    return winlayer::openThemeDataForDpi(wnd, classList,
                                         dpi > 0 ? dpi : winlayer::dpiForWindow(wnd));
}

namespace {

// Only the listed sizes have a strip of their own: 24 gives IDB_LISTIMAGES_24, while 28 falls to
// IDB_LISTIMAGES.
int listImagesId(int size)
{
    switch (size) {
        case 20:
            return IDB_LISTIMAGES_20;
        case 24:
            return IDB_LISTIMAGES_24;
        case 32:
            return IDB_LISTIMAGES_32;
        case 48:
            return IDB_LISTIMAGES_48;
        default:
            return IDB_LISTIMAGES;
    }
}

HIMAGELIST loadImageList(HINSTANCE module, int id, int size)
{
    // The size is the width of one picture in the strip, from which the image list works out how
    // many there are. Pixels of the mask colour become transparent.
    return ImageList_LoadImageW(module, MAKEINTRESOURCEW(id), size, 0, LISTIMAGE_MASK_RGB,
                                IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

}  // namespace

bool ListResources::loadImages(HINSTANCE module, int size)
{
    pictures.clear();
    const int id = listImagesId(size);
    // The default strip is cut at its own picture width, whatever size was asked for; cutting it
    // at 28, say, would split its pictures in the wrong places.
    images.reset(loadImageList(module, id, id == IDB_LISTIMAGES ? LISTIMAGE_WIDTH : size));
    // If a sized strip cannot be loaded, the default one stands in, so the result may hold smaller
    // or larger pictures than requested.
    if (!images && id != IDB_LISTIMAGES)
        images.reset(loadImageList(module, IDB_LISTIMAGES, LISTIMAGE_WIDTH));
    return static_cast<bool>(images);
}

bool readMessageFont(LOGFONTW& font, int dpi)
{
    NONCLIENTMETRICSW metrics{};
    if (!winlayer::nonClientMetricsForDpi(metrics, dpi))
        return false;
    // The caller's font is written only on success.
    font = metrics.lfMessageFont;
    return true;
}

bool ListResources::refreshFonts(int dpi)
{
    // Both fonts go before the metrics are read, so a failure there leaves none rather than fonts
    // for another DPI. Code that still uses the old handles must have let go of them by now.
    listFont.reset();
    linkFont.reset();
    LOGFONTW description{};
    if (!readMessageFont(description, dpi))
        return false;
    listFont.reset(CreateFontIndirectW(&description));
    // The link font is the list font with an underline, so both keep the same face and size.
    description.lfUnderline = TRUE;
    linkFont.reset(CreateFontIndirectW(&description));
    return listFont && linkFont;
}

void ListResources::refreshThemes(HWND wnd, const ListColours& palette, int dpi)
{
    pictures.clear();
    headerTheme.reset();
    progressTheme.reset();
    // The old handles are already closed here, so without theme pictures both stay null.
    if (!palette.themePictures)
        return;
    headerTheme.reset(openTheme(wnd, L"HEADER", dpi));
    progressTheme.reset(openTheme(wnd, L"PROGRESS", dpi));
}

void ListResources::refreshEditorBrush(const ListColours& palette)
{
    // The system's own colours need no brush: its editors keep their default look.
    const bool systemLook = palette.windowColour == GetSysColor(COLOR_WINDOW) &&
                            palette.textColour == GetSysColor(COLOR_WINDOWTEXT);
    // A null brush stands for the system look. The brush is made if either colour differs, though
    // only the window colour goes into it.
    editorBrush.reset(systemLook ? nullptr : CreateSolidBrush(palette.windowColour));
}

int measureRowHeight(HWND wnd, HFONT font, int padding)
{
    winlayer::WindowDC dc(wnd);
    if (!dc.get())
        return 0;
    winlayer::SelectObjectGuard selectFont(dc.get(), font);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc.get(), L"Height", 6, &size))
        return 0;
    // The height belongs to the font, not to the sample letters: a 15-pixel font with a padding of
    // 4 gives 19. Failures return a bare 0 without padding.
    return size.cy + padding;
}

PictureCache::~PictureCache()
{
    // Runs before the members are destroyed, so the atlas bitmap is out of its context when it is
    // deleted.
    if (memory_ && original_)
        SelectObject(memory_.get(), original_);
}

// Only the bookkeeping is dropped; the atlas bitmap and its context stay for reuse. Slots handed
// out earlier may now be given to other pictures.
void PictureCache::clear()
{
    slots_.clear();
    shelves_.clear();
}

// Packs pictures on shelves, rows of equal height. From empty, 20x16 goes to (0,0), 30x16 to
// (20,0) beside it, and 10x24 opens a new shelf at (0,16). Returns false if the picture is larger
// than the atlas or the atlas cannot be made.
bool PictureCache::place(HDC compatible, int width, int height, POINT& slot)
{
    if (width > kAtlasWidth || height > kAtlasHeight)
        return false;
    if (!atlas_) {
        winlayer::MemoryDC memory(compatible);
        winlayer::Bitmap atlas(
            memory ? CreateCompatibleBitmap(compatible, kAtlasWidth, kAtlasHeight) : nullptr);
        if (!atlas)
            return false;
        HGDIOBJ original = SelectObject(memory.get(), atlas.get());
        if (!original || original == HGDI_ERROR)
            return false;
        // Members are taken over only now, so after a failure atlas_ is still null and the next
        // call tries again.
        memory_ = std::move(memory);
        atlas_ = std::move(atlas);
        original_ = original;
    }
    for (Shelf& shelf : shelves_) {
        if (shelf.height == height && shelf.used + width <= kAtlasWidth) {
            slot = POINT{shelf.used, shelf.top};
            shelf.used += width;
            return true;
        }
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().top + shelves_.back().height;
    if (top + height > kAtlasHeight) {
        // Full: start again; what is still needed is drawn again on demand.
        clear();
        // Recurses once at most: with no shelves left, top is 0, and the height was checked
        // against the atlas at the start.
        return place(compatible, width, height, slot);
    }
    shelves_.push_back(Shelf{top, height, width});
    slot = POINT{0, top};
    return true;
}

}  // namespace listctrl

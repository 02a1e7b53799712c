#include "listctrl/win/ListResources.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace listctrl {

namespace {

std::atomic<bool> themeHidden{false};

}  // namespace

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
    images.reset(ImageList_LoadImageW(module, MAKEINTRESOURCEW(IDB_LISTIMAGES), LISTIMAGE_WIDTH, 0,
                                      LISTIMAGE_MASK_RGB, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    return static_cast<bool>(images);
}

bool readMessageFont(LOGFONTW& font)
{
    // The structure without its last field, iPaddedBorderWidth (added in Windows Vista): every
    // version accepts this size, while the full size fails on versions older than the structure.
    constexpr UINT size = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    static_assert(size == 500);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = size;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, size, &metrics, 0))
        return false;
    font = metrics.lfMessageFont;
    return true;
}

bool ListResources::refreshFonts()
{
    listFont.reset();
    linkFont.reset();
    LOGFONTW description{};
    if (!readMessageFont(description))
        return false;
    listFont.reset(CreateFontIndirectW(&description));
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

int measureRowHeight(HWND wnd, HFONT font, int padding)
{
    winlayer::WindowDC dc(wnd);
    if (!dc.get())
        return 0;
    winlayer::SelectObjectGuard selectFont(dc.get(), font);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc.get(), L"Height", 6, &size))
        return 0;
    return size.cy + padding;
}

PictureCache::~PictureCache()
{
    if (memory_ && original_)
        SelectObject(memory_.get(), original_);
}

void PictureCache::clear()
{
    slots_.clear();
    shelves_.clear();
}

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
        return place(compatible, width, height, slot);
    }
    shelves_.push_back(Shelf{top, height, width});
    slot = POINT{0, top};
    return true;
}

}  // namespace listctrl

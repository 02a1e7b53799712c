#pragma once
// Painting resources of one list window: the colour slots, listFont and linkFont, the built-in image
// list (bitmap 204), the HEADER and PROGRESS theme handles and the picture atlas.
//
// Conventions:
// - Every handle is owned by the ListResources object and released when it is destroyed or replaced;
//   the object is neither copied nor moved (the window side holds it as a member).
// - The colours live in the list model (it copies windowColour and textColour into each new cell),
//   so readColours fills the model's colour slots.
// - Whether the theme library (uxtheme.dll) loads is probed once per process under a lock; when it
//   is missing, or hidden with setThemeLibraryHidden, no theme opens and the list paints its classic
//   look. The list's own switch for the themed look is always on.
// - The picture atlas keeps drawn pictures between paints; it is emptied whenever the themes or the
//   images are made again, and its pictures are keyed by everything that decides their pixels.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"
#include "listctrl/win/ListResourceIds.h"
#include "listctrl/win/ListWindowBase.h"
#include "winlayer/ColourMode.h"
#include "winlayer/Handles.h"

#include <compare>
#include <map>
#include <utility>
#include <vector>

namespace listctrl {

// The fixed colours of the list (ListColours' defaults), and the system colours read on each refresh:
// the light palette.
void readColours(ListColours& c);
// The palette of high contrast: the system colours of the user's theme and nothing else, no theme
// parts, the pictures drawn in those colours and the focus rectangle always shown.
void readHighContrastColours(ListColours& c);
// The palette a list that follows the system draws with in a colour mode.
ListColours systemListColours(winlayer::ColourMode mode);

// The system's message font at dpi; false when unreadable. refreshFonts makes it into listFont,
// the one font the list, its title tip and its editors draw with.
[[nodiscard]] bool readMessageFont(LOGFONTW& font, int dpi = kBaseDpi);

// Whether the theme library loads, probed once per process.
bool themeLibraryAvailable();
// setThemeLibraryHidden (ListWindowBase.h) makes it count as absent.
// The theme data of a window class at dpi (0: the window's own), null when the library is absent
// or the class has no theme.
HTHEME openTheme(HWND wnd, const wchar_t* classList, int dpi = 0);

// Pictures drawn once and copied afterwards. Drawing a theme part or an image-list image costs far
// more than copying its pixels (figures in the README's benchmark notes), and a list draws the same
// few header items, bars and check boxes on every paint. A picture is made over the solid colour that lies under it where
// it is used, so a copy has exactly the pixels a direct drawing over that colour would have; where
// the ground is not one colour (a gradient), the caller draws directly.
struct PictureKey {
    const void* source;  // the theme or image list that draws it
    int part;            // theme part, or image index
    int state;           // theme state, or a variant such as a bar's filled width
    int width;
    int height;
    COLORREF under;
    auto operator<=>(const PictureKey&) const = default;
};

class PictureCache {
public:
    PictureCache() = default;
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache();

    // Copies the picture of key into rect (whose size is the key's); the first time it is made by
    // draw(memoryDC, area) over the key's colour, area being its place in the atlas. When it does not
    // fit, draw runs straight into dc with rect.
    template <class Draw>
    void draw(HDC dc, const RECT& rect, const PictureKey& key, Draw&& draw)
    {
        if (key.width <= 0 || key.height <= 0)
            return;
        auto found = slots_.find(key);
        if (found == slots_.end()) {
            POINT slot{};
            if (!place(dc, key.width, key.height, slot)) {
                draw(dc, rect);
                return;
            }
            const RECT area{slot.x, slot.y, slot.x + key.width, slot.y + key.height};
            const COLORREF previous = SetBkColor(memory_.get(), key.under);
            ExtTextOutW(memory_.get(), 0, 0, ETO_OPAQUE, &area, L"", 0, nullptr);
            SetBkColor(memory_.get(), previous);
            draw(memory_.get(), area);
            found = slots_.emplace(key, slot).first;
        }
        BitBlt(dc, rect.left, rect.top, key.width, key.height, memory_.get(), found->second.x,
               found->second.y, SRCCOPY);
    }
    // Forgets every picture (the atlas stays for the next ones).
    void clear();

private:
    // All pictures share one bitmap that stays selected in one memory DC: Wine takes about 75
    // microseconds to select another bitmap into a DC, and a copy takes under one.
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kAtlasHeight = 384;
    struct Shelf {
        int top;
        int height;
        int used;
    };
    [[nodiscard]] bool place(HDC compatible, int width, int height, POINT& slot);

    std::map<PictureKey, POINT> slots_;
    std::vector<Shelf> shelves_;
    winlayer::MemoryDC memory_;
    winlayer::Bitmap atlas_;
    HGDIOBJ original_ = nullptr;  // the memory DC's own bitmap, selected back before the atlas goes
};

struct ListResources {
    winlayer::Font listFont;
    winlayer::Font linkFont;
    winlayer::ImageList images;
    winlayer::Theme headerTheme;
    winlayer::Theme progressTheme;
    // The ground of the editors in a palette other than the system's; null in the system's.
    winlayer::Brush editorBrush;
    mutable PictureCache pictures;  // of the themes and images above; emptied whenever they change

    // The themed look applies exactly when the HEADER theme is open.
    bool themed() const { return headerTheme.get() != nullptr; }

    // Loads the built-in image list at this size (one of kListImageSizes) from the module: bitmap
    // 204 for 16 pixels, 205 to 208 for the larger ones (bitmap 204 where the module lacks one);
    // false when that fails.
    [[nodiscard]] bool loadImages(HINSTANCE module, int size = LISTIMAGE_WIDTH);
    // Recreates listFont and linkFont from the system's message font at dpi; false when either
    // fails. Whoever borrowed the old ones (the core, the title tip, the editors) is handed the new
    // ones.
    [[nodiscard]] bool refreshFonts(int dpi = kBaseDpi);
    // Closes and reopens both theme handles at dpi (0: the window's own); each stays absent when it
    // cannot be opened or the palette draws no theme parts.
    void refreshThemes(HWND wnd, const ListColours& palette = ListColours{}, int dpi = 0);
    // Makes the editors' brush again for the palette.
    void refreshEditorBrush(const ListColours& palette);
};

// Height of one row (and of the header): the height of "Height" in the font, plus padding. 0 on
// failure.
int measureRowHeight(HWND wnd, HFONT font, int padding = listMetricsFor(kBaseDpi).rowPadding);

}  // namespace listctrl

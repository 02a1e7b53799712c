#include "listctrl/win/ListResources.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex themeProbeLock;
bool themeProbed = false;
bool themeLoaded = false;
std::atomic<bool> themeHidden{false};

// Size of NONCLIENTMETRICSW without iPaddedBorderWidth: every Windows version accepts it.
constexpr UINT kNonClientMetricsSize = 500;

}  // namespace

// The library stays loaded for the rest of the process: theme handles may outlive any one list.
bool themeLibraryAvailable() {
  {
    std::lock_guard<std::mutex> guard(themeProbeLock);
    if (!themeProbed) {
      themeProbed = true;
      themeLoaded = LoadLibraryW(L"uxtheme.dll") != nullptr;
    }
  }
  return themeLoaded && !themeHidden;
}

void setThemeLibraryHidden(bool hidden) { themeHidden = hidden; }

HTHEME openTheme(HWND wnd, const wchar_t* classList) {
  return themeLibraryAvailable() ? OpenThemeData(wnd, classList) : nullptr;
}

bool ListResources::loadImages(HINSTANCE module) {
  images.reset(ImageList_LoadImageW(module, MAKEINTRESOURCEW(IDB_LISTIMAGES), LISTIMAGE_WIDTH, 0,
                                    LISTIMAGE_MASK_RGB, IMAGE_BITMAP, LR_CREATEDIBSECTION));
  return static_cast<bool>(images);
}

bool ListResources::refreshFonts() {
  listFont.reset();
  linkFont.reset();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0)) return false;
  LOGFONTW description = metrics.lfMessageFont;
  listFont.reset(CreateFontIndirectW(&description));
  description.lfUnderline = TRUE;
  linkFont.reset(CreateFontIndirectW(&description));
  return listFont && linkFont;
}

void ListResources::refreshThemes(HWND wnd) {
  headerTheme.reset();
  progressTheme.reset();
  headerTheme.reset(openTheme(wnd, L"HEADER"));
  progressTheme.reset(openTheme(wnd, L"PROGRESS"));
}

int measureRowHeight(HWND wnd, HFONT font) {
  WindowDC dc(wnd);
  if (!dc.get()) return 0;
  SelectObjectGuard selectFont(dc.get(), font);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc.get(), L"Height", 6, &size)) return 0;
  return size.cy + 6;
}

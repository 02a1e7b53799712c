#include "listctrl/win/ListResources.h"

#include <atomic>
#include <mutex>

namespace {

using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);

struct ThemeLibrary {
  OpenThemeDataFn open = nullptr;
  CloseThemeDataFn close = nullptr;
  DrawThemeBackgroundFn draw = nullptr;
};

std::mutex themeProbeLock;
bool themeProbed = false;
ThemeLibrary themeLibrary;
std::atomic<bool> themeHidden{false};

template <class Fn>
Fn procAddress(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The library stays loaded for the rest of the process: theme handles may outlive any one list.
const ThemeLibrary& loadedThemeLibrary() {
  std::lock_guard<std::mutex> guard(themeProbeLock);
  if (!themeProbed) {
    themeProbed = true;
    if (HMODULE module = LoadLibraryW(L"uxtheme.dll")) {
      ThemeLibrary lib;
      lib.open = procAddress<OpenThemeDataFn>(module, "OpenThemeData");
      lib.close = procAddress<CloseThemeDataFn>(module, "CloseThemeData");
      lib.draw = procAddress<DrawThemeBackgroundFn>(module, "DrawThemeBackground");
      if (lib.open && lib.close && lib.draw) themeLibrary = lib;
    }
  }
  return themeLibrary;
}

// Size of NONCLIENTMETRICSW without iPaddedBorderWidth: every Windows version accepts it.
constexpr UINT kNonClientMetricsSize = 500;

}  // namespace

bool themeLibraryAvailable() { return !themeHidden && loadedThemeLibrary().open != nullptr; }

void setThemeLibraryHidden(bool hidden) { themeHidden = hidden; }

HTHEME openTheme(HWND wnd, const wchar_t* classList) {
  if (!themeLibraryAvailable()) return nullptr;
  return loadedThemeLibrary().open(wnd, classList);
}

void drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect, const RECT* clip) {
  const ThemeLibrary& lib = loadedThemeLibrary();
  if (theme && lib.draw) lib.draw(theme, dc, part, state, &rect, clip);
}

OwnedTheme& OwnedTheme::operator=(OwnedTheme&& other) noexcept {
  if (this != &other) {
    if (theme_) loadedThemeLibrary().close(theme_);
    theme_ = std::exchange(other.theme_, nullptr);
  }
  return *this;
}

// A theme handle exists only when the library loaded, so close is there.
OwnedTheme::~OwnedTheme() {
  if (theme_) loadedThemeLibrary().close(theme_);
}

OwnedImageList& OwnedImageList::operator=(OwnedImageList&& other) noexcept {
  if (this != &other) {
    if (list_) ImageList_Destroy(list_);
    list_ = std::exchange(other.list_, nullptr);
  }
  return *this;
}

OwnedImageList::~OwnedImageList() {
  if (list_) ImageList_Destroy(list_);
}

bool ListResources::loadImages(HINSTANCE module) {
  HIMAGELIST list = ImageList_LoadImageW(module, MAKEINTRESOURCEW(kListImagesBitmap), 16, 0,
                                         RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (!list) return false;
  images = OwnedImageList(list);
  return true;
}

bool ListResources::refreshFonts() {
  listFont = OwnedFont();
  linkFont = OwnedFont();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0)) return false;
  LOGFONTW description = metrics.lfMessageFont;
  listFont = OwnedFont(CreateFontIndirectW(&description));
  description.lfUnderline = TRUE;
  linkFont = OwnedFont(CreateFontIndirectW(&description));
  return listFont.get() && linkFont.get();
}

void ListResources::refreshThemes(HWND wnd) {
  headerTheme = OwnedTheme();
  progressTheme = OwnedTheme();
  headerTheme = OwnedTheme(openTheme(wnd, L"HEADER"));
  progressTheme = OwnedTheme(openTheme(wnd, L"PROGRESS"));
}

int measureRowHeight(HWND wnd, HFONT font) {
  WindowDC dc(wnd);
  if (!dc.get()) return 0;
  ScopedSelect selectFont(dc.get(), font);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc.get(), L"Height", 6, &size)) return 0;
  return size.cy + 6;
}

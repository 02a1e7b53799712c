#include "listctrl/win/ListResources.h"

#include <atomic>
#include <mutex>
#include <utility>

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
  headerParts.clear();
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

void ThemePartCache::draw(HTHEME theme, HDC dc, int part, int state, const RECT& rect, COLORREF under) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (!theme || width <= 0 || height <= 0) return;
  MemoryDC memory(dc);
  if (!memory) return;
  Entry* found = nullptr;
  for (Entry& e : entries_)
    if (e.theme == theme && e.part == part && e.state == state && e.width == width && e.height == height &&
        e.under == under)
      found = &e;
  if (!found) {
    Bitmap picture(CreateCompatibleBitmap(dc, width, height));
    if (!picture) {
      DrawThemeBackground(theme, dc, part, state, &rect, nullptr);
      return;
    }
    {
      SelectObjectGuard select(memory.get(), picture.get());
      const RECT local{0, 0, width, height};
      const COLORREF previous = SetBkColor(memory.get(), under);
      ExtTextOutW(memory.get(), 0, 0, ETO_OPAQUE, &local, L"", 0, nullptr);
      SetBkColor(memory.get(), previous);
      DrawThemeBackground(theme, memory.get(), part, state, &local, nullptr);
    }
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back(Entry{theme, part, state, width, height, under, std::move(picture)});
    found = &entries_.back();
  }
  SelectObjectGuard select(memory.get(), found->picture.get());
  BitBlt(dc, rect.left, rect.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

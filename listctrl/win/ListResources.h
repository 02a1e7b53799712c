#pragma once
// Painting resources of one list window: the colour slots, listFont and linkFont, the built-in image
// list (bitmap 204) and the HEADER and PROGRESS theme handles.
//
// Conventions:
// - Every handle is owned by the ListResources object and released when it is destroyed or replaced;
//   the objects are movable, never copyable.
// - The colours live in the list model (it copies windowColour and textColour into each new cell),
//   so readColours fills the model's colour slots, whatever the struct is called: it only needs the
//   slot names.
// - The theme library (uxtheme.dll) is loaded at run time. Whether it loads is probed once per
//   process under a lock; when it is missing, or hidden with setThemeLibraryHidden, no theme opens
//   and the list paints its classic look. The list's own switch for the themed look is always on.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <utility>
// The fixed colours of the list, and the system colours read on each refresh.
template <class Colours>
void readColours(Colours& c) {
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

// Theme library, loaded once per process. Every call is safe when the library is absent: open
// returns null and draw does nothing.
bool themeLibraryAvailable();
// Makes the theme library count as absent for themes opened from now on (tests and the showcase's
// --classic switch use it to reach the classic look). Already open handles stay as they are.
void setThemeLibraryHidden(bool hidden);
HTHEME openTheme(HWND wnd, const wchar_t* classList);
void drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect, const RECT* clip);

// ---- Owners of GDI objects, DCs and selections --------------------------------------------------------

// Owns one GDI object (pen, brush, bitmap) and deletes it.
template <class Handle>
class GdiObject {
public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { reset(); }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

private:
  void reset() {
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
  }
  Handle handle_ = nullptr;
};

// Selects an object into a DC and puts the previous one back.
class ScopedSelect {
public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;
  ~ScopedSelect() {
    if (previous_) SelectObject(dc_, previous_);
  }

private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A memory DC compatible with another one; deleted with the object.
class MemoryDC {
public:
  explicit MemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

private:
  HDC dc_;
};

// SaveDC / RestoreDC around a scope.
class SavedDC {
public:
  explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  ~SavedDC() {
    if (saved_) RestoreDC(dc_, saved_);
  }

private:
  HDC dc_;
  int saved_;
};

// A screen DC of a window (GetDC / ReleaseDC).
class WindowDC {
public:
  explicit WindowDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  HDC get() const { return dc_; }

private:
  HWND wnd_;
  HDC dc_;
};

// Owners of the handles below; movable, not copyable.
using OwnedFont = GdiObject<HFONT>;

class OwnedTheme {
public:
  OwnedTheme() = default;
  explicit OwnedTheme(HTHEME theme) : theme_(theme) {}
  OwnedTheme(OwnedTheme&& other) noexcept : theme_(std::exchange(other.theme_, nullptr)) {}
  OwnedTheme& operator=(OwnedTheme&& other) noexcept;
  OwnedTheme(const OwnedTheme&) = delete;
  OwnedTheme& operator=(const OwnedTheme&) = delete;
  ~OwnedTheme();
  HTHEME get() const { return theme_; }

private:
  HTHEME theme_ = nullptr;
};

class OwnedImageList {
public:
  OwnedImageList() = default;
  explicit OwnedImageList(HIMAGELIST list) : list_(list) {}
  OwnedImageList(OwnedImageList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
  OwnedImageList& operator=(OwnedImageList&& other) noexcept;
  OwnedImageList(const OwnedImageList&) = delete;
  OwnedImageList& operator=(const OwnedImageList&) = delete;
  ~OwnedImageList();
  HIMAGELIST get() const { return list_; }

private:
  HIMAGELIST list_ = nullptr;
};

// Resource id of the built-in images and their indexes.
inline constexpr int kListImagesBitmap = 204;
enum ListImage : int {
  IMAGE_SORT_UP = 0,  // sort indicator, descending
  IMAGE_SORT_DOWN = 1,  // sort indicator, ascending
  IMAGE_BOX_CLEAR = 2,
  IMAGE_BOX_TICK = 3,
  IMAGE_BOX3_TICK = 4,
  IMAGE_BOX3_MIXED = 5,
  IMAGE_PADLOCK = 6,
  IMAGE_CLIP = 7,
  IMAGE_FRAMED_TICK = 8,
  IMAGE_FRAMED_CROSS = 9,
};

struct ListResources {
  OwnedFont listFont;
  OwnedFont linkFont;
  OwnedImageList images;
  OwnedTheme headerTheme;
  OwnedTheme progressTheme;

  // The themed look applies exactly when the HEADER theme is open.
  bool themed() const { return headerTheme.get() != nullptr; }

  // Loads the built-in image list from bitmap 204 of the module; false when that fails.
  bool loadImages(HINSTANCE module);
  // Recreates listFont and linkFont from the system's message font; false when either fails.
  bool refreshFonts();
  // Closes and reopens both theme handles; each stays absent when it cannot be opened.
  void refreshThemes(HWND wnd);
  // Colours, fonts and themes in one call (the painting share of refreshMetrics).
  template <class Colours>
  bool refresh(HWND wnd, Colours& colours) {
    readColours(colours);
    const bool fonts = refreshFonts();
    refreshThemes(wnd);
    return fonts;
  }
};

// Height of one row (and of the header): the height of "Height" in the font, plus 6. 0 on failure.
int measureRowHeight(HWND wnd, HFONT font);

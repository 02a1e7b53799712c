#include "listctrl/win/ListWindowBase.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "listctrl/win/ListResourceIds.h"
#include "listctrl/win/ListUiaProvider.h"
#include "listctrl/win/ListWindowParts.h"
#include "winlayer/AppModule.h"
#include "winlayer/Dpi.h"

namespace listctrl {

namespace {

// Set once by a program (or a test) before its lists load anything.
std::atomic<HINSTANCE> chosenResourceModule{nullptr};

}  // namespace

CListWindowBase::CListWindowBase()
    : parts(std::make_unique<ListWindowParts>()),
      resources(parts->resources),
      dropArrows(parts->dropArrows),
      titleTip(parts->titleTip),
      scrollImage(parts->scrollImage),
      editors(parts->editors),
      dragDrop(parts->dragDrop),
      accessible(parts->accessible)
{
}

CListWindowBase::~CListWindowBase() { destroyAuxiliaryWindows(); }

void CListWindowBase::setResourceModule(HINSTANCE module) noexcept
{
    chosenResourceModule = module;
}

HINSTANCE CListWindowBase::resourceModule() noexcept
{
    HINSTANCE chosen = chosenResourceModule.load();
    return chosen != nullptr ? chosen : winlayer::moduleInstance();
}

ListPoint CListWindowBase::clientSize()
{
    RECT client{};
    if (!GetClientRect(listWindow(), &client))
        return ListPoint{};
    return ListPoint{client.right, client.bottom};
}

// Adding rows asks for a whole repaint per row, and each invalidation is a round trip to the
// window server, so one request stands for all until the paint that validates it.
void CListWindowBase::invalidate(bool erase)
{
    if (coversRequest(erase))
        return;
    if (InvalidateRect(listWindow(), nullptr, erase))
        markClientInvalid(erase);
}

void CListWindowBase::invalidateRect(const ListRect& rect, bool erase)
{
    if (coversRequest(erase))
        return;
    const RECT r = toRect(rect);
    InvalidateRect(listWindow(), &r, erase);
}

void CListWindowBase::updateNow() { UpdateWindow(listWindow()); }

bool CListWindowBase::setScrollBar(int32_t bar, int32_t max, int32_t page, int32_t pos)
{
    HWND window = listWindow();
    if (window == nullptr)
        return false;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = max;
    info.nPage = page > 0 ? static_cast<UINT>(page) : 0;
    info.nPos = pos;
    // A new position alone (a scroll) redraws just that bar, at once: far cheaper than the whole
    // frame, and the client area stays valid, so a smooth scroll can take the rows it shows.
    if (!frameInvalid && sameRange(bar, info)) {
        info.fMask = SIF_POS;
        SetScrollInfo(window, bar, &info, TRUE);
        return true;
    }
    // A new range or page is set once per added row: drawing the bar at once would cost
    // milliseconds each time, so the frame's next paint draws it, coalesced with the repaint the
    // core asks for anyway. Setting the values stays immediate (cheap, and GetScrollInfo and a
    // thumb drag see them at once); only the frame invalidation, which also covers the client
    // area, is made once per paint.
    SetScrollInfo(window, bar, &info, FALSE);
    if (!frameInvalid &&
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN)) {
        frameInvalid = true;
        markClientInvalid(false);
    }
    return true;
}

int32_t CListWindowBase::scrollTrackPos(int32_t bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    if (!GetScrollInfo(listWindow(), bar, &info))
        return 0;
    return info.nTrackPos;
}

void CListWindowBase::setTimer(uint32_t id, uint32_t milliseconds)
{
    SetTimer(listWindow(), id, milliseconds, nullptr);
}

void CListWindowBase::killTimer(uint32_t id) { KillTimer(listWindow(), id); }

void CListWindowBase::setCapture() { SetCapture(listWindow()); }

void CListWindowBase::releaseCapture()
{
    if (hasCapture())
        ReleaseCapture();
}

bool CListWindowBase::hasCapture()
{
    return listWindow() != nullptr && GetCapture() == listWindow();
}

void CListWindowBase::setFocus() { SetFocus(listWindow()); }

bool CListWindowBase::hasFocus() { return listWindow() != nullptr && GetFocus() == listWindow(); }

void CListWindowBase::notifyParent(int32_t item, int32_t subItem, int32_t code)
{
    HWND window = listWindow();
    if (window == nullptr)
        return;
    const int id = GetDlgCtrlID(window);
    NMLISTCELL cell{};
    cell.hdr.hwndFrom = window;
    cell.hdr.idFrom = static_cast<UINT_PTR>(id);
    cell.hdr.code = static_cast<UINT>(code);
    cell.item = item;
    cell.subItem = subItem;
    SendMessageW(GetParent(window), WM_NOTIFY, static_cast<WPARAM>(id),
                 reinterpret_cast<LPARAM>(&cell));
}

uint32_t CListWindowBase::tickCount() { return GetTickCount(); }

bool CListWindowBase::isShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

bool CListWindowBase::isCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

ListPoint CListWindowBase::messagePos()
{
    const DWORD position = GetMessagePos();
    POINT point{xOf(position), yOf(position)};
    ScreenToClient(listWindow(), &point);
    return ListPoint{point.x, point.y};
}

int32_t CListWindowBase::mouseScreenX() { return xOf(GetMessagePos()); }

void CListWindowBase::setCursor(ListCursor cursor)
{
    switch (cursor) {
        case ListCursor::resize:
            SetCursor(resizeCursor.get());
            break;
        case ListCursor::link:
            SetCursor(linkCursor.get());
            break;
        case ListCursor::arrow:
            SetCursor(LoadCursorW(nullptr, winlayer::kArrowCursor));
            break;
    }
}

void CListWindowBase::beginWaitCursor()
{
    cursorBeforeWait = SetCursor(LoadCursorW(nullptr, winlayer::kWaitCursor));
}

void CListWindowBase::endWaitCursor() { SetCursor(cursorBeforeWait); }

int32_t CListWindowBase::measureText(ListFont font, const std::wstring& text)
{
    return measureWidest(font, std::vector<std::wstring_view>{text});
}

// One DC and one font selection for all: getting a DC costs far more than measuring a short text.
int32_t CListWindowBase::measureWidest(ListFont font, const std::vector<std::wstring_view>& texts)
{
    winlayer::WindowDC dc(listWindow());
    if (dc.get() == nullptr)
        return -1;
    HFONT chosen = font != nullptr ? static_cast<HFONT>(font) : resources.listFont.get();
    winlayer::SelectObjectGuard select(dc.get(), chosen);
    int32_t widest = 0;
    for (std::wstring_view text : texts) {
        SIZE size{};
        if (!GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size))
            return -1;
        widest = std::max<int32_t>(widest, size.cx);
    }
    return widest;
}

bool CListWindowBase::formatLocaleDate(const ListDateTime& time, std::wstring& out)
{
    const SYSTEMTIME st = toSystemTime(time);
    wchar_t buffer[32];
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, 32) == 0)
        return false;
    out = buffer;
    return true;
}

bool CListWindowBase::formatLocaleTime(const ListDateTime& time, std::wstring& out)
{
    const SYSTEMTIME st = toSystemTime(time);
    wchar_t buffer[32];
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, 32) == 0)
        return false;
    out = buffer;
    return true;
}

bool CListWindowBase::showTitleTip(const ListRect& textBox, const std::wstring& text,
                                   const std::wstring& hint)
{
    RECT box = toRect(textBox);
    MapWindowPoints(listWindow(), nullptr, reinterpret_cast<POINT*>(&box), 2);
    return ensureTitleTip() && titleTip.show(box, text, hint);
}

void CListWindowBase::hideTitleTip() { titleTip.hide(); }

void CListWindowBase::showRowToolTip(const ListRect& row, const std::wstring& text)
{
    if (!ensureToolTip())
        return;
    const std::wstring shown = text.substr(0, winlayer::ToolTip::kMaxText);
    if (rowToolShown && row == rowToolRect && shown == rowToolText)
        return;
    toolTip.setTool(listWindow(), kRowToolId, toRect(row), shown);
    rowToolShown = true;
    rowToolRect = row;
    rowToolText = shown;
}

// Asked for on every mouse move away from rows with a tooltip text; once removed, it stays so.
void CListWindowBase::hideRowToolTip()
{
    if (!toolTip.exists() || !rowToolShown)
        return;
    toolTip.activate(false);
    removeRowTool();
}

bool CListWindowBase::sameRange(int32_t bar, const SCROLLINFO& wanted) const
{
    SCROLLINFO now{};
    now.cbSize = sizeof(now);
    now.fMask = SIF_RANGE | SIF_PAGE;
    return GetScrollInfo(listWindow(), bar, &now) && now.nMin == wanted.nMin &&
           now.nMax == wanted.nMax && now.nPage == wanted.nPage;
}

// The arrows' tips meet at the boundary point: the window's top-left goes dropArrowTipOffset left
// of it and half the window's height above it.
void CListWindowBase::showDropArrows(ListPoint boundary)
{
    if (!ensureDropArrows())
        return;
    POINT point{boundary.x, boundary.y};
    ClientToScreen(listWindow(), &point);
    dropArrows.showAt(
        POINT{point.x - listMetrics->dropArrowTipOffset, point.y - dropArrows.height() / 2});
}

void CListWindowBase::hideDropArrows() { dropArrows.hide(); }

bool CListWindowBase::prepareScrollImage(int32_t width, int32_t height)
{
    return scrollImage.prepare(listWindow(), width, height);
}

void CListWindowBase::blitScrollImage(const ListRect& destination, int32_t sourceX, int32_t sourceY)
{
    scrollImage.blit(listWindow(), destination, sourceX, sourceY);
}

void CListWindowBase::releaseScrollImage() { scrollImage.release(); }

bool CListWindowBase::showsCurrentState() const
{
    return !clientInvalid && !GetUpdateRect(listWindow(), nullptr, FALSE);
}

// The system moves the pixels and invalidates what comes into view, and also whatever part of the
// area it cannot move (covered).
bool CListWindowBase::moveRows(const ListRect& area, int32_t pixels)
{
    if (!showsCurrentState())
        return false;
    const RECT r = toRect(area);
    return ScrollWindowEx(listWindow(), 0, -pixels, &r, &r, nullptr, nullptr, SW_INVALIDATE) !=
           ERROR;
}

bool CListWindowBase::copyWindowToScrollImage(const ListRect& source, int32_t destinationY)
{
    return showsCurrentState() && scrollImage.copyFromWindow(listWindow(), source, destinationY);
}

void CListWindowBase::postKeyDown(uint32_t virtualKey)
{
    PostMessageW(listWindow(), WM_KEYDOWN, virtualKey, 0);
}

namespace {

bool isDialog(HWND window) noexcept
{
    constexpr ULONG_PTR dialogAtom = 32770;  // the dialog class, "#32770"
    return GetClassLongPtrW(window, GCW_ATOM) == dialogAtom;
}

// The outermost dialog among the list's parents: a page nested in a dialog hands the tab order on
// to its host.
HWND owningDialog(HWND list) noexcept
{
    HWND dialog = nullptr;
    for (HWND window = list;
         window != nullptr && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);) {
        window = GetParent(window);
        if (window != nullptr && isDialog(window))
            dialog = window;
    }
    return dialog;
}

}  // namespace

// Posted, as the dialog manager asks of a control that moves the focus from its own key handling.
void CListWindowBase::focusNextDialogControl(bool previous)
{
    if (HWND dialog = owningDialog(listWindow()))
        PostMessageW(dialog, WM_NEXTDLGCTL, previous ? 1 : 0, FALSE);
}

bool CListWindowBase::openEditor(const ListEditorRequest& request)
{
    return editors.open(listWindow(), request);
}

winlayer::Cursor CListWindowBase::loadCursor(int id, int dpi) noexcept
{
    // The drawn size nearest the one the system asks for, loaded as it is: never stretched.
    const int size = listCursorSizeFor(winlayer::systemMetricForDpi(SM_CXCURSOR, dpi));
    return winlayer::Cursor(static_cast<HCURSOR>(
        LoadImageW(resourceModule(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, size, size, 0)));
}

bool CListWindowBase::loadCursors() noexcept
{
    resizeCursor = loadCursor(IDCUR_DIVIDER, dpi);
    linkCursor = loadCursor(IDCUR_LINK, dpi);
    return resizeCursor && linkCursor;
}

void CListWindowBase::applyWindowStyles(HWND window) noexcept
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE,
                      (style & ~static_cast<LONG_PTR>(WS_BORDER)) | WS_CLIPCHILDREN);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const LONG_PTR newExStyle =
        (exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE)) | WS_EX_STATICEDGE;
    if (newExStyle == exStyle)
        return;
    SetWindowLongPtrW(window, GWL_EXSTYLE, newExStyle);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void CListWindowBase::removeRowTool() noexcept
{
    toolTip.removeTool(listWindow(), kRowToolId);
    rowToolShown = false;
    rowToolText.clear();
}

void CListWindowBase::destroyAuxiliaryWindows() noexcept
{
    dragDrop.revoke();
    editors.close();
    dropArrows.destroy();
    titleTip.destroy();
    toolTip.destroy();
    rowToolShown = false;
    scrollImage.release();
}

bool CListWindowBase::ensureToolTip() noexcept
{
    if (toolTip.exists())
        return true;
    if (!initialised || !toolTip.create(listWindow()))
        return false;
    lendToolTipFont();
    return true;
}

// The row tips speak in the list's font, so they follow its DPI; the font is made again on every
// settings change, and the tip must not keep the one that went.
void CListWindowBase::lendToolTipFont() noexcept
{
    if (toolTip.exists())
        SendMessageW(toolTip.window(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(resources.listFont.get()), FALSE);
}

bool CListWindowBase::ensureTitleTip() noexcept
{
    return titleTip.exists() || (initialised && makeTitleTip());
}

bool CListWindowBase::ensureDropArrows() noexcept
{
    return dropArrows.exists() || (initialised && makeDropArrows());
}

bool CListWindowBase::makeTitleTip() noexcept
{
    return titleTip.create(listWindow(), palette->themePictures, resources.listFont.get(), *palette,
                           *listMetrics);
}

bool CListWindowBase::makeDropArrows() noexcept
{
    return dropArrows.create(listWindow(), arrowsHeaderHeight, toColorRef(palette->dropArrowColour),
                             *listMetrics);
}

void CListWindowBase::lendLook() noexcept
{
    editors.useLook(resources.listFont.get(), *palette, *listMetrics);
    lendToolTipFont();
}

bool CListWindowBase::trackMouseLeave() noexcept
{
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = listWindow();
    return TrackMouseEvent(&track) != FALSE;
}

void CListWindowBase::forgetInvalidation() noexcept
{
    clientInvalid = false;
    clientErase = false;
    frameInvalid = false;
}

void CListWindowBase::setCustomCellHook(CustomCellHook hook)
{
    customCells = std::move(hook);
    if (listWindow() != nullptr)
        invalidate(true);
}

void CListWindowBase::listChanged(ListChange change, int32_t item, int32_t index)
{
    accessible.announce(change, item, index);
}

// ---- The parts at initialisation and in the messages ---------------------------------------------

bool CListWindowBase::loadImages() noexcept
{
    return resources.loadImages(resourceModule(), listImageSizeFor(dpi));
}

void CListWindowBase::attachAccessible() noexcept
{
    if (accessModel != nullptr)
        accessible.attach(*accessModel, listWindow());
}

void CListWindowBase::detachAccessible() noexcept { accessible.detach(); }

void CListWindowBase::announceFocus() noexcept { accessible.focusChanged(); }

LRESULT CListWindowBase::accessibleObject(WPARAM flags, LPARAM objectId) noexcept
{
    return accessible.getObject(flags, objectId);
}

LRESULT CListWindowBase::runAccessCall(LPARAM call) noexcept
{
    return listctrl::runAccessCall(call);
}

bool CListWindowBase::registerColumnDrop() noexcept
{
    return dragDrop.registerList(*this, listWindow());
}

ListColours CListWindowBase::chosenColours(winlayer::ColourMode mode) const
{
    return ownColours ? *ownColours : systemListColours(mode);
}

void CListWindowBase::followScrollBarMode(winlayer::ColourMode mode) noexcept
{
    // Noted first: a window whose theme is set gets WM_THEMECHANGED at once, which comes back here.
    const bool darkBars = mode == winlayer::ColourMode::dark;
    if (darkBars == darkScrollBars)
        return;
    darkScrollBars = darkBars;
    winlayer::applyScrollBarMode(listWindow(), mode, !darkBars);
}

void CListWindowBase::refreshEditorBrush(const ListColours& colours) noexcept
{
    resources.refreshEditorBrush(colours);
}

ListMetrics CListWindowBase::withImageSize(ListMetrics metrics) const noexcept
{
    int imageWidth = 0;
    int imageHeight = 0;
    if (ImageList_GetIconSize(resources.images.get(), &imageWidth, &imageHeight)) {
        metrics.imageWidth = imageWidth;
        metrics.imageHeight = imageHeight;
    }
    return metrics;
}

bool CListWindowBase::refreshFonts() noexcept { return resources.refreshFonts(dpi); }

ListFont CListWindowBase::listFontHandle() const noexcept { return resources.listFont.get(); }

ListFont CListWindowBase::linkFontHandle() const noexcept { return resources.linkFont.get(); }

int CListWindowBase::rowHeightFor(int32_t padding) const noexcept
{
    return measureRowHeight(listWindow(), resources.listFont.get(), padding);
}

bool CListWindowBase::refreshThemes(const ListColours& colours) noexcept
{
    resources.refreshThemes(listWindow(), colours, dpi);
    return resources.themed();
}

bool CListWindowBase::remakeDropArrows() noexcept
{
    return !dropArrows.exists() || makeDropArrows();
}

bool CListWindowBase::remakeTitleTip() noexcept { return !titleTip.exists() || makeTitleTip(); }

void CListWindowBase::destroyTitleTip() noexcept { titleTip.destroy(); }

void CListWindowBase::closeEditors() noexcept { editors.close(); }

void CListWindowBase::destroyScaledPopups() noexcept
{
    dropArrows.destroy();
    toolTip.destroy();
}

void CListWindowBase::editorComboFocusLost() noexcept { editors.comboFocusLost(); }

void CListWindowBase::editorCalendarOpened() noexcept { editors.dateCalendarOpened(); }

void CListWindowBase::editorCalendarClosed() noexcept { editors.dateCalendarClosed(); }

HBRUSH CListWindowBase::editorColours(HWND control, HDC dc) const noexcept
{
    if (!resources.editorBrush || palette == nullptr || !CListEditors::takesPaletteColours(control))
        return nullptr;
    SetTextColor(dc, toColorRef(palette->textColour));
    SetBkColor(dc, toColorRef(palette->windowColour));
    return resources.editorBrush.get();
}

// ---- Painting through the paint model ---------------------------------------------------------------

// Before initialisation (no row height yet) only the background.
void CListWindowBase::paintList(HDC dc, const ListPaintModel& model) const
{
    if (model.rowHeight <= 0) {
        RECT clip{};
        if (GetClipBox(dc, &clip) != ERROR)
            fillSolid(dc, clip, toColorRef(model.colours.windowColour));
        return;
    }
    ListPainter(model, resources, &customCells).paint(dc);
}

void CListWindowBase::paintScrollBackground(const ListPaintModel& model) const
{
    if (!scrollImage.ready())
        return;
    ListPainter(model, resources, &customCells)
        .paintBackground(scrollImage.dc(), RECT{0, 0, scrollImage.width(), scrollImage.height()});
}

void CListWindowBase::paintScrollRow(const ListPaintModel& model, int32_t item,
                                     const ListRect& row) const
{
    if (!scrollImage.ready())
        return;
    ListPainter(model, resources, &customCells).paintRow(scrollImage.dc(), item, row);
}

// The drag of a header item, shown by a picture of the item pressed (when the system can show one).
bool CListWindowBase::dragColumn(const ListPaintModel& model, int32_t position)
{
    ListRect item;
    if (!model.getHeaderItemRect(position, item))
        return false;
    DragImage image(listWindow(), item.width(), item.height());
    if (image.dc() != nullptr)
        ListPainter(model, resources, &customCells)
            .paintDragImage(image.dc(), position, image.area());
    return dragDrop.startColumnDrag(image, toColorRef(model.colours.windowColour));
}

}  // namespace listctrl

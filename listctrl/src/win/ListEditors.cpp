#include "listctrl/win/ListEditors.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <new>
#include <string>

#include "listctrl/ListEditing.h"
#include "listctrl/win/ListEditorState.h"
#include "listctrl/win/ListPaint.h"
#include "listctrl/win/ListResources.h"
#include "winlayer/DoubleBuffer.h"
#include "listctrl/win/ListWindowBase.h"
#include "winlayer/Handles.h"
#include "winlayer/MessageTable.h"
#include "winlayer/Window.h"

using namespace winlayer;

namespace listctrl {

namespace {

// The picker's class comes with the common controls' date classes.
bool datePickerClassReady() noexcept
{
    // The static runs the registration once per process, so a failure is remembered as well and
    // later calls return false without trying again.
    static const bool ready = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    return ready;
}

}  // namespace

// Shrinks a cell rectangle by a margin per side and converts it to a RECT. With margins 2, 3, 3, 2
// a cell of (10, 20, 110, 40) becomes (12, 23, 107, 38).
RECT inset(const ListRect& r, int left, int top, int right, int bottom) noexcept
{
    return RECT{r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

// A colour part of the way from `from` to `to`, in 256ths.
ListColour partWay(ListColour from, ListColour to, uint32_t part) noexcept
{
    const auto channel = [&](int shift) {
        const uint32_t a = (from >> shift) & 0xFFu;
        const uint32_t b = (to >> shift) & 0xFFu;
        return ((a * (256 - part) + b * part) / 256) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// The calendar's colour parts, and their colours from a palette. The day names take the title's
// ground as their ink, so the title is drawn as a link is (window colour on link colour): one pair
// readable both ways. High contrast, where nothing is blended, takes the selection's pair for the
// title, which the user's theme makes readable, and the text colour for the trailing days; other
// palettes dim those towards the ground.
CalendarColours calendarColours(const ListColours& c) noexcept
{
    const bool plain = c.plainMarks;
    const ListColour trailing = plain ? c.textColour : partWay(c.textColour, c.windowColour, 100);
    const ListColour colours[] = {c.windowColour,
                                  c.windowColour,
                                  c.textColour,
                                  plain ? c.selectionColour : c.linkColour,
                                  plain ? c.selectionTextColour : c.windowColour,
                                  trailing};
    CalendarColours result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = {kCalendarParts[i], colours[i]};
    return result;
}

// The light system palette leaves the picker's calendar in the system's own look.
bool isLightSystemPalette(const ListColours& palette)
{
    ListColours light;
    readColours(light);
    return palette == light;
}

// The user's short date, time, or both, as a date cell shows them.
std::wstring datePicture(CellFlags flags)
{
    wchar_t date[80] = {};
    wchar_t time[80] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, date, 80);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time, 80);
    if (flags & CELLF_DATE_ONLY)
        return date;
    if (flags & CELLF_TIME_ONLY)
        return time;
    return std::wstring(date) + L" " + time;
}

// What an edit of a date cell reports: all zeros without a date, the time at zero for a
// date-only cell, the date at zero for a time-only one.
SYSTEMTIME cellDateValue(CellFlags flags, SYSTEMTIME value, bool valid) noexcept
{
    if (!valid)
        return SYSTEMTIME{};
    if (flags & CELLF_DATE_ONLY)
        value.wHour = value.wMinute = value.wSecond = value.wMilliseconds = 0;
    if (flags & CELLF_TIME_ONLY)
        value.wYear = value.wMonth = value.wDayOfWeek = value.wDay = 0;
    return value;
}

// ---- CListEdit -------------------------------------------------------------------------------------

class CListEdit final : public CWindowImpl<CListEdit>, public CListEditorState {
public:
    static WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranListEdit", .baseClass = L"EDIT"};
    }

    bool create(HWND list, const ListEditorRequest& request, HFONT listFont,
                const ListColours& palette, const ListMetrics& sizes)
    {
        begin(request, listFont, palette, sizes);
        destroyWindow();
        DWORD style = WS_CHILD | ES_AUTOHSCROLL;
        if (flags & (CELLF_NUMBER | CELLF_DECIMAL))
            style |= ES_RIGHT;
        if (flags & CELLF_UPPERCASE)
            style |= ES_UPPERCASE;
        const ListMetrics& m = metrics;
        if (!createEx(list,
                      inset(request.rect, m.editInsetLeft, m.editInsetTop, m.editInsetRight,
                            m.editInsetBottom),
                      nullptr, style, 0, CListEditors::kEditId))
            return false;
        if (font == nullptr)
            return false;
        sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        sendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                    MAKELPARAM(metrics.editMargin, metrics.editMargin));
        SetWindowTextW(hwnd(), request.text.c_str());
        ShowWindow(hwnd(), SW_SHOW);
        sendMessage(EM_SETSEL, 0, -1);
        sendMessage(EM_SCROLLCARET);
        SetFocus(hwnd());
        return true;
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CListEdit>;
        static constexpr Row table[] = {
            Row::message(WM_GETDLGCODE, &CListEdit::onGetDlgCode),
            Row::message(WM_CHAR, &CListEdit::onChar),
            Row::message(WM_KEYDOWN, &CListEdit::onKeyDown),
            Row::message(WM_KILLFOCUS, &CListEdit::onKillFocus),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

private:
    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTALLKEYS; }

    LRESULT onKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
    {
        handled = takeCtrlTab(hwnd(), key);
        return 0;
    }

    LRESULT onChar(UINT, WPARAM ch, LPARAM, bool& handled)
    {
        if (takeExitKey(hwnd(), ch))
            return 0;
        DWORD start = 0, end = 0;
        sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // passNumberChar says whether the control may have the character, so `handled` is its
        // opposite: a character that passes goes on to the edit control. The lambda puts a text
        // changed by the filter back, text first, because setting the text resets the selection.
        handled = !passNumberChar(ch, windowText(hwnd()), start, end, [this](const NumberField& f) {
            SetWindowTextW(hwnd(), f.text.c_str());
            sendMessage(EM_SETSEL, static_cast<WPARAM>(f.start), f.end);
            sendMessage(EM_SCROLLCARET);
        });
        return 0;
    }

    // The single end of a text edit, whether an exit key, a click elsewhere or the destruction of
    // the focused window took the focus away. In the last case close() has set `quiet`, so nothing
    // is sent.
    LRESULT onKillFocus(UINT, WPARAM, LPARAM, bool&)
    {
        const std::wstring text = windowText(hwnd());
        report(hwnd(), text.c_str(), nullptr);
        return 0;
    }
};

// ---- CListCombo ------------------------------------------------------------------------------------

class CListCombo;

// The edit field of an editable drop list: its keys go through the combo's handling.
class CComboField final : public CWindowImpl<CComboField> {
public:
    // Keeps a reference to the combo box that contains it as a member, so the two have the same
    // lifetime.
    explicit CComboField(CListCombo& owner) noexcept : combo(owner) {}
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

private:
    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTALLKEYS; }
    LRESULT onChar(UINT, WPARAM ch, LPARAM, bool& handled);
    LRESULT onKeyDown(UINT, WPARAM key, LPARAM, bool& handled);

    CListCombo& combo;
};

class CListCombo final : public CWindowImpl<CListCombo>, public CListEditorState {
public:
    static WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranListCombo", .baseClass = L"COMBOBOX"};
    }

    bool create(HWND list, const ListEditorRequest& request, HFONT listFont,
                const ListColours& palette, const ListMetrics& sizes)
    {
        hot = false;
        shownState = CBXS_NORMAL;
        swapButtons = GetSystemMetrics(SM_SWAPBUTTON) != 0;
        begin(request, listFont, palette, sizes);
        destroyWindow();
        const bool editable = (flags & CELLF_COMBO_EDIT) != 0;
        DWORD style = WS_CHILD | WS_VSCROLL | WS_CLIPCHILDREN | CBS_SORT | CBS_AUTOHSCROLL |
                      (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
        if (flags & CELLF_UPPERCASE)
            style |= CBS_UPPERCASE;
        const ListRect& r = request.rect;
        const int height = r.bottom - r.top;
        // A combo box's window height includes its dropped-down list.
        const int left = editable ? metrics.comboEditableInset : metrics.comboInset;
        const RECT frame{r.left + left, r.top, r.right, r.top + 7 * height};
        if (!createEx(list, frame, nullptr, style, 0, CListEditors::kComboId))
            return false;
        if (!theme)
            theme.reset(openTheme(hwnd(), L"COMBOBOX"));
        if (font == nullptr)
            return false;
        sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        editChild = editable ? GetWindow(hwnd(), GW_CHILD) : nullptr;
        // The field's procedure is what ends the edit on Enter, Escape and Tab.
        if (editChild != nullptr && !field.subclassWindow(editChild))
            return false;
        for (const std::wstring& choice : request.choices)
            sendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        if (editable) {
            SetWindowTextW(hwnd(), request.text.c_str());
            sendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        } else if (!request.text.empty()) {
            const LRESULT found = sendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(request.text.c_str()));
            if (found != CB_ERR)
                sendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
        }
        fitClosedHeight(height);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!GetComboBoxInfo(hwnd(), &info))
            return false;
        itemRect = info.rcItem;
        buttonRect = info.rcButton;
        InflateRect(&buttonRect, 0, -metrics.comboButtonShrink);
        OffsetRect(&buttonRect, -metrics.comboButtonShift, 0);
        ShowWindow(hwnd(), SW_SHOW);
        SetFocus(hwnd());
        RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return true;
    }

    // CBN_KILLFOCUS, handed back by the list.
    void focusLost()
    {
        // The notification can still arrive when no combo window exists; there is then no value to
        // read and nothing to report.
        if (hwnd() == nullptr)
            return;
        // An editable box reports what stands in its field, which need not be one of the choices.
        // A pick-only box reports the selected choice.
        const std::wstring text = (flags & CELLF_COMBO_EDIT) ? windowText(hwnd()) : selectedText();
        report(hwnd(), text.c_str(), nullptr);
    }

    // A character typed into the combo box or its edit field.
    // A key pressed in the combo or its field: false when it ended the edit.
    bool passKeyDown(WPARAM key) noexcept { return !takeCtrlTab(hwnd(), key); }

    // A character typed into the combo box or its edit field.
    bool passChar(WPARAM ch)
    {
        // The exit key is handled with the combo's own window even when the character came from
        // the edit child: the combo's parent is the list, the child's parent is only the combo.
        if (takeExitKey(hwnd(), ch))
            return false;
        DWORD start = 0, end = 0;
        sendMessage(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        return passNumberChar(ch, windowText(hwnd()), start, end, [this](const NumberField& f) {
            SetWindowTextW(hwnd(), f.text.c_str());
            sendMessage(CB_SETEDITSEL, 0, MAKELPARAM(f.start, f.end));
        });
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CListCombo>;
        static constexpr Row table[] = {
            Row::message(WM_GETDLGCODE, &CListCombo::onGetDlgCode),
            Row::message(WM_CHAR, &CListCombo::onChar),
            Row::message(WM_KEYDOWN, &CListCombo::onKeyDown),
            Row::messages(WM_MOUSEMOVE, WM_XBUTTONDBLCLK, &CListCombo::onMouse),
            Row::message(WM_MOUSELEAVE, &CListCombo::onMouseLeave),
            Row::message(WM_ERASEBKGND, &CListCombo::onEraseBackground),
            Row::message(WM_PAINT, &CListCombo::onPaint),
            Row::message(WM_PRINTCLIENT, &CListCombo::onPaint),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

    bool hot = false;
    int shownState = CBXS_NORMAL;  // the button's look last painted on screen or asked for
    bool tracking = false;
    bool swapButtons = false;
    Theme theme;
    RECT itemRect{};
    RECT buttonRect{};
    HWND editChild = nullptr;

private:
    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTALLKEYS; }

    LRESULT onChar(UINT, WPARAM ch, LPARAM, bool& handled)
    {
        handled = !passChar(ch);
        return 0;
    }

    LRESULT onKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
    {
        handled = !passKeyDown(key);
        return 0;
    }

    // The button is painted again only when its look changes, not at every mouse move over it.
    LRESULT onMouse(UINT message, WPARAM, LPARAM, bool& handled)
    {
        // Runs for moves, buttons and the wheel alike. It only updates the button's look and
        // leaves `handled` false, so the combo box still opens its list and tracks clicks itself.
        hot = true;
        const int state = buttonState();
        if (state != shownState) {
            shownState = state;
            InvalidateRect(hwnd(), &buttonRect, TRUE);
        }
        if (message == WM_MOUSEMOVE && !tracking) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
            tracking = TrackMouseEvent(&track) != FALSE;
        }
        handled = false;
        return 0;
    }

    LRESULT onMouseLeave(UINT, WPARAM, LPARAM, bool&)
    {
        tracking = false;
        // Only asks for a repaint; onPaint then works out the new look from the pointer position
        // and stores it in shownState.
        InvalidateRect(hwnd(), &buttonRect, TRUE);
        return 0;
    }

    // Reports the background as erased. onPaint draws the surroundings itself, and an erase before
    // it would flicker.
    LRESULT onEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }

    // WM_PAINT, or WM_PRINTCLIENT into the given context (all of it), through a memory bitmap.
    LRESULT onPaint(UINT message, WPARAM wParam, LPARAM, bool&)
    {
        RECT client{};
        GetClientRect(hwnd(), &client);
        // A context that comes with the message may not be the screen, so shownState, which stands
        // for what the screen shows, is left alone here.
        if (message == WM_PRINTCLIENT || wParam != 0) {
            paintBuffered(reinterpret_cast<HDC>(wParam), client, client);
        } else {
            PaintDC screen(hwnd());
            shownState = buttonState();
            paintBuffered(screen.get(), client, screen.paintStruct().rcPaint);
        }
        return 0;
    }

    void paintBuffered(HDC target, const RECT& client, const RECT& update)
    {
        // When the update rectangle is exactly the button's, as after the invalidation in onMouse,
        // the list behind and the selection field are skipped. A larger or different rectangle
        // means painting everything.
        const bool buttonOnly = EqualRect(&update, &buttonRect) != FALSE;
        winlayer::paintBuffered(target, client, [&](HDC dc) {
            if (!IsRectEmpty(&update))
                paintInto(dc, buttonOnly);
        });
    }

    // The drop button's look for the pointer where the current message found it: hot over the
    // button (over the whole box for a pick-only list) once the mouse moved, pressed while the
    // primary button is down there.
    int buttonState() const noexcept
    {
        RECT client{};
        GetClientRect(hwnd(), &client);
        const bool editable = (flags & CELLF_COMBO_EDIT) != 0;
        // The position comes in screen coordinates and can be negative on a monitor left of or
        // above the primary one, hence the signed GET_X_LPARAM and GET_Y_LPARAM.
        const DWORD where = GetMessagePos();
        POINT pointer{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
        ScreenToClient(hwnd(), &pointer);
        const bool hovered = hot && PtInRect(editable ? &buttonRect : &client, pointer) != FALSE;
        if (!hovered)
            return CBXS_NORMAL;
        // GetAsyncKeyState reads the physical buttons and knows nothing of a left-handed setting,
        // so with swapped buttons the primary one is VK_RBUTTON. The top bit means down at this
        // moment.
        const bool pressed =
            (GetAsyncKeyState(swapButtons ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
        return pressed ? CBXS_PRESSED : CBXS_HOT;
    }

    // Paints from back to front: the list behind, the selection field of a pick-only box, then the
    // button. An editable box has no selection field to draw, since its edit child paints the
    // text.
    void paintInto(HDC dc, bool buttonOnly)
    {
        const bool editable = (flags & CELLF_COMBO_EDIT) != 0;
        if (!buttonOnly)
            paintListBehind(dc);
        const int state = buttonState();
        if (!editable && !buttonOnly)
            paintSelectionField(dc);
        if (theme) {
            DrawThemeBackground(theme.get(), dc, CP_DROPDOWNBUTTON, state, &buttonRect, nullptr);
        } else {
            RECT button = buttonRect;
            const bool pressed = state == CBXS_PRESSED;
            DrawFrameControl(dc, &button, DFC_SCROLL,
                             DFCS_SCROLLDOWN | (pressed ? DFCS_FLAT | DFCS_PUSHED : 0));
        }
    }

    // The cell and row behind the control show through around it.
    void paintListBehind(HDC dc) noexcept
    {
        HWND list = GetParent(hwnd());
        POINT offset{0, 0};
        MapWindowPoints(hwnd(), list, &offset, 1);
        POINT previous{};
        // The list draws in its own client coordinates, so the origin is moved until its picture
        // lines up with this window. For a combo at (50, 80) in the list the origin becomes (-50,
        // -80), and the list's point (50, 80) lands on (0, 0). The old origin is restored for the
        // painting that follows.
        SetViewportOrgEx(dc, -offset.x, -offset.y, &previous);
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    }

    // The text of the selected choice, empty when none is selected.
    std::wstring selectedText()
    {
        const LRESULT selected = sendMessage(CB_GETCURSEL);
        if (selected == CB_ERR)
            return {};
        const LRESULT length = sendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(selected));
        if (length <= 0)
            return {};
        // CB_GETLBTEXTLEN does not count the terminating null that CB_GETLBTEXT writes, hence one
        // character more. For "abc" the buffer holds 4, 3 are copied, and the resize cuts the null
        // off again.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT copied = sendMessage(CB_GETLBTEXT, static_cast<WPARAM>(selected),
                                           reinterpret_cast<LPARAM>(text.data()));
        text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        return text;
    }

    // The closed box as tall as its row: its field gets what the system's frame around it leaves,
    // a frame that need not follow the list's DPI and is measured on a first setting.
    void fitClosedHeight(int height) noexcept
    {
        sendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
        RECT box{};
        GetWindowRect(hwnd(), &box);
        const LONG frame = box.bottom - box.top - height;
        sendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - frame);
    }

    void paintSelectionField(HDC dc)
    {
        fillSolid(dc, itemRect, toColorRef(colours.selectionColour));
        const std::wstring text = selectedText();
        if (text.empty())
            return;
        RECT box = itemRect;
        OffsetRect(&box, 1, 1);
        SelectObjectGuard selectFont(dc, font);
        SetTextColor(dc, toColorRef(colours.selectionTextColour));
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    // The constructor only stores the reference, so *this can be passed while the combo is still
    // being constructed.
    CComboField field{*this};
};

bool CComboField::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT& result)
{
    using Row = MessageRow<CComboField>;
    static constexpr Row table[] = {
        Row::message(WM_GETDLGCODE, &CComboField::onGetDlgCode),
        Row::message(WM_CHAR, &CComboField::onChar),
        Row::message(WM_KEYDOWN, &CComboField::onKeyDown),
    };
    return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

LRESULT CComboField::onChar(UINT, WPARAM ch, LPARAM, bool& handled)
{
    // The combo decides about the character, so exit keys and the number filter work the same with
    // either window focused. What passes goes on to the edit child.
    handled = !combo.passChar(ch);
    return 0;
}

LRESULT CComboField::onKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
{
    handled = !combo.passKeyDown(key);
    return 0;
}

// ---- CListDate -------------------------------------------------------------------------------------

class CListDate final : public CWindowImpl<CListDate>, public CListEditorState {
public:
    static WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranListDate", .baseClass = DATETIMEPICK_CLASSW};
    }

    bool create(HWND list, const ListEditorRequest& request, HFONT listFont,
                const ListColours& palette, const ListMetrics& sizes)
    {
        begin(request, listFont, palette, sizes);
        destroyWindow();
        DWORD style = WS_CHILD | WS_CLIPCHILDREN;
        if (flags & CELLF_TIME_ONLY)
            style |= DTS_UPDOWN;
        if (flags & CELLF_DATE_NONE)
            style |= DTS_SHOWNONE;
        const ListMetrics& m = metrics;
        if (!createEx(list,
                      inset(request.rect, m.dateInsetX, m.dateInsetY, m.dateInsetX, m.dateInsetY),
                      nullptr, style, 0, CListEditors::kDateId))
            return false;
        const LONG_PTR exStyle = GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
        if (exStyle & WS_EX_CLIENTEDGE) {
            SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                              exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
            SetWindowPos(
                hwnd(), nullptr, 0, 0, 0, 0,
                SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        }
        if (font == nullptr)
            return false;
        for (size_t i = 0; i < kCalendarParts.size(); ++i)
            systemCalendar[i] = {kCalendarParts[i], static_cast<ListColour>(sendMessage(
                                                        DTM_GETMCCOLOR, kCalendarParts[i]))};
        ownCalendar = false;
        useColours(colours);
        sendMessage(DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), TRUE);
        sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        const std::wstring format = datePicture(flags);
        sendMessage(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
        SYSTEMTIME value = toSystemTime(request.date);
        if (flags & CELLF_TIME_ONLY) {
            // The picker shows the time on its own current date.
            SYSTEMTIME current{};
            if (sendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&current)) ==
                GDT_VALID) {
                value.wYear = current.wYear;
                value.wMonth = current.wMonth;
                value.wDay = current.wDay;
            }
        }
        // Some pickers want the value's address even for the empty value, which ignores it.
        const WPARAM kind = (!(flags & CELLF_TIME_ONLY) && value.wYear == 0) ? GDT_NONE : GDT_VALID;
        sendMessage(DTM_SETSYSTEMTIME, kind, reinterpret_cast<LPARAM>(&value));
        ShowWindow(hwnd(), SW_SHOW);
        SetFocus(hwnd());
        return true;
    }

    // The calendar in the palette's colours from now on (an open one at once), or in the system's
    // own look again for the light system palette; a picker that was never coloured is left as the
    // system made it.
    void useColours(const ListColours& palette) noexcept
    {
        colours = palette;
        if (hwnd() == nullptr)
            return;
        const bool wasOwn = ownCalendar;
        ownCalendar = !isLightSystemPalette(palette);
        if (!ownCalendar && !wasOwn)
            return;
        for (const CalendarColour& c : ownCalendar ? calendarColours(palette) : systemCalendar)
            sendMessage(DTM_SETMCCOLOR, static_cast<WPARAM>(c.part), static_cast<LPARAM>(c.colour));
        if (HWND calendar = openCalendar())
            SetWindowTheme(calendar, ownCalendar ? L"" : nullptr, ownCalendar ? L"" : nullptr);
    }

    // DTN_DROPDOWN, handed back by the list: the calendar, made for this drop-down, loses its
    // theme where it takes the palette's colours, which a themed calendar ignores.
    void calendarOpened() noexcept
    {
        HWND calendar = openCalendar();
        if (ownCalendar && calendar != nullptr)
            SetWindowTheme(calendar, L"", L"");
    }

    // DTN_CLOSEUP, handed back by the list: the focus comes back from the calendar.
    void calendarClosed() noexcept
    {
        if (hwnd() != nullptr)
            SetFocus(hwnd());
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CListDate>;
        static constexpr Row table[] = {
            Row::message(WM_GETDLGCODE, &CListDate::onGetDlgCode),
            Row::message(WM_CHAR, &CListDate::onChar),
            Row::message(WM_KEYDOWN, &CListDate::onKeyDown),
            Row::message(WM_KILLFOCUS, &CListDate::onKillFocus),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

private:
    HWND openCalendar() noexcept { return reinterpret_cast<HWND>(sendMessage(DTM_GETMONTHCAL)); }

    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTALLKEYS; }

    LRESULT onChar(UINT, WPARAM ch, LPARAM, bool& handled)
    {
        // There is no number filter here: everything but the three exit keys goes on to the
        // picker.
        handled = takeExitKey(hwnd(), ch);
        return 0;
    }

    LRESULT onKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
    {
        handled = takeCtrlTab(hwnd(), key);
        return 0;
    }

    // The focus passing into the picker's own calendar, or staying with the picker, is no end.
    LRESULT onKillFocus(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        HWND calendar = openCalendar();
        HWND gaining = reinterpret_cast<HWND>(wParam);
        if ((calendar != nullptr && gaining == calendar) || GetFocus() == hwnd()) {
            handled = false;
            return 0;
        }
        if (calendar != nullptr)
            ShowWindow(calendar, SW_HIDE);
        SYSTEMTIME value{};
        const bool valid =
            sendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)) == GDT_VALID;
        value = cellDateValue(flags, value, valid);
        report(hwnd(), valid ? L"1" : L"0", &value);
        return 0;
    }

    CalendarColours systemCalendar{};  // the picker's own calendar colours, as it was made
    bool ownCalendar = false;          // the calendar is in the palette's colours
};

// ---- CListEditors ----------------------------------------------------------------------------------

CListEditors::CListEditors() noexcept = default;
// Closing first sets the quiet flags, so windows destroyed here send the list no end report.
CListEditors::~CListEditors() { close(); }

bool CListEditors::open(HWND list, const ListEditorRequest& request) noexcept
{
    try {
        switch (request.kind) {
            case ListEditorKind::none:
                return false;
            case ListEditorKind::edit:
                if (!edit)
                    edit = std::make_unique<CListEdit>();
                return edit->create(list, request, font, colours, metrics);
            case ListEditorKind::combo:
                if (!combo)
                    combo = std::make_unique<CListCombo>();
                return combo->create(list, request, font, colours, metrics);
            case ListEditorKind::date:
                if (!datePickerClassReady())
                    return false;
                // The system's picker in the light system palette; the list's own field where
                // its ground and text must follow the palette.
                if (!isLightSystemPalette(colours))
                    return dateField.open(list, request, font, colours, metrics);
                if (!date)
                    date = std::make_unique<CListDate>();
                return date->create(list, request, font, colours, metrics);
        }
    } catch (const std::bad_alloc&) {
    }
    return false;
}

void CListEditors::useLook(HFONT listFont, const ListColours& palette,
                           const ListMetrics& sizes) noexcept
{
    font = listFont;
    colours = palette;
    metrics = sizes;
    if (edit)
        edit->changeFont(edit->hwnd(), font);
    if (combo)
        combo->changeFont(combo->hwnd(), font);
    if (date) {
        date->changeFont(date->hwnd(), font);
        date->useColours(colours);
    }
    dateField.useLook(font, colours);
}

void CListEditors::close() noexcept
{
    if (edit) {
        edit->quiet = true;
        edit->destroyWindow();
    }
    if (combo) {
        combo->quiet = true;
        combo->destroyWindow();
    }
    if (date) {
        date->quiet = true;
        date->destroyWindow();
    }
    dateField.close();
}

// For the list to call on CBN_KILLFOCUS, which a combo box sends to its parent. Without this call
// a drop list edit would neither report nor hide.
void CListEditors::comboFocusLost()
{
    if (combo)
        combo->focusLost();
}

bool CListEditors::takesPaletteColours(HWND control) noexcept
{
    return GetDlgCtrlID(control) != static_cast<int>(kDateId);
}

void CListEditors::dateCalendarOpened() noexcept
{
    if (date)
        date->calendarOpened();
}

void CListEditors::dateCalendarClosed() noexcept
{
    if (date)
        date->calendarClosed();
}

}  // namespace listctrl

#include "listctrl/win/DateField.h"

#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "listctrl/ListDateParts.h"
#include "listctrl/win/ListEditorState.h"
#include "listctrl/win/ListEditors.h"
#include "listctrl/win/ListPaint.h"
#include "winlayer/ComObject.h"
#include "winlayer/DoubleBuffer.h"
#include "winlayer/Handles.h"
#include "winlayer/MessageTable.h"
#include "winlayer/Window.h"

using namespace winlayer;

namespace listctrl {

namespace {

bool isSelf(const VARIANT& child) noexcept
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The field as a screen reader reads it: the system's object for the window (its role, name,
// state, place and focus, as a picker's), with the value a picker would not give: the date and
// time as shown, empty while the box of a field that may hold no date is clear. That is the
// window's text, so the object reads it from the window and outlives the field harmlessly.
class CDateFieldAccessible final : public ComObject<IAccessible> {
public:
    CDateFieldAccessible(HWND field, ComPtr<IAccessible> standard) noexcept
        : window(field), system(std::move(standard))
    {
    }

    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        if (!isSelf(child))
            return system->get_accValue(child, out);
        if (out == nullptr)
            return E_INVALIDARG;
        *out = nullptr;
        if (!IsWindow(window))
            return RPC_E_DISCONNECTED;
        const std::wstring text = windowText(window);
        *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // Everything else is the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return system->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override
    {
        return system->GetTypeInfo(index, locale, out);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return system->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* badArgument) override
    {
        return system->Invoke(id, iid, locale, flags, params, result, exception, badArgument);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override
    {
        return system->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override
    {
        return system->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        return system->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        return system->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        return system->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        return system->get_accRole(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        return system->get_accState(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override
    {
        return system->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override
    {
        return system->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override
    {
        return system->get_accFocus(out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override
    {
        return system->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override
    {
        return system->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override
    {
        return system->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override
    {
        return system->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override
    {
        return system->accNavigate(direction, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override
    {
        return system->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return system->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return system->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return system->put_accValue(child, value);
    }

private:
    HWND window;
    ComPtr<IAccessible> system;
};

// The answer to WM_GETOBJECT for the field's client object; 0 (the system's own) when the system's
// object or memory cannot be had.
LRESULT dateFieldObject(HWND field, WPARAM flags) noexcept
{
    ComPtr<IAccessible> standard;
    if (FAILED(CreateStdAccessibleObject(field, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(standard.put()))) ||
        !standard)
        return 0;
    ComPtr<IAccessible> object =
        makeComObject<CDateFieldAccessible, IAccessible>(field, std::move(standard));
    return object ? LresultFromObject(IID_IAccessible, flags, object.get()) : 0;
}

}  // namespace

// ---- CListDateField --------------------------------------------------------------------------------

class CListDateField;

// The field's drop-down: a frame of its own around a month calendar, so that the calendar's
// notifications come to a parent that hands them to the field.
class CDateDropDown final : public CWindowImpl<CDateDropDown> {
public:
    static WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranListDateDropDown"};
    }
    explicit CDateDropDown(CListDateField& owner) noexcept : field(owner) {}
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

private:
    LRESULT onNotify(UINT, WPARAM, LPARAM lParam, bool& handled);
    LRESULT onSetFocus(UINT, WPARAM, LPARAM, bool&);
    CListDateField& field;
};

// The month calendar in the drop-down: Enter takes its day, Escape leaves the date as it was, and
// the focus going anywhere but back to the field ends the edit.
class CDateCalendar final : public CWindowImpl<CDateCalendar> {
public:
    static WindowTraits windowTraits() noexcept
    {
        return {.className = L"PelloranListDateCalendar", .baseClass = MONTHCAL_CLASSW};
    }
    explicit CDateCalendar(CListDateField& owner) noexcept : field(owner) {}
    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

private:
    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTALLKEYS; }
    LRESULT onKeyDown(UINT, WPARAM key, LPARAM, bool& handled);
    LRESULT onChar(UINT, WPARAM ch, LPARAM, bool& handled);
    LRESULT onKillFocus(UINT, WPARAM, LPARAM, bool& handled);
    CListDateField& field;
};

// The date editor where the palette is not the light system one: a field the list draws itself in
// the palette's ground and text, since the system's picker draws its text in the system colour
// whatever it is told. It shows the value in the user's short date and time pictures, one part
// selected; Left and Right move between the parts, Up and Down step the selected one, digits type
// into it, F4 or Alt+Down opens the calendar (a time-only field has a spin button instead), Space
// checks or clears the box of a field that may hold no date. It answers the picker's messages for
// its value, calendar and calendar colours, so that what drives a picker drives it too.
class CListDateField final : public CWindowImpl<CListDateField>, public CListEditorState {
public:
    static constexpr UINT kCheckFocus = WM_APP + 1;

    static WindowTraits windowTraits() noexcept { return {.className = L"PelloranListDateField"}; }

    bool create(HWND list, const ListEditorRequest& request, HFONT listFont,
                const ListColours& palette, const ListMetrics& sizes)
    {
        begin(request, listFont, palette, sizes);
        destroyWindow();
        parts = parseDatePicture(datePicture(flags));
        selected = firstEditable();
        typing = {};
        valid = true;
        DWORD style = WS_CHILD;
        if (flags & CELLF_TIME_ONLY)
            style |= DTS_UPDOWN;
        if (flags & CELLF_DATE_NONE)
            style |= DTS_SHOWNONE;
        const ListMetrics& m = metrics;
        if (!createEx(list,
                      inset(request.rect, m.dateInsetX, m.dateInsetY, m.dateInsetX, m.dateInsetY),
                      nullptr, style, 0, CListEditors::kDateId))
            return false;
        if (font == nullptr || !createDropDown())
            return false;
        value = toSystemTime(request.date);
        SYSTEMTIME today{};
        GetLocalTime(&today);
        if (flags & CELLF_TIME_ONLY) {
            // The time on today's date, as the picker shows it.
            value.wYear = today.wYear;
            value.wMonth = today.wMonth;
            value.wDay = today.wDay;
        } else if (value.wYear == 0) {
            // No date: today's, with the box clear where the cell may hold none.
            valid = !hasCheckBox();
            value = SYSTEMTIME{today.wYear, today.wMonth, today.wDayOfWeek, today.wDay, 0, 0, 0, 0};
        }
        settle();
        ShowWindow(hwnd(), SW_SHOW);
        SetFocus(hwnd());
        return true;
    }

    // The palette's colours from now on, for the field and its calendar.
    void useColours(const ListColours& palette) noexcept
    {
        colours = palette;
        if (hwnd() == nullptr)
            return;
        colourCalendar();
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CListDateField>;
        static constexpr Row table[] = {
            Row::message(WM_GETDLGCODE, &CListDateField::onGetDlgCode),
            Row::message(WM_CHAR, &CListDateField::onChar),
            Row::message(WM_KEYDOWN, &CListDateField::onKeyDown),
            Row::message(WM_SYSKEYDOWN, &CListDateField::onSysKeyDown),
            Row::message(WM_LBUTTONDOWN, &CListDateField::onButtonDown),
            Row::message(WM_SETFOCUS, &CListDateField::onFocusChange),
            Row::message(WM_KILLFOCUS, &CListDateField::onKillFocus),
            Row::message(WM_SETFONT, &CListDateField::onSetFont),
            Row::message(WM_GETFONT, &CListDateField::onGetFont),
            Row::message(WM_ERASEBKGND, &CListDateField::onEraseBackground),
            Row::message(WM_PAINT, &CListDateField::onPaint),
            Row::message(WM_PRINTCLIENT, &CListDateField::onPaint),
            Row::message(WM_DESTROY, &CListDateField::onDestroy),
            Row::message(DTM_GETSYSTEMTIME, &CListDateField::onGetTime),
            Row::message(DTM_SETSYSTEMTIME, &CListDateField::onSetTime),
            Row::message(DTM_GETMONTHCAL, &CListDateField::onGetCalendar),
            Row::message(DTM_GETMCCOLOR, &CListDateField::onGetCalendarColour),
            Row::message(WM_GETOBJECT, &CListDateField::onGetObject),
            Row::message(kCheckFocus, &CListDateField::onCheckFocus),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

    // A day picked in the calendar: the date takes it (keeping its time), and the calendar closes.
    void calendarPicked(const SYSTEMTIME& day) noexcept
    {
        value.wYear = day.wYear;
        value.wMonth = day.wMonth;
        value.wDay = day.wDay;
        valid = true;
        settle();
        closeCalendar();
    }

    // The focus back to the field, which hides the calendar.
    void closeCalendar() noexcept
    {
        SetFocus(hwnd());
        ShowWindow(dropDown.hwnd(), SW_HIDE);
    }

    void focusCalendar() noexcept
    {
        if (calendar.hwnd() != nullptr)
            SetFocus(calendar.hwnd());
    }

    // The calendar lost the focus. Where it went is known once the activation has moved with it
    // (the drop-down is a window of its own), so the field looks when this message is done.
    void calendarLostFocus() noexcept { PostMessageW(hwnd(), kCheckFocus, 0, 0); }

private:
    // ---- the parts and their text

    size_t firstEditable() const noexcept
    {
        for (size_t i = 0; i < parts.size(); ++i)
            if (isEditableDatePart(parts[i].kind))
                return i;
        return parts.size();
    }

    // The next editable part after (or, `step` -1, before) the selected one, round the field.
    void selectNext(int step) noexcept
    {
        const size_t count = parts.size();
        size_t i = hasSelection() ? selected : 0;
        for (size_t n = 0; n < count; ++n) {
            i = step < 0 ? (i + count - 1) % count : (i + 1) % count;
            if (isEditableDatePart(parts[i].kind)) {
                select(i);
                return;
            }
        }
    }

    void select(size_t part) noexcept
    {
        selected = part;
        typing = {};
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

    bool hasSelection() const noexcept { return selected < parts.size(); }

    std::wstring partText(const DatePart& part) const
    {
        if (part.kind == DatePartKind::literal)
            return part.text;
        wchar_t text[80] = {};
        const bool isTime = part.kind == DatePartKind::hour12 ||
                            part.kind == DatePartKind::hour24 ||
                            part.kind == DatePartKind::minute ||
                            part.kind == DatePartKind::second || part.kind == DatePartKind::ampm;
        const int length =
            isTime ? GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &value, part.text.c_str(), text, 80)
                   : GetDateFormatW(LOCALE_USER_DEFAULT, 0, &value, part.text.c_str(), text, 80);
        return length > 0 ? std::wstring(text) : std::wstring();
    }

    std::wstring shownText() const
    {
        std::wstring text;
        for (const DatePart& part : parts)
            text += partText(part);
        return text;
    }

    // After every change: the day of the week, the window's text (what a screen reader reads, and
    // hears announced when it changes in an open field) and a repaint.
    void settle() noexcept
    {
        ListDateTime t = toListDateTime(value);
        setDatePart(t, DatePartKind::day, t.wDay);
        value = toSystemTime(t);
        const std::wstring shown = valid ? shownText() : std::wstring();
        const bool changed = shown != windowText(hwnd());
        SetWindowTextW(hwnd(), shown.c_str());
        if (changed && IsWindowVisible(hwnd()))
            NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd(), OBJID_CLIENT, CHILDID_SELF);
        InvalidateRect(hwnd(), nullptr, FALSE);
    }

    void step(int delta) noexcept
    {
        if (!hasSelection())
            return;
        ListDateTime t = toListDateTime(value);
        stepDatePart(t, parts[selected].kind, delta);
        value = toSystemTime(t);
        valid = true;
        typing = {};
        settle();
    }

    void typeDigit(int digit) noexcept
    {
        if (!hasSelection())
            return;
        ListDateTime t = toListDateTime(value);
        const bool full = typeDatePart(t, parts[selected], typing, digit);
        value = toSystemTime(t);
        valid = true;
        settle();
        if (full)
            selectNext(1);
    }

    // 'a' or 'p' (the first letter of the locale's markers) in the morning or afternoon part.
    void typeMarker(wchar_t ch) noexcept
    {
        if (!hasSelection() || parts[selected].kind != DatePartKind::ampm)
            return;
        for (int afternoon = 0; afternoon < 2; ++afternoon) {
            const SYSTEMTIME at{2000, 1, 6, 1, static_cast<WORD>(afternoon ? 15 : 9), 0, 0, 0};
            wchar_t marker[16] = {};
            if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &at, L"tt", marker, 16) > 0 &&
                std::towlower(marker[0]) == std::towlower(ch)) {
                ListDateTime t = toListDateTime(value);
                setDatePart(t, DatePartKind::ampm, afternoon);
                value = toSystemTime(t);
                valid = true;
                settle();
                return;
            }
        }
    }

    void toggleNone() noexcept
    {
        valid = !valid;
        settle();
    }

    // ---- the layout

    RECT client() const noexcept
    {
        RECT r{};
        GetClientRect(hwnd(), &r);
        return r;
    }
    bool hasCheckBox() const noexcept { return (flags & CELLF_DATE_NONE) != 0; }
    bool isTimeOnly() const noexcept { return (flags & CELLF_TIME_ONLY) != 0; }

    // The drop (or spin) button at the right end, as wide as the field is high.
    RECT buttonRect() const noexcept
    {
        RECT r = client();
        r.left = std::max<LONG>(r.left, r.right - (r.bottom - r.top));
        return r;
    }
    RECT checkRect() const noexcept
    {
        RECT r = client();
        if (!hasCheckBox())
            return RECT{r.left, r.top, r.left, r.bottom};
        const int size = std::max<int>(r.bottom - r.top - 6, 7);
        const int top = (r.top + r.bottom - size) / 2;
        return RECT{r.left + 3, top, r.left + 3 + size, top + size};
    }
    // Where the text begins.
    int textLeft() const noexcept { return checkRect().right + metrics.editMargin + 1; }

    // Each part's place along the field, from the text's left edge.
    std::vector<RECT> partRects(HDC dc) const
    {
        std::vector<RECT> rects;
        const RECT area = client();
        int x = textLeft();
        for (const DatePart& part : parts) {
            const std::wstring text = partText(part);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            rects.push_back(RECT{x, area.top, x + size.cx, area.bottom});
            x += size.cx;
        }
        return rects;
    }

    // The part under a point, or the nearest editable one along the line.
    size_t partAt(int x)
    {
        WindowDC dc(hwnd());
        SelectObjectGuard selectFont(dc.get(), font);
        const std::vector<RECT> rects = partRects(dc.get());
        size_t best = parts.size();
        int bestDistance = INT_MAX;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!isEditableDatePart(parts[i].kind))
                continue;
            const int distance = x < rects[i].left
                                     ? rects[i].left - x
                                     : (x >= rects[i].right ? x - rects[i].right + 1 : 0);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    // ---- painting

    LRESULT onEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }

    LRESULT onPaint(UINT message, WPARAM wParam, LPARAM, bool&)
    {
        const RECT area = client();
        if (message == WM_PRINTCLIENT || wParam != 0) {
            winlayer::paintBuffered(reinterpret_cast<HDC>(wParam), area,
                                    [this](HDC dc) { paintInto(dc); });
        } else {
            PaintDC screen(hwnd());
            winlayer::paintBuffered(screen.get(), area, [this](HDC dc) { paintInto(dc); });
        }
        return 0;
    }

    void paintInto(HDC dc)
    {
        const RECT area = client();
        fillSolid(dc, area, toColorRef(colours.windowColour));
        SelectObjectGuard selectFont(dc, font);
        SetBkMode(dc, TRANSPARENT);
        if (hasCheckBox())
            paintCheckBox(dc);
        // Without a date the value is shown dimmed; high contrast blends nothing.
        const ListColour ink = valid || colours.plainMarks
                                   ? colours.textColour
                                   : partWay(colours.textColour, colours.windowColour, 110);
        const bool showSelection = valid && GetFocus() == hwnd() && hasSelection();
        const std::vector<RECT> rects = partRects(dc);
        const RECT button = buttonRect();
        IntersectClipRect(dc, area.left, area.top, button.left, area.bottom);
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::wstring text = partText(parts[i]);
            RECT box = rects[i];
            if (showSelection && i == selected) {
                RECT mark = box;
                InflateRect(&mark, 0, -1);
                fillSolid(dc, mark, toColorRef(colours.selectionColour));
                SetTextColor(dc, toColorRef(colours.selectionTextColour));
            } else {
                SetTextColor(dc, toColorRef(ink));
            }
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        }
        SelectClipRgn(dc, nullptr);
        paintButton(dc, button);
    }

    void paintCheckBox(HDC dc)
    {
        const RECT box = checkRect();
        fillSolid(dc, box, toColorRef(colours.pictureFaceColour));
        frameRect(dc, box, toColorRef(colours.pictureFrameColour));
        if (!valid)
            return;
        // A tick in two strokes.
        const int w = box.right - box.left;
        Pen pen(CreatePen(PS_SOLID, std::max(1, w / 7), toColorRef(colours.pictureMarkColour)));
        SelectObjectGuard selectPen(dc, pen.get());
        const POINT tick[] = {{box.left + w / 5, box.top + w / 2},
                              {box.left + w * 2 / 5, box.top + w * 7 / 10},
                              {box.left + w * 4 / 5, box.top + w / 4}};
        Polyline(dc, tick, 3);
    }

    // A triangle pointing down (or up), centred in `r`.
    static void paintArrow(HDC dc, const RECT& r, bool up, COLORREF colour)
    {
        const int half = std::max<int>(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
        const int cx = (r.left + r.right) / 2;
        const int cy = (r.top + r.bottom) / 2;
        for (int row = 0; row < half; ++row) {
            const int y = up ? cy - half / 2 + row : cy + half / 2 - row;
            fillSolid(dc, RECT{cx - row, y, cx + row + 1, y + 1}, colour);
        }
    }

    void paintButton(HDC dc, const RECT& button)
    {
        fillSolid(dc, button, toColorRef(colours.faceColour));
        frameRect(dc, button, toColorRef(colours.shadowColour));
        const COLORREF arrow = toColorRef(colours.headerTextColour);
        if (!isTimeOnly()) {
            paintArrow(dc, button, false, arrow);
            return;
        }
        const int middle = (button.top + button.bottom) / 2;
        paintArrow(dc, RECT{button.left, button.top, button.right, middle}, true, arrow);
        paintArrow(dc, RECT{button.left, middle, button.right, button.bottom}, false, arrow);
    }

    // ---- the calendar

    bool createDropDown()
    {
        if (dropDown.hwnd() == nullptr &&
            !dropDown.createEx(hwnd(), RECT{0, 0, 10, 10}, nullptr, WS_POPUP | WS_BORDER,
                               WS_EX_TOOLWINDOW))
            return false;
        if (calendar.hwnd() == nullptr &&
            !calendar.createEx(dropDown.hwnd(), RECT{0, 0, 10, 10}, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1))
            return false;
        for (size_t i = 0; i < kCalendarParts.size(); ++i)
            systemCalendar[i] = {kCalendarParts[i], static_cast<ListColour>(calendar.sendMessage(
                                                        MCM_GETCOLOR, kCalendarParts[i]))};
        colourCalendar();
        return true;
    }

    // The calendar in the palette's colours, or the system's own for the light system palette.
    void colourCalendar() noexcept
    {
        if (calendar.hwnd() == nullptr)
            return;
        const bool own = !isLightSystemPalette(colours);
        for (const CalendarColour& c : own ? calendarColours(colours) : systemCalendar)
            calendar.sendMessage(MCM_SETCOLOR, static_cast<WPARAM>(c.part),
                                 static_cast<LPARAM>(c.colour));
        SetWindowTheme(calendar.hwnd(), own ? L"" : nullptr, own ? L"" : nullptr);
    }

    bool calendarShown() const noexcept
    {
        return dropDown.hwnd() != nullptr && IsWindowVisible(dropDown.hwnd()) != FALSE;
    }

    // Below the field, or above it where the screen ends, at the calendar's own size.
    void openCalendar() noexcept
    {
        if (isTimeOnly() || calendarShown() || calendar.hwnd() == nullptr)
            return;
        calendar.sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SYSTEMTIME day = value;
        calendar.sendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
        RECT size{};
        calendar.sendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
        const LONG_PTR style = GetWindowLongPtrW(dropDown.hwnd(), GWL_STYLE);
        RECT frame{0, 0, size.right - size.left, size.bottom - size.top};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE, WS_EX_TOOLWINDOW);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        RECT field{};
        GetWindowRect(hwnd(), &field);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const int left = std::max<int>(work.left, std::min<int>(field.left, work.right - width));
        const int top = field.bottom + height <= work.bottom ? field.bottom : field.top - height;
        SetWindowPos(calendar.hwnd(), nullptr, 0, 0, size.right - size.left, size.bottom - size.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(dropDown.hwnd(), HWND_TOP, left, top, width, height, SWP_SHOWWINDOW);
        SetFocus(calendar.hwnd());
    }

    // ---- input

    LRESULT onGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTALLKEYS; }

    LRESULT onChar(UINT, WPARAM ch, LPARAM, bool&)
    {
        if (takeExitKey(hwnd(), ch))
            return 0;
        if (ch >= L'0' && ch <= L'9')
            typeDigit(static_cast<int>(ch - L'0'));
        else if (ch == L' ' && hasCheckBox())
            toggleNone();
        else
            typeMarker(static_cast<wchar_t>(ch));
        return 0;
    }

    LRESULT onKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
    {
        if (takeCtrlTab(hwnd(), key))
            return 0;
        switch (key) {
            case VK_LEFT:
                selectNext(-1);
                break;
            case VK_RIGHT:
                selectNext(1);
                break;
            case VK_HOME:
                select(firstEditable());
                break;
            case VK_END:
                selected = firstEditable();
                selectNext(-1);
                break;
            case VK_UP:
            case VK_ADD:
                step(1);
                break;
            case VK_DOWN:
            case VK_SUBTRACT:
                step(-1);
                break;
            case VK_F4:
                openCalendar();
                break;
            default:
                handled = false;
        }
        return 0;
    }

    LRESULT onSysKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
    {
        if (key == VK_DOWN)
            openCalendar();
        else
            handled = false;
        return 0;
    }

    LRESULT onButtonDown(UINT, WPARAM, LPARAM lParam, bool&)
    {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (GetFocus() != hwnd())
            SetFocus(hwnd());
        const RECT button = buttonRect();
        const RECT check = checkRect();
        if (PtInRect(&button, at)) {
            if (isTimeOnly())
                step(at.y < (button.top + button.bottom) / 2 ? 1 : -1);
            else
                openCalendar();
        } else if (PtInRect(&check, at)) {
            toggleNone();
        } else {
            select(partAt(at.x));
        }
        return 0;
    }

    LRESULT onFocusChange(UINT, WPARAM, LPARAM, bool& handled)
    {
        InvalidateRect(hwnd(), nullptr, FALSE);
        handled = false;
        return 0;
    }

    // The focus back in the field hides the calendar; anywhere else but the calendar, it ends the
    // edit (once: the report hides the field).
    LRESULT onCheckFocus(UINT, WPARAM, LPARAM, bool&)
    {
        const HWND focus = GetFocus();
        if (focus != nullptr && (focus == calendar.hwnd() || focus == dropDown.hwnd()))
            return 0;
        ShowWindow(dropDown.hwnd(), SW_HIDE);
        if (focus != hwnd() && IsWindowVisible(hwnd()))
            end();
        return 0;
    }

    // The focus passing into the field's own calendar is no end.
    LRESULT onKillFocus(UINT, WPARAM wParam, LPARAM, bool& handled)
    {
        InvalidateRect(hwnd(), nullptr, FALSE);
        handled = false;
        const HWND gaining = reinterpret_cast<HWND>(wParam);
        if (gaining != nullptr && (gaining == calendar.hwnd() || gaining == dropDown.hwnd()))
            return 0;
        // The calendar opening moves the activation too: where the focus went shows afterwards.
        if (calendarShown()) {
            calendarLostFocus();
            return 0;
        }
        end();
        return 0;
    }

    void end() noexcept
    {
        ShowWindow(dropDown.hwnd(), SW_HIDE);
        SYSTEMTIME cell = cellDateValue(flags, value, valid);
        report(hwnd(), valid ? L"1" : L"0", &cell);
    }

    LRESULT onSetFont(UINT, WPARAM wParam, LPARAM lParam, bool&)
    {
        font = reinterpret_cast<HFONT>(wParam);
        if (calendarShown())
            calendar.sendMessage(WM_SETFONT, wParam, lParam);
        if (lParam != 0)
            InvalidateRect(hwnd(), nullptr, FALSE);
        return 0;
    }
    LRESULT onGetFont(UINT, WPARAM, LPARAM, bool&) { return reinterpret_cast<LRESULT>(font); }

    LRESULT onGetObject(UINT, WPARAM request, LPARAM objectId, bool& handled)
    {
        if (static_cast<LONG>(objectId) != OBJID_CLIENT) {
            handled = false;
            return 0;
        }
        return dateFieldObject(hwnd(), request);
    }

    LRESULT onDestroy(UINT, WPARAM, LPARAM, bool& handled)
    {
        dropDown.destroyWindow();
        handled = false;
        return 0;
    }

    // ---- the picker's messages

    LRESULT onGetTime(UINT, WPARAM, LPARAM lParam, bool&)
    {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (out == nullptr)
            return GDT_ERROR;
        if (!valid)
            return GDT_NONE;
        *out = value;
        return GDT_VALID;
    }

    LRESULT onSetTime(UINT, WPARAM kind, LPARAM lParam, bool&)
    {
        const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (kind == GDT_NONE) {
            if (!hasCheckBox())
                return FALSE;
            valid = false;
        } else if (kind == GDT_VALID && in != nullptr && in->wMonth >= 1 && in->wMonth <= 12 &&
                   in->wDay >= 1 && in->wDay <= daysInMonth(in->wYear, in->wMonth) &&
                   in->wYear >= 1601) {
            value = *in;
            valid = true;
        } else {
            return FALSE;
        }
        settle();
        return TRUE;
    }

    LRESULT onGetCalendar(UINT, WPARAM, LPARAM, bool&)
    {
        return calendarShown() ? reinterpret_cast<LRESULT>(calendar.hwnd()) : 0;
    }

    LRESULT onGetCalendarColour(UINT, WPARAM part, LPARAM, bool&)
    {
        return calendar.sendMessage(MCM_GETCOLOR, part);
    }

    std::vector<DatePart> parts;
    size_t selected = 0;  // the selected part; parts.size() for none
    DateTyping typing;
    SYSTEMTIME value{};
    bool valid = true;                 // false: the box of a field that may hold no date is clear
    CalendarColours systemCalendar{};  // the calendar's own colours, as it was made
    CDateDropDown dropDown{*this};
    CDateCalendar calendar{*this};
};

bool CDateDropDown::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result)
{
    using Row = MessageRow<CDateDropDown>;
    static constexpr Row table[] = {
        Row::message(WM_NOTIFY, &CDateDropDown::onNotify),
        Row::message(WM_SETFOCUS, &CDateDropDown::onSetFocus),
    };
    return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

LRESULT CDateDropDown::onNotify(UINT, WPARAM, LPARAM lParam, bool& handled)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != static_cast<UINT>(MCN_SELECT)) {
        handled = false;
        return 0;
    }
    field.calendarPicked(reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart);
    return 0;
}

// Shown, the drop-down may take the focus first (its activation): the calendar gets it.
LRESULT CDateDropDown::onSetFocus(UINT, WPARAM, LPARAM, bool&)
{
    field.focusCalendar();
    return 0;
}

bool CDateCalendar::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result)
{
    using Row = MessageRow<CDateCalendar>;
    static constexpr Row table[] = {
        Row::message(WM_GETDLGCODE, &CDateCalendar::onGetDlgCode),
        Row::message(WM_KEYDOWN, &CDateCalendar::onKeyDown),
        Row::message(WM_CHAR, &CDateCalendar::onChar),
        Row::message(WM_KILLFOCUS, &CDateCalendar::onKillFocus),
    };
    return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

// Enter and Escape act on their characters, which would otherwise reach the field once the focus
// is back there and end the edit.
LRESULT CDateCalendar::onKeyDown(UINT, WPARAM key, LPARAM, bool& handled)
{
    handled = key == VK_RETURN || key == VK_ESCAPE;
    return 0;
}

LRESULT CDateCalendar::onChar(UINT, WPARAM ch, LPARAM, bool& handled)
{
    SYSTEMTIME day{};
    if (ch == kEscape)
        field.closeCalendar();
    else if (ch == kEnter && sendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&day)))
        field.calendarPicked(day);
    else
        handled = ch == kEnter;
    return 0;
}

LRESULT CDateCalendar::onKillFocus(UINT, WPARAM, LPARAM, bool& handled)
{
    handled = false;
    field.calendarLostFocus();
    return 0;
}

// ---- CDateField ------------------------------------------------------------------------------------

CDateField::CDateField() noexcept = default;
CDateField::~CDateField() { close(); }

bool CDateField::open(HWND list, const ListEditorRequest& request, HFONT font,
                      const ListColours& colours, const ListMetrics& metrics) noexcept
{
    try {
        if (!field)
            field = std::make_unique<CListDateField>();
        return field->create(list, request, font, colours, metrics);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CDateField::useLook(HFONT font, const ListColours& colours) noexcept
{
    if (!field)
        return;
    field->changeFont(field->hwnd(), font);
    field->useColours(colours);
}

void CDateField::close() noexcept
{
    if (!field)
        return;
    field->quiet = true;
    field->destroyWindow();
}

}  // namespace listctrl

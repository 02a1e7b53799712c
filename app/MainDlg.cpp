#include "MainDlg.h"

#include "DialogLayout.h"
#include "NothingToTag.h"
#include "ShownValues.h"
#include "StartupTrace.h"
#include "TypedTags.h"

#include "listctrl/win/ListResourceIds.h"
#include "tagstore/TextConverter.h"
#include "winlayer/Dpi.h"
#include "winlayer/MessageTable.h"

#include <commctrl.h>
#include <windowsx.h>
#include "winlayer/Window.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace winlayer;
using namespace listctrl;
using namespace tagstore;

namespace {

using pelloran::shownValue;

// The About box: the product name and version as the module's version resource gives them.
class AboutDlg : public CDialogImpl<AboutDlg> {
public:
    static constexpr int IDD = IDD_ABOUTBOX;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<AboutDlg>;
        static constexpr Row table[] = {
            Row::message(WM_INITDIALOG, &AboutDlg::onInitDialog),
            Row::commands(IDOK, IDNO, &AboutDlg::onClose),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

private:
    LRESULT onInitDialog(UINT, WPARAM, LPARAM, bool&)
    {
        SetDlgItemTextW(hwnd(), IDC_ABOUTTEXT, aboutText(moduleInstance()).c_str());
        return TRUE;
    }
    LRESULT onClose(WORD, WORD id, HWND, bool&)
    {
        endDialog(id);
        return 0;
    }
};

// The question before typed text is added whose names would be cut apart: IDYES adds them as
// shown; IDNO (also Escape and the close box, as IDCANCEL) goes back to the edit box.
class SplitNamesDlg : public CDialogImpl<SplitNamesDlg> {
public:
    static constexpr int IDD = IDD_SPLITNAMES;

    explicit SplitNamesDlg(std::wstring message) : text(std::move(message)) {}

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<SplitNamesDlg>;
        static constexpr Row table[] = {
            Row::message(WM_INITDIALOG, &SplitNamesDlg::onInitDialog),
            Row::commands(IDOK, IDNO, &SplitNamesDlg::onClose),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

private:
    LRESULT onInitDialog(UINT, WPARAM, LPARAM, bool&)
    {
        centerWindow();
        SetDlgItemTextW(hwnd(), IDC_SPLITTEXT, text.c_str());
        // Enter goes back: nothing is added without a choice of its own.
        SetFocus(GetDlgItem(hwnd(), IDNO));
        return FALSE;
    }
    LRESULT onClose(WORD, WORD id, HWND, bool&)
    {
        endDialog(id == IDYES ? IDYES : IDNO);
        return 0;
    }

    std::wstring text;
};

std::wstring splitNamesMessage(const std::wstring& typed, const std::vector<std::string>& tags)
{
    std::wstring message =
        L"A tag name holds only the letters A-Z and a-z and the digits 0-9; "
        L"any other character outside a value separates names.\r\n\r\n\"" +
        typed + L"\" would add ";
    if (tags.empty())
        return message + L"no tag.";
    message += tags.size() == 1 ? L"this tag:\r\n\r\n" : L"these tags:\r\n\r\n";
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i != 0)
            message += L"   ";
        message += textConverter().toWide(tags[i]);
    }
    return message;
}

// The context menu's commands; the three states are the check values they set.
enum MenuCommand : UINT {
    menuNone,
    menuTick,
    menuClear,
    menuLeave,
    menuSelectAll,
    menuCopyNames,
    menuForget,
};

struct MenuDestroyer {
    void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
using PopupMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// The free list's menu also offers to forget; `forgettable`: a selected row is not ticked.
PopupMenu listMenu(bool threeState, bool anySelected, bool forgettable)
{
    PopupMenu menu(CreatePopupMenu());
    if (!menu)
        return menu;
    const UINT rowState = anySelected ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu.get(), MF_STRING | rowState, menuTick,
                threeState ? L"&Tick: set on every file" : L"&Tick");
    AppendMenuW(menu.get(), MF_STRING | rowState, menuClear,
                threeState ? L"&Clear: remove from every file" : L"&Clear");
    if (threeState)
        AppendMenuW(menu.get(), MF_STRING | rowState, menuLeave,
                    L"&Leave as it is: each file keeps what it has");
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, menuSelectAll, L"Select &all");
    AppendMenuW(menu.get(), MF_STRING | rowState, menuCopyNames, L"C&opy names");
    if (!threeState) {
        AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu.get(), MF_STRING | (forgettable ? MF_ENABLED : MF_GRAYED), menuForget,
                    L"&Forget: no longer offer the names that are not ticked");
    }
    return menu;
}

// Puts the text on the clipboard as Unicode text; false when the clipboard would not take it.
bool copyToClipboard(HWND owner, const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    {
        GlobalLockGuard<wchar_t> locked(memory.get());
        if (locked.get() == nullptr)
            return false;
        std::memcpy(locked.get(), text.c_str(), bytes);
    }
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
    if (taken)
        static_cast<void>(memory.release());  // the clipboard owns it now
    CloseClipboard();
    return taken;
}

// Delete in the free list forgets the selected names; the list itself gives the key no meaning.
LRESULT CALLBACK freeListKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR dialog)
{
    // A subclass is to be removed before its window is gone.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, freeListKeys, id);
    if (message == WM_KEYDOWN && wParam == VK_DELETE && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0) {
        reinterpret_cast<CMainDlg*>(dialog)->forgetSelectedFreeTags();
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// The check text of a state, as a box of the given format can show it.
const wchar_t* checkText(CellFormat format, int state)
{
    const wchar_t* text = checkTextOf(format, state);
    return text != nullptr ? text : (state >= 1 ? L"1" : L"0");
}

}  // namespace

namespace {

std::wstring modulePath(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A text of the version resource's US English string table; empty when it has none.
std::wstring versionString(const std::vector<char>& info, const wchar_t* name)
{
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t*>(value)).substr(0, length);
}

}  // namespace

std::wstring aboutText(HMODULE module)
{
    const std::wstring path = modulePath(module);
    DWORD ignored = 0;
    const DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data()))
        return L"Pelloran";
    std::wstring text = versionString(info, L"ProductName");
    if (text.empty())
        text = L"Pelloran";
    if (const std::wstring version = versionString(info, L"ProductVersion"); !version.empty())
        text += L"\r\nVersion " + version;
    if (const std::wstring copyright = versionString(info, L"LegalCopyright"); !copyright.empty())
        text += L"\r\n\r\n" + copyright;
    return text;
}

CMainDlg::CMainDlg(TagStore& tags) : store(tags)
{
    // Before the dialog manager creates the template's two lists; both share the one class.
    // Without it the template's lists cannot be made, and the dialog's creation reports that.
    static_cast<void>(TagListCtrl::registerClass());
    startupMark("class registered");
}

bool CMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result)
{
    using Row = MessageRow<CMainDlg>;
    static constexpr Row table[] = {
        Row::chainMember<&CMainDlg::colours>(),
        Row::message(WM_INITDIALOG, &CMainDlg::onInitDialog),
        Row::message(WM_SYSCOMMAND, &CMainDlg::onSysCommand),
        Row::command(IDOK, &CMainDlg::onOK),
        Row::command(IDCANCEL, &CMainDlg::onCancel),
        Row::command(IDC_ADDTAGS, &CMainDlg::onAddTagsCommand),
        Row::message(WM_DPICHANGED, &CMainDlg::onDpiChanged),
        Row::notify(IDC_USEDLIST, LN_RCLICK, &CMainDlg::onListRightClick),
        Row::notify(IDC_FREELIST, LN_RCLICK, &CMainDlg::onListRightClick),
        Row::message(WM_CONTEXTMENU, &CMainDlg::onContextMenu),
        Row::chain<CDialogResize<CMainDlg>>(),
        Row::reflect(),
    };
    return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
}

LRESULT CMainDlg::onInitDialog(UINT, WPARAM, LPARAM, bool&)
{
    startupMark("dialog and controls created");
    centerWindow();
    setIcons();
    appendAboutMenuItem();
    startupMark("centre, icons, menu");

    editBox = getDlgItem(IDC_TAGEDIT);
    // A list whose resources failed still takes its rows and input: the dialog goes on with it.
    static_cast<void>(usedList.attach(getDlgItem(IDC_USEDLIST)));
    static_cast<void>(freeList.attach(getDlgItem(IDC_FREELIST)));
    // Without the hook Delete does nothing; the context menu still forgets.
    static_cast<void>(
        SetWindowSubclass(freeList.hwnd(), freeListKeys, 0, reinterpret_cast<DWORD_PTR>(this)));
    startupMark("lists attached");

    initDialogResize(true, true, WS_CLIPCHILDREN);
    colours.attach(hwnd());
    startupMark("resize layout");

    store.load();
    startupMark("files and known tags loaded");
    if (const std::vector<std::wstring> paths = pelloran::untaggablePaths(store); !paths.empty()) {
        // Paths were given but none can be tagged: an empty dialog would look like success.
        MessageBoxW(nullptr, pelloran::nothingToTagMessage(paths).c_str(), L"Pelloran",
                    MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
        endDialog(IDCANCEL);
        return TRUE;
    }
    fileValues = pelloran::valuesInFiles(store.files);

    usedList.setCellFocus(true);
    usedList.invalidateWindow();

    addUsedColumns();
    fillUsedList();
    addFreeColumns();
    fillFreeList(store.catalogue.begin(), 0);
    startupMark("lists filled");
    restoreLayout();
    startupMark("layout restored");
    return TRUE;
}

namespace {

pelloran::ScreenRect screenRectOf(const RECT& r)
{
    return pelloran::ScreenRect{r.left, r.top, r.right, r.bottom};
}

// The work area of the monitor nearest to the frame when no monitor shows any of it; none while
// the frame's monitor is there.
std::optional<pelloran::ScreenRect> workAreaWhenGone(const pelloran::ScreenRect& frame)
{
    const RECT rect{frame.left, frame.top, frame.right, frame.bottom};
    if (MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr)
        return std::nullopt;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info))
        return std::nullopt;
    return screenRectOf(info.rcWork);
}

pelloran::ListLayout listLayoutOf(const TagListCtrl& list)
{
    pelloran::ListLayout layout;
    for (int32_t index = 0; index < list.getColumnCount(); ++index)
        layout.widths.push_back(list.getColumnWidth(list.columnPositionOf(index)));
    if (list.sortIndex >= 0)
        layout.sortColumn = list.sortIndex;
    layout.sortAscending = list.sortAscending;
    return layout;
}

// Widths only for the columns the list has now, and none for a fixed one, which keeps its own.
void applyListLayout(TagListCtrl& list, const pelloran::ListLayout& layout)
{
    if (static_cast<int32_t>(layout.widths.size()) == list.getColumnCount()) {
        for (int32_t index = 0; index < list.getColumnCount(); ++index) {
            const int32_t position = list.columnPositionOf(index);
            if (!list.columns[position].fixed)
                static_cast<void>(list.setColumnWidth(position, layout.widths[index]));
        }
    }
    if (!layout.sortColumn || *layout.sortColumn >= list.getColumnCount())
        return;
    const int32_t position = list.columnPositionOf(*layout.sortColumn);
    // A second sort by the same column turns the order round.
    static_cast<void>(list.sortColumn(position));
    if (!layout.sortAscending)
        static_cast<void>(list.sortColumn(position));
}

}  // namespace

void CMainDlg::restoreLayout()
{
    const pelloran::DialogLayout layout = pelloran::parseLayout(store.loadLayout());
    applyListLayout(usedList, layout.used);
    applyListLayout(freeList, layout.free);
    if (!layout.window)
        return;
    // The template's size, the resizer's minimum, is the smallest one.
    const SIZE minimum = minTrackSize();
    const pelloran::ScreenRect placed = pelloran::placedFrame(
        *layout.window, minimum.cx, minimum.cy, workAreaWhenGone(*layout.window));
    SetWindowPos(hwnd(), nullptr, placed.left, placed.top, placed.width(), placed.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDlg::saveLayout()
{
    pelloran::DialogLayout layout;
    RECT frame{};
    if (GetWindowRect(hwnd(), &frame) && !IsIconic(hwnd()))
        layout.window = screenRectOf(frame);
    layout.used = listLayoutOf(usedList);
    layout.free = listLayoutOf(freeList);
    store.saveLayout(pelloran::composeLayout(layout));
}

// The system scales the dialog and its controls; the resizer's layout follows in the chain row
// below, and the icons are loaded again at the new DPI's sizes.
LRESULT CMainDlg::onDpiChanged(UINT, WPARAM wParam, LPARAM, bool& handled)
{
    setIcons(HIWORD(wParam));
    handled = false;
    return 0;
}

void CMainDlg::setIcons(int dpi)
{
    if (dpi <= 0)
        dpi = dpiForWindow(hwnd());
    const HINSTANCE instance = moduleInstance();
    bigIcon.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELLORAN),
                                                IMAGE_ICON, systemMetricForDpi(SM_CXICON, dpi),
                                                systemMetricForDpi(SM_CYICON, dpi), 0)));
    smallIcon.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELLORAN),
                                                  IMAGE_ICON, systemMetricForDpi(SM_CXSMICON, dpi),
                                                  systemMetricForDpi(SM_CYSMICON, dpi), 0)));
    sendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
    sendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
}

void CMainDlg::appendAboutMenuItem()
{
    HMENU systemMenu = GetSystemMenu(hwnd(), FALSE);
    if (systemMenu == nullptr)
        return;
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, ID_APP_ABOUT, aboutMenuText);
}

void CMainDlg::addUsedColumns()
{
    usedList.addColumn(L"", 0, LISTIMAGE_FRAME_TICK, true, CELL_CHECKBOX3, 0);
    usedList.addColumn(L"Used Tags", 130, -1, false, CELL_TEXT, 0);
    usedList.addColumn(L"Values", 80, -1, false, CELL_TEXT, 0);
    // A screen reader reads the box's state under the column's name: ticked (on every file),
    // mixed (on some) or clear.
    usedList.accessibility.setListName(L"Used Tags");
    usedList.accessibility.setColumnName(0, L"Tagged");
}

void CMainDlg::addFreeColumns()
{
    freeList.addColumn(L"", 0, LISTIMAGE_FRAME_CROSS, true, CELL_CHECKBOX, 0);
    freeList.addColumn(L"Free Tags", 130, -1, false, CELL_TEXT, 0);
    freeList.accessibility.setListName(L"Free Tags");
    freeList.accessibility.setColumnName(0, L"Tagged");
}

int CMainDlg::addTagItem(TagListCtrl& list, Tag& tag)
{
    const int item = list.addItem(L"", -1, 0, 0);
    // The text follows the format of the cell just added, so the same code serves the three-state
    // and the two-state list.
    list.setItemText(item, 0, checkText(list.getItemFormat(item, 0), tag.state));
    list.setItemText(item, 1, textConverter().toWide(tag.name));
    // The item keeps the entry's address, not a copy: an entry must neither move nor be removed
    // while an item stands for it.
    list.setItemData(item, &tag);
    return item;
}

void CMainDlg::fillUsedList()
{
    for (Tag& tag : store.catalogue) {
        if (tag.state == 0)
            continue;
        const int item = addTagItem(usedList, tag);
        usedList.setItemText(item, 2, textConverter().toWide(shownValue(tag, fileValues)));
    }
}

void CMainDlg::fillFreeList(Catalogue::iterator first, int filter)
{
    for (auto entry = first; entry != store.catalogue.end(); ++entry) {
        if (entry->state == filter)
            addTagItem(freeList, *entry);
    }
}

bool CMainDlg::typedTextAccepted(const std::wstring& typed)
{
    const std::string text = textConverter().toUtf8(std::wstring_view(typed));
    if (typed == acceptedText || !pelloran::splitsNames(text))
        return true;
    if (SplitNamesDlg(splitNamesMessage(typed, pelloran::typedTags(text))).doModal(hwnd()) !=
        IDYES) {
        SetFocus(editBox);
        return false;
    }
    // Asked once: Add tags and then OK with the same text ask no more.
    acceptedText = typed;
    return true;
}

bool CMainDlg::onAddTags()
{
    const std::wstring typed = windowText(editBox);
    if (!typedTextAccepted(typed))
        return false;
    const std::string text = textConverter().toUtf8(std::wstring_view(typed));
    Catalogue::iterator firstNew = store.catalogue.end();
    store.catalogue.parseTagText(text.c_str(), firstNew, nullptr);

    for (auto entry = firstNew; entry != store.catalogue.end(); ++entry) {
        const int item = addTagItem(freeList, *entry);
        freeList.setItemText(item, 0, L"1");
    }
    rememberTypedForgotten(text);
    refreshUsedValues();
    return true;
}

// A forgotten name typed again is known once more, and comes back ticked, as a new one would.
void CMainDlg::rememberTypedForgotten(const std::string& typed)
{
    for (const std::string& name : pelloran::typedTags(typed)) {
        // A typed value comes as name:value; the catalogue knows the name.
        Tag* tag = store.catalogue.find(std::string_view(name).substr(0, name.find(':')));
        if (tag == nullptr || !tag->forgotten)
            continue;
        TagStore::remember(*tag);
        const int item = addTagItem(freeList, *tag);
        freeList.setItemText(item, 0, L"1");
    }
}

bool CMainDlg::anyForgettableSelected() const
{
    for (const int32_t item : freeList.selection)
        if (TagListCtrl::checkValue(freeList.itemTextView(item, 0)) == 0)
            return true;
    return false;
}

void CMainDlg::forgetSelectedFreeTags()
{
    // From the bottom up, so that the rows still to come keep their numbers.
    const std::vector<int32_t> selected(freeList.selection.rbegin(), freeList.selection.rend());
    for (const int32_t item : selected) {
        Tag* tag = freeList.getItemData(item);
        if (tag == nullptr || TagListCtrl::checkValue(freeList.itemTextView(item, 0)) != 0)
            continue;
        TagStore::forget(*tag);
        static_cast<void>(freeList.deleteItem(item));
    }
}

// A value typed for a name the used list already shows is written to every file; show it in place
// of the files' own values.
void CMainDlg::refreshUsedValues()
{
    bool changed = false;
    for (int item = 0; item < usedList.getItemCount(); ++item) {
        const Tag* tag = usedList.getItemData(item);
        if (tag == nullptr)
            continue;
        const std::wstring value = textConverter().toWide(shownValue(*tag, fileValues));
        if (usedList.getItemText(item, 2) != value) {
            usedList.setItemText(item, 2, value);
            changed = true;
        }
    }
    if (changed)
        usedList.invalidateWindow();
}

void CMainDlg::readBackStates()
{
    readBackStates(usedList);
    readBackStates(freeList);
}

void CMainDlg::readBackStates(TagListCtrl& list)
{
    for (int item = 0; item < list.getItemCount(); ++item) {
        if (Tag* tag = list.getItemData(item))
            tag->state = TagListCtrl::checkValue(list.itemTextView(item, 0));
    }
}

LRESULT CMainDlg::onSysCommand(UINT, WPARAM wParam, LPARAM, bool& handled)
{
    if (wParam != ID_APP_ABOUT) {
        // Other system commands, such as move and close, are marked as not handled here, so the
        // About entry does not swallow them.
        handled = false;
        return 0;
    }
    AboutDlg().doModal();
    return 0;
}

LRESULT CMainDlg::onOK(WORD, WORD, HWND, bool&)
{
    if (!onAddTags())
        return 0;
    readBackStates();
    store.commit();
    saveLayout();
    endDialog(IDOK);
    refreshFileManager();
    return 0;
}

LRESULT CMainDlg::onCancel(WORD, WORD, HWND, bool&)
{
    endDialog(IDCANCEL);
    return 0;
}

LRESULT CMainDlg::onAddTagsCommand(WORD, WORD, HWND, bool&)
{
    static_cast<void>(onAddTags());  // going back leaves the text for the user
    return 0;
}

TagListCtrl* CMainDlg::listOf(HWND window)
{
    if (window == usedList.hwnd())
        return &usedList;
    if (window == freeList.hwnd())
        return &freeList;
    return nullptr;
}

// The list handles its right button itself and reports the click, at the pointer.
LRESULT CMainDlg::onListRightClick(int, NMHDR* header, bool&)
{
    if (TagListCtrl* list = listOf(header->hwndFrom)) {
        const DWORD at = GetMessagePos();
        showListMenu(*list, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)});
    }
    return 0;
}

// Shift+F10 and the menu key come at (-1, -1): the menu opens at the focus row.
LRESULT CMainDlg::onContextMenu(UINT, WPARAM wParam, LPARAM lParam, bool& handled)
{
    TagListCtrl* list = listOf(reinterpret_cast<HWND>(wParam));
    if (list == nullptr) {
        handled = false;
        return 0;
    }
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1)
        at = focusRowPoint(*list);
    showListMenu(*list, at);
    return 0;
}

// The screen point below the focus row's name, or the list's top-left corner without one in view.
POINT CMainDlg::focusRowPoint(const TagListCtrl& list)
{
    POINT at{0, 0};
    int32_t item = -1, position = -1;
    ListRect row;
    if (list.getFocusItem(item, position) && list.getCellRect(item, -1, row))
        at = POINT{row.left + list.getColumnWidth(0), row.bottom};
    if (at.y <= 0 || at.y > list.clientSize().y)
        at = POINT{0, 0};
    ClientToScreen(list.hwnd(), &at);
    return at;
}

void CMainDlg::showListMenu(TagListCtrl& list, POINT screen)
{
    const bool threeState =
        list.getColumnCount() > 0 && checkMarkOf(list.columns[0].format, -1) == CheckMark::mixed;
    const PopupMenu menu = listMenu(threeState, !list.selection.empty(),
                                    &list == &freeList && anyForgettableSelected());
    if (!menu)
        return;
    const auto command = static_cast<MenuCommand>(
        TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                       screen.y, 0, hwnd(), nullptr));
    switch (command) {
        case menuTick:
            setSelectedChecks(list, 1);
            break;
        case menuClear:
            setSelectedChecks(list, 0);
            break;
        case menuLeave:
            setSelectedChecks(list, -1);
            break;
        case menuSelectAll:
            list.selectAll();
            break;
        case menuCopyNames:
            static_cast<void>(copyToClipboard(hwnd(), selectedNames(list)));
            break;
        case menuForget:
            forgetSelectedFreeTags();
            break;
        case menuNone:
            break;
    }
}

// As a click on each selected row's box would set it, with the same report to this dialog.
void CMainDlg::setSelectedChecks(TagListCtrl& list, int value)
{
    const int32_t boxPosition = list.columnPositionOf(0);
    for (const int32_t item : std::vector<int32_t>(list.selection.begin(), list.selection.end()))
        static_cast<void>(list.setCheckAsClicked(item, boxPosition, value));
}

// The selected rows' names in the order shown, separated by blanks: tag text that the edit box
// takes back as it is.
std::wstring CMainDlg::selectedNames(const TagListCtrl& list)
{
    std::wstring names;
    for (const int32_t item : list.selection) {
        if (!names.empty())
            names += L' ';
        names += list.itemTextView(item, 1);
    }
    return names;
}

void CMainDlg::refreshFileManager()
{
    // Posted rather than sent, so closing does not wait for the file manager; when no such window
    // exists, nothing happens.
    if (HWND fileManager = FindWindowW(fileManagerClass, nullptr))
        PostMessageW(fileManager, fileManagerCommandMessage, fileManagerRereadSource, 0);
}

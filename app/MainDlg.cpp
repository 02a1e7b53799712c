#include "MainDlg.h"

#include "NothingToTag.h"
#include "ShownValues.h"
#include "StartupTrace.h"
#include "TypedTags.h"

#include "tagstore/TextConverter.h"
#include "winlayer/MessageTable.h"
#include "winlayer/Window.h"

#include <string>
#include <utility>
#include <vector>

using namespace winlayer;
using namespace listctrl;

namespace {

using pelloran::shownValue;
using pelloran::textConverter;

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

// The check text of a state, as a box of the given format can show it.
const wchar_t* checkText(CellFormat format, int state)
{
    if (format == CELL_CHECKBOX3 && state < 0)
        return L"-1";
    return state >= 1 ? L"1" : L"0";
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
    TagListCtrl::registerClass();
    startupMark("class registered");
}

bool CMainDlg::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result)
{
    using Row = MessageRow<CMainDlg>;
    static constexpr Row table[] = {
        Row::message(WM_INITDIALOG, &CMainDlg::onInitDialog),
        Row::message(WM_SYSCOMMAND, &CMainDlg::onSysCommand),
        Row::command(IDOK, &CMainDlg::onOK),
        Row::command(IDCANCEL, &CMainDlg::onCancel),
        Row::command(IDC_ADDTAGS, &CMainDlg::onAddTagsCommand),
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
    usedList.attach(getDlgItem(IDC_USEDLIST));
    freeList.attach(getDlgItem(IDC_FREELIST));
    startupMark("lists attached");

    initDialogResize(true, true, WS_CLIPCHILDREN);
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

    usedList.cellFocus = true;
    usedList.invalidateWindow();

    addUsedColumns();
    fillUsedList();
    addFreeColumns();
    fillFreeList(store.catalogue.begin(), 0);
    startupMark("lists filled");
    return TRUE;
}

void CMainDlg::setIcons()
{
    const HINSTANCE instance = moduleInstance();
    bigIcon.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELLORAN),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), 0)));
    smallIcon.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PELLORAN),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), 0)));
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
    list.setItemText(item, 0, checkText(list.getItemFormat(item, 0), tag.state));
    list.setItemText(item, 1, textConverter().toWide(tag.name));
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
    refreshUsedValues();
    return true;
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
    (void)onAddTags();  // going back leaves the text for the user
    return 0;
}

void CMainDlg::refreshFileManager()
{
    if (HWND fileManager = FindWindowW(fileManagerClass, nullptr))
        PostMessageW(fileManager, fileManagerCommandMessage, fileManagerRereadSource, 0);
}

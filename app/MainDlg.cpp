#include "MainDlg.h"

#include "StartupTrace.h"

#include "tagstore/TextConverter.h"
#include "winlayer/MessageTable.h"
#include "winlayer/Window.h"

#include <string>

using namespace winlayer;
using namespace listctrl;
using namespace tagstore;

namespace {

using AboutDlg = CSimpleDialog<IDD_ABOUTBOX>;

// The check text of a state, as a box of the given format can show it.
const wchar_t* checkText(CellFormat format, int state)
{
    if (format == CELL_CHECKBOX3 && state < 0)
        return L"-1";
    return state >= 1 ? L"1" : L"0";
}

}  // namespace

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
    // A list whose resources failed still takes its rows and input: the dialog goes on with it.
    static_cast<void>(usedList.attach(getDlgItem(IDC_USEDLIST)));
    static_cast<void>(freeList.attach(getDlgItem(IDC_FREELIST)));
    startupMark("lists attached");

    initDialogResize(true, true, WS_CLIPCHILDREN);
    startupMark("resize layout");

    store.load();
    startupMark("files and known tags loaded");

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
        usedList.setItemText(item, 2, textConverter().toWide(tag.value));
    }
}

void CMainDlg::fillFreeList(Catalogue::iterator first, int filter)
{
    for (auto entry = first; entry != store.catalogue.end(); ++entry) {
        if (entry->state == filter)
            addTagItem(freeList, *entry);
    }
}

void CMainDlg::onAddTags()
{
    const std::string text = textConverter().toUtf8(std::wstring_view(windowText(editBox)));
    Catalogue::iterator firstNew = store.catalogue.end();
    store.catalogue.parseTagText(text.c_str(), firstNew, nullptr);

    for (auto entry = firstNew; entry != store.catalogue.end(); ++entry) {
        const int item = addTagItem(freeList, *entry);
        freeList.setItemText(item, 0, L"1");
    }
    refreshUsedValues();
}

// A value typed for a name the used list already shows replaces the entry's value; show it.
void CMainDlg::refreshUsedValues()
{
    bool changed = false;
    for (int item = 0; item < usedList.getItemCount(); ++item) {
        const Tag* tag = usedList.getItemData(item);
        if (tag == nullptr)
            continue;
        const std::wstring value = textConverter().toWide(tag->value);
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
    onAddTags();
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
    onAddTags();
    return 0;
}

void CMainDlg::refreshFileManager()
{
    if (HWND fileManager = FindWindowW(fileManagerClass, nullptr))
        PostMessageW(fileManager, fileManagerCommandMessage, fileManagerRereadSource, 0);
}

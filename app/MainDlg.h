#pragma once
// CMainDlg: the tag editor, the program's only window. It binds the tag store to two list
// controls: "Used Tags" (three-state boxes and values) for the tags some file of the set carries,
// "Free Tags" (two-state boxes) for the other known tags.
//
// Conventions: every list item stands for one catalogue entry, whose Tag* is the item's data;
// cell 0 holds the entry's state as check text ("1", "0", "-1"), cell 1 its name and, in the used
// list, cell 2 what "Values" shows: the value typed for it, else every distinct value its files
// hold. That text is never read back; the commit keeps each file's own value unless one was typed. While the dialog runs the truth is in the check texts; readBackStates
// copies them into the entries just before the commit. Names and values cross into the windows
// through the process-wide converter only for display: the catalogue's bytes are never rewritten
// from what a list shows.
#include "listctrl/win/ListCtrl.h"
#include "ShownValues.h"
#include "resource.h"
#include "tagstore/TagStore.h"
#include "winlayer/Dialog.h"
#include "winlayer/DialogColours.h"
#include "winlayer/DialogResize.h"
#include "winlayer/Handles.h"

#include <windows.h>

#include <string>

using TagListCtrl = listctrl::CListCtrl<tagstore::Tag*>;

// The system-menu entry that opens the About box.
inline constexpr const wchar_t* aboutMenuText = L"About Calvetro...";

// Total Commander's "re-read the source panel" command, posted after a commit.
inline constexpr const wchar_t* fileManagerClass = L"TTOTAL_CMD";
inline constexpr UINT fileManagerCommandMessage = WM_USER + 51;
inline constexpr WPARAM fileManagerRereadSource = 540;

// What the About box says: the product name, version and copyright of the module's version
// resource; the product name alone when the module has none.
std::wstring aboutText(HMODULE module);

class CMainDlg : public winlayer::CDialogImpl<CMainDlg>, public winlayer::CDialogResize<CMainDlg> {
public:
    static constexpr int IDD = IDD_MAINDLG;
    static constexpr winlayer::ResizeRow resizeMap[] = {
        {IDC_ADDTAGS, winlayer::DLSZ_MOVE_Y},
        {IDC_TAGEDIT, winlayer::DLSZ_SIZE_X | winlayer::DLSZ_MOVE_Y},
        {IDOK, winlayer::DLSZ_MOVE_X | winlayer::DLSZ_MOVE_Y},
        {IDCANCEL, winlayer::DLSZ_MOVE_X | winlayer::DLSZ_MOVE_Y},
        {IDC_USEDLIST, winlayer::DLSZ_SIZE_X | winlayer::DLSZ_SIZE_Y},
        {IDC_FREELIST, winlayer::DLSZ_SIZE_X | winlayer::DLSZ_SIZE_Y | winlayer::DLSZ_MOVE_X},
    };

    // Registers the "ListCtrl" class, so that the dialog manager can create the template's lists.
    explicit CMainDlg(tagstore::TagStore& store);

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override;

    // One item per entry whose state is not 0, in catalogue order.
    void fillUsedList();
    // One item per entry from `first` on whose state equals `filter`.
    void fillFreeList(tagstore::Catalogue::iterator first, int filter);
    // Parses the edit box: new names arrive ticked at the end of the free list, and a value typed
    // for a name already shown in the used list shows there at once. Text whose names would be
    // cut apart is added only when the user agrees; false (nothing added, the focus back in the
    // edit box) when the user goes back to it.
    [[nodiscard]] bool onAddTags();
    void readBackStates();
    // Forgets the selected free tags that are not ticked: their rows go, and the commit leaves
    // their names out of the known-tags file. Ticked ones stay: they are about to be set.
    void forgetSelectedFreeTags();

    TagListCtrl usedList;
    TagListCtrl freeList;
    HWND editBox = nullptr;
    // The dialog's colours in the program's colour mode; its lists follow the mode themselves.
    winlayer::DialogColours colours;

private:
    LRESULT onInitDialog(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT onSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT onOK(WORD code, WORD id, HWND control, bool& handled);
    LRESULT onCancel(WORD code, WORD id, HWND control, bool& handled);
    LRESULT onAddTagsCommand(WORD code, WORD id, HWND control, bool& handled);
    LRESULT onListRightClick(int id, NMHDR* header, bool& handled);
    LRESULT onContextMenu(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    LRESULT onDpiChanged(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // The icons at the big and small sizes of dpi (0: the dialog's own).
    void setIcons(int dpi = 0);
    void appendAboutMenuItem();
    void addUsedColumns();
    void addFreeColumns();
    int addTagItem(TagListCtrl& list, tagstore::Tag& tag);
    void refreshUsedValues();
    // pelloran.ini's layout over the template's: the frame (never smaller than the template, on a
    // monitor that is there), the lists' column widths and sort columns. What it lacks stays.
    void restoreLayout();
    // The layout as it is now into pelloran.ini, at OK.
    void saveLayout();
    static void readBackStates(TagListCtrl& list);
    static void refreshFileManager();
    TagListCtrl* listOf(HWND window);
    static POINT focusRowPoint(const TagListCtrl& list);
    // The list's context menu at a screen point: tick, clear and (used tags) leave as it is for
    // every selected row, select all, copy the selected names, (free tags) forget.
    void showListMenu(TagListCtrl& list, POINT screen);
    static void setSelectedChecks(TagListCtrl& list, int value);
    static std::wstring selectedNames(const TagListCtrl& list);
    bool anyForgettableSelected() const;
    void rememberTypedForgotten(const std::string& typed);
    // Whether the typed text may be added: at once, or after the question about split names.
    [[nodiscard]] bool typedTextAccepted(const std::wstring& typed);

    tagstore::TagStore& store;
    // What "Values" shows for a tag no value was typed for: its values in the files.
    pelloran::ValuesInFiles fileValues;
    winlayer::Icon bigIcon;
    winlayer::Icon smallIcon;
    // The text last added as shown despite split names, which is not asked about again.
    std::wstring acceptedText;
};

#include "TagEditor.h"

#include "CommitReport.h"
#include "MainDlg.h"
#include "StartupTrace.h"
#include "winlayer/AppModule.h"

#include <commctrl.h>
#include <ole2.h>

using namespace winlayer;
using namespace tagstore;

namespace {

TagStore processStore(systemPlatform());

// The modal run, with the dialog object living exactly as long as the run.
INT_PTR runMainDialog(TagStore& store)
{
    CMainDlg dialog(store);
    return dialog.doModal(GetActiveWindow());
}

// After OK, every file the commit left as it was is named, once the file manager has been asked
// to refresh; nothing is shown when all went well.
void reportUnwrittenFiles(const TagStore& store)
{
    const std::wstring message = pelloran::unwrittenFilesMessage(store.unwritten);
    if (!message.empty())
        MessageBoxW(nullptr, message.c_str(), L"Pelloran",
                    MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

}  // namespace

TagStore& processTagStore() { return processStore; }

int runTagEditor(HINSTANCE instance, TagStore& store)
{
    // Results ignored: without OLE only dragging column headers is lost, and the template's
    // controls report their own failure through the dialog's result.
    startupMark("entry");
    OleInitialize(nullptr);
    startupMark("OleInitialize");
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    startupMark("InitCommonControlsEx");

    CAppModule module;
    module.init(instance);
    const INT_PTR result = runMainDialog(store);
    if (result == IDOK)
        reportUnwrittenFiles(store);
    module.term();

    OleUninitialize();
    writeStartupTrace();
    return static_cast<int>(result);
}

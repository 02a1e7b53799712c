#include "TagEditor.h"

#include "MainDlg.h"
#include "winlayer/AppModule.h"

#include <commctrl.h>
#include <ole2.h>

using namespace winlayer;

namespace {

TagStore processStore(systemPlatform());

// The modal run, with the dialog object living exactly as long as the run.
INT_PTR runMainDialog(TagStore& store)
{
    CMainDlg dialog(store);
    return dialog.doModal(GetActiveWindow());
}

}  // namespace

TagStore& processTagStore() { return processStore; }

int runTagEditor(HINSTANCE instance, TagStore& store)
{
    // Results ignored: without OLE only dragging column headers is lost, and the template's
    // controls report their own failure through the dialog's result.
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);

    CAppModule module;
    module.init(instance);
    const INT_PTR result = runMainDialog(store);
    module.term();

    OleUninitialize();
    return static_cast<int>(result);
}

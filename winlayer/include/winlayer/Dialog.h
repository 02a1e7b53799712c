#pragma once
// Dialogs. CDialogImpl<T> runs the dialog template T::IDD (from the module of moduleInstance())
// modally or modelessly, or a template in memory, and sends every message of the dialog procedure
// through T's ProcessWindowMessage, the same message table as a window's.
//
//     class CAboutDlg : public CDialogImpl<CAboutDlg> {
//     public:
//         static constexpr int IDD = 100;
//         bool ProcessWindowMessage(HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) override {
//             using Row = MessageRow<CAboutDlg>;
//             static constexpr Row table[] = {
//                 Row::message(WM_INITDIALOG, &CAboutDlg::onInitDialog),
//                 Row::commands(IDOK, IDCANCEL, &CAboutDlg::onClose),
//             };
//             return dispatchMessageTable(*this, table, w, m, wp, lp, r);
//         }
//         LRESULT onInitDialog(UINT, WPARAM, LPARAM, bool&) { return TRUE; }
//         LRESULT onClose(WORD, WORD id, HWND, bool&) { endDialog(id); return 0; }
//     };
//     INT_PTR result = CAboutDlg().doModal();
//
// Conventions: a handled message's result goes to the dialog manager as DWLP_MSGRESULT, except
// for the messages whose result the dialog procedure returns itself (WM_INITDIALOG: TRUE to let
// the dialog manager set the focus; WM_CTLCOLOR*: the brush; WM_COMPAREITEM, WM_VKEYTOITEM,
// WM_CHARTOITEM, WM_QUERYDRAGICON). An unhandled message leaves the dialog manager's default.
// doModal returns the value given to endDialog, or -1 when the dialog cannot be created.
#include "winlayer/DialogColours.h"
#include "winlayer/Window.h"

namespace winlayer {

template <class T>
class CDialogImpl : public CWindowBase {
public:
    // Runs T::IDD modally; the owner defaults to the thread's active window at the call.
    INT_PTR doModal(HWND owner = GetActiveWindow(), LPARAM initParam = 0) noexcept
    {
        return runModalBound(moduleInstance(), MAKEINTRESOURCEW(T::IDD), nullptr, owner, initParam);
    }
    INT_PTR doModalIndirect(const DLGTEMPLATE* tmpl, HWND owner = GetActiveWindow(),
                            LPARAM initParam = 0) noexcept
    {
        return runModalBound(moduleInstance(), nullptr, tmpl, owner, initParam);
    }
    // Creates T::IDD as a modeless dialog; null on failure. End it with destroyWindow().
    [[nodiscard]] HWND create(HWND owner, LPARAM initParam = 0) noexcept
    {
        return createModelessBound(moduleInstance(), MAKEINTRESOURCEW(T::IDD), nullptr, owner,
                                   initParam);
    }
    [[nodiscard]] HWND createIndirect(const DLGTEMPLATE* tmpl, HWND owner,
                                      LPARAM initParam = 0) noexcept
    {
        return createModelessBound(moduleInstance(), nullptr, tmpl, owner, initParam);
    }
    // Ends a modal run with `result` once the current message returns.
    bool endDialog(INT_PTR result) noexcept { return EndDialog(hwnd(), result) != FALSE; }
};

// The simple modal dialog (an About box): template `templateId`, centred over its owner when
// `centre`, and ended by any command with an id from IDOK (1) to IDNO (7)
// with that id as the result. It draws in the program's colour mode (DialogColours).
template <int templateId, bool centre = false>
class CSimpleDialog : public CDialogImpl<CSimpleDialog<templateId, centre>> {
public:
    static constexpr int IDD = templateId;

    bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& result) override
    {
        using Row = MessageRow<CSimpleDialog>;
        static constexpr Row table[] = {
            Row::template chainMember<&CSimpleDialog::colours>(),
            Row::message(WM_INITDIALOG, &CSimpleDialog::onInitDialog),
            Row::commands(IDOK, 7, &CSimpleDialog::onCloseCommand),
        };
        return dispatchMessageTable(*this, table, window, message, wParam, lParam, result);
    }

private:
    LRESULT onInitDialog(UINT, WPARAM, LPARAM, bool&)
    {
        if constexpr (centre)
            this->centerWindow();
        colours.attach(this->hwnd());
        return TRUE;
    }
    LRESULT onCloseCommand(WORD, WORD id, HWND, bool&)
    {
        this->endDialog(id);
        return 0;
    }

    DialogColours colours;
};

}  // namespace winlayer

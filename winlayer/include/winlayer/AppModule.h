#pragma once
// The module object: one per process, started with the instance handle at the top of the entry
// point and ended at the bottom. Window classes and dialog templates are looked up in the module
// it names.
//
//     CAppModule module;
//     int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
//         module.init(instance);
//         INT_PTR result = CMainDlg().doModal();
//         module.term();
//         return static_cast<int>(result);
//     }
//
// Conventions: init and term never fail in a way that matters; before init (and after term)
// moduleInstance() is the executable's own handle, so tests need no module object.
#include <windows.h>

namespace winlayer {

class CAppModule {
public:
    CAppModule() = default;
    CAppModule(const CAppModule&) = delete;
    CAppModule& operator=(const CAppModule&) = delete;

    // Makes this module the process's: moduleInstance() answers `instance` (null: the
    // executable) from here on. Nothing can fail, so nothing is returned.
    void init(HINSTANCE instance) noexcept;
    void term() noexcept;
    HINSTANCE instance() const noexcept { return handle; }

private:
    HINSTANCE handle = nullptr;
};

// The instance of the module object in use, or of the executable when none is.
HINSTANCE moduleInstance() noexcept;

}  // namespace winlayer

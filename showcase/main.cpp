// The showcase program: the list control with every format, many columns and many rows.
//   showcase.exe [--classic] [--virtual] [--rows N | --million] [--dark | --high-contrast]
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "Showcase.h"
#include "winlayer/AppModule.h"

using namespace winlayer;

namespace {

std::vector<std::wstring> commandLineArguments()
{
    std::vector<std::wstring> arguments;
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.emplace_back(argv[i]);
        LocalFree(argv);
    }
    return arguments;
}

CAppModule module;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // The list's columns move by OLE drag and drop; without OLE they only stay put.
    OleInitialize(nullptr);
    module.init(instance);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int result = 1;
    {
        CShowcaseWindow window;
        if (window.createShowcase(parseShowcaseOptions(commandLineArguments()))) {
            ShowWindow(window.hwnd(), show);
            SetFocus(window.listWindow());
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            result = 0;
        }
    }
    module.term();
    OleUninitialize();
    return result;
}

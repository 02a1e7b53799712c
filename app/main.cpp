#include "TagEditor.h"

#include <windows.h>

// The file set reads the command line itself, and the dialog is shown as its template says.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return runTagEditor(instance, processTagStore());
}

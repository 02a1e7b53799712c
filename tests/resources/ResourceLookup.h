// A static library between the resources and the test program, as the tag editor's own library
// sits between them and pelloran.exe.
#pragma once

#include <windows.h>

// True when the running executable carries the resource.
bool executableHasResource(LPCWSTR type, int id);

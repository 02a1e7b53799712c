#pragma once
// The program's whole life: prepare OLE, the common controls and the module, run the tag editor
// modally over the given store, tear everything down again in reverse order.
#include "tagstore/TagStore.h"

#include <windows.h>

// The exit code: 1 after OK, 2 after Cancel, -1 when the dialog cannot be created (for example
// when `instance` holds no tag editor template).
int runTagEditor(HINSTANCE instance, tagstore::TagStore& store);

// The process-wide tag store on the system's platform: created before the entry point runs,
// destroyed after it returns.
tagstore::TagStore& processTagStore();

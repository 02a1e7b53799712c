/*
 * Turns down every editor request, so close has nothing to undo.
 */
#include "listctrl/win/ListEditors.h"

bool CListEditors::open(HWND, const ListEditorRequest&) noexcept { return false; }

void CListEditors::close() noexcept {}

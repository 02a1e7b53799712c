#include "listctrl/win/ListEditors.h"

namespace listctrl {

bool CListEditors::open(HWND, const ListEditorRequest&) noexcept { return false; }

void CListEditors::close() noexcept {}

}  // namespace listctrl

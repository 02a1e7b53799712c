#include "listctrl/win/DragDrop.h"

namespace listctrl {

bool CDragDrop::registerFormat() noexcept
{
    headerFormat_ = RegisterClipboardFormatW(L"HEADERCLIPBOARDFORMAT");
    return headerFormat_ != 0;
}

bool CDragDrop::startColumnDrag(HWND, int32_t) noexcept { return false; }

}  // namespace listctrl

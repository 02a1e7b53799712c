#pragma once
// Dragging a column by its header item with OLE, and the list window as a drop target.
//
// - CDragDrop: the list window's part; registers the header clipboard format, and runs the drag of
//   a header item (DoDragDrop) with the objects below.
// - CDropTarget (IDropTarget): asks the portable column-drag logic for the drop position and its
//   effect, and shows the drop arrows there.
// - CDropSource (IDropSource): ends the drag on a release and cancels it on Esc.
// - CDataObject (IDataObject) and CEnumFormatEtc (IEnumFORMATETC): carry the dragged column in the
//   header clipboard format.
// The OLE objects derive from winlayer's ComObject, so each holds only its own logic.
//
// The drag itself is not built yet: startColumnDrag refuses to start, so a header press stays a
// press.
#include <windows.h>

#include <cstdint>

namespace listctrl {

class CDropTarget;
class CDropSource;
class CDataObject;
class CEnumFormatEtc;

class CDragDrop {
public:
    // Registers the clipboard format a dragged column travels in; false when it cannot.
    bool registerFormat() noexcept;
    UINT headerFormat() const noexcept { return headerFormat_; }

    // Runs the OLE drag of the header item at the position (returns when the drag ends); false
    // when it cannot start.
    bool startColumnDrag(HWND list, int32_t position) noexcept;

private:
    UINT headerFormat_ = 0;
};

}  // namespace listctrl

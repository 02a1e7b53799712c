#pragma once
// The list's own date field: the date editor for CELL_DATETIME cells wherever the palette is not
// the light system one (the system's picker cannot draw its text in the palette's colour). It
// draws its value in the user's short date and time pictures and takes the picker's keys, opens a
// calendar of its own, answers the picker's value and calendar messages, and gives screen readers
// an accessible object that reads as a picker. Its window is made anew for every edit, in the
// list's font and palette (borrowed), and reports its end to the list as LN_ENDEDIT.
#include <windows.h>

#include <memory>

#include "listctrl/ListHost.h"
#include "listctrl/ListMetrics.h"
#include "listctrl/ListTypes.h"

namespace listctrl {

class CListDateField;

class CDateField {
public:
    CDateField() noexcept;
    ~CDateField();
    CDateField(const CDateField&) = delete;
    CDateField& operator=(const CDateField&) = delete;

    // Opens the field over the request's cell as a child of the list, shown and holding the focus;
    // false when its windows cannot be made or there is no font.
    [[nodiscard]] bool open(HWND list, const ListEditorRequest& request, HFONT font,
                            const ListColours& colours, const ListMetrics& metrics) noexcept;
    // The list's new font and palette, for an open field at once.
    void useLook(HFONT font, const ListColours& colours) noexcept;
    // Destroys the field's windows without reporting an end (the list window goes).
    void close() noexcept;

private:
    std::unique_ptr<CListDateField> field;
};

}  // namespace listctrl

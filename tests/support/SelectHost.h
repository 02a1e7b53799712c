#pragma once
// The core's recording host, plus what the selection rules ask for beyond it: cursors, the wait
// cursor and the editors opened.
#include <vector>

#include "tests/support/FakeHost.h"
#include "listctrl/ListCtrlData.h"

class SelectHost : public FakeHost {
public:
    std::vector<listctrl::ListCursor> cursors;
    int waitBegins = 0, waitEnds = 0;
    std::vector<listctrl::ListEditorRequest> editors;
    bool editorOpens = false;

    void setCursor(listctrl::ListCursor cursor) override { cursors.push_back(cursor); }
    void beginWaitCursor() override { ++waitBegins; }
    void endWaitCursor() override { ++waitEnds; }
    bool openEditor(const listctrl::ListEditorRequest& request) override
    {
        editors.push_back(request);
        return editorOpens;
    }
};

using TestList = listctrl::CListCtrlData<int>;

// A list in a 400 x 300 window with 20-pixel rows under a 20-pixel header: rows 0 .. 13 are fully
// visible, row r spans y = 20 + 20 r .. 40 + 20 r.
inline void attachHost(TestList& list, SelectHost& host)
{
    host.focused = true;
    list.host = &host;
    list.rowHeight = 20;
    list.headerHeight = 20;
}

// Client point inside the cell at (item, position), vpos and hpos 0.
inline listctrl::ListPoint cellPoint(const TestList& list, int32_t item, int32_t position)
{
    return listctrl::ListPoint{list.columnLeft(position) + 5, 20 + 20 * item + 10};
}

inline std::vector<int32_t> selected(const TestList& list)
{
    return std::vector<int32_t>(list.selection.begin(), list.selection.end());
}

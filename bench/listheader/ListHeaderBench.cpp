// Prints, for the list and for a report-view SysListView32 holding the same texts (the showcase's
// names, every one distinct, and its kinds, four texts repeated), both visible side by side:
//   - sizing a column to its texts: the list's autoSizeColumn, the ListView's LVM_SETCOLUMNWIDTH
//     with LVSCW_AUTOSIZE, each followed by the repaint it causes, at 100,000 and 1,000,000 rows
//     (or the counts on the command line); beside it, the list's time to measure every row's text
//     one by one, which is what measuring each distinct text once saves;
//   - one divider-drag step (the width change and the repaint it causes), on the list at each
//     count and, measured right after it, at 100 rows; on the ListView at each count.
// Usage: listheader_bench [rows ...]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "BenchWindows.h"
#include "Showcase.h"

using namespace listctrl;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kName = 0;
constexpr int kKind = 1;
constexpr int kSteps = 50;    // drag steps per batch
constexpr int kBatches = 10;  // the best batch counts: the machine is shared

std::wstring textOf(int row, int column)
{
    return showcaseText(row, column == kName ? SHOW_NAME : SHOW_KIND);
}

struct Figures {
    double autoSizeName = -1, autoSizeKind = -1, everyText = -1, step = -1;
    int nameWidth = 0, kindWidth = 0;
};

// One drag step: the width one pixel narrower or wider, then the repaint it causes.
template <class SetWidth>
double dragStepMs(HWND window, int width, SetWidth setWidth)
{
    UpdateWindow(window);
    double best = 1e9;
    for (int batch = 0; batch < kBatches; ++batch) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kSteps; ++i) {
            setWidth(width + (i % 2 == 0 ? -1 : 0));
            UpdateWindow(window);
        }
        GdiFlush();
        best = std::min(best, msSince(start) / kSteps);
    }
    return best;
}

Figures runList(HWND frame, int rows)
{
    Figures f;
    CListCtrl<int> list;
    if (!list.create(frame, RECT{0, 0, 495, 500}, 1))
        return f;
    list.addColumn(L"Name", 120, -1, false, CELL_TEXT, 0);
    list.addColumn(L"Kind", 60, -1, false, CELL_TEXT, 0);
    ListHost* host = list.host;
    list.host = nullListHost();  // the model first, one scroll-bar update after
    for (int row = 0; row < rows; ++row) {
        int item = list.addItem(textOf(row, kName), -1, 0, 0);
        list.setItemText(item, kKind, textOf(row, kKind));
    }
    list.host = host;
    list.onMetricsChanged();
    UpdateWindow(list.hwnd());
    pumpMessages();

    f.step = dragStepMs(list.hwnd(), 120, [&](int w) { list.setColumnWidth(0, w); });

    std::vector<std::wstring_view> all;
    all.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        all.push_back(list.cellText(row, kName));
    Clock::time_point start = Clock::now();
    list.measureWidest(nullptr, all);
    f.everyText = msSince(start);

    start = Clock::now();
    list.autoSizeColumn(0);
    UpdateWindow(list.hwnd());
    f.autoSizeName = msSince(start);
    start = Clock::now();
    list.autoSizeColumn(1);
    UpdateWindow(list.hwnd());
    f.autoSizeKind = msSince(start);
    f.nameWidth = list.getColumnWidth(0);
    f.kindWidth = list.getColumnWidth(1);
    pumpMessages();
    DestroyWindow(list.hwnd());
    return f;
}

Figures runListView(HWND frame, int rows)
{
    Figures f;
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 505, 0,
                                495, 500, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view == nullptr)
        return f;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<wchar_t*>(L"Name");
    ListView_InsertColumn(view, 0, &column);
    column.cx = 60;
    column.pszText = const_cast<wchar_t*>(L"Kind");
    ListView_InsertColumn(view, 1, &column);
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCount(view, rows);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    for (int row = 0; row < rows; ++row) {
        std::wstring name = textOf(row, kName);
        std::wstring kind = textOf(row, kKind);
        item.iItem = row;
        item.iSubItem = 0;
        item.pszText = name.data();
        ListView_InsertItem(view, &item);
        ListView_SetItemText(view, row, 1, kind.data());
    }
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    pumpMessages();

    f.step = dragStepMs(view, 120, [&](int w) { ListView_SetColumnWidth(view, 0, w); });

    Clock::time_point start = Clock::now();
    ListView_SetColumnWidth(view, 0, LVSCW_AUTOSIZE);
    UpdateWindow(view);
    f.autoSizeName = msSince(start);
    start = Clock::now();
    ListView_SetColumnWidth(view, 1, LVSCW_AUTOSIZE);
    UpdateWindow(view);
    f.autoSizeKind = msSince(start);
    f.nameWidth = ListView_GetColumnWidth(view, 0);
    f.kindWidth = ListView_GetColumnWidth(view, 1);
    pumpMessages();
    DestroyWindow(view);
    return f;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::wcstol(argv[i], nullptr, 10));
    if (counts.empty())
        counts = {100000, 1000000};
    HWND frame = openPopupFrame(L"ListHeaderBench", L"list header", DefWindowProcW, 1000, 500);
    if (frame == nullptr)
        return 1;

    runList(frame, 100);  // the first window pays for fonts and cached pictures
    std::printf("%9s | %-34s | %-34s | %-33s | %s\n", "", "auto-size names (ms), all distinct",
                "auto-size kinds (ms), 4 texts", "drag step (ms)", "");
    std::printf("%9s | %8s %9s %6s %8s | %8s %9s %6s %8s | %8s %8s %5s %9s | %s\n", "rows", "list",
                "ListView", "ratio", "every", "list", "ListView", "ratio", "", "list", "at 100",
                "x100", "ListView", "widths list / ListView");
    for (int count : counts) {
        const Figures list = runList(frame, count);
        // A hundred rows measured next to each count: the machine's pace drifts between runs.
        const Figures hundred = runList(frame, 100);
        const Figures view = runListView(frame, count);
        auto ratio = [](double ours, double theirs) { return ours > 0 ? theirs / ours : 0.0; };
        std::printf(
            "%9d | %8.1f %9.1f %5.1fx %8.1f | %8.1f %9.1f %5.1fx %8s | %8.3f %8.3f %5.2f "
            "%9.3f | %d, %d / %d, %d\n",
            count, list.autoSizeName, view.autoSizeName,
            ratio(list.autoSizeName, view.autoSizeName), list.everyText, list.autoSizeKind,
            view.autoSizeKind, ratio(list.autoSizeKind, view.autoSizeKind), "", list.step,
            hundred.step, list.step / hundred.step, view.step, list.nameWidth, list.kindWidth,
            view.nameWidth, view.kindWidth);
        std::fflush(stdout);
    }
    DestroyWindow(frame);
    return 0;
}

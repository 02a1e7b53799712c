// Figures, not a test: the showcase's list against the system's report-view ListView
// (SysListView32) filled with the same texts, in visible windows of the same size:
//   - the time to add 100,000 rows in bulk: the list's model filled with its window set aside and
//     one scroll-bar update after, the ListView with WM_SETREDRAW FALSE while filling;
//   - the time per row of adding rows one by one to the visible controls;
//   - the time to add the same 100,000 rows one by one through addItem to the visible list, beside
//     the ListView's bulk time (one by one it would take minutes: about 8 ms a row);
//   - the time to paint one full frame with 100 rows and with 1,000,000 rows;
//   - the memory the process grows by for the 1,000,000 rows (working set);
//   - the showcase over rows made on demand (its virtual rows, each side in a process of its own)
//     against a virtual ListView (LVS_OWNERDATA with LVM_SETITEMCOUNT) whose owner makes the same
//     texts on demand: the time to show 1,000,000 rows (window made, count set, first frame
//     painted), the memory for it and one frame.
// Every side reads its row count back from its control before its figures are printed.
// Usage: listpaint_bench [--add N] [--single N] [--big N] [--frames N]
#include <windows.h>
#include <commctrl.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "BenchWindows.h"
#include "ShowcaseListView.h"
#include "Showcase.h"

using namespace winlayer;
using namespace listctrl;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The process's working set (Wine reports no private bytes).
double processMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

// Average time of one full repaint of a window, painted synchronously.
double frameMilliseconds(HWND window, int frames)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
    return secondsSince(start) * 1000.0 / frames;
}

// ---- The showcase's list --------------------------------------------------------------------------

struct PelloranSide {
    std::unique_ptr<CShowcaseWindow> window = std::make_unique<CShowcaseWindow>();
    Font bold;
    Font italic;

    bool open() { return open(ShowcaseOptions{.rows = 0}); }
    bool open(const ShowcaseOptions& options)
    {
        if (!window->createShowcase(options))
            return false;
        LOGFONTW description{};
        GetObjectW(static_cast<HFONT>(window->list.listFontHandle()), sizeof(description),
                   &description);
        description.lfWeight = FW_BOLD;
        bold.reset(CreateFontIndirectW(&description));
        description.lfWeight = FW_NORMAL;
        description.lfItalic = TRUE;
        italic.reset(CreateFontIndirectW(&description));
        ShowWindow(window->hwnd(), SW_SHOWNORMAL);
        UpdateWindow(window->hwnd());
        pumpMessages();
        return true;
    }
    // The rows and the repaint they cause.
    double add(int32_t rows)
    {
        const Clock::time_point start = Clock::now();
        addShowcaseRowsInBulk(window->list, rows, bold.get(), italic.get());
        UpdateWindow(window->list.hwnd());
        pumpMessages();
        return secondsSince(start);
    }
    double addOneByOne(int32_t rows)
    {
        const Clock::time_point start = Clock::now();
        addShowcaseRows(window->list, rows, bold.get(), italic.get());
        UpdateWindow(window->list.hwnd());
        pumpMessages();
        return secondsSince(start);
    }
    HWND paintTarget() const { return window->listWindow(); }
    int32_t rowCount() const { return window->list.getItemCount(); }
    void close()
    {
        DestroyWindow(window->hwnd());
        pumpMessages();
    }
};

// The showcase's list over rows made on demand.
struct PelloranVirtualSide : PelloranSide {
    bool show(int32_t rows) { return open(ShowcaseOptions{.rows = rows, .virtualRows = true}); }
    int32_t rowCount() const { return window->virtualList.getItemCount(); }
};

// ---- The system's ListView ---------------------------------------------------------------------------

struct ListViewSide {
    HWND frame = nullptr;
    HWND view = nullptr;

    bool open()
    {
        if (!openShowcaseListView(L"ListPaintBenchFrame", DefWindowProcW, 0, frame, view))
            return false;
        ShowWindow(frame, SW_SHOWNORMAL);
        UpdateWindow(frame);
        pumpMessages();
        return true;
    }
    double add(int32_t rows)
    {
        const Clock::time_point start = Clock::now();
        SendMessageW(view, WM_SETREDRAW, FALSE, 0);
        insert(rows);
        SendMessageW(view, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(view, nullptr, TRUE);
        UpdateWindow(view);
        pumpMessages();
        return secondsSince(start);
    }
    double addOneByOne(int32_t rows)
    {
        const Clock::time_point start = Clock::now();
        insert(rows);
        UpdateWindow(view);
        pumpMessages();
        return secondsSince(start);
    }
    void insert(int32_t rows) { insertShowcaseListViewRows(view, rows); }
    HWND paintTarget() const { return view; }
    int32_t rowCount() const { return static_cast<int32_t>(ListView_GetItemCount(view)); }
    void close()
    {
        DestroyWindow(frame);
        pumpMessages();
    }
};

// A virtual ListView: it holds no rows and asks its parent for each text it shows, which the
// parent makes from the row number as the showcase does.
LRESULT CALLBACK ownerFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT)) {
            const std::wstring text = showcaseText(info->item.iItem, info->item.iSubItem);
            lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct VirtualListViewSide : ListViewSide {
    bool show(int32_t rows)
    {
        if (!openShowcaseListView(L"ListPaintBenchOwner", ownerFrameProc, LVS_OWNERDATA, frame,
                                  view))
            return false;
        ListView_SetItemCountEx(view, rows, 0);
        ShowWindow(frame, SW_SHOWNORMAL);
        UpdateWindow(frame);
        pumpMessages();
        return true;
    }
};

// Showing `rows` rows from nothing: the time, the memory it took and one frame.
struct Shown {
    double seconds = -1;
    double megabytes = 0;  // growth
    double total = 0;      // the whole process afterwards
    double frame = 0;
    int counted = 0;
};

template <class Side>
Shown measureShown(int32_t rows, int frames)
{
    Shown shown;
    Side side;
    const double before = processMegabytes();
    const Clock::time_point start = Clock::now();
    if (!side.show(rows))
        return shown;
    shown.seconds = secondsSince(start);
    shown.total = processMegabytes();
    shown.megabytes = shown.total - before;
    shown.frame = frameMilliseconds(side.paintTarget(), frames);
    shown.counted = side.rowCount() == rows;
    side.close();
    return shown;
}

// Each virtual side runs in a process of its own, so neither measures memory the other gave back:
// this program again with --shown-only, one line of figures back through a pipe.
Shown shownInChild(const char* side, int32_t rows, int frames)
{
    Shown shown;
    char path[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, path, MAX_PATH))
        return shown;
    const std::string command = std::string("\"") + path + "\" --shown-only " + side + " " +
                                std::to_string(rows) + " " + std::to_string(frames);
    std::FILE* child = _popen(command.c_str(), "r");
    if (child == nullptr)
        return shown;
    if (std::fscanf(child, "%lf %lf %lf %lf %d", &shown.seconds, &shown.megabytes, &shown.total,
                    &shown.frame, &shown.counted) != 5)
        shown.seconds = -1;
    _pclose(child);
    return shown;
}

int shownOnly(const char* side, int32_t rows, int frames)
{
    const Shown shown = std::strcmp(side, "list") == 0
                            ? measureShown<PelloranVirtualSide>(rows, frames)
                            : measureShown<VirtualListViewSide>(rows, frames);
    std::printf("%f %f %f %f %d\n", shown.seconds, shown.megabytes, shown.total, shown.frame,
                shown.counted);
    return shown.seconds < 0 ? 1 : 0;
}

struct Figures {
    double bigMegabytes = 0;  // the process's growth for the big list
    bool counted = false;     // the big list reported its rows
    double addSeconds = 0;
    double addOneByOneSeconds = 0;  // the list only
    double singleRowMs = 0;
    double frame100 = 0;
    double frameBig = 0;
};

template <class Side>
bool measure(Figures& f, int32_t addRows, int32_t singleRows, int32_t bigRows, int frames)
{
    {
        Side side;
        if (!side.open())
            return false;
        f.addSeconds = side.add(addRows);
        side.close();
    }
    {
        Side side;
        if (!side.open())
            return false;
        f.singleRowMs = side.addOneByOne(singleRows) * 1000.0 / singleRows;
        side.close();
    }
    {
        Side side;
        if (!side.open())
            return false;
        side.add(100);
        f.frame100 = frameMilliseconds(side.paintTarget(), frames);
        side.close();
    }
    {
        Side side;
        const double before = processMegabytes();
        if (!side.open())
            return false;
        side.add(bigRows);
        f.bigMegabytes = processMegabytes() - before;
        f.counted = side.rowCount() == bigRows;
        f.frameBig = frameMilliseconds(side.paintTarget(), frames);
        side.close();
    }
    return true;
}

// A fresh, visible window filled one row at a time; seconds, or a negative value when it cannot open.
template <class Side>
double oneByOneSeconds(int32_t rows)
{
    Side side;
    if (!side.open())
        return -1;
    const double seconds = side.addOneByOne(rows);
    side.close();
    return seconds;
}

// One frame's milliseconds of the showcase's list with these rows at the window's DPI and at
// 192 DPI, the change made through the entry point WM_DPICHANGED_AFTERPARENT runs; the window keeps
// its size. Negative figures when the list cannot open or change.
struct DpiFrames {
    int dpi = 0;
    double atOwn = -1;
    double at192 = -1;
};

DpiFrames dpiFrames(int32_t rows, int frames)
{
    DpiFrames f;
    PelloranSide side;
    if (!side.open())
        return f;
    side.add(rows);
    f.dpi = side.window->list.dpi;
    f.atOwn = frameMilliseconds(side.paintTarget(), frames);
    if (side.window->list.applyDpi(192))
        f.at192 = frameMilliseconds(side.paintTarget(), frames);
    side.close();
    return f;
}

int32_t argument(int argc, char** argv, const char* name, int32_t fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return static_cast<int32_t>(std::atol(argv[i + 1]));
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    if (argc == 5 && std::strcmp(argv[1], "--shown-only") == 0)
        return shownOnly(argv[2], static_cast<int32_t>(std::atol(argv[3])), std::atoi(argv[4]));
    const int32_t addRows = argument(argc, argv, "--add", 100000);
    const int32_t singleRows = argument(argc, argv, "--single", 1000);
    const int32_t bigRows = argument(argc, argv, "--big", 1000000);
    const int frames = argument(argc, argv, "--frames", 20);

    Figures ours;
    Figures theirs;
    if (!measure<PelloranSide>(ours, addRows, singleRows, bigRows, frames)) {
        std::printf("the showcase list could not be opened\n");
        return 1;
    }
    ours.addOneByOneSeconds = oneByOneSeconds<PelloranSide>(addRows);
    std::fflush(stdout);
    if (!measure<ListViewSide>(theirs, addRows, singleRows, bigRows, frames)) {
        std::printf("the ListView could not be opened\n");
        return 1;
    }
    std::printf("%d columns, windows 1000 x 700, frames averaged over %d repaints\n",
                SHOW_COLUMN_COUNT, frames);
    std::printf("%-52s %14s %14s %18s\n", "", "Pelloran list", "ListView", "ListView / list");
    std::printf("%-52s %12.2f s %12.2f s %18.2f\n",
                (std::string("add ") + std::to_string(addRows) + " rows in bulk").c_str(),
                ours.addSeconds, theirs.addSeconds, theirs.addSeconds / ours.addSeconds);
    std::printf(
        "%-52s %12.2f s %12.2f s %18.2f\n",
        (std::string("add ") + std::to_string(addRows) + " rows one by one (addItem, live window)")
            .c_str(),
        ours.addOneByOneSeconds, theirs.addSeconds, theirs.addSeconds / ours.addOneByOneSeconds);
    std::printf("%-52s %14s %14s\n", "", "", "(in bulk, WM_SETREDRAW FALSE)");
    std::printf(
        "%-52s %11.2f ms %11.2f ms %18.2f\n",
        (std::string("add one row (of ") + std::to_string(singleRows) + ", visible)").c_str(),
        ours.singleRowMs, theirs.singleRowMs, theirs.singleRowMs / ours.singleRowMs);
    std::printf("%-52s %11.2f ms %11.2f ms %18.2f\n", "paint one frame, 100 rows", ours.frame100,
                theirs.frame100, theirs.frame100 / ours.frame100);
    std::printf("%-52s %11.2f ms %11.2f ms %18.2f\n",
                (std::string("paint one frame, ") + std::to_string(bigRows) + " rows").c_str(),
                ours.frameBig, theirs.frameBig, theirs.frameBig / ours.frameBig);
    std::printf("%-52s %11.0f MB %11.0f MB %18.2f\n",
                (std::string("memory for ") + std::to_string(bigRows) + " rows").c_str(),
                ours.bigMegabytes, theirs.bigMegabytes, theirs.bigMegabytes / ours.bigMegabytes);
    std::printf("%-52s %14s %14s\n", "rows counted back", ours.counted ? "yes" : "NO",
                theirs.counted ? "yes" : "NO");
    std::fflush(stdout);

    // The list at 192 DPI paints larger pictures and text over the same window.
    const DpiFrames few = dpiFrames(100, frames);
    const DpiFrames many = dpiFrames(bigRows, frames);
    std::printf("\nthe list's frames at its window's DPI and at 192 DPI (same window)\n");
    std::printf("%-52s %11d DPI %11d DPI %18s\n", "", few.dpi, 192, "192 / own");
    std::printf("%-52s %11.2f ms %11.2f ms %18.2f\n", "paint one frame, 100 rows", few.atOwn,
                few.at192, few.at192 / few.atOwn);
    std::printf("%-52s %11.2f ms %11.2f ms %18.2f\n",
                (std::string("paint one frame, ") + std::to_string(bigRows) + " rows").c_str(),
                many.atOwn, many.at192, many.at192 / many.atOwn);
    std::fflush(stdout);
    const bool dpiMeasured = few.at192 > 0 && many.at192 > 0;

    const Shown own = shownInChild("list", bigRows, frames);
    const Shown system = shownInChild("listview", bigRows, frames);
    std::printf("\nrows made on demand by their owner, %d rows\n", bigRows);
    std::printf("%-52s %14s %14s %18s\n", "", "virtual list", "virtual LV", "list / ListView");
    std::printf("%-52s %12.3f s %12.3f s %18.2f\n", "show (window, count, first frame)",
                own.seconds, system.seconds, own.seconds / system.seconds);
    std::printf("%-52s %11.1f MB %11.1f MB %18.2f\n", "memory: the process's growth", own.megabytes,
                system.megabytes, own.megabytes / system.megabytes);
    std::printf("%-52s %11.1f MB %11.1f MB %18.2f\n", "memory: the whole process after", own.total,
                system.total, own.total / system.total);
    std::printf("%-52s %11.2f ms %11.2f ms %18.2f\n", "paint one frame", own.frame, system.frame,
                own.frame / system.frame);
    std::printf("%-52s %14s %14s\n", "rows counted back", own.counted ? "yes" : "NO",
                system.counted ? "yes" : "NO");
    return ours.counted && theirs.counted && own.counted && system.counted && dpiMeasured ? 0 : 1;
}

// Figures, not a test: the showcase's list against the system's report-view ListView
// (SysListView32) filled with the same texts, in visible windows of the same size:
//   - the time to add 100,000 rows in bulk: the list's model filled with its window set aside and
//     one scroll-bar update after, the ListView with WM_SETREDRAW FALSE while filling;
//   - the time per row of adding rows one by one to the visible controls;
//   - the time to add the same 100,000 rows one by one through addItem to the visible list, beside
//     the ListView's bulk time (one by one it would take minutes: about 8 ms a row);
//   - the time to paint one full frame with 100 rows and with 1,000,000 rows.
// Usage: listpaint_bench [--add N] [--single N] [--big N] [--frames N]
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "listctrl/win/ListResources.h"
#include "Showcase.h"

using namespace winlayer;
using namespace listctrl;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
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

    bool open()
    {
        ShowcaseOptions options;
        options.rows = 0;
        if (!window->createShowcase(options))
            return false;
        LOGFONTW description{};
        GetObjectW(window->list.resources.listFont.get(), sizeof(description), &description);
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
    HWND paintTarget() const { return window->list.hwnd(); }
    void close()
    {
        DestroyWindow(window->hwnd());
        pumpMessages();
    }
};

// ---- The system's ListView ---------------------------------------------------------------------------

struct ListViewSide {
    HWND frame = nullptr;
    HWND view = nullptr;

    bool open()
    {
        WNDCLASSW cls{};
        cls.lpfnWndProc = DefWindowProcW;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"ListPaintBenchFrame";
        cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&cls);
        frame = CreateWindowExW(0, cls.lpszClassName, L"ListView", WS_OVERLAPPEDWINDOW, 0, 0, 1000,
                                700, nullptr, nullptr, cls.hInstance, nullptr);
        if (!frame)
            return false;
        RECT client{};
        GetClientRect(frame, &client);
        view = CreateWindowExW(0, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0,
                               client.right, client.bottom, frame, nullptr, cls.hInstance, nullptr);
        if (!view)
            return false;
        ListView_SetExtendedListViewStyle(view, LVS_EX_FULLROWSELECT);
        for (int32_t c = 0; c < SHOW_COLUMN_COUNT; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = c < 2 ? 21 : 90;
            std::wstring title = showcaseTitle(c);
            column.pszText = title.data();
            SendMessageW(view, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
        }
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
    void insert(int32_t rows)
    {
        const int32_t first = static_cast<int32_t>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
        for (int32_t row = 0; row < rows; ++row) {
            std::wstring text = showcaseText(first + row, 0);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = first + row;
            item.pszText = text.data();
            const int index = static_cast<int>(
                SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            for (int32_t c = 1; c < SHOW_COLUMN_COUNT; ++c) {
                std::wstring cell = showcaseText(first + row, c);
                LVITEMW sub{};
                sub.iSubItem = c;
                sub.pszText = cell.data();
                SendMessageW(view, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&sub));
            }
        }
    }
    HWND paintTarget() const { return view; }
    void close()
    {
        DestroyWindow(frame);
        pumpMessages();
    }
};

struct Figures {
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
        if (!side.open())
            return false;
        side.add(bigRows);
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
    const int32_t addRows = argument(argc, argv, "--add", 100000);
    const int32_t singleRows = argument(argc, argv, "--single", 1000);
    const int32_t bigRows = argument(argc, argv, "--big", 1000000);
    const int frames = argument(argc, argv, "--frames", 20);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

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
    return 0;
}

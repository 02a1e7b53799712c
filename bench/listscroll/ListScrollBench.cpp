// Figures, not a test: how long the window's thread is busy for one click on the down arrow of the
// vertical scroll bar (line down, then end of scroll, with everything the click sets off: the
// list's animation to its end and the final paint), and per line while the arrow is held (line
// down after line down, each painted before the next, as the repeating arrow does). The showcase's
// list (28 columns, 1000 x 700) against a report-view ListView with the same texts; the scroll
// position each ends at is read back and checked.
// Usage: listscroll_bench [--rows N] [--clicks N] [--held N]
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ShowcaseListView.h"
#include "Showcase.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds spent in `action` and in handling every message it sets off, until `idle` holds
// and the queue is empty; the waits between timer ticks do not count. `first` gets the part
// before the first wait: the action with the paint it asks for.
double busyMs(HWND window, const std::function<void()>& action, const std::function<bool()>& idle,
              double* first = nullptr)
{
    Clock::time_point start = Clock::now();
    action();
    UpdateWindow(window);
    GdiFlush();
    double busy = msSince(start);
    if (first)
        *first += busy;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    MSG message;
    for (;;) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            start = Clock::now();
            TranslateMessage(&message);
            DispatchMessageW(&message);
            UpdateWindow(window);
            GdiFlush();
            busy += msSince(start);
        } else if (idle() || Clock::now() > deadline) {
            break;
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    return busy;
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void scroll(HWND window, int request)
{
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
}

struct Figures {
    double clickMs = 0;
    double clickFirstMs = 0;  // the click alone, before the animation's timer ticks
    double heldMs = 0;
    double clientMs = 0;  // the parts of a held line: repainting the client area alone
    double barMs = 0;     // and drawing the vertical bar at a new position alone
    int endRow = -1;      // first visible row at the end
};

// Clicks, then one held arrow; rows move by one per click and per line.
Figures run(HWND window, int clicks, int held, const std::function<bool()>& idle,
            const std::function<int()>& firstRow)
{
    Figures f;
    pumpMessages();
    for (int i = 0; i < clicks; ++i)
        f.clickMs += busyMs(
            window,
            [window] {
                scroll(window, SB_LINEDOWN);
                scroll(window, SB_ENDSCROLL);
            },
            idle, &f.clickFirstMs);
    f.clickMs /= clicks;
    f.clickFirstMs /= clicks;
    // The first line of a held arrow is a click's (animated); the lines after it are measured.
    busyMs(
        window, [window] { scroll(window, SB_LINEDOWN); }, idle);
    for (int i = 0; i < held; ++i)
        f.heldMs += busyMs(
            window, [window] { scroll(window, SB_LINEDOWN); }, idle);
    f.heldMs /= held;
    busyMs(
        window, [window] { scroll(window, SB_ENDSCROLL); }, idle);
    f.endRow = firstRow();
    for (int i = 0; i < held; ++i)
        f.clientMs += busyMs(
            window, [window] { InvalidateRect(window, nullptr, FALSE); }, idle);
    f.clientMs /= held;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(window, SB_VERT, &info);
    const int position = info.nPos;
    for (int i = 0; i < held; ++i)
        f.barMs += busyMs(
            window,
            [window, position, i] {
                SCROLLINFO moved{};
                moved.cbSize = sizeof(moved);
                moved.fMask = SIF_POS;
                moved.nPos = position + (i % 2 == 0 ? 1 : 0);
                SetScrollInfo(window, SB_VERT, &moved, TRUE);
            },
            idle);
    f.barMs /= held;
    info.nPos = position;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    return f;
}

Figures runList(int rows, int clicks, int held)
{
    auto window = std::make_unique<CShowcaseWindow>();
    ShowcaseOptions options;
    options.rows = rows;
    if (!window->createShowcase(options))
        return Figures{};
    ShowWindow(window->hwnd(), SW_SHOWNORMAL);
    UpdateWindow(window->hwnd());
    ShowcaseList& list = window->list;
    const Figures f = run(
        list.hwnd(), clicks, held,
        [&list] { return !static_cast<const listctrl::CListCtrlData<int32_t>&>(list).scrollImage; },
        [&list] { return list.firstVisibleRow(); });
    DestroyWindow(window->hwnd());
    pumpMessages();
    return f;
}

Figures runListView(int rows, int clicks, int held)
{
    HWND frame = nullptr;
    HWND view = nullptr;
    if (!openShowcaseListView(L"ListScrollBenchFrame", DefWindowProcW, 0, frame, view))
        return Figures{};
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    insertShowcaseListViewRows(view, rows);
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    const Figures f = run(
        view, clicks, held, [] { return true; },
        [view] { return static_cast<int>(SendMessageW(view, LVM_GETTOPINDEX, 0, 0)); });
    DestroyWindow(frame);
    pumpMessages();
    return f;
}

int argument(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argument(argc, argv, "--rows", 10000);
    const int clicks = argument(argc, argv, "--clicks", 20);
    const int held = argument(argc, argv, "--held", 50);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const Figures ours = runList(rows, clicks, held);
    const Figures theirs = runListView(rows, clicks, held);
    const int expected = clicks + 1 + held;
    std::printf("%d rows, 28 columns, windows 1000 x 700; busy time of the window's thread\n",
                rows);
    std::printf("%-40s %14s %14s %16s\n", "", "Pelloran list", "ListView", "list / ListView");
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "one click on the down arrow, with all it",
                ours.clickMs, theirs.clickMs, ours.clickMs / theirs.clickMs);
    std::printf("%-40s %14s %14s\n", "  sets off (the list's animation: 8 frames)", "", "");
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "  of which: the click and its paint",
                ours.clickFirstMs, theirs.clickFirstMs, ours.clickFirstMs / theirs.clickFirstMs);
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "each line with the arrow held", ours.heldMs,
                theirs.heldMs, ours.heldMs / theirs.heldMs);
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "  of which: repaint the client alone",
                ours.clientMs, theirs.clientMs, ours.clientMs / theirs.clientMs);
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "  of which: draw the moved bar alone",
                ours.barMs, theirs.barMs, ours.barMs / theirs.barMs);
    std::printf("%-40s %14d %14d %16s\n", "first row at the end", ours.endRow, theirs.endRow,
                ours.endRow == expected && theirs.endRow == expected ? "as expected" : "WRONG");
    return 0;
}

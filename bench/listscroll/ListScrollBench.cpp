// Figures, not a test: how long the window's thread is busy for one click on the down arrow of the
// vertical scroll bar (line down, then end of scroll, with everything the click sets off: the
// list's animation to its end and the final paint), and per line while the arrow is held (line
// down after line down, each painted before the next, as the repeating arrow does). The showcase's
// list (28 columns, 1000 x 700) against a report-view ListView with the same texts; the scroll
// position each ends at is read back and checked. The click stands beside its floor, what any
// animated click must do at least: the bar drawn at its new place and eight copies of the item area
// into a plain child window, seven of them at the animation's 20 ms ticks.
// Usage: listscroll_bench [--rows N] [--clicks N] [--held N]
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "BenchWindows.h"
#include "ShowcaseListView.h"
#include "Showcase.h"
#include "winlayer/Handles.h"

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

void scroll(HWND window, int request)
{
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
}

struct Figures {
    double clickMs = 0;
    double clickFirstMs = 0;  // the click alone, before the animation's timer ticks
    double heldMs = 0;
    double clientMs = 0;   // the parts of a held line: repainting the client area alone
    double barMs = 0;      // and drawing the vertical bar at a new position alone
    int endRow = -1;       // first visible row at the end
    RECT items{};          // the client area below the header: what each frame copies
    int copiedFrames = 0;  // the floor's: frames copied by the last click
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
    Figures f = run(
        list.hwnd(), clicks, held, [&list] { return !list.smoothScrollState().scrollImage; },
        [&list] { return list.firstVisibleRow(); });
    f.items = RECT{0, list.headerHeight, list.clientSize().x, list.clientSize().y};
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

// The floor of an animated click, in a plain child window of the list's client size with a
// vertical bar, inside a frame as the list is: the click moves the bar (drawn at once, as a scroll
// request does) and copies the first frame of the item area from a picture; a 20 ms timer copies
// the other seven. Measured as the list is, so each frame pays what a frame after an idle wait
// pays (the picture out of the caches, the window's pixels handed to the display in between).
struct BlitFloor {
    HDC memory = nullptr;
    RECT items{};
    int frames = 0;
    int shown = 0;
};

LRESULT CALLBACK blitFloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* floor = reinterpret_cast<BlitFloor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != WM_TIMER || floor == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    {
        winlayer::WindowDC dc(window);
        const RECT& r = floor->items;
        BitBlt(dc.get(), r.left, r.top, r.right - r.left, r.bottom - r.top, floor->memory, 0,
               floor->shown, SRCCOPY);
    }
    if (++floor->shown == floor->frames)
        KillTimer(window, 1);
    return 0;
}

Figures runBlitFloor(const RECT& items, int frames, int clicks)
{
    WNDCLASSW plain{};
    plain.lpfnWndProc = blitFloorProc;
    plain.hInstance = GetModuleHandleW(nullptr);
    plain.lpszClassName = L"ListScrollBlitFloor";
    RegisterClassW(&plain);
    RECT outer{0, 0, items.right, items.bottom};
    AdjustWindowRectEx(&outer, WS_CHILD | WS_VSCROLL, FALSE, 0);
    winlayer::OwnedWindow frame(CreateWindowExW(
        0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, outer.right - outer.left,
        outer.bottom - outer.top, nullptr, nullptr, plain.hInstance, nullptr));
    if (!frame)
        return Figures{};
    winlayer::OwnedWindow child(CreateWindowExW(
        0, plain.lpszClassName, L"", WS_CHILD | WS_VSCROLL | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
        outer.right - outer.left, outer.bottom - outer.top, frame.get(), nullptr, plain.hInstance,
        nullptr));
    if (!child)
        return Figures{};
    const HWND window = child.get();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 10000;
    info.nPage = 500;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    UpdateWindow(window);
    pumpMessages();
    BlitFloor floor;
    floor.items = items;
    floor.frames = frames;
    const int width = items.right - items.left;
    const int height = items.bottom - items.top;
    winlayer::MemoryDC memory;
    winlayer::Bitmap picture;
    {
        winlayer::WindowDC windowDc(window);
        memory.reset(CreateCompatibleDC(windowDc.get()));
        picture.reset(CreateCompatibleBitmap(windowDc.get(), width, height + frames));
    }
    if (!memory || !picture)
        return Figures{};
    Figures f;
    winlayer::SelectObjectGuard select(memory.get(), picture.get());
    floor.memory = memory.get();
    PatBlt(floor.memory, 0, 0, width, height + frames, WHITENESS);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&floor));
    for (int i = 0; i < clicks; ++i) {
        floor.shown = 0;
        f.clickMs += busyMs(
            window,
            [window, &info, i] {
                info.fMask = SIF_POS;
                info.nPos = i + 1;
                SetScrollInfo(window, SB_VERT, &info, TRUE);
                SendMessageW(window, WM_TIMER, 1, 0);
                SetTimer(window, 1, 20, nullptr);
            },
            [&floor] { return floor.shown == floor.frames; }, &f.clickFirstMs);
    }
    f.clickMs /= clicks;
    f.clickFirstMs /= clicks;
    f.copiedFrames = floor.shown;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    frame.reset();  // and the child with it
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
    constexpr int frames = 8;
    const Figures floor = runBlitFloor(ours.items, frames, clicks);
    const int expected = clicks + 1 + held;
    std::printf("%d rows, 28 columns, windows 1000 x 700; busy time of the window's thread\n",
                rows);
    std::printf("%-40s %14s %14s %16s\n", "", "Pelloran list", "ListView", "list / ListView");
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "one click on the down arrow, with all it",
                ours.clickMs, theirs.clickMs, ours.clickMs / theirs.clickMs);
    std::printf("%-40s\n", "  sets off (the list's animation: 8 frames)");
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "  of which: the click and its paint",
                ours.clickFirstMs, theirs.clickFirstMs, ours.clickFirstMs / theirs.clickFirstMs);
    const double framesMs = ours.clickMs - ours.clickFirstMs;
    std::printf("%-40s %11.2f ms %14s %13.2f ms a frame\n", "  of which: 7 timed frames, the end",
                framesMs, "", framesMs / (frames - 1));
    std::printf("%-40s %11.2f ms %14s %16.2f\n", "  floor: the bar moved and 8 copies of",
                floor.clickMs, "", floor.clickMs / theirs.clickMs);
    std::printf("%-40s %14s %14s %16s\n", "    the item area, 7 of them 20 ms apart", "", "",
                "floor / ListView");
    std::printf("%-40s %11.2f ms\n", "    of which: the bar and the first copy",
                floor.clickFirstMs);
    const double floorFramesMs = floor.clickMs - floor.clickFirstMs;
    std::printf("%-40s %11.2f ms %14s %13.2f ms a frame\n", "    of which: the 7 timed copies",
                floorFramesMs, "", floorFramesMs / (frames - 1));
    std::printf("%-40s %11.2f\n", "  list / floor", ours.clickMs / floor.clickMs);
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "each line with the arrow held", ours.heldMs,
                theirs.heldMs, ours.heldMs / theirs.heldMs);
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "  of which: repaint the client alone",
                ours.clientMs, theirs.clientMs, ours.clientMs / theirs.clientMs);
    std::printf("%-40s %11.2f ms %11.2f ms %16.2f\n", "  of which: draw the moved bar alone",
                ours.barMs, theirs.barMs, ours.barMs / theirs.barMs);
    const bool endsRight = ours.endRow == expected && theirs.endRow == expected;
    const bool floorRight = floor.copiedFrames == frames;
    std::printf("%-40s %14d %14d %16s\n", "first row at the end", ours.endRow, theirs.endRow,
                endsRight ? "as expected" : "WRONG");
    std::printf("%-40s %14d %14s %16s\n", "frames the floor copied", floor.copiedFrames, "",
                floorRight ? "as expected" : "WRONG");
    return endsRight && floorRight ? 0 : 1;
}

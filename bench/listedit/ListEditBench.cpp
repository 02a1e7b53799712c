// Figures, not a test: the showcase's list (10,000 rows, visible) opens an editor and closes it
// again, over and over, cycling through a text box, a pick-only drop list, an editable drop list,
// a date picker and a number box. Each edit makes its window and font anew, so the figures show
//   - the GDI and user objects and the private memory of the process before and after
//     (after a warm-up round, so first-use allocations do not count),
//   - the time of one open-and-close, beside the time of one full frame of the list.
// An edit ends as a person's would: the focus goes back to the list (Enter does that too), the
// editor reports, and the cell is written back.
// Usage: listedit_bench [--edits N] [--frames N]
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BenchWindows.h"
#include "Showcase.h"

using namespace listctrl;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Usage {
    DWORD gdi = 0;
    DWORD user = 0;
    // Where a new object lands in the handle tables: the tables hand out freed slots again, so
    // objects left behind push these up (Wine reports no counts through GetGuiResources).
    unsigned gdiSlot = 0;
    unsigned userSlot = 0;
    SIZE_T committedBytes = 0;
};

Usage usageNow()
{
    Usage usage;
    usage.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    usage.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    usage.gdiSlot = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(brush) & 0xFFFF);
    DeleteObject(brush);
    HMENU menu = CreatePopupMenu();
    usage.userSlot = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(menu) & 0xFFFF);
    DestroyMenu(menu);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        usage.committedBytes = memory.PagefileUsage;
    return usage;
}

// One open and close on a cell of the given column; false when no editor opened.
bool editOnce(ShowcaseList& list, int32_t item, int32_t position)
{
    if (!list.editItem(item, position) || !list.editState().editing)
        return false;
    SetFocus(list.hwnd());  // the editor loses the focus, reports and hides
    return !list.editState().editing;
}

}  // namespace

int main(int argc, char** argv)
{
    int edits = 1000;
    int frames = 50;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--edits") == 0)
            edits = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoi(argv[++i]);
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    CShowcaseWindow window;
    ShowcaseOptions options;
    options.rows = 10000;
    if (window.createShowcase(options) == nullptr) {
        std::fprintf(stderr, "the showcase window could not be made\n");
        return 1;
    }
    ShowWindow(window.hwnd(), SW_SHOW);
    SetForegroundWindow(window.hwnd());
    ShowcaseList& list = window.list;
    SetFocus(list.hwnd());
    pumpMessages();

    const int32_t columns[] = {SHOW_NAME, SHOW_KIND, SHOW_COLOUR_NAME, SHOW_MODIFIED, SHOW_COUNT};
    auto round = [&](int count) {
        int opened = 0;
        for (int i = 0; i < count; ++i) {
            opened += editOnce(list, 1 + i % 8, columns[i % 5]);
            pumpMessages();
        }
        return opened;
    };
    round(8);  // first use: window classes, the combo's theme, the picker's class
    const Usage before = usageNow();
    const Clock::time_point start = Clock::now();
    const int opened = round(edits);
    const double perEdit = millisecondsSince(start) / edits;
    const Usage after = usageNow();

    RedrawWindow(list.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const Clock::time_point paint = Clock::now();
    for (int i = 0; i < frames; ++i)
        RedrawWindow(list.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
    const double perFrame = millisecondsSince(paint) / frames;

    for (int32_t column : columns) {
        const Usage kindBefore = usageNow();
        const Clock::time_point kindStart = Clock::now();
        for (int i = 0; i < 250; ++i) {
            editOnce(list, 1 + i % 8, column);
            pumpMessages();
        }
        const double kindTime = millisecondsSince(kindStart) / 250;
        const Usage kindAfter = usageNow();
        std::printf(
            "  %-11ls 250 edits, %.3f ms an edit; new GDI slot %u -> %u, user slot %u -> %u\n",
            showcaseTitle(column), kindTime, kindBefore.gdiSlot, kindAfter.gdiSlot,
            kindBefore.userSlot, kindAfter.userSlot);
    }
    std::printf(
        "editors opened and closed: %d of %d (text box, drop list, editable drop list, date "
        "picker, number box in turn)\n",
        opened, edits);
    std::printf("GDI objects (GetGuiResources):  before %lu, after %lu\n", before.gdi, after.gdi);
    std::printf("user objects (GetGuiResources): before %lu, after %lu\n", before.user, after.user);
    std::printf(
        "slot of a new GDI object: before %u, after %u; of a new user object: before "
        "%u, after %u\n",
        before.gdiSlot, after.gdiSlot, before.userSlot, after.userSlot);
    std::printf("committed private memory: before %.2f MiB, after %.2f MiB (%+.1f KiB)\n",
                before.committedBytes / 1048576.0, after.committedBytes / 1048576.0,
                (static_cast<double>(after.committedBytes) - before.committedBytes) / 1024.0);
    std::printf("one open and close: %.3f ms; one full frame of the list: %.3f ms\n", perEdit,
                perFrame);
    DestroyWindow(window.hwnd());
    return 0;
}

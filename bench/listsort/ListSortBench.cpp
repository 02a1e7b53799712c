// Prints the time to sort N rows by a text column in the list (a header click's sortColumn) and in
// a report-view SysListView32 holding the same texts (its own sort, LVM_SORTITEMS, with a callback
// that compares the two items' texts with wcscmp), for N = 100,000 and 1,000,000 unless the
// command line names other counts. Both controls are visible windows. The time to fill each one is
// printed beside, and the two sorted orders are compared row by row.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "listctrl/win/ListCtrl.h"

using namespace listctrl;

namespace {

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Tag-like names: 3 to 12 letters and digits, mostly lower case, from a fixed-seed generator.
std::vector<std::wstring> makeTexts(int count)
{
    static const wchar_t alphabet[] =
        L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const unsigned letters = static_cast<unsigned>(std::wcslen(alphabet));
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    std::vector<std::wstring> texts(count);
    for (std::wstring& text : texts) {
        unsigned length = 3 + next() % 10;
        for (unsigned i = 0; i < length; ++i)
            text.push_back(alphabet[next() % letters]);
    }
    return texts;
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeFrame()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = frameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ListSortBench";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"ListSortBench", L"list sort", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Seconds; -1 when the control could not be made.
struct Timing {
    double fill = -1, sort = -1;
};

// The list: a check-box column and the name column, as in the tag editor.
Timing sortInList(HWND frame, const std::vector<std::wstring>& texts,
                  std::vector<std::wstring>& sorted)
{
    CListCtrl<int> list;
    if (!list.create(frame, RECT{0, 0, 440, 400}, 1))
        return Timing{};
    list.addColumn(L"", 0, 8, true, CELL_CHECKBOX, 0);
    list.addColumn(L"Name", 200, -1, false, CELL_TEXT, 0);
    auto fillStart = std::chrono::steady_clock::now();
    for (const std::wstring& text : texts) {
        int item = list.addItem(L"0", -1, 0, 0);
        list.setItemText(item, 1, text);
    }
    pumpMessages();
    Timing timing;
    timing.fill = seconds(std::chrono::steady_clock::now() - fillStart);
    auto start = std::chrono::steady_clock::now();
    list.sortColumn(1);
    timing.sort = seconds(std::chrono::steady_clock::now() - start);
    pumpMessages();
    sorted.clear();
    for (int i = 0; i < list.getItemCount(); ++i)
        sorted.push_back(list.getItemText(i, 1));
    DestroyWindow(list.hwnd());
    return timing;
}

// Each item's lParam points at its text. LVM_SORTITEMSEX, which passes item indexes, cannot be
// used here: Wine's ListView reports indexes into the array while it is being merged, so a
// callback that reads the items' texts by index sorts into a wrong order.
int CALLBACK compareListViewTexts(LPARAM first, LPARAM second, LPARAM)
{
    return std::wcscmp(reinterpret_cast<const wchar_t*>(first),
                       reinterpret_cast<const wchar_t*>(second));
}

Timing sortInListView(HWND frame, const std::vector<std::wstring>& texts,
                      std::vector<std::wstring>& sorted)
{
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 450, 0,
                                440, 400, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view == nullptr)
        return Timing{};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Name");
    ListView_InsertColumn(view, 0, &column);
    auto fillStart = std::chrono::steady_clock::now();
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCount(view, static_cast<int>(texts.size()));
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    for (size_t i = 0; i < texts.size(); ++i) {
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<wchar_t*>(texts[i].c_str());
        item.lParam = reinterpret_cast<LPARAM>(texts[i].c_str());
        ListView_InsertItem(view, &item);
    }
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    pumpMessages();
    Timing timing;
    timing.fill = seconds(std::chrono::steady_clock::now() - fillStart);
    auto start = std::chrono::steady_clock::now();
    ListView_SortItems(view, compareListViewTexts, 0);
    timing.sort = seconds(std::chrono::steady_clock::now() - start);
    pumpMessages();
    sorted.clear();
    wchar_t buffer[64];
    int count = ListView_GetItemCount(view);
    for (int i = 0; i < count; ++i) {
        ListView_GetItemText(view, i, 0, buffer, 64);
        sorted.emplace_back(buffer);
    }
    DestroyWindow(view);
    return timing;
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

    HWND frame = makeFrame();
    if (frame == nullptr)
        return 1;
    std::printf("%9s | %-27s | %-27s | %s\n", "", "sort (s)", "fill, not the goal (s)", "");
    std::printf("%9s | %8s %9s %8s | %8s %9s %8s | %s\n", "rows", "list", "ListView", "ratio",
                "list", "ListView", "ratio", "same order");
    for (int count : counts) {
        std::vector<std::wstring> texts = makeTexts(count);
        std::vector<std::wstring> byList, byListView;
        Timing list = sortInList(frame, texts, byList);
        Timing view = sortInListView(frame, texts, byListView);
        auto ratio = [](double ours, double theirs) { return ours > 0 ? theirs / ours : 0.0; };
        std::printf("%9d | %8.3f %9.3f %7.1fx | %8.3f %9.3f %7.2fx | %s\n", count, list.sort,
                    view.sort, ratio(list.sort, view.sort), list.fill, view.fill,
                    ratio(list.fill, view.fill), byList == byListView ? "yes" : "NO");
        std::fflush(stdout);
    }
    DestroyWindow(frame);
    return 0;
}

// Prints the time to sort N rows by a text column, for N = 100,000 and 1,000,000 unless the command
// line names other counts, in one run:
//   - the list with its own rows (a header click's sortColumn);
//   - the floor: std::sort of the same texts in a vector with the list's comparison;
//   - the list over rows its owner holds (sortColumn hands the sort to the owner, who std::sorts);
//   - a virtual ListView (LVS_OWNERDATA, LVM_SETITEMCOUNT) whose owner std::sorts its texts with
//     wcscmp and invalidates the view (the repaint that follows is not timed): what a program
//     would use for a million rows;
//   - a ListView filled item by item, sorted by LVM_SORTITEMS over each item's text in its lParam
//     (up to --filled-max rows, 100,000 by default: a million take minutes).
// Every control is a visible window. The time to fill each is printed beside, and every sorted
// order is read back from the control and compared with the floor's row by row.
// Then the same counts of rows are sorted by a column of whole numbers given that order
// (setColumnSort): the list beside a floor that reads every text once with the list's own reading
// and std::sorts (number, row) pairs, the best of three runs each; the goal is within 1.5 times
// the floor.
// Usage: listsort_bench [--filled-max N] [N ...]
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "BenchWindows.h"
#include "listctrl/ListSort.h"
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

// The texts behind the virtual ListView, which asks its parent for each one it shows.
const std::vector<std::wstring>* ownerTexts = nullptr;

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && ownerTexts) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT) &&
            info->item.iItem >= 0 && static_cast<size_t>(info->item.iItem) < ownerTexts->size()) {
            const std::wstring& text = (*ownerTexts)[static_cast<size_t>(info->item.iItem)];
            lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Seconds; -1 when the control could not be made or was not measured.
struct Timing {
    double fill = -1, sort = -1;
    bool same = false;  // the control shows the floor's order
};

Timing sortFloor(const std::vector<std::wstring>& texts, std::vector<std::wstring>& sorted)
{
    sorted = texts;
    auto start = std::chrono::steady_clock::now();
    std::sort(sorted.begin(), sorted.end(),
              [](const std::wstring& a, const std::wstring& b) { return compareUtf16(a, b) < 0; });
    Timing timing;
    timing.sort = seconds(std::chrono::steady_clock::now() - start);
    timing.same = true;
    return timing;
}

// The owner of the virtual list: the texts, shown in column 1 beside a clear check box.
struct OwnedTexts {
    std::vector<std::wstring> texts;

    void fillRow(int32_t item, std::vector<CellData>& cells)
    {
        cells[0].text = L"0";
        cells[1].text = texts[static_cast<size_t>(item)];
    }
    bool setCellText(int32_t, int32_t, std::wstring_view) { return false; }
    template <class Less>
    void sortRows(int32_t, Less less)
    {
        std::sort(texts.begin(), texts.end(),
                  [&less](const std::wstring& a, const std::wstring& b) { return less(a, b); });
    }
    void reverseRows() { std::reverse(texts.begin(), texts.end()); }
};

// A check-box column and the name column, as in the tag editor.
template <class List>
bool openList(List& list, HWND frame)
{
    if (!list.create(frame, RECT{0, 0, 440, 400}, 1))
        return false;
    list.addColumn(L"", 0, 8, true, CELL_CHECKBOX, 0);
    list.addColumn(L"Name", 200, -1, false, CELL_TEXT, 0);
    return true;
}

// After a fill begun at fillStart: its time, then a header click's sort and the order it shows.
template <class List>
Timing sortAfterFill(List& list, std::chrono::steady_clock::time_point fillStart,
                     const std::vector<std::wstring>& floor)
{
    pumpMessages();
    Timing timing;
    timing.fill = seconds(std::chrono::steady_clock::now() - fillStart);
    auto start = std::chrono::steady_clock::now();
    list.sortColumn(1);
    timing.sort = seconds(std::chrono::steady_clock::now() - start);
    pumpMessages();
    std::vector<std::wstring> shown;
    for (int i = 0; i < list.getItemCount(); ++i)
        shown.push_back(list.getItemText(i, 1));
    timing.same = shown == floor;
    DestroyWindow(list.hwnd());
    return timing;
}

Timing sortInVirtualList(HWND frame, const std::vector<std::wstring>& texts,
                         const std::vector<std::wstring>& floor)
{
    OwnedTexts owner{texts};
    CListVirtualCtrl<OwnedTexts> list;
    if (!openList(list, frame))
        return Timing{};
    auto fillStart = std::chrono::steady_clock::now();
    list.setSource(&owner);
    list.setItemCount(static_cast<int32_t>(owner.texts.size()));
    UpdateWindow(list.hwnd());
    return sortAfterFill(list, fillStart, floor);
}

std::vector<std::wstring> readListView(HWND view)
{
    std::vector<std::wstring> shown;
    wchar_t buffer[64];
    int count = ListView_GetItemCount(view);
    for (int i = 0; i < count; ++i) {
        buffer[0] = 0;
        ListView_GetItemText(view, i, 0, buffer, 64);
        shown.emplace_back(buffer);
    }
    return shown;
}

HWND makeListView(HWND frame, DWORD style)
{
    HWND view =
        CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 450, 0,
                        440, 400, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view == nullptr)
        return nullptr;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Name");
    ListView_InsertColumn(view, 0, &column);
    return view;
}

Timing sortInVirtualListView(HWND frame, const std::vector<std::wstring>& texts,
                             const std::vector<std::wstring>& floor)
{
    std::vector<std::wstring> owner = texts;
    HWND view = makeListView(frame, LVS_OWNERDATA);
    if (view == nullptr)
        return Timing{};
    ownerTexts = &owner;
    auto fillStart = std::chrono::steady_clock::now();
    ListView_SetItemCountEx(view, static_cast<int>(owner.size()), 0);
    UpdateWindow(view);
    pumpMessages();
    Timing timing;
    timing.fill = seconds(std::chrono::steady_clock::now() - fillStart);
    auto start = std::chrono::steady_clock::now();
    std::sort(owner.begin(), owner.end(), [](const std::wstring& a, const std::wstring& b) {
        return std::wcscmp(a.c_str(), b.c_str()) < 0;
    });
    InvalidateRect(view, nullptr, TRUE);
    timing.sort = seconds(std::chrono::steady_clock::now() - start);
    pumpMessages();
    timing.same = readListView(view) == floor;
    DestroyWindow(view);
    ownerTexts = nullptr;
    return timing;
}

Timing sortInList(HWND frame, const std::vector<std::wstring>& texts,
                  const std::vector<std::wstring>& floor)
{
    CListCtrl<int> list;
    if (!openList(list, frame))
        return Timing{};
    auto fillStart = std::chrono::steady_clock::now();
    for (const std::wstring& text : texts) {
        int item = list.addItem(L"0", -1, 0, 0);
        list.setItemText(item, 1, text);
    }
    return sortAfterFill(list, fillStart, floor);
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
                      const std::vector<std::wstring>& floor)
{
    HWND view = makeListView(frame, 0);
    if (view == nullptr)
        return Timing{};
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
    timing.same = readListView(view) == floor;
    DestroyWindow(view);
    return timing;
}

// Whole numbers of up to ten digits, some negative, some with text after them, a few with none.
std::vector<std::wstring> makeNumbers(int count)
{
    uint64_t state = 0x2545F4914F6CDD1DULL;
    std::vector<std::wstring> texts(count);
    for (std::wstring& text : texts) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int64_t value = static_cast<int64_t>(state >> 30) % 4000000000LL - 2000000000LL;
        text = (state & 0xF0) == 0 ? L"n/a" : std::to_wstring(value);
        if ((state & 0xF00) == 0)
            text += L" pcs";
    }
    return texts;
}

struct NumberTiming {
    double list = -1, floor = -1;
    bool same = false;  // the list shows the floor's order of values
};

// The floor: each text read once, then (number, row) pairs sorted; the texts without a number
// come first. Returns how many those are.
size_t sortNumbersFloor(const std::vector<std::wstring>& texts,
                        std::vector<std::pair<int64_t, size_t>>& pairs)
{
    pairs.clear();
    pairs.reserve(texts.size());
    size_t without = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        int64_t value = 0;
        if (sortvalue::wholeNumber(texts[i], value))
            pairs.emplace_back(value, i);
        else
            ++without;
    }
    std::sort(pairs.begin(), pairs.end());
    return without;
}

// Each side runs three times and its best time counts: the machine's other load only adds.
NumberTiming sortNumbers(HWND frame, const std::vector<std::wstring>& texts)
{
    NumberTiming timing;
    std::vector<std::pair<int64_t, size_t>> pairs;
    size_t without = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        without = sortNumbersFloor(texts, pairs);
        const double took = seconds(std::chrono::steady_clock::now() - start);
        timing.floor = run == 0 ? took : (std::min)(timing.floor, took);
    }

    CListCtrl<int> list;
    if (!openList(list, frame))
        return timing;
    list.setColumnSort(1, ColumnSort::wholeNumber);
    for (const std::wstring& text : texts) {
        int item = list.addItem(L"0", -1, 0, 0);
        list.setItemText(item, 1, text);
    }
    pumpMessages();
    for (int run = 0; run < 3; ++run) {
        list.sortColumn(0);  // another column first, so that the next click sorts afresh
        auto start = std::chrono::steady_clock::now();
        list.sortColumn(1);
        const double took = seconds(std::chrono::steady_clock::now() - start);
        timing.list = run == 0 ? took : (std::min)(timing.list, took);
    }
    pumpMessages();
    timing.same = list.getItemCount() == static_cast<int32_t>(texts.size());
    for (size_t i = 0; timing.same && i < texts.size(); ++i) {
        int64_t value = 0;
        const bool has =
            sortvalue::wholeNumber(list.itemTextView(static_cast<int32_t>(i), 1), value);
        timing.same = i < without ? !has : has && value == pairs[i - without].first;
    }
    DestroyWindow(list.hwnd());
    return timing;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    std::vector<int> counts;
    int filledMax = 100000;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--filled-max") == 0 && i + 1 < argc)
            filledMax = std::wcstol(argv[++i], nullptr, 10);
        else
            counts.push_back(std::wcstol(argv[i], nullptr, 10));
    }
    if (counts.empty())
        counts = {100000, 1000000};

    HWND frame = openPopupFrame(L"ListSortBench", L"list sort", frameProc, 900, 400);
    if (frame == nullptr)
        return 1;
    std::printf(
        "seconds; \"same\": each control shows the floor's order (list, virtual list, "
        "virtual ListView, ListView); - not measured\n");
    std::printf("%9s | %-58s | %-34s | %s\n", "", "sort", "fill (not a goal)", "");
    std::printf("%9s | %7s %9s %7s %8s %8s %8s %7s | %7s %8s %8s %8s | %s\n", "rows", "list",
                "std::sort", "ratio", "virtual", "virt LV", "ListView", "ratio", "list", "virtual",
                "virt LV", "ListView", "same");
    bool allSame = true;
    for (int count : counts) {
        std::vector<std::wstring> texts = makeTexts(count);
        std::vector<std::wstring> floor;
        Timing base = sortFloor(texts, floor);
        Timing list = sortInList(frame, texts, floor);
        Timing own = sortInVirtualList(frame, texts, floor);
        Timing virtualView = sortInVirtualListView(frame, texts, floor);
        Timing view;
        if (count <= filledMax)
            view = sortInListView(frame, texts, floor);
        auto ratio = [](double ours, double theirs) { return ours > 0 ? ours / theirs : 0.0; };
        auto same = [](const Timing& t) { return t.sort < 0 ? '-' : t.same ? 'y' : 'N'; };
        auto figure = [](double value) {
            char text[16];
            std::snprintf(text, sizeof text, value < 0 ? "-" : "%.3f", value);
            return std::string(text);
        };
        std::printf(
            "%9d | %7s %9s %6.2fx %8s %8s %8s %6.2fx | %7s %8s %8s %8s | %c%c%c%c\n", count,
            figure(list.sort).c_str(), figure(base.sort).c_str(), ratio(list.sort, base.sort),
            figure(own.sort).c_str(), figure(virtualView.sort).c_str(), figure(view.sort).c_str(),
            ratio(own.sort, virtualView.sort), figure(list.fill).c_str(), figure(own.fill).c_str(),
            figure(virtualView.fill).c_str(), figure(view.fill).c_str(), same(list), same(own),
            same(virtualView), same(view));
        std::fflush(stdout);
        // A control that could not be made shows no order: only the filled ListView may go
        // unmeasured.
        for (const Timing* t : {&list, &own, &virtualView, &view})
            if (same(*t) == 'N' || (t != &view && t->sort < 0))
                allSame = false;
    }
    std::printf("ratios: list / std::sort, virtual list / virtual ListView\n\n");

    std::printf(
        "sorting by whole number (setColumnSort): seconds; goal: list within 1.5x the floor\n");
    std::printf("%9s | %7s %9s %7s | %s\n", "rows", "list", "floor", "ratio", "same, goal");
    for (int count : counts) {
        NumberTiming t = sortNumbers(frame, makeNumbers(count));
        const double ratio = t.list > 0 && t.floor > 0 ? t.list / t.floor : 0.0;
        std::printf("%9d | %7.3f %9.3f %6.2fx | %c %s\n", count, t.list, t.floor, ratio,
                    t.same ? 'y' : 'N', ratio > 0 && ratio <= 1.5 ? "met" : "NOT met");
        std::fflush(stdout);
        if (!t.same)
            allSame = false;
    }
    std::printf("floor: each text read once by the list's reading, std::sort of (number, row)\n");
    DestroyWindow(frame);
    return allSame ? 0 : 1;
}

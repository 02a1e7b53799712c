#pragma once
// A list of the test's own process laid out as the tag editor's used tags, for the accessibility
// tests: a top-level popup at 100, 100 (420 x 300) whose client area is one list (id 1000) with a
// three-state box column named "Tagged", "Used Tags" and "Values", rows x (-1), m (1, "5"),
// z (-1), b (0), k (0), cell focus on. The popup records every notification the list sends.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "listctrl/win/ListCtrl.h"
#include "winlayer/Handles.h"

namespace support {

struct Notified {
    int code, item, subItem;
    friend bool operator==(const Notified&, const Notified&) = default;
};

class UsedTagsWindow {
public:
    static constexpr int kListId = 1000;

    UsedTagsWindow() = default;
    UsedTagsWindow(const UsedTagsWindow&) = delete;
    UsedTagsWindow& operator=(const UsedTagsWindow&) = delete;
    ~UsedTagsWindow() { close(); }

    // False when a window cannot be made.
    bool open()
    {
        using namespace listctrl;
        WNDCLASSW wc{};
        wc.lpfnWndProc = parentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, kClassName, L"used tags", WS_POPUP | WS_VISIBLE, 100, 100, 420,
                                 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (parent == nullptr || list.create(parent, RECT{0, 0, 420, 300}, kListId) == nullptr)
            return false;
        list.addColumn(L"", 0, 8, true, CELL_CHECKBOX3, 0);
        list.addColumn(L"Used Tags", 150, -1, false, CELL_TEXT, 0);
        list.addColumn(L"Values", 100, -1, false, CELL_TEXT, 0);
        list.accessibility.setListName(L"Used Tags");
        list.accessibility.setColumnName(0, L"Tagged");
        const wchar_t* rows[][3] = {{L"-1", L"x", L""},
                                    {L"1", L"m", L"5"},
                                    {L"-1", L"z", L""},
                                    {L"0", L"b", L""},
                                    {L"0", L"k", L""}};
        for (const auto& row : rows) {
            const int item = list.addItem(row[0], -1, 0, 0);
            list.setItemText(item, 1, row[1]);
            list.setItemText(item, 2, row[2]);
        }
        list.setCellFocus(true);
        notified().clear();
        return true;
    }

    void close()
    {
        if (parent)
            DestroyWindow(parent);
        parent = nullptr;
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    }

    HWND window() const { return GetDlgItem(parent, kListId); }

    // The inside of a row's 16 x 16 check-box glyph (x 3 .. 19 of the first column) as painted.
    std::vector<COLORREF> boxPixels(int row) const
    {
        UpdateWindow(window());
        winlayer::WindowDC dc(window());
        std::vector<COLORREF> pixels;
        const int glyphTop = list.rowHeight * (row + 1) + list.rowHeight / 2 - 8;
        for (int y = glyphTop + 3; y < glyphTop + 13; ++y)
            for (int x = 6; x < 16; ++x)
                pixels.push_back(GetPixel(dc.get(), x, y));
        return pixels;
    }

    static std::vector<Notified>& notified()
    {
        static std::vector<Notified> all;
        return all;
    }

    HWND parent = nullptr;
    listctrl::CListCtrl<int> list;

private:
    static constexpr const wchar_t* kClassName = L"UsedTagsTestParent";

    static LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NOTIFY) {
            const auto* cell = reinterpret_cast<const listctrl::NMLISTCELL*>(lParam);
            notified().push_back({static_cast<int>(cell->hdr.code), cell->item, cell->subItem});
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

// Rows that stay with their owner, for a list whose rows can go: row i is named "row i".
struct NamedRows {
    void fillRow(int32_t item, std::vector<listctrl::CellData>& cells)
    {
        cells[0].text = L"row " + std::to_wstring(item);
    }
    bool setCellText(int32_t, int32_t, std::wstring_view) { return false; }
    template <class Less>
    void sortRows(int32_t, Less)
    {
    }
    void reverseRows() {}
};

// A virtual list of five such rows beside the used tags (id 1001), in the same popup.
class NamedRowsList {
public:
    static constexpr int kListId = 1001;

    bool open(HWND parent)
    {
        if (list.create(parent, RECT{0, 0, 200, 200}, kListId) == nullptr)
            return false;
        list.addColumn(L"Name", 100, -1, false, listctrl::CELL_TEXT, 0);
        list.setSource(&rows);
        list.setItemCount(5);
        return true;
    }

    NamedRows rows;
    listctrl::CListVirtualCtrl<NamedRows> list;
};

}  // namespace support

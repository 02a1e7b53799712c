#pragma once
// The benchmarks' reference beside the showcase: a report-view ListView (SysListView32) with the
// showcase's columns filling a visible 1000 x 700 frame, and the showcase's texts put into it.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "Showcase.h"

// A frame of class `className` with `procedure`, and the ListView (LVS_REPORT, LVS_SHOWSELALWAYS,
// full-row selection, plus `style`) over its client area; false when either cannot be made.
inline bool openShowcaseListView(const wchar_t* className, WNDPROC procedure, DWORD style,
                                 HWND& frame, HWND& view)
{
    WNDCLASSW cls{};
    cls.lpfnWndProc = procedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = className;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&cls);
    frame = CreateWindowExW(0, className, L"ListView", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 700,
                            nullptr, nullptr, cls.hInstance, nullptr);
    if (!frame)
        return false;
    RECT client{};
    GetClientRect(frame, &client);
    view = CreateWindowExW(0, WC_LISTVIEWW, L"",
                           WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | style, 0, 0,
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
    return true;
}

// Appends `rows` showcase rows, item by item and cell by cell.
inline void insertShowcaseListViewRows(HWND view, int32_t rows)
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

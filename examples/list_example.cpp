// A first list: a window with columns, check boxes, sorting by a header click (the Count column
// by number) and one column edited in place. `list_example --self-test` sorts, checks and quits.
#include <windows.h>
#include <ole2.h>

#include <cwchar>

#include "listctrl/win/ListCtrl.h"

using namespace listctrl;

namespace {

struct Fruit {
    const wchar_t *done, *name, *count;
};
const Fruit kFruits[] = {{L"1", L"apple", L"12"}, {L"0", L"pear", L"9"}, {L"0", L"fig", L"100"}};

CListCtrl<int> list;  // each row carries an int of the program's: here its place in kFruits

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_CREATE:
            if (!list.create(window, RECT{0, 0, 400, 300}, 1))
                return -1;
            list.addColumn(L"", 0, -1, false, CELL_CHECKBOX, 0);    // width 0: the box's
            list.accessibility.setColumnName(0, L"Done");           // for screen readers
            list.addColumn(L"Name", 160, -1, false, CELL_EDIT, 0);  // click a cell to edit it
            list.addColumn(L"Count", 80, -1, false, CELL_TEXT, CELLF_RIGHT);
            list.setColumnSort(2, ColumnSort::wholeNumber);  // 9 before 12 before 100
            for (int i = 0; i < 3; ++i) {
                const int item = list.addItem(kFruits[i].done, -1, 0, 0);
                list.setItemText(item, 1, kFruits[i].name);
                list.setItemText(item, 2, kFruits[i].count);
                list.setItemData(item, i);
            }
            return 0;
        case WM_SIZE:
            MoveWindow(list.hwnd(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show)
{
    OleInitialize(nullptr);  // columns move by OLE drag and drop
    WNDCLASSW frameClass{};
    frameClass.lpfnWndProc = frameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    frameClass.lpszClassName = L"ListExample";
    RegisterClassW(&frameClass);
    HWND frame =
        CreateWindowExW(0, L"ListExample", L"List example", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 420, 320, nullptr, nullptr, instance, nullptr);
    if (frame == nullptr)
        return 1;
    int result = 0;
    if (std::wcsstr(commandLine, L"--self-test")) {
        list.sortColumn(2);  // what a click on the Count header does
        result = list.getItemText(0, 1) == L"pear" && list.getItemData(2) == 2 ? 0 : 2;
        DestroyWindow(frame);
    } else {
        ShowWindow(frame, show);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    OleUninitialize();
    return result;
}

#!/usr/bin/env bash
# Compile times (best of 3) of three translation units with the windows preset's compiler and flags:
#   - platform: windows.h and commctrl.h alone, what any list window's TU pays anyway;
#   - consumer: a program's TU that makes a CListCtrl<int>, adds a column and a row;
#   - core: the portable list over int rows alone (CListCtrlData<int>), no window: what the
#     consumer's window instantiates of it (every core entry point its messages, initialisation and
#     painting call, and the screen readers' model).
# Prints each figure, the consumer's and the core's ratio to the platform TU, and the goal (a
# consumer at most 2.5 times the platform TU).
# Usage: scripts/compile-times.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
cxx=${CXX_MINGW:-x86_64-w64-mingw32-g++-posix}
flags=(-DNOMINMAX -DUNICODE -DWIN32_LEAN_AND_MEAN -DWINVER=0x0601 -D_UNICODE -D_WIN32_WINNT=0x0601
       -O3 -DNDEBUG -Wall -Wextra -Werror -std=c++20
       -I"$root/listctrl/include" -I"$root/base/include" -I"$root/winlayer/include")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/platform.cpp" <<'EOF'
#include <windows.h>
#include <commctrl.h>
int platformTu() { return GetSystemMetrics(SM_CXVSCROLL) + static_cast<int>(sizeof(LVITEMW)); }
EOF

cat >"$work/consumer.cpp" <<'EOF'
#include "listctrl/win/ListCtrl.h"
bool makeList(HWND parent)
{
    static listctrl::CListCtrl<int> list;
    if (list.create(parent, RECT{0, 0, 200, 100}, 1) == nullptr)
        return false;
    list.addColumn(L"Name", 100, -1, false, listctrl::CELL_TEXT, 0);
    const int item = list.addItem(L"one", -1, listctrl::CELL_TEXT, 0);
    return list.setItemData(item, 1);
}
EOF

# What the consumer's window instantiates of the core: every entry point its message table, its
# initialisation and its paint model call, and the screen readers' model.
cat >"$work/core.cpp" <<'EOF'
#include "listctrl/ListAccessibility.h"
#include "listctrl/ListCtrlData.h"
using List = listctrl::CListCtrlData<int>;
int useCore(List& l, listctrl::ListPoint p, const listctrl::ListRect& r, const std::wstring& text)
{
    static listctrl::CListAccessibility<List> access{l};
    l.addColumn(L"Name", 100, -1, false, listctrl::CELL_TEXT, 0);
    const int item = l.addItem(L"one", -1, listctrl::CELL_TEXT, 0);
    int sum = l.setItemData(item, 1) + l.getItemCount() + l.isSelected(item) + l.firstVisibleRow();
    int focus = 0;
    int position = 0;
    sum += l.getFocusItem(focus, position) + l.columnIndexAt(0) + l.getItemFormat(0, 0);
    sum += l.getItemFlags(0, 0) + (l.findStyle(0, 0) != nullptr) + int(l.itemTextView(0, 0).size());
    sum += l.rowRect(0).top + l.paintCellRect(r, 0).top + l.cellTextBox(r, 0).top;
    sum += l.headerTitleBox(r, 0, true).top + l.checkBoxGlyphRect(r, 0).top;
    sum += l.progressFrameRect(r).top + l.showsSortIndicator(l.columns[0]) + l.clientSize().x;
    listctrl::ListRect header;
    sum += l.getHeaderItemRect(0, header) + int(l.formatItemDate(0, 0).size());
    sum += List::checkValue(text) + int(List::progressPercent(text));
    l.setColours(listctrl::ListColours{});
    l.setMetrics(listctrl::listMetricsFor(96));
    l.onSize();
    l.onMetricsChanged();
    l.onDpiChanged();
    l.onHScroll(0);
    l.onVScroll(0);
    sum += l.onMouseWheel(120) + l.onTimer(1);
    l.onKeyDown(40);
    l.onLButtonDown(0, p);
    l.onLButtonUp(0, p);
    l.onLButtonDblClk(p);
    l.onRButtonDown(0, p);
    l.onRButtonUp(p);
    l.onMouseMove(0, p);
    l.onMouseLeave();
    l.onEndEdit(0, 0, 0, text, nullptr);
    l.endEditByFocus();
    l.hideTitleTip();
    l.cancelResize();
    l.invalidateWindow();
    sum += l.updateDropPosition(p.x, p.y) + l.dropColumn();
    l.leaveDropTarget();
    return sum + static_cast<int>(l.cursorAt(p));
}
EOF

# The shortest of $runs compiles of one TU, in seconds.
best_of() {
    local source=$1 best="" start end
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s.%N)
        "$cxx" "${flags[@]}" -c "$source" -o "$work/out.o"
        end=$(date +%s.%N)
        best=$(awk -v s="$start" -v e="$end" -v best="$best" \
            'BEGIN { d = e - s; print (best == "" || d < best) ? d : best }')
    done
    printf '%.2f' "$best"
}

platform=$(best_of "$work/platform.cpp")
consumer=$(best_of "$work/consumer.cpp")
core=$(best_of "$work/core.cpp")
ratio() { awk -v a="$1" -v b="$platform" 'BEGIN { printf "%.2f", a / b }'; }
echo "platform TU (windows.h + commctrl.h): ${platform} s"
echo "CListCtrl<int> consumer TU:           ${consumer} s  ($(ratio "$consumer") x platform; goal <= 2.50 x)"
echo "core TU (CListCtrlData<int> alone):   ${core} s  ($(ratio "$core") x platform)"

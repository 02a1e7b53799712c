#pragma once
// CListCtrlData<Data>: the list control with its rows stored here, each with one user data value.
// The list never owns or reads what Data points at; a new row starts with a value-initialised Data.
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "listctrl/ListImpl.h"

namespace listctrl {

template <class Data>
class CListCtrlData : public CListImpl<CListCtrlData<Data>> {
public:
    Data getItemData(int32_t item) const { return validItem(item) ? rows[item].data : Data{}; }

    bool setItemData(int32_t item, Data data)
    {
        if (!validItem(item))
            return false;
        rows[item].data = std::move(data);
        return true;
    }

    // Row access used by CListImpl.
    int32_t rowCount() const { return static_cast<int32_t>(rows.size()); }
    std::vector<CellData>* rowCells(int32_t item)
    {
        return validItem(item) ? &rows[item].cells : nullptr;
    }
    const std::vector<CellData>* rowCells(int32_t item) const
    {
        return validItem(item) ? &rows[item].cells : nullptr;
    }
    const std::wstring* rowToolTip(int32_t item) const
    {
        return validItem(item) ? &rows[item].toolTip : nullptr;
    }

    bool appendRow(std::vector<CellData>&& cells)
    {
        try {
            ListRow<Data> row;
            row.cells = std::move(cells);
            rows.push_back(std::move(row));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void reverseRows() { std::reverse(rows.begin(), rows.end()); }

    // less(a, b) compares two rows' cell arrays; whole rows move, with their tooltip and data.
    template <class Less>
    void sortRows(Less less)
    {
        std::sort(rows.begin(), rows.end(),
                  [&less](const ListRow<Data>& a, const ListRow<Data>& b) {
                      return less(a.cells, b.cells);
                  });
    }

    std::vector<ListRow<Data>> rows;

private:
    bool validItem(int32_t item) const { return item >= 0 && item < rowCount(); }
};

}  // namespace listctrl

#pragma once
// CListVirtualData<Source>: the list control whose rows stay with their owner. The list holds no
// row of its own; it asks the source for a row's cells when it needs them (painting, hit tests,
// title tips, editing) and hands it sorting and every change of a text. Everything else (columns,
// selection, keys, scrolling, painting) is the list's, as with stored rows.
//
// Source provides:
//   void fillRow(int32_t item, std::vector<CellData>& cells);
//       cells come sized to the columns, in column-index order, each with what addItem would give
//       it (text "", image -1, format and flags 0, the list's current colours); the source sets
//       the texts and whatever else differs.
//   bool setCellText(int32_t item, int32_t index, std::wstring_view text);
//   template <class Less> void sortRows(int32_t index, Less less);  // ascending; less(a, b) on texts
//   void reverseRows();
// A column sorted by value hands the source a less that reads both texts' values at each
// comparison; a source that wants each text read once sorts by its own values instead.
// The owner says how many rows there are with setItemCount and that rows changed with rowsChanged.
#include <cstdint>
#include <string_view>
#include <vector>

#include "listctrl/ListImpl.h"

namespace listctrl {

/// The list control whose rows stay with their owner, the source, and are asked for as they are
/// needed.
/// \tparam Source provides fillRow, setCellText, sortRows and reverseRows (see this header).
template <class Source>
class CListVirtualData : public CListImpl<CListVirtualData<Source>> {
    using Base = CListImpl<CListVirtualData<Source>>;

public:
    /// The owner of the rows (null: none, and no rows); the rows are asked for again.
    void setSource(Source* rows)
    {
        source = rows;
        rowsChanged();
    }

    /// The owner now holds `count` rows (negative counts as 0). The selection, the focus and the
    /// anchor forget rows that no longer exist.
    void setItemCount(int32_t count)
    {
        itemCount = count < 0 ? 0 : count;
        Base::selection.erase(Base::selection.lower_bound(itemCount), Base::selection.end());
        for (int32_t* item : {&this->focusItem, &this->anchorItem})
            if (*item >= itemCount)
                *item = -1;
        this->hotRowsCut(itemCount);
        cachedItem = -1;
        Base::updateScrollBars(LSB_BOTH, -1, true);
        Base::tellChange(ListChange::rows, -1, -1);
        Base::invalidateWindow();
    }

    /// The owner changed rows' contents: they are asked for again.
    void rowsChanged()
    {
        cachedItem = -1;
        Base::tellChange(ListChange::rows, -1, -1);
        Base::invalidateWindow();
    }

    // ---- Row access used by CListImpl ---------------------------------------------------------------
    /// The owner's row count; 0 without a source.
    int32_t rowCount() const { return source ? itemCount : 0; }
    /// The number of cells of the row (one per column); 0 for a bad item.
    int32_t cellCount(int32_t item) const { return validItem(item) ? Base::getColumnCount() : 0; }
    /// The cell's text from the source, valid until another row is asked for; empty for a bad cell.
    std::wstring_view cellText(int32_t item, int32_t index) const
    {
        const CellData* cell = fetch(item, index);
        return cell ? std::wstring_view(cell->text) : std::wstring_view();
    }
    /// Hands the cell's new text to the source; false for a bad cell or when the source refuses it.
    bool setCellText(int32_t item, int32_t index, std::wstring_view text)
    {
        if (fetch(item, index) == nullptr || !source->setCellText(item, index, text))
            return false;
        cachedItem = -1;
        return true;
    }
    /// The cell's look from the source; null for a bad cell.
    const CellStyle* cellStyle(int32_t item, int32_t index) const { return fetch(item, index); }
    CellStyle* ownCellStyle(int32_t, int32_t) { return nullptr; }  ///< the source gives the looks
    /// No row tooltips: always empty.
    std::wstring_view rowToolTip(int32_t) const { return {}; }
    /// The rows are the owner's: always false.
    bool appendRow(std::wstring_view, const CellStyle&, const CellStyle&, int32_t) { return false; }
    /// Has the source reverse the order of its rows.
    void reverseRows()
    {
        if (source)
            source->reverseRows();
        cachedItem = -1;
    }
    /// Has the source sort its rows by the texts of column `index`, ascending by less(a, b).
    template <class Less>
    void sortRows(int32_t index, Less less)
    {
        if (source)
            source->sortRows(index, less);
        cachedItem = -1;
    }
    /// Has the source sort its rows by the values valueOf reads from column `index`'s texts.
    template <class Value, class ValueOf>
    void sortRowsByValue(int32_t index, ValueOf valueOf)
    {
        sortRows(index, [&valueOf](std::wstring_view a, std::wstring_view b) {
            return sortvalue::less<Value>(valueOf, a, b);
        });
    }

private:
    bool validItem(int32_t item) const { return item >= 0 && item < rowCount(); }

    /// The cell from the one row kept from the source: a paint asks for each cell of a row in turn.
    const CellData* fetch(int32_t item, int32_t index) const
    {
        if (!validItem(item) || index < 0 || index >= Base::getColumnCount())
            return nullptr;
        if (item != cachedItem || cells.size() != static_cast<size_t>(Base::getColumnCount())) {
            cells.resize(static_cast<size_t>(Base::getColumnCount()));
            for (CellData& cell : cells) {
                cell.text.clear();
                cell.choices.clear();
                cell.image = -1;
                cell.format = CELL_TEXT;
                cell.flags = 0;
                cell.font = nullptr;
                cell.background = Base::colours.windowColour;
                cell.textColour = Base::colours.textColour;
            }
            source->fillRow(item, cells);
            cells.resize(static_cast<size_t>(Base::getColumnCount()));
            cachedItem = item;
        }
        return &cells[static_cast<size_t>(index)];
    }

    Source* source = nullptr;
    int32_t itemCount = 0;
    mutable int32_t cachedItem = -1;
    mutable std::vector<CellData> cells;
};

}  // namespace listctrl

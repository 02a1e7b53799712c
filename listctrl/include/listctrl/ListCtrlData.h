#pragma once
// CListCtrlData<Data>: the list control with its rows stored here, each with one user data value.
// The list never owns or reads what Data points at; a new row starts with a value-initialised Data.
//
// Storage: a row is its texts in one block (RowTexts, the tooltip last), two numbers naming shared
// style records (cell 0's and the other cells', as addItem gave them: format, flags, image and the
// colours of that moment) and, only for a row some of whose cells were given a look of their own,
// a short list of those cells' styles. Sorting sorts (text, row) or (value, row) keys and moves each
// row once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <initializer_list>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "listctrl/ListImpl.h"
#include "listctrl/ListRowTexts.h"

namespace listctrl {

/// The list control with its rows stored in it, each row with one Data value of the program's.
/// \tparam Data copied in and out by value; the list never reads what it points at.
template <class Data>
class CListCtrlData : public CListImpl<CListCtrlData<Data>> {
public:
    /// The row's data value; a value-initialised Data for a bad item.
    Data getItemData(int32_t item) const { return validItem(item) ? rows[item].data : Data{}; }

    /// Sets the row's data value; false, changing nothing, for a bad item.
    bool setItemData(int32_t item, Data data)
    {
        if (!validItem(item))
            return false;
        rows[item].data = std::move(data);
        return true;
    }

    /// Removes the row. The selection, the focus, the anchor and the hot row forget it, and those
    /// below it move up with their rows. False, changing nothing, when there is no such row.
    bool deleteItem(int32_t item)
    {
        if (!validItem(item))
            return false;
        rows.erase(rows.begin() + item);
        std::set<int32_t> kept;
        for (const int32_t selected : this->selection)
            if (selected != item)
                kept.insert(selected > item ? selected - 1 : selected);
        this->selection.swap(kept);
        for (int32_t* row : {&this->focusItem, &this->anchorItem})
            *row = *row == item ? -1 : *row > item ? *row - 1 : *row;
        this->hotRowRemoved(item);
        this->updateScrollBars(LSB_BOTH, -1, true);
        this->tellChange(ListChange::rows, -1, -1);
        this->tellChange(ListChange::selection, -1, -1);
        this->invalidateWindow();
        return true;
    }

    /// The text the list's tooltip shows while the mouse is over the row; empty for none.
    bool setItemToolTip(int32_t item, std::wstring_view text)
    {
        return validItem(item) && rows[item].texts.setText(rows[item].texts.count() - 1, text);
    }

    // ---- Row access used by CListImpl ---------------------------------------------------------------
    /// The number of rows.
    int32_t rowCount() const { return static_cast<int32_t>(rows.size()); }
    /// The number of cells of the row; 0 for a bad item.
    int32_t cellCount(int32_t item) const
    {
        return validItem(item) ? rows[item].texts.count() - 1 : 0;
    }
    /// The cell's text, valid until the row changes; empty for a bad cell.
    std::wstring_view cellText(int32_t item, int32_t index) const
    {
        return hasCell(item, index) ? rows[item].texts.text(index) : std::wstring_view();
    }
    /// Replaces the cell's text; false for a bad cell or when memory runs out.
    bool setCellText(int32_t item, int32_t index, std::wstring_view text)
    {
        return hasCell(item, index) && rows[item].texts.setText(index, text);
    }
    /// The cell's look, its own or the row's shared one; null for a bad cell.
    const CellStyle* cellStyle(int32_t item, int32_t index) const
    {
        if (!hasCell(item, index))
            return nullptr;
        const Row& row = rows[item];
        if (row.own)
            for (const OwnStyle& own : *row.own)
                if (own.index == index)
                    return &own.style;
        return &styles[index == 0 ? row.firstStyle : row.style];
    }
    /// The cell's own style record, made from its shared one on first use; null when there is no
    /// such cell or memory runs out.
    CellStyle* ownCellStyle(int32_t item, int32_t index)
    {
        if (!hasCell(item, index))
            return nullptr;
        Row& row = rows[item];
        try {
            if (!row.own)
                row.own = std::make_unique<std::vector<OwnStyle>>();
            for (OwnStyle& own : *row.own)
                if (own.index == index)
                    return &own.style;
            row.own->push_back(OwnStyle{index, *cellStyle(item, index)});
            return &row.own->back().style;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    /// The row's tooltip text; empty for none or a bad item.
    std::wstring_view rowToolTip(int32_t item) const
    {
        return validItem(item) ? rows[item].texts.text(rows[item].texts.count() - 1)
                               : std::wstring_view();
    }

    /// A row of `count` cells; cell 0 holds text and first, every other cell the empty text and
    /// rest.
    bool appendRow(std::wstring_view text, const CellStyle& first, const CellStyle& rest,
                   int32_t count)
    {
        try {
            Row row;
            if (!row.texts.create(count + 1, text.size()) || !row.texts.setText(0, text))
                return false;
            row.firstStyle = sharedStyle(first);
            row.style = sharedStyle(rest);
            if (!rows.empty())
                rows.back().texts.shrinkToFit();
            rows.push_back(std::move(row));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    /// Reverses the order of the rows (a second click on a sorted column).
    void reverseRows() { std::reverse(rows.begin(), rows.end()); }

    /// Sorts by the texts of cell `index` (a row without one counts as empty); less(a, b) compares
    /// two texts.
    template <class Less>
    void sortRows(int32_t index, Less less)
    {
        std::vector<size_t> all;
        if (!tryReserve(all)) {
            sortRowsInPlace(index, less);
            return;
        }
        for (size_t i = 0; i < rows.size(); ++i)
            all.push_back(i);
        if (!sortByText(index, all, less)) {
            sortRowsInPlace(index, less);
            return;
        }
        takeRowsInOrder(all, std::vector<RowNumber>());
    }

    /// Sorts by the values valueOf(text, value) reads from the texts of cell `index`, each text
    /// read once: the rows whose text holds none first, by text, then the others by value, whose
    /// keys are sorted by their bits (sortvalue::sortKeys).
    template <class Value, class ValueOf>
    void sortRowsByValue(int32_t index, ValueOf valueOf)
    {
        auto textLess = [](std::wstring_view a, std::wstring_view b) {
            return compareUtf16(a, b) < 0;
        };
        auto valueLess = [&valueOf](std::wstring_view a, std::wstring_view b) {
            return sortvalue::less<Value>(valueOf, a, b);
        };
        std::vector<sortvalue::OrderedKey> valued;
        std::vector<size_t> plain;
        if (!tryReserve(valued) || !tryReserve(plain)) {
            sortRowsInPlace(index, valueLess);
            return;
        }
        readValues<Value>(index, valueOf, valued, plain);
        if (!sortByText(index, plain, textLess)) {
            sortRowsInPlace(index, valueLess);
            return;
        }
        sortvalue::sortKeys(valued);
        takeRowsInOrder(plain, valued);
    }

    /// Cells that took the list's ground and text colour when they were made take the new ones (a
    /// cell's own colours differ from them and stay).
    void recolourDefaults(ListColour oldGround, ListColour oldText, ListColour ground,
                          ListColour text)
    {
        const auto recolour = [&](CellStyle& style) {
            if (style.background == oldGround)
                style.background = ground;
            if (style.textColour == oldText)
                style.textColour = text;
        };
        for (CellStyle& style : styles)
            recolour(style);
        for (Row& row : rows)
            if (row.own)
                for (OwnStyle& own : *row.own)
                    recolour(own.style);
        styleIds.clear();
        for (uint32_t id = 0; id < styles.size(); ++id)
            styleIds.emplace(keyOf(styles[id]), id);
    }

    /// Bytes held for the rows, beside the process figures of the benchmark.
    size_t storageBytes() const
    {
        size_t bytes = rows.capacity() * sizeof(Row) + styles.capacity() * sizeof(CellStyle);
        for (const Row& row : rows) {
            bytes += row.texts.bytes();
            if (row.own)
                bytes += sizeof(*row.own) + row.own->capacity() * sizeof(OwnStyle);
        }
        return bytes;
    }

private:
    /// Room for one entry per row; false when memory runs out.
    template <class Entry>
    bool tryReserve(std::vector<Entry>& entries) const
    {
        try {
            entries.reserve(rows.size());
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    /// Reads the value of each row's cell `index` into `valued`, or the row's number into `plain`
    /// when its text holds none; both have room for every row. A sort leaves the rows' text blocks
    /// anywhere in memory: the texts of a batch of rows are found (and their characters asked
    /// for) before any is read, so that the blocks are fetched together rather than one wait
    /// after another. This halves the reading of rows that were sorted before.
    template <class Value, class ValueOf>
    void readValues(int32_t index, ValueOf& valueOf, std::vector<sortvalue::OrderedKey>& valued,
                    std::vector<size_t>& plain) const
    {
        constexpr size_t batch = 128;
        std::wstring_view texts[batch];
        for (size_t first = 0; first < rows.size(); first += batch) {
            const size_t count = (std::min)(batch, rows.size() - first);
            for (size_t i = 0; i < count; ++i) {
                texts[i] = rows[first + i].cellText(index);
                sortvalue::prefetch(texts[i].data() + texts[i].size());
            }
            for (size_t i = 0; i < count; ++i) {
                Value value{};
                if (valueOf(texts[i], value))
                    valued.push_back(
                        sortvalue::OrderedKey{sortvalue::orderedBits(value), first + i});
                else
                    plain.push_back(first + i);
            }
        }
    }

    /// No room for keys: the rows themselves are sorted, slower but in place.
    template <class Less>
    void sortRowsInPlace(int32_t index, Less less)
    {
        std::sort(rows.begin(), rows.end(), [index, &less](const Row& a, const Row& b) {
            return less(a.cellText(index), b.cellText(index));
        });
    }

    /// Orders the row numbers by the texts of cell `index`; false when memory runs out.
    template <class Less>
    bool sortByText(int32_t index, std::vector<size_t>& order, Less less) const
    {
        struct Key {
            const wchar_t* chars;
            size_t length;
            size_t row;
        };
        std::vector<Key> keys;
        if (!tryReserve(keys))
            return false;
        for (size_t row : order) {
            const std::wstring_view text = rows[row].cellText(index);
            keys.push_back(Key{text.data(), text.size(), row});
        }
        std::sort(keys.begin(), keys.end(), [&less](const Key& a, const Key& b) {
            return less(std::wstring_view(a.chars, a.length), std::wstring_view(b.chars, b.length));
        });
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].row;
        return true;
    }

    struct RowNumber {
        size_t row;
    };

    /// The rows become those numbered in `first`, then those of `then`'s keys, in that order: each
    /// row moves once, into a new array written in order (its reads are independent, so they
    /// overlap). Without room for that array, the permutation is carried out in place instead.
    /// `first` has room for every row; it is used up.
    template <class Key>
    void takeRowsInOrder(std::vector<size_t>& first, const std::vector<Key>& then)
    {
        std::vector<Row> sorted;
        if (tryReserve(sorted)) {
            for (size_t row : first)
                sorted.push_back(std::move(rows[row]));
            // The rows are asked for a few keys ahead: their reads miss the cache, and the
            // moves between them would otherwise keep the reads from overlapping.
            constexpr size_t ahead = 16;
            for (size_t i = 0; i < then.size(); ++i) {
                if (i + ahead < then.size())
                    sortvalue::prefetch(&rows[then[i + ahead].row]);
                sorted.push_back(std::move(rows[then[i].row]));
            }
            rows.swap(sorted);
            return;
        }
        for (const Key& key : then)
            first.push_back(key.row);
        permuteInPlace(first);
    }

    /// rows[i] becomes rows[order[i]]: each cycle of the permutation is followed once. Uses up
    /// `order`.
    void permuteInPlace(std::vector<size_t>& order)
    {
        constexpr size_t done = static_cast<size_t>(-1);
        for (size_t start = 0; start < order.size(); ++start) {
            if (order[start] == done || order[start] == start) {
                order[start] = done;
                continue;
            }
            Row held = std::move(rows[start]);
            size_t at = start;
            for (;;) {
                const size_t from = order[at];
                order[at] = done;
                if (from == start) {
                    rows[at] = std::move(held);
                    break;
                }
                rows[at] = std::move(rows[from]);
                at = from;
            }
        }
    }

    struct OwnStyle {
        int32_t index;
        CellStyle style;
    };
    struct Row {
        RowTexts texts;
        std::unique_ptr<std::vector<OwnStyle>> own;
        Data data{};
        uint32_t firstStyle = 0;
        uint32_t style = 0;

        std::wstring_view cellText(int32_t index) const
        {
            return index < texts.count() - 1 ? texts.text(index) : std::wstring_view();
        }
    };
    /// What addItem can give a cell; shared records carry no font and no choices.
    struct StyleKey {
        int32_t image;
        CellFormat format;
        CellFlags flags;
        ListColour background;
        ListColour textColour;
        friend bool operator==(const StyleKey&, const StyleKey&) = default;
    };
    static StyleKey keyOf(const CellStyle& s)
    {
        return StyleKey{s.image, s.format, s.flags, s.background, s.textColour};
    }
    struct StyleKeyHash {
        size_t operator()(const StyleKey& k) const
        {
            uint64_t h = static_cast<uint32_t>(k.image);
            for (uint32_t part : {static_cast<uint32_t>(k.format), static_cast<uint32_t>(k.flags),
                                  k.background, k.textColour})
                h = h * 0x9E3779B97F4A7C15ULL + part;
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };

    uint32_t sharedStyle(const CellStyle& style)
    {
        const StyleKey key = keyOf(style);
        auto found = styleIds.find(key);
        if (found != styleIds.end())
            return found->second;
        const uint32_t id = static_cast<uint32_t>(styles.size());
        CellStyle shared;
        shared.image = style.image;
        shared.format = style.format;
        shared.flags = style.flags;
        shared.background = style.background;
        shared.textColour = style.textColour;
        styles.push_back(std::move(shared));
        styleIds.emplace(key, id);
        return id;
    }

    bool validItem(int32_t item) const { return item >= 0 && item < rowCount(); }
    bool hasCell(int32_t item, int32_t index) const
    {
        return index >= 0 && index < cellCount(item);
    }

    std::vector<Row> rows;
    std::vector<CellStyle> styles;
    std::unordered_map<StyleKey, uint32_t, StyleKeyHash> styleIds;
};

}  // namespace listctrl

#pragma once
// CListAccessibility<L>: the list as assistive technology sees it, read from the list itself.
//
// Elements: the list, its header with one item per column, the rows in display order and their
// cells. Every answer is computed from the list's model, geometry and rules when it is asked, so
// nothing here can go stale; an element whose row or column is gone answers as absent (empty
// texts, false, the none element). Rectangles are client coordinates of the list window; the
// window side maps them to the screen. Actions run the rules that a click runs, so the parent
// receives the same notifications as for a click.
//
// L is a CListImpl-derived list. The only state of its own is what the application names (the
// list, columns without a title) and the element last announced as focused.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "listctrl/ListImpl.h"

namespace listctrl {

/// What an accessible element is.
enum class AccessKind : int32_t { none, list, header, headerItem, row, cell };

/// One element of the list as screen readers see it: the list, the header, a header item, a row or
/// a cell.
struct AccessElement {
    AccessKind kind = AccessKind::none;  ///< none: no element (the neutral answer)
    int32_t row = -1;                    ///< rows and cells
    int32_t column = -1;  ///< header items and cells: the column index, which a column move keeps

    /// The list itself.
    static AccessElement listElement() { return {AccessKind::list, -1, -1}; }
    /// The header strip.
    static AccessElement headerElement() { return {AccessKind::header, -1, -1}; }
    /// The header item of the column with this index.
    static AccessElement headerItem(int32_t column) { return {AccessKind::headerItem, -1, column}; }
    /// The row with this item number.
    static AccessElement rowElement(int32_t row) { return {AccessKind::row, row, -1}; }
    /// The cell of a row and a column index.
    static AccessElement cell(int32_t row, int32_t column)
    {
        return {AccessKind::cell, row, column};
    }
    /// True for the none element.
    bool isNone() const { return kind == AccessKind::none; }
    /// Equal when kind, row and column are.
    friend bool operator==(const AccessElement&, const AccessElement&) = default;
};

/// State bits of an element.
using AccessState = uint32_t;
inline constexpr AccessState ACCESS_SELECTED = 0x001;    ///< a selected row
inline constexpr AccessState ACCESS_FOCUSED = 0x002;     ///< the element with the keyboard focus
inline constexpr AccessState ACCESS_CHECKED = 0x004;     ///< a ticked check box
inline constexpr AccessState ACCESS_MIXED = 0x008;       ///< a check box showing the mixed mark
inline constexpr AccessState ACCESS_SELECTABLE = 0x010;  ///< it can be selected (a row)
/// it can take the focus (the list, a row, a cell with cell focus)
inline constexpr AccessState ACCESS_FOCUSABLE = 0x020;
/// many can be selected (the list and its rows)
inline constexpr AccessState ACCESS_MULTISELECTABLE = 0x040;
inline constexpr AccessState ACCESS_OFFSCREEN = 0x080;  ///< a row or cell scrolled out of view
inline constexpr AccessState ACCESS_READONLY = 0x100;   ///< a CELLF_READONLY cell
inline constexpr AccessState ACCESS_LINKED = 0x200;     ///< a link cell

/// Directions of MSAA's accNavigate: to the parent, to the first or last child, to the next or
/// previous sibling, or spatially.
enum class AccessNavigation {
    parent,
    firstChild,
    lastChild,
    next,
    previous,
    up,
    down,
    left,
    right
};

/// Selection requests; the values are those of MSAA's SELFLAG_* bits.
inline constexpr int32_t ACCESS_TAKE_FOCUS = 0x1;  ///< the element takes the focus
/// the row becomes the only selected one (a plain click)
inline constexpr int32_t ACCESS_TAKE_SELECTION = 0x2;
/// the selection extends to the row (Shift+click)
inline constexpr int32_t ACCESS_EXTEND_SELECTION = 0x4;
inline constexpr int32_t ACCESS_ADD_SELECTION = 0x8;  ///< the row joins the selection (Ctrl+click)
/// the row leaves the selection (Ctrl+click)
inline constexpr int32_t ACCESS_REMOVE_SELECTION = 0x10;

/// What a screen reader is told after a change.
enum class AccessEventKind {
    focus,            ///< the element took the keyboard focus
    selection,        ///< the element is now the only selected one
    selectionAdd,     ///< the element joined the selection
    selectionRemove,  ///< the element left it
    selectionWithin,  ///< the selection changed in many places (element: the list)
    stateChange,      ///< a check box changed its mark
    nameChange,       ///< the element's name changed
    valueChange,      ///< the element's value changed
    reorder,          ///< the element's children moved (element: the list or the header)
};

/// A change to announce: what happened and to which element.
struct AccessEvent {
    AccessEventKind kind;   ///< what happened
    AccessElement element;  ///< where it happened
    /// Equal when kind and element are.
    friend bool operator==(const AccessEvent&, const AccessEvent&) = default;
};

/// Child ids of the list object as MSAA numbers them: 0 the list itself, 1 the header, 2 + r row r.
/// Header items and cells live inside the header and row objects (child 1 + position there), but
/// also have a negative id at the list object, so an event can name them: -(index + 1) for the
/// header item of column index, -(1024 (r + 1) + index + 1) for the cell of row r. Column indexes
/// from 1023 on and rows from about two million on have no such id.
inline constexpr int32_t kAccessIdColumns = 1024;

/// The accessibility model as the window side's objects use it, whatever the list's row type.
class ListAccessModel {
public:
    virtual ~ListAccessModel() = default;

    /// True when the element is there now (its row and column exist).
    virtual bool exists(const AccessElement& e) const = 0;
    /// The number of children; 0 for header items, cells and elements that are gone.
    virtual int32_t childCount(const AccessElement& e) const = 0;
    /// The child at a place in display order (0 first); none outside.
    virtual AccessElement child(const AccessElement& e, int32_t place) const = 0;
    /// The element's parent; none for the list and for elements that are gone.
    virtual AccessElement parent(const AccessElement& e) const = 0;
    /// Display position of a header item's or a cell's column; -1 for anything else.
    virtual int32_t positionOf(const AccessElement& e) const = 0;
    /// The cell at a row and a display position; none when either is bad.
    virtual AccessElement cellAt(int32_t row, int32_t position) const = 0;
    /// The element in a direction from this one; none when there is none.
    virtual AccessElement navigate(const AccessElement& e, AccessNavigation direction) const = 0;
    /// What the element is; AccessRole::none for elements that are gone.
    virtual AccessRole role(const AccessElement& e) const = 0;
    /// What screen readers call the element; empty for elements that are gone.
    virtual std::wstring name(const AccessElement& e) const = 0;
    /// More about the element (a header item's sort direction, a cell's column); empty for none.
    virtual std::wstring description(const AccessElement& e) const = 0;
    /// The element's value; empty for none.
    virtual std::wstring value(const AccessElement& e) const = 0;
    /// The mark of a check-box cell, as painted; clear for anything else.
    virtual CheckMark checkMark(const AccessElement& e) const = 0;
    /// The element's state bits (ACCESS_*); 0 for elements that are gone.
    virtual AccessState state(const AccessElement& e) const = 0;
    /// What the default action does, in the words screen readers read out; empty when there is
    /// none.
    virtual std::wstring defaultAction(const AccessElement& e) const = 0;
    /// The element's rectangle in client coordinates; false for an element that is gone.
    virtual bool location(const AccessElement& e, ListRect& rect) const = 0;
    /// The deepest element under a client point; none outside the client area.
    virtual AccessElement hitTest(ListPoint point) const = 0;
    /// The element that has the keyboard focus; none while the list window lacks it.
    virtual AccessElement focusElement() const = 0;
    /// The selected rows, in item order.
    virtual std::vector<AccessElement> selectedRows() const = 0;
    /// MSAA's accSelect (ACCESS_TAKE_FOCUS and the other selection requests) by the click rules;
    /// false for an element that is gone.
    virtual bool select(const AccessElement& e, int32_t flags) = 0;
    /// Runs the default action as a click would; false when the element is gone or has no action.
    virtual bool doDefaultAction(const AccessElement& e) = 0;
    /// What to announce after the list told of a change (ListHost::listChanged).
    virtual std::vector<AccessEvent> eventsFor(ListChange change, int32_t item, int32_t index) = 0;
    /// The focus event when the focused element differs from the one last announced.
    virtual std::vector<AccessEvent> focusEvents() = 0;
    /// The number of rows.
    virtual int32_t rowCount() const = 0;
    /// The number of columns.
    virtual int32_t columnCount() const = 0;

    /// The list, the header and the rows have children; header items and cells do not.
    static bool hasChildren(const AccessElement& e)
    {
        return e.kind == AccessKind::list || e.kind == AccessKind::header ||
               e.kind == AccessKind::row;
    }

    /// The element's child id at the list object (see kAccessIdColumns); 0 when it has none.
    static int32_t childIdOf(const AccessElement& e)
    {
        constexpr int32_t maxRow = INT32_MAX / kAccessIdColumns - 2;
        switch (e.kind) {
            case AccessKind::list:
                return 0;
            case AccessKind::header:
                return 1;
            case AccessKind::row:
                return e.row >= 0 && e.row <= INT32_MAX - 2 ? e.row + 2 : 0;
            case AccessKind::headerItem:
                return e.column >= 0 && e.column < kAccessIdColumns - 1 ? -(e.column + 1) : 0;
            case AccessKind::cell:
                if (e.row < 0 || e.row > maxRow || e.column < 0 || e.column >= kAccessIdColumns - 1)
                    return 0;
                return -(kAccessIdColumns * (e.row + 1) + e.column + 1);
            default:
                return 0;
        }
    }

    /// The element a child id names at the list object; none when it names nothing that exists.
    AccessElement elementOfChildId(int32_t id) const
    {
        AccessElement e;
        if (id == 0)
            e = AccessElement::listElement();
        else if (id == 1)
            e = AccessElement::headerElement();
        else if (id > 1)
            e = AccessElement::rowElement(id - 2);
        else if (id != INT32_MIN) {
            const int32_t code = -id;
            const int32_t row = code / kAccessIdColumns - 1;
            const int32_t column = code % kAccessIdColumns - 1;
            if (column < 0)
                return {};
            e = row < 0 ? AccessElement::headerItem(column) : AccessElement::cell(row, column);
        }
        return exists(e) ? e : AccessElement{};
    }

    /// The element a child id names at the object of `self` (the list, the header or a row): 0 is
    /// the object itself, 1 + place its children; the list object's own ids are understood
    /// everywhere.
    AccessElement resolve(const AccessElement& self, int32_t id) const
    {
        if (!exists(self))
            return {};
        if (id == 0)
            return self;
        if (self.kind == AccessKind::list || id < 0)
            return elementOfChildId(id);
        return child(self, id - 1);
    }
};

/// The accessibility model of a list, computed from the list whenever it is asked.
/// \tparam L a CListImpl-derived list.
template <class L>
class CListAccessibility final : public ListAccessModel {
public:
    /// The model of `owner`, which must outlive it.
    explicit CListAccessibility(L& owner) : list(owner) {}

    // ---- Names the application gives ---------------------------------------------------------------
    /// The list's own name, which screen readers read for the list element.
    void setListName(const std::wstring& name) { listName = name; }
    /// The name of a column whose title is empty (a check-box column, a picture column).
    void setColumnName(int32_t index, const std::wstring& name)
    {
        if (index < 0)
            return;
        if (static_cast<size_t>(index) >= columnNames.size())
            columnNames.resize(static_cast<size_t>(index) + 1);
        columnNames[static_cast<size_t>(index)] = name;
    }

    // ---- Structure ----------------------------------------------------------------------------------
    bool exists(const AccessElement& e) const override
    {
        switch (e.kind) {
            case AccessKind::list:
            case AccessKind::header:
                return true;
            case AccessKind::headerItem:
                return list.columnPositionOf(e.column) >= 0;
            case AccessKind::row:
                return validRow(e.row);
            case AccessKind::cell:
                return validRow(e.row) && list.columnPositionOf(e.column) >= 0;
            case AccessKind::none:
                break;
        }
        return false;
    }

    int32_t childCount(const AccessElement& e) const override
    {
        if (!exists(e))
            return 0;
        switch (e.kind) {
            case AccessKind::list:
                return 1 + list.getItemCount();
            case AccessKind::header:
            case AccessKind::row:
                return list.getColumnCount();
            default:
                return 0;
        }
    }

    /// The child at a place in display order (0 first); none outside.
    AccessElement child(const AccessElement& e, int32_t place) const override
    {
        if (place < 0 || place >= childCount(e))
            return {};
        switch (e.kind) {
            case AccessKind::list:
                return place == 0 ? AccessElement::headerElement()
                                  : AccessElement::rowElement(place - 1);
            case AccessKind::header:
                return AccessElement::headerItem(list.columnIndexAt(place));
            case AccessKind::row:
                return AccessElement::cell(e.row, list.columnIndexAt(place));
            default:
                return {};
        }
    }

    AccessElement parent(const AccessElement& e) const override
    {
        if (!exists(e))
            return {};
        switch (e.kind) {
            case AccessKind::header:
            case AccessKind::row:
                return AccessElement::listElement();
            case AccessKind::headerItem:
                return AccessElement::headerElement();
            case AccessKind::cell:
                return AccessElement::rowElement(e.row);
            default:
                return {};
        }
    }

    /// Display position of a header item's or a cell's column; -1 for anything else.
    int32_t positionOf(const AccessElement& e) const override
    {
        if (e.kind != AccessKind::headerItem && e.kind != AccessKind::cell)
            return -1;
        return list.columnPositionOf(e.column);
    }

    /// The cell at a row and a display position.
    AccessElement cellAt(int32_t row, int32_t position) const override
    {
        if (!validRow(row) || position < 0 || position >= list.getColumnCount())
            return {};
        return AccessElement::cell(row, list.columnIndexAt(position));
    }

    AccessElement navigate(const AccessElement& e, AccessNavigation direction) const override
    {
        if (!exists(e))
            return {};
        switch (direction) {
            case AccessNavigation::parent:
                return parent(e);
            case AccessNavigation::firstChild:
                return child(e, 0);
            case AccessNavigation::lastChild:
                return child(e, childCount(e) - 1);
            default:
                break;
        }
        const int32_t position = positionOf(e);
        switch (e.kind) {
            case AccessKind::header:
                return direction == AccessNavigation::next || direction == AccessNavigation::down
                           ? child(AccessElement::listElement(), 1)
                           : AccessElement{};
            case AccessKind::row:
                if (direction == AccessNavigation::next || direction == AccessNavigation::down)
                    return child(AccessElement::listElement(), e.row + 2);
                if (direction == AccessNavigation::previous || direction == AccessNavigation::up)
                    return child(AccessElement::listElement(), e.row);
                return {};
            case AccessKind::headerItem:
                if (direction == AccessNavigation::down)
                    return cellAt(0, position);
                return sideways(AccessElement::headerElement(), position, direction);
            case AccessKind::cell:
                if (direction == AccessNavigation::up)
                    return e.row == 0 ? child(AccessElement::headerElement(), position)
                                      : cellAt(e.row - 1, position);
                if (direction == AccessNavigation::down)
                    return cellAt(e.row + 1, position);
                return sideways(AccessElement::rowElement(e.row), position, direction);
            default:
                return {};
        }
    }

    // ---- Texts, roles and states ------------------------------------------------------------------
    AccessRole role(const AccessElement& e) const override
    {
        if (!exists(e))
            return AccessRole::none;
        switch (e.kind) {
            case AccessKind::list:
                return AccessRole::table;
            case AccessKind::header:
                return AccessRole::header;
            case AccessKind::headerItem:
                return AccessRole::columnHeader;
            case AccessKind::row:
                return AccessRole::row;
            default:
                break;
        }
        return cellKindFacts(list.getItemFormat(e.row, e.column)).role;
    }

    std::wstring name(const AccessElement& e) const override
    {
        if (!exists(e))
            return {};
        switch (e.kind) {
            case AccessKind::list:
                return listName;
            case AccessKind::headerItem:
                return columnName(e.column);
            case AccessKind::row:
                return rowName(e.row);
            case AccessKind::cell:
                return cellName(e.row, e.column);
            default:
                return {};
        }
    }

    /// A header item tells its sort direction; a cell its column's name.
    std::wstring description(const AccessElement& e) const override
    {
        if (!exists(e))
            return {};
        if (e.kind == AccessKind::headerItem && e.column == list.sortIndex)
            return list.sortAscending ? L"sorted ascending" : L"sorted descending";
        if (e.kind == AccessKind::cell)
            return columnName(e.column);
        return {};
    }

    /// A cell's value is its kind's (a progress cell's percentage as painted, e.g. "50%"); other
    /// elements have none.
    std::wstring value(const AccessElement& e) const override
    {
        if (e.kind != AccessKind::cell || !exists(e))
            return {};
        return visitCellKind(list.getItemFormat(e.row, e.column), [&](auto kind) {
            return decltype(kind)::accessValue(list, e.row, e.column);
        });
    }

    /// The mark of a check-box cell, as painted; clear for anything else.
    CheckMark checkMark(const AccessElement& e) const override
    {
        if (role(e) != AccessRole::checkBox)
            return CheckMark::clear;
        return checkMarkOf(list.getItemFormat(e.row, e.column),
                           L::checkValue(list.itemTextView(e.row, e.column)));
    }

    /// True for a cell marked CELLF_READONLY.
    bool isReadOnly(const AccessElement& e) const
    {
        return e.kind == AccessKind::cell && (list.getItemFlags(e.row, e.column) & CELLF_READONLY);
    }

    AccessState state(const AccessElement& e) const override
    {
        if (!exists(e))
            return 0;
        const bool focused = isFocused(e);
        AccessState s = focused ? ACCESS_FOCUSED : 0;
        switch (e.kind) {
            case AccessKind::list:
                return s | ACCESS_FOCUSABLE | ACCESS_MULTISELECTABLE;
            case AccessKind::row:
                s |= ACCESS_SELECTABLE | ACCESS_FOCUSABLE | ACCESS_MULTISELECTABLE;
                if (list.isSelected(e.row))
                    s |= ACCESS_SELECTED;
                if (!list.isItemVisible(e.row, -1, true))
                    s |= ACCESS_OFFSCREEN;
                return s;
            case AccessKind::cell:
                break;
            default:
                return s;
        }
        if (list.keyboardState().cellFocus)
            s |= ACCESS_FOCUSABLE;
        if (!list.isItemVisible(e.row, -1, true))
            s |= ACCESS_OFFSCREEN;
        if (isReadOnly(e))
            s |= ACCESS_READONLY;
        const AccessRole r = role(e);
        if (r == AccessRole::link)
            s |= ACCESS_LINKED;
        if (r == AccessRole::checkBox) {
            const CheckMark mark = checkMark(e);
            if (mark == CheckMark::ticked)
                s |= ACCESS_CHECKED;
            else if (mark == CheckMark::mixed)
                s |= ACCESS_MIXED;
        }
        return s;
    }

    /// What the default action does, in the words screen readers read out; empty when there is
    /// none.
    std::wstring defaultAction(const AccessElement& e) const override
    {
        switch (role(e)) {
            case AccessRole::row:
            case AccessRole::cell:
                return L"Select";
            case AccessRole::columnHeader:
                return L"Sort";
            case AccessRole::link:
                return isReadOnly(e) ? L"Select" : L"Jump";
            case AccessRole::checkBox:
                if (isReadOnly(e))
                    return L"Select";
                return boxAction(e);
            default:
                return {};
        }
    }

    // ---- Geometry ------------------------------------------------------------------------------------
    /// The element's rectangle in client coordinates. A row or cell scrolled out of view still has
    /// one (outside the client area) and is offscreen; false for an element that is gone.
    bool location(const AccessElement& e, ListRect& rect) const override
    {
        if (!exists(e))
            return false;
        switch (e.kind) {
            case AccessKind::list: {
                const ListPoint size = list.clientSize();
                rect = ListRect{0, 0, size.x, size.y};
                return true;
            }
            case AccessKind::header:
                rect = list.headerRect();
                return true;
            case AccessKind::headerItem:
                return list.getHeaderItemRect(positionOf(e), rect);
            case AccessKind::row:
            case AccessKind::cell:
                return list.cellRectAt(e.row, positionOf(e), rect);
            default:
                return false;
        }
    }

    /// The deepest element under a client point: a header item, a cell, a row (right of the
    /// columns), the header or the list; none outside the client area.
    AccessElement hitTest(ListPoint point) const override
    {
        const ListPoint size = list.clientSize();
        if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
            return {};
        if (point.y < list.headerHeight) {
            int32_t position = -1;
            HeaderHitZone zone = 0;
            if (list.hitTestHeader(point.x, point.y, position, zone))
                return AccessElement::headerItem(list.columnIndexAt(position));
            return AccessElement::headerElement();
        }
        int32_t item = -1;
        int32_t position = -1;
        if (list.hitTestItem(point.x, point.y, item, position))
            return AccessElement::cell(item, list.columnIndexAt(position));
        if (validRow(item))
            return AccessElement::rowElement(item);
        return AccessElement::listElement();
    }

    // ---- Focus and selection ------------------------------------------------------------------------
    /// The element that has the keyboard focus: the focus cell with cell focus, else the focus row;
    /// the list itself with no focus row; none while the list window lacks the focus.
    AccessElement focusElement() const override
    {
        if (!list.host->hasFocus())
            return {};
        int32_t item = -1;
        int32_t position = -1;
        if (!list.getFocusItem(item, position))
            return AccessElement::listElement();
        if (position >= 0 && position < list.getColumnCount())
            return AccessElement::cell(item, list.columnIndexAt(position));
        return AccessElement::rowElement(item);
    }

    std::vector<AccessElement> selectedRows() const override
    {
        std::vector<AccessElement> rows;
        rows.reserve(list.selection.size());
        for (int32_t item : list.selection)
            rows.push_back(AccessElement::rowElement(item));
        return rows;
    }

    /// MSAA's accSelect on a row or a cell (the cell selects its row), by the click rules: taking
    /// the selection is a plain click, extending it a Shift+click, adding and removing a
    /// Ctrl+click.
    bool select(const AccessElement& e, int32_t flags) override
    {
        if ((e.kind != AccessKind::row && e.kind != AccessKind::cell) || !exists(e))
            return false;
        const int32_t change = flags & (ACCESS_TAKE_SELECTION | ACCESS_EXTEND_SELECTION |
                                        ACCESS_ADD_SELECTION | ACCESS_REMOVE_SELECTION);
        if ((flags & ~(change | ACCESS_TAKE_FOCUS)) != 0 ||
            ((flags & ACCESS_ADD_SELECTION) && (flags & ACCESS_REMOVE_SELECTION)) ||
            ((flags & ACCESS_TAKE_SELECTION) && change != ACCESS_TAKE_SELECTION))
            return false;
        const int32_t position = positionOf(e);
        if (flags & ACCESS_TAKE_FOCUS) {
            list.host->setFocus();
            if (change == 0)
                list.setFocusItem(e.row, position);
        }
        const bool selected = list.isSelected(e.row);
        if (flags & ACCESS_TAKE_SELECTION)
            return list.selectItem(e.row, position, 0);
        if (flags & ACCESS_EXTEND_SELECTION)
            return list.selectItem(e.row, position, LMK_SHIFT);
        if (((flags & ACCESS_ADD_SELECTION) && !selected) ||
            ((flags & ACCESS_REMOVE_SELECTION) && selected))
            return list.selectItem(e.row, position, LMK_CONTROL);
        return true;
    }

    /// The default action: a header item sorts, a row is selected, and a cell gets a plain click
    /// (press and release at a point inside it, brought into view first), so a check box toggles
    /// and a link is followed exactly as for the mouse. False when the element is gone or has no
    /// action.
    bool doDefaultAction(const AccessElement& e) override
    {
        if (!exists(e))
            return false;
        switch (e.kind) {
            case AccessKind::headerItem:
                return list.sortColumn(positionOf(e));
            case AccessKind::row:
                list.ensureVisible(e.row, -1);
                return list.selectItem(e.row, -1, 0);
            case AccessKind::cell:
                break;
            default:
                return false;
        }
        ListPoint point;
        if (!bringIntoView(e, point))
            return false;
        list.onLButtonDown(LMK_LBUTTON, point);
        list.onLButtonUp(0, point);
        return true;
    }

    int32_t rowCount() const override { return list.getItemCount(); }
    int32_t columnCount() const override { return list.getColumnCount(); }

    // ---- Events --------------------------------------------------------------------------------------
    /// What to announce after the list told of a change (ListHost::listChanged).
    std::vector<AccessEvent> eventsFor(ListChange change, int32_t item, int32_t index) override
    {
        const AccessElement row = AccessElement::rowElement(item);
        switch (change) {
            case ListChange::selection:
                return {{AccessEventKind::selectionWithin, AccessElement::listElement()}};
            case ListChange::selectionSet:
                return {{AccessEventKind::selection, row}};
            case ListChange::selectionAdded:
                return {{AccessEventKind::selectionAdd, row}};
            case ListChange::selectionRemoved:
                return {{AccessEventKind::selectionRemove, row}};
            case ListChange::focus:
                return focusEvents();
            case ListChange::cellText:
                return cellTextEvents(item, index);
            case ListChange::rows:
                return {{AccessEventKind::reorder, AccessElement::listElement()}};
            case ListChange::columnOrder:
                return {{AccessEventKind::reorder, AccessElement::listElement()},
                        {AccessEventKind::reorder, AccessElement::headerElement()}};
        }
        return {};
    }

    /// The focus event when the element with the focus differs from the one last announced; also
    /// for the window side when the list window gains or loses the focus.
    std::vector<AccessEvent> focusEvents() override
    {
        const AccessElement now = focusElement();
        if (now == announcedFocus)
            return {};
        announcedFocus = now;
        if (now.isNone())
            return {};
        return {{AccessEventKind::focus, now}};
    }

    /// The name of a column: its title, else the name the application gave it.
    std::wstring columnName(int32_t index) const
    {
        const CellColumn* column = list.columnByIndex(index);
        if (column == nullptr)
            return {};
        if (!column->title.empty())
            return column->title;
        return static_cast<size_t>(index) < columnNames.size()
                   ? columnNames[static_cast<size_t>(index)]
                   : std::wstring();
    }

    /// The column index a row is named by: the first column in display order whose cell in this row
    /// is neither a check box nor a progress bar; -1 when there is none.
    int32_t nameColumn(int32_t row) const
    {
        // Once per changed cell text, so it walks the columns once (rows are filled cell by cell).
        for (const CellColumn& column : list.columns) {
            const CellStyle* cell = list.findStyle(row, column.index);
            if (cell && cellKindFacts(L::formatOf(*cell, &column)).namesRow)
                return column.index;
        }
        return -1;
    }

    L& list;                                ///< the list read
    std::wstring listName;                  ///< what the application named the list
    std::vector<std::wstring> columnNames;  ///< by column index
    AccessElement announcedFocus;           ///< the element last announced as focused

private:
    bool validRow(int32_t row) const { return row >= 0 && row < list.getItemCount(); }

    std::wstring rowName(int32_t row) const
    {
        const int32_t index = nameColumn(row);
        return index < 0 ? std::wstring() : shownText(row, index);
    }

    /// What names a cell is its kind's: a check box is named by its row, a progress bar by its
    /// column, other cells by their text.
    std::wstring cellName(int32_t row, int32_t index) const
    {
        switch (cellKindFacts(list.getItemFormat(row, index)).accessName) {
            case AccessName::row:
                return rowName(row);
            case AccessName::column:
                return columnName(index);
            case AccessName::shownText:
                break;
        }
        return shownText(row, index);
    }

    /// The text as the cell's kind paints it (a date in the user's format).
    std::wstring shownText(int32_t row, int32_t index) const
    {
        return visitCellKind(list.getItemFormat(row, index), [&](auto kind) {
            return decltype(kind)::shownText(list, row, index);
        });
    }

    /// A screen reader's word for toggling a box, as its kind says.
    std::wstring boxAction(const AccessElement& e) const
    {
        const CheckMark mark = checkMark(e);
        const wchar_t* action =
            visitCellKind(list.getItemFormat(e.row, e.column),
                          [mark](auto kind) { return decltype(kind)::boxAction(mark); });
        return action != nullptr ? action : L"";
    }

    /// Scrolls a cell into view and finds a point that hits it; false when no point does (a column
    /// of no width).
    bool bringIntoView(const AccessElement& e, ListPoint& point)
    {
        const int32_t position = positionOf(e);
        list.ensureVisible(e.row, position);
        ListRect cell;
        if (!location(e, cell))
            return false;
        const ListPoint size = list.clientSize();
        if (cell.right <= 0 || cell.left >= size.x) {
            list.updateScrollBars(LSB_HORZ, list.columnLeft(position), false);
            if (!location(e, cell))
                return false;
        }
        const ListRect shown{(std::max)(cell.left, 0), (std::max)(cell.top, list.headerHeight),
                             (std::min)(cell.right, size.x), (std::min)(cell.bottom, size.y)};
        point = ListPoint{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
        int32_t item = -1;
        int32_t hit = -1;
        return !shown.isEmpty() && list.hitTestItem(point.x, point.y, item, hit) && item == e.row &&
               hit == position;
    }

    bool isFocused(const AccessElement& e) const { return !e.isNone() && focusElement() == e; }

    /// Next, previous, left and right among the children of `parent`, from a display position.
    AccessElement sideways(const AccessElement& parentElement, int32_t position,
                           AccessNavigation direction) const
    {
        if (direction == AccessNavigation::next || direction == AccessNavigation::right)
            return child(parentElement, position + 1);
        if (direction == AccessNavigation::previous || direction == AccessNavigation::left)
            return child(parentElement, position - 1);
        return {};
    }

    std::vector<AccessEvent> cellTextEvents(int32_t item, int32_t index) const
    {
        // Out of view nobody reads the cell now; a client reads its text when it gets there.
        const AccessElement cell = AccessElement::cell(item, index);
        if (!exists(cell) || !list.isItemVisible(item, -1, true))
            return {};
        std::vector<AccessEvent> events;
        switch (role(cell)) {
            case AccessRole::checkBox:
                events.push_back({AccessEventKind::stateChange, cell});
                break;
            case AccessRole::progressBar:
                events.push_back({AccessEventKind::valueChange, cell});
                break;
            default:
                events.push_back({AccessEventKind::nameChange, cell});
                break;
        }
        if (nameColumn(item) == index)
            events.push_back({AccessEventKind::nameChange, AccessElement::rowElement(item)});
        return events;
    }
};

}  // namespace listctrl

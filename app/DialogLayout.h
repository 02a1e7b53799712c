#pragma once
// The tag editor's remembered layout, kept in pelloran.ini beside the program: the dialog's frame
// on the screen and, for each list, its column widths and its sort column. Portable: reading and
// writing the text, and fitting a saved frame onto the screen.
//
//     [Window]
//     Left=100
//     Top=80
//     Right=700
//     Bottom=520
//
//     [Used Tags]
//     Widths=20,130,80
//     SortColumn=1
//     SortAscending=1
//
// Conventions: a value that cannot be read is left out, so the dialog keeps its own for it; the
// window counts only with all four edges, the widths only as a whole list. Column numbers are
// column indexes (the order they were added), -1 for none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelloran {

// Screen coordinates, right and bottom exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ListLayout {
    std::vector<int> widths;  // one per column, by index; empty: not remembered
    std::optional<int> sortColumn;
    bool sortAscending = true;
    friend bool operator==(const ListLayout&, const ListLayout&) = default;
};

struct DialogLayout {
    std::optional<ScreenRect> window;
    ListLayout used;
    ListLayout free;
    friend bool operator==(const DialogLayout&, const DialogLayout&) = default;
};

// Whatever the text holds of a layout, in the form above (any line ends, blanks around names and
// values, names and sections in any case); the rest is left out.
DialogLayout parseLayout(std::string_view text);
// The layout as text in the form above, CR LF line ends.
std::string composeLayout(const DialogLayout& layout);

// The saved frame grown to at least `minimumWidth` x `minimumHeight`; when the monitor it was on
// is gone (`workArea` is the nearest monitor's work area then), moved inside that work area and
// shrunk to it where it is larger, though never below the minimum.
ScreenRect placedFrame(ScreenRect saved, int minimumWidth, int minimumHeight,
                       const std::optional<ScreenRect>& workArea);

}  // namespace pelloran

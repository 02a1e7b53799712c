#pragma once
// The records of CListImpl's interaction state, one per facet. CListImpl keeps them private: the
// window side, the program and the painting read them through CListImpl's const accessors
// (pressState(), headerState(), ...) and change them only through the facet's entry points
// (onLButtonDown, onCancelMode, setThemedHeader, ...), so each record has one owner.
#include <cstdint>
#include <string>

#include "listctrl/ListTypes.h"

namespace listctrl {

/// The left button's press (selection rules) and the rubber band; owned by ListSelection.h.
struct PressState {
    ListPoint pressPoint;             ///< client point of the press
    ListPoint pressContent;           ///< the same in content coordinates
    bool mouseCaptured = false;       ///< the list holds the capture for the press
    bool rubberBand = false;          ///< a band selection is under way
    ListPoint bandAnchor;             ///< band corner where it started (content coordinates)
    ListRect bandRect;                ///< the band (content coordinates)
    uint32_t lastAutoScrollTime = 0;  ///< host tick of the band's last scrolling step
};

/// Header items held, hot or resized (column positions, -1: none); owned by ListHeader.h.
struct HeaderState {
    int32_t pressedColumn = -1;    ///< the item the button went down on
    int32_t hotHeaderColumn = -1;  ///< the item under the mouse
    int32_t resizeColumn = -1;     ///< the column whose divider is held
    int32_t resizing = 0;          ///< nonzero while a divider is held
    int32_t startWidth = 0;        ///< the column's width when the divider was taken
    int32_t startX = 0;            ///< client x where the divider was taken
    int32_t autoShrinking = 0;     ///< nonzero while a held divider shrinks the scrolled column
    int32_t autoShrinkX = 0;       ///< client x of the pointer while it shrinks
    bool themedHeader = false;     ///< hot header items show only in the themed look
};

/// The hot cell and the title tip (item and column position, -1: none); owned by ListHover.h.
struct HoverState {
    int32_t hotItem = -1;            ///< the row under the mouse
    int32_t hotSubItem = -1;         ///< the column position under the mouse
    int32_t titleTipItem = -1;       ///< the cell the title tip shows
    int32_t titleTipPosition = -1;   ///< its column position
    bool mouseLeaveTracked = false;  ///< the host reports the mouse leaving the window
};

/// What was last given to the host for one scroll bar.
struct ScrollBarState {
    int32_t max = 0;    ///< the range's last value
    int32_t page = 0;   ///< the page size
    int32_t pos = 0;    ///< the thumb's position
    bool sent = false;  ///< false until the bar was first given to the host
};

/// The scroll bars and the wheel; owned by ListScroll.h.
struct ScrollState {
    ScrollBarState scrollBars[2];  ///< horizontal, vertical
    int32_t hScrollShown = 0;      ///< nonzero while the horizontal bar counts as shown
    int32_t vScrollShown = 0;      ///< nonzero while the vertical bar counts as shown
    int32_t wheelLines = 3;        ///< rows one wheel notch scrolls (the system's setting)
};

/// The animation of a vertical scroll; owned by ListScroll.h.
struct SmoothScrollState {
    bool scrollImage = false;       ///< the host holds a pre-rendered picture
    int32_t smoothImageHeight = 0;  ///< height of the picture in pixels
    int32_t smoothVisibleRows = 0;  ///< rows in view as the animation began
    int32_t smoothRemaining = 0;    ///< pixels still to go
    int32_t smoothStep = 0;         ///< pixels per frame
    int32_t smoothTail = 0;         ///< length of the slowing end
    bool smoothDown = false;        ///< towards later rows
    bool gestureAnimated = false;   ///< the current gesture's scrolling animates
    /// Rows of the picture taken from the window instead of rendered.
    int32_t smoothRowsCopied = 0;
    /// Whether the rows changed on screen after the picture was made: its last frame is then out
    /// of date and the window is painted again at the end.
    bool smoothPictureStale = false;
};

/// In-place editing; owned by ListEditing.h.
struct EditState {
    bool editing = false;  ///< an editor is open over a cell
};

/// The column drag of a header item (column positions, -1: none); owned by ListColumnDrag.h.
struct ColumnDragState {
    int32_t draggedColumn = -1;  ///< the column being dragged
    int32_t dropPosition = -1;   ///< where a drop now would put it
};

/// Keyboard navigation and type-to-find; owned by ListKeys.h.
struct KeyboardState {
    bool cellFocus = false;   ///< the focus moves between cells, not only rows
    std::wstring searchText;  ///< the type-to-find text typed so far
    uint32_t searchTime = 0;  ///< host tick of its last key
};

}  // namespace listctrl

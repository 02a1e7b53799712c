#pragma once
// ListMetrics: every pixel size of the list's layout and drawing, in one record made in one place
// (listMetricsFor) from a DPI value. Geometry, hit tests and the painter read their insets, glyph
// sizes and paddings from it; nothing else writes a size in pixels. This header never includes
// <windows.h>.
#include <cstddef>
#include <cstdint>

namespace listctrl {

/// The DPI at which every size below is its written value.
inline constexpr int32_t kBaseDpi = 96;

/// Every pixel size of the list's layout and drawing at one DPI (listMetricsFor makes it).
struct ListMetrics {
    int32_t dpi = kBaseDpi;  ///< the DPI these sizes are for
    /// The built-in images (check boxes, sort arrows, column pictures).
    int32_t imageWidth = 16;   ///< their width
    int32_t imageHeight = 16;  ///< their height
    /// A cell's text and a header item's title start textInset (plus firstColumnIndent in the
    /// first column) right of their rectangle's left edge; a cell's text ends textRightInset
    /// left of its right edge, a title titleRightInset left of its box (less the sort space).
    int32_t textInset = 7;          ///< the left inset of texts and titles
    int32_t firstColumnIndent = 1;  ///< added to textInset in the first column
    int32_t textRightInset = 4;     ///< a cell text's right inset
    int32_t titleTopShift = 1;      ///< how far a title sits below the header's middle
    int32_t titleRightInset = 5;    ///< a title's right inset in its box
    /// Room at a header item's right kept for the sort indicator; a column no wider shows none.
    int32_t sortIndicatorSpace = 15;
    /// The indicator's gap after the title box, and how far its top lies above the header's middle.
    int32_t sortIndicatorGap = 4;   ///< gap between the title box and the indicator
    int32_t sortIndicatorRise = 3;  ///< the indicator's top above the header's middle
    /// Gap between a header picture and its title, and what the picture keeps clear of the item's
    /// right edge.
    int32_t headerImageGap = 4;  ///< between a header picture and its title
    /// kept clear between the picture and the item's right edge
    int32_t headerImageRightClear = 2;
    /// A column with only a picture is the picture plus this wide; a column sized to its texts is
    /// the widest plus autoSizePadding.
    int32_t imageColumnPadding = 5;  ///< added to the picture in a picture-only column
    int32_t autoSizePadding = 20;  ///< added to the widest text when a column is sized to its texts
    /// Row (and header) height: the font's text height plus rowPadding.
    int32_t rowPadding = 6;
    /// A divider can be grabbed from dividerGrabLeft left of it to dividerGrabRight right of it.
    int32_t dividerGrabLeft = 5;   ///< grab distance left of a divider
    int32_t dividerGrabRight = 4;  ///< grab distance right of a divider
    /// The classic header's separator line stops this far from the top and bottom.
    int32_t headerSeparatorInset = 4;
    /// A check box sits this far left of its text box's centre.
    int32_t checkBoxShift = 1;
    /// A progress frame's inset from the cell, the plain bar's from the frame, the themed bar's
    /// interior from the frame (left and vertical; right).
    int32_t progressInsetX = 3;       ///< the progress frame's left and right inset from the cell
    int32_t progressInsetY = 2;       ///< the progress frame's top and bottom inset from the cell
    int32_t plainBarInset = 3;        ///< the classic bar's inset from the frame
    int32_t themedBarInset = 3;       ///< the themed bar's left and vertical inset from the frame
    int32_t themedBarRightInset = 2;  ///< the themed bar's right inset from the frame
    /// The fill inside a selection's or focused cell's double frame.
    int32_t frameInset = 2;
    /// The title tip: its text starts tipTextIndent into it (the tip starts as far left of the
    /// text box), and it is tipExtraWidth wider than its text.
    int32_t tipTextIndent = 4;   ///< from the tip's left edge to its text
    int32_t tipExtraWidth = 11;  ///< the tip's width beyond its text
    /// The editors' insets from their cell: the edit's (left, top, right, bottom) and its margins,
    /// the date picker's (each side, top and bottom), the drop list's left (pick-only, editable)
    /// and its drop button's shrink and shift. The drop list is as tall as its row.
    int32_t editInsetLeft = 2;       ///< the edit field's left inset
    int32_t editInsetTop = 3;        ///< the edit field's top inset
    int32_t editInsetRight = 3;      ///< the edit field's right inset
    int32_t editInsetBottom = 2;     ///< the edit field's bottom inset
    int32_t editMargin = 5;          ///< the edit field's text margins
    int32_t dateInsetX = 3;          ///< the date picker's inset on each side
    int32_t dateInsetY = 2;          ///< the date picker's top and bottom inset
    int32_t comboInset = 3;          ///< a pick-only drop list's left inset
    int32_t comboEditableInset = 1;  ///< an editable drop list's left inset
    int32_t comboButtonShrink = 1;   ///< how much smaller the drop button is
    int32_t comboButtonShift = 2;    ///< how far the drop button is shifted
    /// How far the pointer moves with the button down before a press becomes a column drag (on the
    /// header) or a rubber band (on the rows): more than this. A horizontal line scroll's step.
    int32_t columnDragSlop = 4;   ///< before a header press becomes a column drag
    int32_t bandSlop = 3;         ///< before a press on the rows becomes a rubber band
    int32_t lineScrollWidth = 5;  ///< one horizontal line-scroll step
    /// The drop arrows' window: its width, how much higher than the header it is, and how far left
    /// of the boundary it starts.
    int32_t dropArrowWidth = 12;     ///< the drop arrows' width
    int32_t dropArrowOverhang = 20;  ///< how much higher than the header they are
    int32_t dropArrowTipOffset = 7;  ///< how far left of the boundary they start
};

/// A 96-DPI size at dpi, rounded to the nearest pixel.
constexpr int32_t scaleToDpi(int32_t pixels, int32_t dpi)
{
    const int64_t scaled = static_cast<int64_t>(pixels) * dpi;
    return static_cast<int32_t>(scaled >= 0 ? (scaled + kBaseDpi / 2) / kBaseDpi
                                            : (scaled - kBaseDpi / 2) / kBaseDpi);
}

/// A size in pixels at dpi back at the base DPI, rounded to the nearest pixel.
constexpr int32_t scaleFromDpi(int32_t pixels, int32_t dpi)
{
    if (dpi <= 0)
        return pixels;
    const int64_t scaled = static_cast<int64_t>(pixels) * kBaseDpi;
    return static_cast<int32_t>(scaled >= 0 ? (scaled + dpi / 2) / dpi : (scaled - dpi / 2) / dpi);
}

/// A size in pixels at one DPI at another, by way of the base DPI, so that going there and back
/// gives the size it started with.
constexpr int32_t rescaleForDpi(int32_t pixels, int32_t from, int32_t to)
{
    return from == to ? pixels : scaleToDpi(scaleFromDpi(pixels, from), to);
}

/// Of the sizes something is drawn at, the one nearest to wanted (the smaller one on a tie).
template <size_t N>
constexpr int32_t nearestDrawnSize(const int32_t (&sizes)[N], int32_t wanted)
{
    int32_t best = sizes[0];
    for (int32_t size : sizes) {
        const int32_t distance = size > wanted ? size - wanted : wanted - size;
        const int32_t bestDistance = best > wanted ? best - wanted : wanted - best;
        if (distance < bestDistance)
            best = size;
    }
    return best;
}

/// The sizes the built-in images are drawn at (bitmap 204 holds the first; ListResourceIds.h).
inline constexpr int32_t kListImageSizes[] = {16, 20, 24, 32, 48};

/// The image size for dpi: the drawn size nearest to 16 pixels scaled, so that no picture is
/// stretched.
constexpr int32_t listImageSizeFor(int32_t dpi)
{
    return nearestDrawnSize(kListImageSizes, scaleToDpi(kListImageSizes[0], dpi));
}

/// The sizes the list's cursors are drawn at: those Windows asks for at 96, 120, 144 and 192 DPI.
inline constexpr int32_t kListCursorSizes[] = {32, 40, 48, 64};

/// The drawn cursor to load when the system asks for a cursor of `wanted` pixels.
constexpr int32_t listCursorSizeFor(int32_t wanted)
{
    return nearestDrawnSize(kListCursorSizes, wanted);
}

/// The list's metrics at dpi (a value of 0 or less counts as the base DPI).
constexpr ListMetrics listMetricsFor(int32_t dpi)
{
    const ListMetrics base;
    if (dpi <= 0)
        dpi = kBaseDpi;
    const auto s = [dpi](int32_t pixels) { return scaleToDpi(pixels, dpi); };
    ListMetrics m;
    m.dpi = dpi;
    m.imageWidth = listImageSizeFor(dpi);
    m.imageHeight = listImageSizeFor(dpi);
    m.textInset = s(base.textInset);
    m.firstColumnIndent = s(base.firstColumnIndent);
    m.textRightInset = s(base.textRightInset);
    m.titleTopShift = s(base.titleTopShift);
    m.titleRightInset = s(base.titleRightInset);
    m.sortIndicatorSpace = s(base.sortIndicatorSpace);
    m.sortIndicatorGap = s(base.sortIndicatorGap);
    m.sortIndicatorRise = s(base.sortIndicatorRise);
    m.headerImageGap = s(base.headerImageGap);
    m.headerImageRightClear = s(base.headerImageRightClear);
    m.imageColumnPadding = s(base.imageColumnPadding);
    m.autoSizePadding = s(base.autoSizePadding);
    m.rowPadding = s(base.rowPadding);
    m.dividerGrabLeft = s(base.dividerGrabLeft);
    m.dividerGrabRight = s(base.dividerGrabRight);
    m.headerSeparatorInset = s(base.headerSeparatorInset);
    m.checkBoxShift = s(base.checkBoxShift);
    m.progressInsetX = s(base.progressInsetX);
    m.progressInsetY = s(base.progressInsetY);
    m.plainBarInset = s(base.plainBarInset);
    m.themedBarInset = s(base.themedBarInset);
    m.themedBarRightInset = s(base.themedBarRightInset);
    m.frameInset = s(base.frameInset);
    m.tipTextIndent = s(base.tipTextIndent);
    m.tipExtraWidth = s(base.tipExtraWidth);
    m.editInsetLeft = s(base.editInsetLeft);
    m.editInsetTop = s(base.editInsetTop);
    m.editInsetRight = s(base.editInsetRight);
    m.editInsetBottom = s(base.editInsetBottom);
    m.editMargin = s(base.editMargin);
    m.dateInsetX = s(base.dateInsetX);
    m.dateInsetY = s(base.dateInsetY);
    m.comboInset = s(base.comboInset);
    m.comboEditableInset = s(base.comboEditableInset);
    m.comboButtonShrink = s(base.comboButtonShrink);
    m.comboButtonShift = s(base.comboButtonShift);
    m.columnDragSlop = s(base.columnDragSlop);
    m.bandSlop = s(base.bandSlop);
    m.lineScrollWidth = s(base.lineScrollWidth);
    m.dropArrowWidth = s(base.dropArrowWidth);
    m.dropArrowOverhang = s(base.dropArrowOverhang);
    m.dropArrowTipOffset = s(base.dropArrowTipOffset);
    return m;
}

}  // namespace listctrl

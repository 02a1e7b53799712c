// pelloran.ini: the layout read from whatever the file holds, written back in the same form, and a
// saved frame fitted onto the screen.
#include <gtest/gtest.h>

#include "DialogLayout.h"

using namespace pelloran;

namespace {

const std::string fullText =
    "[Window]\r\nLeft=100\r\nTop=80\r\nRight=700\r\nBottom=520\r\n"
    "\r\n[Used Tags]\r\nWidths=20,130,80\r\nSortColumn=1\r\nSortAscending=0\r\n"
    "\r\n[Free Tags]\r\nWidths=20,200\r\n";

DialogLayout fullLayout()
{
    DialogLayout layout;
    layout.window = ScreenRect{100, 80, 700, 520};
    layout.used = ListLayout{{20, 130, 80}, 1, false};
    layout.free = ListLayout{{20, 200}, std::nullopt, true};
    return layout;
}

TEST(DialogLayoutText, ComposedTextReadsBackWhole)
{
    EXPECT_EQ(composeLayout(fullLayout()), fullText);
    EXPECT_EQ(parseLayout(fullText), fullLayout());
    EXPECT_EQ(composeLayout(DialogLayout{}), "[Used Tags]\r\n\r\n[Free Tags]\r\n");
    EXPECT_EQ(parseLayout(composeLayout(DialogLayout{})), DialogLayout{});
}

// What cannot be read is left out, and only that: the dialog keeps its own layout for it.
TEST(DialogLayoutText, BadOrPartialValuesAreLeftOut)
{
    struct Case {
        const char* text;
        DialogLayout expected;
    };
    DialogLayout windowOnly;
    windowOnly.window = ScreenRect{-1920, 0, -1000, 600};
    DialogLayout usedSorted;
    usedSorted.used.sortColumn = 2;
    DialogLayout freeWidths;
    freeWidths.free.widths = {20, 150};
    const Case cases[] = {
        {"", DialogLayout{}},
        {"\xff\xfe garbage\0\r\n=\r\n[", DialogLayout{}},
        // Any case, blanks, LF or lone CR line ends.
        {" [window] \n left = -1920 \rTOP=0\nRight=-1000\r\nBottom=600", windowOnly},
        // A window lacking an edge, with a bad one or with no size is not taken.
        {"[Window]\nLeft=1\nTop=2\nRight=300", DialogLayout{}},
        {"[Window]\nLeft=1\nTop=2\nRight=30x\nBottom=400", DialogLayout{}},
        {"[Window]\nLeft=300\nTop=2\nRight=300\nBottom=400", DialogLayout{}},
        {"[Window]\nLeft=0\nTop=0\nRight=99999999999\nBottom=400", DialogLayout{}},
        {"[Window]\nLeft=-2147483648\nTop=0\nRight=300\nBottom=400", DialogLayout{}},
        // Widths count only as a whole list of numbers.
        {"[Used Tags]\nWidths=20,,80\nSortColumn=2\n[Free Tags]\nWidths=20, 150",
         [&] {
             DialogLayout both = usedSorted;
             both.free = freeWidths.free;
             return both;
         }()},
        {"[Used Tags]\nWidths=20,-5\nSortColumn=2\nSortAscending=maybe", usedSorted},
        {"[Used Tags]\nSortColumn=x\nSortAscending=0", DialogLayout{}},
        {"[Free Tags]\nWidths=20,150\nSortColumn=-1\nSortColumn2=1", freeWidths},
        // Keys outside their sections, and sections of no meaning, are ignored.
        {"Widths=1,2\n[Other]\nLeft=1\n[Free Tags]\nWidths=20,150", freeWidths},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseLayout(c.text), c.expected) << testing::PrintToString(std::string(c.text));
}

TEST(DialogLayoutPlace, FramesGrowToTheMinimumAndMoveOntoAMonitorThatIsThere)
{
    struct Case {
        ScreenRect saved;
        std::optional<ScreenRect> workArea;  // given: the saved monitor is gone
        ScreenRect placed;
    };
    const ScreenRect screen{0, 0, 1024, 738};
    const Case cases[] = {
        {{100, 80, 700, 520}, std::nullopt, {100, 80, 700, 520}},
        // Smaller than the template: grown from the same corner.
        {{100, 80, 200, 120}, std::nullopt, {100, 80, 460, 330}},
        // On a monitor that was on the left: moved in at the left edge, keeping its size.
        {{-1800, 100, -1200, 500}, screen, {0, 100, 600, 500}},
        {{1500, 900, 2100, 1300}, screen, {424, 338, 1024, 738}},
        // Larger than the work area: shrunk to it, but never below the template.
        {{-3000, -50, 0, 1500}, screen, {0, 0, 1024, 738}},
        {{-3000, 0, -2900, 100}, ScreenRect{0, 0, 300, 200}, {0, 0, 360, 250}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placedFrame(c.saved, 360, 250, c.workArea), c.placed)
            << c.saved.left << "," << c.saved.top;
}

}  // namespace

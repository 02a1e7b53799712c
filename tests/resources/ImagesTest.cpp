// The icon, the list bitmap and the cursors as Windows loads them from the executable's resources:
// sizes, image list, transparency, hot spots, and every pixel against the grids they are drawn from.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/Canvas.h"
#include "tests/support/GridImage.h"
#include "listctrl/win/ListResourceIds.h"
#include "resource.h"

namespace {

using gridimage::GridImage;
using gridimage::kTransparent;

constexpr COLORREF kBackground = RGB(10, 200, 30);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

GridImage grid(const char* name)
{
    return gridimage::readGrid(std::string(PELLORAN_IMAGE_GRIDS "/") + name);
}

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// Compares a drawn picture at (left, top) of the canvas with a grid: transparent pixels must show
// the background, the others exactly their colour. Reports the first mismatch.
::testing::AssertionResult matchesGrid(const Canvas& canvas, int left, int top,
                                       const GridImage& image)
{
    if (image.width == 0)
        return ::testing::AssertionFailure() << "grid missing or malformed";
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t want =
                image.at(x, y) == kTransparent ? Canvas::rgb(kBackground) : image.at(x, y);
            std::uint32_t got = canvas.pixel(left + x, top + y);
            if (got != want) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is "
                                                     << std::hex << got << ", expected " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class ListImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = ImageList_LoadImageW(instance(), MAKEINTRESOURCEW(IDB_LISTIMAGES), LISTIMAGE_WIDTH,
                                    0, kMagenta, IMAGE_BITMAP, LR_CREATEDIBSECTION);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        if (list)
            ImageList_Destroy(list);
    }
    HIMAGELIST list = nullptr;
};

TEST(ListBitmap, Is160By16With24BitsPerPixel)
{
    HANDLE image = LoadImageW(instance(), MAKEINTRESOURCEW(IDB_LISTIMAGES), IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION);
    ASSERT_NE(image, nullptr);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectW(image, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmWidth, 160);
    EXPECT_EQ(dib.dsBm.bmHeight, 16);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    DeleteObject(image);
}

// The larger sizes hold the same ten pictures, drawn crisp: every pixel is a colour of the
// 16-pixel pictures (or the transparent magenta), none a blend that stretching would make.
TEST(ListBitmap, LargerSizesHoldTheSamePicturesInTheSameColours)
{
    const auto pixelsOf = [](int id, int& width, int& height) {
        std::vector<std::uint32_t> pixels;
        HANDLE image =
            LoadImageW(instance(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        if (image == nullptr)
            return pixels;
        DIBSECTION dib{};
        if (GetObjectW(image, sizeof(dib), &dib) == static_cast<int>(sizeof(dib)) &&
            dib.dsBm.bmBitsPixel == 24) {
            width = dib.dsBm.bmWidth;
            height = dib.dsBm.bmHeight;
            const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t* p = bits + y * dib.dsBm.bmWidthBytes + x * 3;
                    pixels.push_back((std::uint32_t{p[2]} << 16) | (p[1] << 8) | p[0]);
                }
        }
        DeleteObject(image);
        return pixels;
    };
    int width = 0, height = 0;
    const std::vector<std::uint32_t> base = pixelsOf(IDB_LISTIMAGES, width, height);
    ASSERT_EQ(height, 16);
    const std::set<std::uint32_t> colours(base.begin(), base.end());
    const struct {
        int id, size;
    } sizes[] = {{IDB_LISTIMAGES_20, 20},
                 {IDB_LISTIMAGES_24, 24},
                 {IDB_LISTIMAGES_32, 32},
                 {IDB_LISTIMAGES_48, 48}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        const std::vector<std::uint32_t> larger = pixelsOf(s.id, width, height);
        ASSERT_FALSE(larger.empty());
        EXPECT_EQ(width, LISTIMAGE_COUNT * s.size);
        EXPECT_EQ(height, s.size);
        std::set<std::uint32_t> seen(larger.begin(), larger.end());
        for (std::uint32_t colour : seen)
            EXPECT_EQ(colours.count(colour), 1u) << std::hex << colour;
        // Every picture shows something.
        for (int image = 0; image < LISTIMAGE_COUNT; ++image) {
            int drawn = 0;
            for (int y = 0; y < height; ++y)
                for (int x = image * s.size; x < (image + 1) * s.size; ++x)
                    drawn += larger[static_cast<size_t>(y * width + x)] != 0xFF00FFu;
            EXPECT_GT(drawn, s.size) << "image " << image;
        }
    }
}

TEST_F(ListImages, HoldsTenImagesOf16By16)
{
    EXPECT_EQ(ImageList_GetImageCount(list), LISTIMAGE_COUNT);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
}

// The ticked check box as the list paints it: magenta turns into the background, and the tick,
// frame and face keep their colours.
TEST_F(ListImages, TickedBoxDrawsTransparently)
{
    Canvas canvas(16, 16, kBackground);
    ASSERT_TRUE(canvas.ok());
    ASSERT_TRUE(ImageList_DrawEx(list, LISTIMAGE_CHECK_TICKED, canvas.dc(), 0, 0, 16, 16,
                                 CLR_DEFAULT, CLR_DEFAULT, ILD_TRANSPARENT));
    const std::uint32_t background = Canvas::rgb(kBackground);
    const std::uint32_t tick = 0x1F4AA0, frame = 0x31609F, face = 0xF7F9FC;
    struct Case {
        int x, y;
        std::uint32_t colour;
    } cases[] = {
        {0, 0, background}, {15, 15, background}, {14, 7, background}, {7, 15, background},
        {3, 6, tick},       {6, 11, tick},        {11, 4, tick},       {7, 9, tick},
        {1, 7, frame},      {7, 13, frame},       {5, 4, face},        {11, 11, face},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.pixel(c.x, c.y), c.colour) << "at " << c.x << "," << c.y;
    }
}

TEST_F(ListImages, EveryImageMatchesItsGrid)
{
    const char* grids[LISTIMAGE_COUNT] = {
        "list_0_sort_up.txt",     "list_1_sort_down.txt",   "list_2_check_clear.txt",
        "list_3_check_blue.txt",  "list_4_check_green.txt", "list_5_check_mixed.txt",
        "list_6_padlock.txt",     "list_7_paperclip.txt",   "list_8_frame_tick.txt",
        "list_9_frame_cross.txt",
    };
    for (int i = 0; i < LISTIMAGE_COUNT; ++i) {
        Canvas canvas(16, 16, kBackground);
        ASSERT_TRUE(canvas.ok());
        ASSERT_TRUE(ImageList_DrawEx(list, i, canvas.dc(), 0, 0, 16, 16, CLR_DEFAULT, CLR_DEFAULT,
                                     ILD_TRANSPARENT));
        EXPECT_TRUE(matchesGrid(canvas, 0, 0, grid(grids[i]))) << "image " << i;
    }
}

// Cursors are loaded the way the list loads them, by id with LoadCursorW.
TEST(Cursors, HaveTheirHotSpotsAndPixels)
{
    struct Case {
        int id;
        int hotX, hotY;
        const char* grid;
    } cases[] = {
        {IDCUR_DIVIDER, 15, 15, "cursor_divider.txt"},
        {IDCUR_LINK, 6, 0, "cursor_link.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        HCURSOR cursor = LoadCursorW(instance(), MAKEINTRESOURCEW(c.id));
        ASSERT_NE(cursor, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(static_cast<int>(info.xHotspot), c.hotX);
        EXPECT_EQ(static_cast<int>(info.yHotspot), c.hotY);
        BITMAP mask{};
        GetObjectW(info.hbmMask, sizeof(mask), &mask);
        EXPECT_EQ(mask.bmWidth, 32);
        // A monochrome cursor keeps its AND and XOR masks in one bitmap of double height.
        EXPECT_EQ(mask.bmHeight, info.hbmColor ? 32 : 64);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);

        Canvas canvas(32, 32, kBackground);
        ASSERT_TRUE(canvas.ok());
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, cursor, 32, 32, 0, nullptr, DI_NORMAL));
        EXPECT_TRUE(matchesGrid(canvas, 0, 0, grid(c.grid)));

        // The larger cursors for high DPIs, drawn at their own size from the same shapes (the
        // generator's check compares them with its drawing): each loads at its size, with the hot
        // spot where the grid's is, scaled.
        for (const int size : {40, 48, 64}) {
            SCOPED_TRACE(size);
            winlayer::Cursor large(static_cast<HCURSOR>(
                LoadImageW(instance(), MAKEINTRESOURCEW(c.id), IMAGE_CURSOR, size, size, 0)));
            ASSERT_TRUE(large);
            ICONINFO largeInfo{};
            ASSERT_TRUE(GetIconInfo(large.get(), &largeInfo));
            EXPECT_NEAR(static_cast<int>(largeInfo.xHotspot), c.hotX * size / 32, 1);
            EXPECT_NEAR(static_cast<int>(largeInfo.yHotspot), c.hotY * size / 32, 1);
            BITMAP largeMask{};
            GetObjectW(largeInfo.hbmMask, sizeof(largeMask), &largeMask);
            EXPECT_EQ(largeMask.bmWidth, size);
            if (largeInfo.hbmColor)
                DeleteObject(largeInfo.hbmColor);
            DeleteObject(largeInfo.hbmMask);
        }
    }
}

// The dialog asks for the icon at the system's big and small sizes; each size has its own drawing.
TEST(ProgramIcon, LoadsAtEverySizeWithTransparency)
{
    struct Case {
        int size;
        const char* grid;
    } cases[] = {
        {16, "icon_16.txt"},
        {32, "icon_32.txt"},
        {48, "icon_48.txt"},
        {GetSystemMetrics(SM_CXICON), nullptr},
        {GetSystemMetrics(SM_CXSMICON), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto icon = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(IDI_PELLORAN),
                                                  IMAGE_ICON, c.size, c.size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        EXPECT_TRUE(info.fIcon);
        BITMAP colour{};
        ASSERT_NE(info.hbmColor, nullptr);
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, c.size);
        EXPECT_EQ(colour.bmHeight, c.size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        if (c.grid) {
            Canvas canvas(c.size, c.size, kBackground);
            ASSERT_TRUE(canvas.ok());
            ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, c.size, c.size, 0, nullptr, DI_NORMAL));
            EXPECT_TRUE(matchesGrid(canvas, 0, 0, grid(c.grid)));
        }
        DestroyIcon(icon);
    }
}

}  // namespace

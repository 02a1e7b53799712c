// Draws the program's images from the character grids in resources/images/.
//
//   make_images <grid dir> <output dir>          writes the images
//   make_images --check <grid dir> <image dir>   fails when the images there differ from the grids
//
// Writes list_images.bmp (bitmap 204) and its larger sizes list_images_20/24/32/48.bmp (bitmaps 205
// to 208, drawn from shapes), pelloran.ico (icon 128), divider.cur (cursor 202) and link.cur
// (cursor 203), each cursor at its grid's 32 pixels and, drawn from shapes, at 40, 48 and 64 (the
// sizes Windows asks for at 120, 144 and 192 DPI). The images are kept drawn in the source tree,
// so that a build needs no tool of its own (a cross-compiling consumer has no host compiler to run it with); the test run
// checks them against their grids with --check.
//
// Grid file format, one directive per line, '#' starts a comment line:
//     size W H                  image size in pixels
//     hotspot X Y               cursor hot spot (cursors only)
//     colour C none             character C is transparent
//     colour C RRGGBB [AA]      character C is that colour, AA its opacity (hex, default ff)
//     pixels                    followed by exactly H rows of exactly W characters
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Bitmap 204: the ten 16 x 16 images of the list control, left to right.
const char* const kListImages[] = {
    "list_0_sort_up.txt",     "list_1_sort_down.txt",   "list_2_check_clear.txt",
    "list_3_check_blue.txt",  "list_4_check_green.txt", "list_5_check_mixed.txt",
    "list_6_padlock.txt",     "list_7_paperclip.txt",   "list_8_frame_tick.txt",
    "list_9_frame_cross.txt",
};
// The larger sizes of bitmap 204 (bitmaps 205 to 208): the same ten pictures, drawn from shapes.
const int kLargerListSizes[] = {20, 24, 32, 48};
const char* const kIconImages[] = {"icon_48.txt", "icon_32.txt", "icon_16.txt"};
// The larger sizes of the cursors, drawn from shapes; the 32-pixel one is its grid.
const int kLargerCursorSizes[] = {40, 48, 64};

struct GridError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;  // a == 0: transparent
    bool operator==(const Pixel&) const = default;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::vector<Pixel>> rows;  // top row first
    std::optional<std::pair<int, int>> hotspot;
};

int hexByte(const std::string& text, size_t at, const std::string& where)
{
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            throw GridError(where + ": bad hex number");
        value = value * 16 + digit;
    }
    return value;
}

Pixel parseColour(const std::vector<std::string>& words, const std::string& where)
{
    if (words.size() == 1 && words[0] == "none")
        return Pixel{};
    if ((words.size() != 1 && words.size() != 2) || words[0].size() != 6)
        throw GridError(where + ": colour needs RRGGBB [AA] or none");
    Pixel p;
    p.r = static_cast<uint8_t>(hexByte(words[0], 0, where));
    p.g = static_cast<uint8_t>(hexByte(words[0], 2, where));
    p.b = static_cast<uint8_t>(hexByte(words[0], 4, where));
    int a = 255;
    if (words.size() == 2) {
        if (words[1].size() != 2)
            throw GridError(where + ": bad hex number");
        a = hexByte(words[1], 0, where);
    }
    if (a == 0)
        throw GridError(where + ": opacity must be 01..ff");
    p.a = static_cast<uint8_t>(a);
    return p;
}

int number(const std::string& word, const std::string& where)
{
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || word.empty())
        throw GridError(where + ": bad number '" + word + "'");
    return value;
}

Image readGrid(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw GridError("cannot read " + path.string());
    const std::string name = path.filename().string();
    Image image;
    std::map<char, Pixel> palette;
    bool sized = false, inPixels = false;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = name + ":" + std::to_string(lineNumber);
        if (inPixels) {
            if (line.empty())
                continue;
            if (static_cast<int>(line.size()) != image.width)
                throw GridError(where + ": row is " + std::to_string(line.size()) +
                                " wide, expected " + std::to_string(image.width));
            std::vector<Pixel> row;
            for (char c : line) {
                auto found = palette.find(c);
                if (found == palette.end())
                    throw GridError(where + ": character '" + std::string(1, c) +
                                    "' has no colour");
                row.push_back(found->second);
            }
            image.rows.push_back(std::move(row));
            continue;
        }
        std::istringstream split(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(split),
                                       std::istream_iterator<std::string>()};
        if (words.empty() || words[0][0] == '#')
            continue;
        if (words[0] == "size" && words.size() == 3) {
            image.width = number(words[1], where);
            image.height = number(words[2], where);
            sized = true;
        } else if (words[0] == "hotspot" && words.size() == 3) {
            image.hotspot = std::make_pair(number(words[1], where), number(words[2], where));
        } else if (words[0] == "colour" && words.size() >= 3 && words[1].size() == 1) {
            palette[words[1][0]] =
                parseColour(std::vector<std::string>(words.begin() + 2, words.end()), where);
        } else if (words.size() == 1 && words[0] == "pixels") {
            if (!sized)
                throw GridError(where + ": size must come before pixels");
            inPixels = true;
        } else {
            throw GridError(where + ": cannot read '" + line + "'");
        }
    }
    if (!sized || static_cast<int>(image.rows.size()) != image.height)
        throw GridError(name + ": expected " + (sized ? std::to_string(image.height) : "?") +
                        " rows, found " + std::to_string(image.rows.size()));
    return image;
}

void put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// BITMAPINFOHEADER.
Bytes infoHeader(int width, int height, int bits, uint32_t imageSize, uint32_t pixelsPerMetre,
                 uint32_t coloursUsed)
{
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, 0);  // BI_RGB
    put32(out, imageSize);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, coloursUsed);
    put32(out, 0);
    return out;
}

// One 24-bit bottom-up bitmap with the images side by side; transparency becomes magenta.
Bytes bmp24(const std::vector<Image>& images)
{
    const Pixel magenta{255, 0, 255, 255};
    const int height = images[0].height;
    int width = 0;
    for (const Image& image : images)
        width += image.width;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    Bytes data;
    for (int y = height - 1; y >= 0; --y) {
        size_t start = data.size();
        for (const Image& image : images) {
            for (const Pixel& p : image.rows[static_cast<size_t>(y)]) {
                if (p.a != 0 && p.a != 255)
                    throw GridError("list images must be fully opaque or fully transparent");
                if (p.a && p == magenta)
                    throw GridError("magenta is reserved for transparency in the list images");
                const Pixel& shown = p.a ? p : magenta;
                data.insert(data.end(), {shown.b, shown.g, shown.r});
            }
        }
        data.resize(start + stride, 0);
    }
    const Bytes info = infoHeader(width, height, 24, static_cast<uint32_t>(data.size()), 2835, 0);
    Bytes out{'B', 'M'};
    put32(out, static_cast<uint32_t>(14 + info.size() + data.size()));
    put16(out, 0);
    put16(out, 0);
    put32(out, static_cast<uint32_t>(14 + info.size()));
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// 1-bit mask, bottom-up, rows padded to 32 bits: 1 where the pixel is transparent.
Bytes andMask(const Image& image)
{
    const size_t stride = static_cast<size_t>((image.width + 31) / 32) * 4;
    Bytes data;
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < image.width; ++x)
            if (image.rows[static_cast<size_t>(y)][static_cast<size_t>(x)].a == 0)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        data.insert(data.end(), row.begin(), row.end());
    }
    return data;
}

// Icon image: BITMAPINFOHEADER of double height, BGRA pixels with straight alpha, AND mask.
Bytes dib32(const Image& image)
{
    Bytes out = infoHeader(image.width, image.height * 2, 32, 0, 0, 0);
    for (int y = image.height - 1; y >= 0; --y)
        for (const Pixel& p : image.rows[static_cast<size_t>(y)]) {
            if (p.a)
                out.insert(out.end(), {p.b, p.g, p.r, p.a});
            else
                out.insert(out.end(), {0, 0, 0, 0});
        }
    const Bytes mask = andMask(image);
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

// Monochrome cursor image: black and white palette, XOR bits, then the AND mask.
Bytes dib1(const Image& image)
{
    const size_t stride = static_cast<size_t>((image.width + 31) / 32) * 4;
    Bytes out = infoHeader(image.width, image.height * 2, 1, 0, 0, 2);
    out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const Pixel& p = image.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const bool black = p.r == 0 && p.g == 0 && p.b == 0;
            const bool white = p.r == 255 && p.g == 255 && p.b == 255;
            if ((p.a != 0 && p.a != 255) || (p.a && !black && !white))
                throw GridError("cursors are black, white and transparent only");
            if (p.a && p.r)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    const Bytes mask = andMask(image);
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

struct Entry {
    const Image* image;
    Bytes dib;
    uint32_t field1, field2;  // planes and bits (icon), or the hot spot (cursor)
};

// ICO (kind 1) or CUR (kind 2) file.
Bytes iconFile(uint32_t kind, const std::vector<Entry>& entries)
{
    Bytes out;
    put16(out, 0);
    put16(out, kind);
    put16(out, static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        out.push_back(static_cast<uint8_t>(e.image->width % 256));
        out.push_back(static_cast<uint8_t>(e.image->height % 256));
        out.push_back(0);
        out.push_back(0);
        put16(out, e.field1);
        put16(out, e.field2);
        put32(out, static_cast<uint32_t>(e.dib.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(e.dib.size());
    }
    for (const Entry& e : entries)
        out.insert(out.end(), e.dib.begin(), e.dib.end());
    return out;
}

// ---- The list's pictures at larger sizes ----------------------------------------------------------
// A 16-pixel grid cannot grow without blurring, so each picture is also described by a few shapes
// in the grid's coordinates (a pixel x spans x .. x + 1) that are drawn at any size: rectangles
// with edges rounded to whole pixels, and strokes whose pixels are those whose centre lies within
// half a line of the stroke. Lines are whole pixels thick, so nothing is stretched or blended.

struct Point {
    double x, y;
};

class Sketch {
public:
    // `grid` is the size of the grid the shapes' coordinates are in.
    explicit Sketch(int size, int grid = 16) : size_(size), scale_(size / static_cast<double>(grid))
    {
        image_.width = image_.height = size;
        image_.rows.assign(static_cast<size_t>(size),
                           std::vector<Pixel>(static_cast<size_t>(size)));
    }

    // A line of `weight` grid pixels is this many pixels thick.
    int thickness(double weight) const
    {
        const int t = static_cast<int>(weight * scale_ + 0.25);
        return t < 1 ? 1 : t;
    }
    int at(double grid) const { return static_cast<int>(grid * scale_ + 0.5); }

    void fill(int left, int top, int right, int bottom, Pixel colour)
    {
        for (int y = top < 0 ? 0 : top; y < bottom && y < size_; ++y)
            for (int x = left < 0 ? 0 : left; x < right && x < size_; ++x)
                image_.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = colour;
    }
    // The grid rectangle [x0, x1) x [y0, y1), filled.
    void rect(double x0, double y0, double x1, double y1, Pixel colour)
    {
        fill(at(x0), at(y0), at(x1), at(y1), colour);
    }
    // Its outline, `weight` grid pixels wide, inside the rectangle.
    void frame(double x0, double y0, double x1, double y1, double weight, Pixel colour)
    {
        const int l = at(x0), t = at(y0), r = at(x1), b = at(y1), w = thickness(weight);
        fill(l, t, r, t + w, colour);
        fill(l, b - w, r, b, colour);
        fill(l, t, l + w, b, colour);
        fill(r - w, t, r, b, colour);
    }
    // A polyline through grid points, `weight` grid pixels wide.
    void stroke(const std::vector<Point>& points, double weight, Pixel colour)
    {
        const double half = thickness(weight) / 2.0;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const Point centre{x + 0.5, y + 0.5};
                for (size_t i = 1; i < points.size(); ++i)
                    if (distance(centre, scaled(points[i - 1]), scaled(points[i])) <= half) {
                        image_.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = colour;
                        break;
                    }
            }
    }
    // A triangle pointing up (or down) with its apex row `rows` rows from its base, in the top
    // left corner as the sort indicators are.
    void sortTriangle(bool up, Pixel colour)
    {
        const int rows = at(4.0) + 1;
        for (int r = 0; r < rows; ++r) {
            const int y = up ? r : rows - 1 - r;
            fill(rows - 1 - r, y, rows + r, y + 1, colour);
        }
    }

    // The polygon through these grid points, its corners rounded to whole pixels, filled: the
    // pixels whose centre lies inside it.
    void polygon(const std::vector<Point>& corners, Pixel colour)
    {
        std::vector<Point> pixels;
        for (const Point& p : corners)
            pixels.push_back(Point{static_cast<double>(at(p.x)), static_cast<double>(at(p.y))});
        fillPolygon(pixels, colour);
    }
    // The polygon through these points in the image's pixels (a pixel x spans x .. x + 1).
    void fillPolygon(const std::vector<Point>& pixels, Pixel colour)
    {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                if (inside(pixels, Point{x + 0.5, y + 0.5}))
                    image_.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = colour;
    }
    // Every transparent pixel within `width` pixels of one of `colour` takes `edge`: across
    // sides only, or across corners too.
    void outline(Pixel colour, int width, bool corners, Pixel edge)
    {
        const std::vector<std::vector<Pixel>> before = image_.rows;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                if (before[static_cast<size_t>(y)][static_cast<size_t>(x)].a)
                    continue;
                for (int dy = -width; dy <= width; ++dy)
                    for (int dx = -width; dx <= width; ++dx) {
                        const int reach = corners ? std::max(std::abs(dx), std::abs(dy))
                                                  : std::abs(dx) + std::abs(dy);
                        const int nx = x + dx, ny = y + dy;
                        if (reach <= width && nx >= 0 && ny >= 0 && nx < size_ && ny < size_ &&
                            before[static_cast<size_t>(ny)][static_cast<size_t>(nx)] == colour)
                            image_.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = edge;
                    }
            }
    }

    Image take() { return std::move(image_); }

private:
    static bool inside(const std::vector<Point>& polygon, Point p)
    {
        bool in = false;
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const Point a = polygon[i], b = polygon[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                in = !in;
        }
        return in;
    }

    Point scaled(Point p) const { return Point{p.x * scale_, p.y * scale_}; }
    static double distance(Point p, Point a, Point b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = dx * dx + dy * dy;
        double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        return std::sqrt(ex * ex + ey * ey);
    }

    int size_;
    double scale_;
    Image image_;
};

Pixel rgb(uint32_t value)
{
    return Pixel{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                 static_cast<uint8_t>(value), 255};
}

// The colours of the 16-pixel grids (list_2 ... list_5 and the black pictures).
const Pixel kBoxFrame = rgb(0x31609f), kBoxCorner = rgb(0x9db3d3), kBoxShadow = rgb(0xdfe7f2),
            kBoxFace = rgb(0xf7f9fc), kBlueMark = rgb(0x1f4aa0), kGreenMark = rgb(0x1d8a2e),
            kSortGrey = rgb(0x8c8c8c), kBlack = rgb(0x000000);
const std::vector<Point> kTick = {{3.5, 7.0}, {6.5, 10.0}, {11.5, 5.0}};

// The check box of list_2: frame with softened corners, inner shadow along the top and left, face.
void checkBox(Sketch& s)
{
    const int l = s.at(1), t = s.at(1), r = s.at(14), b = s.at(14), w = s.thickness(1);
    s.fill(l, t, r, b, kBoxFace);
    s.fill(l, t, r, t + 2 * w, kBoxShadow);
    s.fill(l, t, l + 2 * w, b, kBoxShadow);
    s.frame(1, 1, 14, 14, 1, kBoxFrame);
    for (int x : {l, r - w})
        for (int y : {t, b - w})
            s.fill(x, y, x + w, y + w, kBoxCorner);
}

Image listPicture(int index, int size)
{
    Sketch s(size);
    switch (index) {
        case 0:  // sort up
        case 1:  // sort down
            s.sortTriangle(index == 0, kSortGrey);
            break;
        case 2:  // clear box
        case 3:  // ticked box
        case 4:  // ticked three-state box
        case 5:  // indeterminate three-state box
            checkBox(s);
            if (index == 3 || index == 4)
                s.stroke(kTick, 2, index == 3 ? kBlueMark : kGreenMark);
            if (index == 5) {
                s.stroke({{5.0, 4.0},
                          {6.0, 3.0},
                          {8.0, 3.0},
                          {9.5, 4.0},
                          {9.5, 5.0},
                          {8.0, 6.5},
                          {8.0, 8.5}},
                         2, kBlueMark);
                s.rect(7, 10, 9, 12, kBlueMark);
            }
            break;
        case 6:  // padlock
            s.frame(3, 7, 13, 15, 1, kBlack);
            s.stroke({{5.5, 7.0}, {5.5, 3.5}, {7.5, 1.5}, {8.5, 1.5}, {10.5, 3.5}, {10.5, 7.0}}, 1,
                     kBlack);
            s.rect(7, 9, 9, 13, kBlack);
            break;
        case 7:  // paper clip
            s.stroke({{5.5, 3.0},
                      {5.5, 12.5},
                      {6.5, 13.5},
                      {10.5, 13.5},
                      {11.5, 12.5},
                      {11.5, 1.5},
                      {10.5, 0.5},
                      {9.5, 0.5},
                      {8.5, 1.5},
                      {8.5, 10.0}},
                     1, kBlack);
            break;
        case 8:  // frame with a tick
            s.frame(1, 1, 14, 14, 1, kBlack);
            s.stroke(kTick, 2, kBlack);
            break;
        case 9:  // frame with a cross
            s.frame(1, 1, 14, 14, 1, kBlack);
            s.stroke({{4.5, 3.5}, {10.5, 9.5}}, 2, kBlack);
            s.stroke({{10.5, 3.5}, {4.5, 9.5}}, 2, kBlack);
            break;
        default:
            throw GridError("no picture " + std::to_string(index));
    }
    return s.take();
}

// ---- The cursors at larger sizes ------------------------------------------------------------------
// The shapes of cursor_divider.txt and cursor_link.txt in their 32-pixel grid's coordinates, drawn
// at `size`; the outline stays as thin as the scale allows, whole pixels wide.

const Pixel kWhite = rgb(0xffffff);

// A black bar with an arrow to each side, outlined in white across corners.
Image dividerCursor(int size)
{
    Sketch s(size, 32);
    const int line = s.thickness(1);
    const int barLeft = s.at(14), barRight = s.at(17), shaft = s.at(15);
    s.fill(barLeft, s.at(6), barRight, s.at(25), kBlack);
    s.fill(s.at(4), shaft, barLeft + barRight - s.at(4), shaft + line, kBlack);
    // The heads' tips on the shaft's middle, their backs whole rows above and below it; the right
    // head is the left one mirrored about the bar.
    const double middle = shaft + line / 2.0;
    const double top = std::round(middle - 4.5 * size / 32.0), bottom = 2 * middle - top;
    const double back = s.at(9), tip = s.at(4), mirror = barLeft + barRight;
    s.fillPolygon({{back, top}, {back, bottom}, {tip, middle}}, kBlack);
    s.fillPolygon({{mirror - back, top}, {mirror - back, bottom}, {mirror - tip, middle}}, kBlack);
    s.outline(kBlack, line, true, kWhite);
    Image image = s.take();
    image.hotspot = std::make_pair((barLeft + barRight - 1) / 2, (2 * shaft + line - 1) / 2);
    return image;
}

// A white pointing hand: its outline in black across sides, black lines between the fingers.
Image linkCursor(int size)
{
    Sketch s(size, 32);
    const int line = s.thickness(1);
    s.polygon({{5, 1},
               {7, 1},
               {7, 6},
               {10, 6},
               {10, 7},
               {13, 7},
               {13, 8},
               {16, 8},
               {16, 15},
               {15, 15},
               {15, 17},
               {14, 17},
               {14, 19},
               {6, 19},
               {1, 10},
               {3, 10},
               {5, 12}},
              kWhite);
    s.outline(kWhite, line, false, kBlack);
    for (const auto& [x, top] : {std::pair{7, 6}, std::pair{10, 7}, std::pair{13, 8}})
        s.fill(s.at(x), s.at(top), s.at(x) + line, s.at(10), kBlack);
    Image image = s.take();
    image.hotspot = std::make_pair(s.at(6), s.at(1) - line);
    return image;
}

std::map<std::string, Bytes> drawAll(const fs::path& source)
{
    std::map<std::string, Bytes> files;
    std::vector<Image> list;
    for (const char* name : kListImages) {
        list.push_back(readGrid(source / name));
        if (list.back().width != 16 || list.back().height != 16)
            throw GridError(std::string(name) + ": list images are 16 x 16");
    }
    files["list_images.bmp"] = bmp24(list);
    for (int size : kLargerListSizes) {
        std::vector<Image> larger;
        for (size_t index = 0; index < std::size(kListImages); ++index)
            larger.push_back(listPicture(static_cast<int>(index), size));
        files["list_images_" + std::to_string(size) + ".bmp"] = bmp24(larger);
    }

    std::vector<Image> icons;
    for (const char* name : kIconImages)
        icons.push_back(readGrid(source / name));
    std::vector<Entry> iconEntries;
    for (const Image& icon : icons)
        iconEntries.push_back(Entry{&icon, dib32(icon), 1, 32});
    files["pelloran.ico"] = iconFile(1, iconEntries);

    const std::pair<const char*, const char*> cursors[] = {{"divider.cur", "cursor_divider.txt"},
                                                           {"link.cur", "cursor_link.txt"}};
    for (const auto& [target, name] : cursors) {
        std::vector<Image> sizes{readGrid(source / name)};
        if (!sizes.front().hotspot || sizes.front().width != 32 || sizes.front().height != 32)
            throw GridError(std::string(name) + ": a cursor is 32 x 32 with a hotspot");
        for (int size : kLargerCursorSizes)
            sizes.push_back(target == std::string("divider.cur") ? dividerCursor(size)
                                                                 : linkCursor(size));
        std::vector<Entry> entries;
        for (const Image& cursor : sizes)
            entries.push_back(Entry{&cursor, dib1(cursor),
                                    static_cast<uint32_t>(cursor.hotspot->first),
                                    static_cast<uint32_t>(cursor.hotspot->second)});
        files[target] = iconFile(2, entries);
    }
    return files;
}

std::optional<Bytes> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int usage()
{
    std::fprintf(stderr,
                 "usage: make_images <grid dir> <output dir>\n"
                 "       make_images --check <grid dir> <image dir>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check)
        return usage();
    const fs::path grids = argv[check ? 2 : 1];
    const fs::path images = argv[check ? 3 : 2];
    try {
        const std::map<std::string, Bytes> files = drawAll(grids);
        if (check) {
            int stale = 0;
            for (const auto& [name, bytes] : files) {
                if (readFile(images / name) != bytes) {
                    std::fprintf(stderr, "make_images: %s does not match its grids\n",
                                 (images / name).string().c_str());
                    ++stale;
                }
            }
            if (stale)
                std::fprintf(stderr, "make_images: draw them anew with the update_images target\n");
            return stale ? 1 : 0;
        }
        fs::create_directories(images);
        for (const auto& [name, bytes] : files) {
            std::ofstream out(images / name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out)
                throw GridError("cannot write " + (images / name).string());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_images: %s\n", e.what());
        return 1;
    }
    return 0;
}

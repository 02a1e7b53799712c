// Draws the program's images from the character grids in resources/images/.
//
//   make_images <grid dir> <output dir>          writes the images
//   make_images --check <grid dir> <image dir>   fails when the images there differ from the grids
//
// Writes list_images.bmp (bitmap 204), pelloran.ico (icon 128), divider.cur (cursor 202) and
// link.cur (cursor 203). The images are kept drawn in the source tree, so that a build needs no
// tool of its own (a cross-compiling consumer has no host compiler to run it with); the test run
// checks them against their grids with --check.
//
// Grid file format, one directive per line, '#' starts a comment line:
//     size W H                  image size in pixels
//     hotspot X Y               cursor hot spot (cursors only)
//     colour C none             character C is transparent
//     colour C RRGGBB [AA]      character C is that colour, AA its opacity (hex, default ff)
//     pixels                    followed by exactly H rows of exactly W characters
#include <array>
#include <cstdint>
#include <cstdio>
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
const char* const kIconImages[] = {"icon_48.txt", "icon_32.txt", "icon_16.txt"};
const std::pair<const char*, const char*> kCursors[] = {{"divider.cur", "cursor_divider.txt"},
                                                        {"link.cur", "cursor_link.txt"}};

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

    std::vector<Image> icons;
    for (const char* name : kIconImages)
        icons.push_back(readGrid(source / name));
    std::vector<Entry> iconEntries;
    for (const Image& icon : icons)
        iconEntries.push_back(Entry{&icon, dib32(icon), 1, 32});
    files["pelloran.ico"] = iconFile(1, iconEntries);

    for (const auto& [target, name] : kCursors) {
        const Image cursor = readGrid(source / name);
        if (!cursor.hotspot)
            throw GridError(std::string(name) + ": a cursor needs a hotspot");
        files[target] =
            iconFile(2, {Entry{&cursor, dib1(cursor), static_cast<uint32_t>(cursor.hotspot->first),
                               static_cast<uint32_t>(cursor.hotspot->second)}});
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

// Reads the character grids that the program's images are drawn from, so that the tests can
// compare what Windows loads from the resources with the source art, pixel by pixel.
// Colours are 0x00RRGGBB; transparent pixels are kTransparent.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gridimage {

inline constexpr std::uint32_t kTransparent = 0xFFFFFFFFu;

struct GridImage {
    int width = 0;
    int height = 0;
    int hotspotX = -1;
    int hotspotY = -1;
    std::vector<std::uint32_t> pixels;  // row by row, top row first

    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Returns an image with width 0 when the file is missing or malformed.
inline GridImage readGrid(const std::string& path)
{
    GridImage image;
    std::ifstream in(path);
    std::map<char, std::uint32_t> palette;
    std::string line;
    bool inPixels = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inPixels) {
            if (line.empty())
                continue;
            if (static_cast<int>(line.size()) != image.width)
                return {};
            for (char c : line) {
                auto found = palette.find(c);
                if (found == palette.end())
                    return {};
                image.pixels.push_back(found->second);
            }
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            words >> image.width >> image.height;
        } else if (word == "hotspot") {
            words >> image.hotspotX >> image.hotspotY;
        } else if (word == "colour") {
            std::string name, value;
            words >> name >> value;
            palette[name[0]] = value == "none" ? kTransparent : std::stoul(value, nullptr, 16);
        } else if (word == "pixels") {
            inPixels = true;
        }
    }
    if (image.width <= 0 || static_cast<int>(image.pixels.size()) != image.width * image.height)
        return {};
    return image;
}

}  // namespace gridimage

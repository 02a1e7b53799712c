#pragma once
// Canvas: a top-down 32-bit bitmap selected into a memory DC, whose pixels tests read back, and
// closeTo for colours that pass through a gradient or a blend. Filled with magenta unless told
// otherwise, so that anything a painting leaves untouched stands out.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "winlayer/Handles.h"

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 0, 255))
        : width_(width), height_(height), memory_(nullptr)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<std::uint32_t*>(bits);
        if (!memory_ || !bitmap_)
            return;
        previous_ = SelectObject(memory_.get(), bitmap_.get());
        for (int i = 0; i < width * height; ++i)
            bits_[i] = rgb(fill);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas()
    {
        if (previous_ != nullptr)
            SelectObject(memory_.get(), previous_);
    }

    bool ok() const { return bits_ != nullptr && previous_ != nullptr; }
    HDC dc() const { return memory_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel as 0x00RRGGBB, the layout of the bitmap and of the image grids.
    std::uint32_t pixel(int x, int y) const
    {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFFu;
    }
    COLORREF at(int x, int y) const
    {
        const std::uint32_t p = pixel(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    static std::uint32_t rgb(COLORREF c)
    {
        return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) |
               GetBValue(c);
    }

    // Whether the rectangles at the same place in both canvases hold the same pixels.
    bool sameAs(const Canvas& other, const RECT& r) const
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (at(x, y) != other.at(x, y))
                    return false;
        return true;
    }
    int count(const RECT& r, COLORREF colour) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += at(x, y) == colour;
        return n;
    }

    // With PAINT_TEST_SHOTS set to a directory, keeps the picture there as <name>.bmp to be looked at.
    void keep(const std::string& name) const
    {
        char dir[MAX_PATH];
        const DWORD length = GetEnvironmentVariableA("PAINT_TEST_SHOTS", dir, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        GdiFlush();
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof(info);
        info.biWidth = width_;
        info.biHeight = -height_;
        info.biPlanes = 1;
        info.biBitCount = 32;
        const DWORD size = static_cast<DWORD>(width_ * height_ * 4);
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + size;
        std::ofstream out(std::string(dir) + "/" + name + ".bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof(file));
        out.write(reinterpret_cast<const char*>(&info), sizeof(info));
        out.write(reinterpret_cast<const char*>(bits_), size);
    }

private:
    int width_;
    int height_;
    winlayer::MemoryDC memory_;
    winlayer::Bitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

inline bool closeTo(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

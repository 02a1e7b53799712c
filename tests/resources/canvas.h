// A 32-bit top-down memory bitmap with a DC, filled with one colour, whose pixels the tests read
// back as 0x00RRGGBB.
#pragma once

#include <windows.h>

#include <cstdint>

// Owns both GDI handles, so it can't be copied. Creation may fail, so check ok() before drawing or
// reading pixels.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background) : width_(width), height_(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height stores the top row first, which is why pixel() can index by y * width_
        // + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        if (dc_ && bitmap_) {
            old_ = SelectObject(dc_, bitmap_);
            for (int i = 0; i < width * height; ++i)
                bits_[i] = rgb(background);
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas()
    {
        // DeleteObject fails on a bitmap still selected into a DC, so the old one goes back first.
        if (old_)
            SelectObject(dc_, old_);
        if (bitmap_)
            DeleteObject(bitmap_);
        if (dc_)
            DeleteDC(dc_);
    }

    bool ok() const { return bits_ != nullptr && old_ != nullptr; }
    HDC dc() const { return dc_; }
    // Pixel at x, y as 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const
    {
        // GDI may batch drawing calls; flushing finishes them before the memory is read directly.
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFFu;
    }
    static std::uint32_t rgb(COLORREF c)
    {
        // COLORREF keeps red in the low byte, so red and blue swap places: RGB(10, 200, 30) is
        // 0x1EC80A and becomes 0x0AC81E.
        return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) |
               GetBValue(c);
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

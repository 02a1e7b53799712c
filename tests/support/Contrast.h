#pragma once
// WCAG's relative luminance and contrast ratio of colours, and the colour of a text as painted:
// the pixel that stands out most from its ground.
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "tests/support/Canvas.h"

inline double luminance(COLORREF c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
           0.0722 * channel(GetBValue(c));
}

inline double contrast(COLORREF a, COLORREF b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return ((std::max)(la, lb) + 0.05) / ((std::min)(la, lb) + 0.05);
}

// The colour in the rectangle that stands out most from the ground: a text's full colour.
inline COLORREF strongestAgainst(const Canvas& canvas, const RECT& r, COLORREF ground)
{
    COLORREF best = ground;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (contrast(canvas.at(x, y), ground) > contrast(best, ground))
                best = canvas.at(x, y);
    return best;
}

inline COLORREF strongestAgainst(const Canvas& canvas, COLORREF ground)
{
    return strongestAgainst(canvas, RECT{0, 0, canvas.width(), canvas.height()}, ground);
}

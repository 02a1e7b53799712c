#pragma once
// Real input for the GUI tests: the pointer is moved and the buttons and keys are pressed through
// SendInput, which Wine passes through the X server, so the target sees the messages a user's
// hardware would produce, with their key states and double-click timing.
#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <vector>

#include "tests/support/Driver.h"
#include "winlayer/Handles.h"

namespace realinput {

// Keeps this thread's windows answering while another process (or this one) handles the input.
inline void pump() { driver::pumpMessages(); }
inline void settle(DWORD ms) { driver::pumpFor(ms); }

inline void sendMouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Moves the pointer as a mouse would, with a WM_MOUSEMOVE for the window under it.
inline void moveTo(POINT screen)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    settle(60);
}

// One click at a screen point. The pause after it is longer than the double-click time, so the
// next click at the same place is a click of its own.
inline void click(POINT screen)
{
    moveTo(screen);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    settle(30);
    sendMouse(MOUSEEVENTF_LEFTUP);
    settle(GetDoubleClickTime() + 150);
}

// Moves the pointer in small steps, as a hand would, so a drag sees every place on the way.
inline void glide(POINT from, POINT to)
{
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
        moveTo(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    settle(250);
}

// A press at `from` and a glide with the left button down to `to`; the button stays down.
inline void pressAndGlide(POINT from, POINT to)
{
    moveTo(from);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    settle(100);
    glide(from, to);
}

inline void key(WORD virtualKey)
{
    INPUT input[2]{};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = virtualKey;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    settle(250);
}

// A key pressed while the modifiers (VK_CONTROL, VK_SHIFT) are held, released in reverse order.
inline void chord(std::initializer_list<WORD> held, WORD virtualKey)
{
    std::vector<INPUT> input;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = flags;
        input.push_back(i);
    };
    for (WORD vk : held)
        add(vk, 0);
    add(virtualKey, 0);
    add(virtualKey, KEYEVENTF_KEYUP);
    for (auto vk = std::rbegin(held); vk != std::rend(held); ++vk)
        add(*vk, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
    settle(250);
}

// The list's row and header height: the height of "Height" in the message font, plus 6.
inline int listRowHeight()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    winlayer::Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    winlayer::WindowDC screen(nullptr);
    winlayer::SelectObjectGuard select(screen.get(), font.get());
    SIZE size{};
    if (!GetTextExtentPoint32W(screen.get(), L"Height", 6, &size))
        return 0;
    return size.cy + 6;
}

// Screen point of a client point of a window.
inline POINT onScreen(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

// A list on the screen, laid out as the tag editor's: a 21-pixel check-box column, then the names.
// Its points are addressed by row and by the client x of a column.
struct ListOnScreen {
    HWND window;
    int rowHeight;
    POINT cell(int row, int x) const
    {
        return onScreen(window, x, rowHeight * (row + 1) + rowHeight / 2);
    }
    POINT box(int row) const { return cell(row, 10); }
    POINT name(int row) const { return cell(row, 21 + 30); }
    POINT header(int x) const { return onScreen(window, x, rowHeight / 2); }
};

}  // namespace realinput

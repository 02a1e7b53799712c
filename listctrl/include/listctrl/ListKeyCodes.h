#pragma once
// The virtual-key codes the list reacts to, under names of its own so that the portable code needs
// no <windows.h>; the values are Win32's.
#include <cstdint>

namespace listctrl {

/// Tab key.
inline constexpr uint32_t LVK_TAB = 0x09;
/// Esc key.
inline constexpr uint32_t LVK_ESCAPE = 0x1B;
/// Space key.
inline constexpr uint32_t LVK_SPACE = 0x20;
/// Page Up key.
inline constexpr uint32_t LVK_PRIOR = 0x21;
/// Page Down key.
inline constexpr uint32_t LVK_NEXT = 0x22;
/// End key.
inline constexpr uint32_t LVK_END = 0x23;
/// Home key.
inline constexpr uint32_t LVK_HOME = 0x24;
/// Left arrow key.
inline constexpr uint32_t LVK_LEFT = 0x25;
/// Up arrow key.
inline constexpr uint32_t LVK_UP = 0x26;
/// Right arrow key.
inline constexpr uint32_t LVK_RIGHT = 0x27;
/// Down arrow key.
inline constexpr uint32_t LVK_DOWN = 0x28;
/// The A key (Ctrl+A selects everything).
inline constexpr uint32_t LVK_A = 0x41;

}  // namespace listctrl

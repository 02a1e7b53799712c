// The layout reader: whatever it reads from any text, the text composed from it reads back as the
// same layout and composes to the same text, and a frame read from it is placed at least as large
// as the minimum and, where it fits, inside the work area.
#include "DialogLayout.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelloran;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DialogLayout layout = parseLayout(bytes);
    const std::string text = composeLayout(layout);
    FUZZ_CHECK(parseLayout(text) == layout);
    FUZZ_CHECK(composeLayout(parseLayout(text)) == text);
    if (layout.window) {
        const ScreenRect area{0, 0, 1024, 738};
        const ScreenRect placed = placedFrame(*layout.window, 300, 200, area);
        FUZZ_CHECK(placed.width() >= 300 && placed.height() >= 200);
        FUZZ_CHECK(placed.left >= 0 && placed.top >= 0 && placed.right <= 1024 &&
                   placed.bottom <= 738);
    }
    return 0;
}

// The converter between the store's UTF-8 and the windows' UTF-16: any bytes become UTF-16 without
// a lone surrogate; converting back gives valid UTF-8 that converts to the same UTF-16 again; valid
// UTF-16 survives the round trip unchanged.
#include "FuzzCheck.h"
#include "tagstore/TextConverter.h"

#include <cstdint>
#include <string>

namespace {

bool pairedSurrogates(const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& converter = tagstore::textConverter();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = converter.toUtf16(bytes);
    FUZZ_CHECK(pairedSurrogates(wide));
    const std::string back = converter.toUtf8(wide);
    FUZZ_CHECK(converter.toUtf16(back) == wide);
    FUZZ_CHECK(converter.toUtf8(converter.toUtf16(back)) == back);

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::u16string again = converter.toUtf16(converter.toUtf8(units));
    FUZZ_CHECK(pairedSurrogates(again));
    if (pairedSurrogates(units))
        FUZZ_CHECK(again == units);
    return 0;
}

#include "tagstore/TextConverter.h"

#include <cstdint>

namespace tagstore {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Expects at most U+10FFFF. U+1F600 less 0x10000 is 0xF600; its upper ten bits are 0x3D and its
// lower ten 0x200, giving D83D DE00.
void appendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// U+20AC takes the three-byte branch: 0x2, 0x02 and 0x2C become E2 82 AC. A surrogate would be
// encoded like any other value here, so callers must replace it first.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// What a lead byte promises: the sequence length, its payload bits and the range allowed for the
// second byte, which is where overlong forms, surrogates and code points above U+10FFFF are refused.
struct LeadByte {
    int length = 0;  // 0: the byte cannot start a sequence
    char32_t bits = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
};

LeadByte classifyLead(std::uint8_t b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {2, char32_t(b & 0x1F)};
    if (b == 0xE0)
        return {3, char32_t(b & 0x0F), 0xA0, 0xBF};
    // Must stay ahead of the E1 to EF test, which also covers ED; otherwise ED A0 80 would decode
    // to the surrogate U+D800.
    if (b == 0xED)
        return {3, char32_t(b & 0x0F), 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, char32_t(b & 0x0F)};
    if (b == 0xF0)
        return {4, char32_t(b & 0x07), 0x90, 0xBF};
    if (b == 0xF4)
        return {4, char32_t(b & 0x07), 0x80, 0x8F};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, char32_t(b & 0x07)};
    return {};
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string TextConverter::toUtf16(std::string_view utf8) const
{
    std::u16string out;
    // One unit per byte is an upper bound: even four bytes give only two units, and each U+FFFD
    // uses up at least one byte.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const LeadByte form = classifyLead(lead);
        if (form.length == 0) {
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        char32_t codePoint = form.bits;
        std::uint8_t low = form.secondLow;
        std::uint8_t high = form.secondHigh;
        int taken = 1;
        while (taken < form.length && i + taken < utf8.size()) {
            const auto next = static_cast<std::uint8_t>(utf8[i + taken]);
            if (next < low || next > high)
                break;
            codePoint = (codePoint << 6) | (next & 0x3F);
            // The narrowed range applies to the second byte alone; later ones may be anything from
            // 80 to BF.
            low = 0x80;
            high = 0xBF;
            ++taken;
        }
        // A broken sequence gives one U+FFFD for the bytes accepted so far. For E2 82 followed by
        // x, taken is 2, and x is left to be read as its own character.
        appendUtf16(out, taken == form.length ? codePoint : replacementCharacter);
        i += taken;
    }
    return out;
}

std::string TextConverter::toUtf8(std::u16string_view utf16) const
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 unit on Windows");

std::wstring TextConverter::toWide(std::string_view utf8) const
{
    const std::u16string text = toUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string TextConverter::toUtf8(std::wstring_view utf16) const
{
    const std::u16string text(utf16.begin(), utf16.end());
    return toUtf8(std::u16string_view(text));
}
#endif

namespace {
// Stateless, so it is constant-initialised: it exists before any code of the program runs.
const TextConverter processConverter{};
}  // namespace

const TextConverter& textConverter() { return processConverter; }

}  // namespace tagstore

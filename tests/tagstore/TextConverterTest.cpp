/*
 * Checks conversion between UTF-8 and UTF-16 in both directions through tables of input and
 * expected output. Neither direction fails on bad input: it puts U+FFFD in place of what it cannot
 * read and goes on with the text after it. Valid text must come back unchanged from a round trip.
 * The wide-character overloads are checked only on Windows, where wchar_t holds UTF-16 units.
 */
#include "tagstore/TextConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tagstore;

// A cut-off `E2 82` is one bad part and gives one mark, while in `E0 80 AF` the 80 cannot follow
// E0, so each of the three bytes gives its own. Literals are split where a hex digit would follow
// an escape: `\x80b` would be read as one number.
struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u16string expected;
};

// Each maximal ill-formed subpart becomes one U+FFFD; the bytes after it are read afresh.
const Utf8Case utf8Cases[] = {
    {"ascii", "urgent", u"urgent"},
    {"empty", "", u""},
    {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
    {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
    {"four-byte to a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"latin-1 byte", "caf\xE9", u"caf\uFFFD"},
    {"latin-1 byte before ascii", "caf\xE9s", u"caf\uFFFDs"},
    {"lone continuation",
     "a\x80"
     "b",
     u"a\uFFFDb"},
    {"two continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
    {"truncated three-byte at end", "a\xE2\x82", u"a\uFFFD"},
    {"truncated four-byte before ascii", "\xF0\x9F\x98z", u"\uFFFDz"},
    {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"never a lead byte", "\xFF\xFEname", u"\uFFFD\uFFFDname"},
    {"byte-order mark is text", "\xEF\xBB\xBFx", u"\uFEFFx"},
};

TEST(TextConverter, DecodesUtf8AndReplacesEachInvalidSequence)
{
    for (const Utf8Case& c : utf8Cases)
        EXPECT_EQ(textConverter().toUtf16(c.bytes), c.expected) << c.what;
}

struct Utf16Case {
    const char* what;
    std::u16string text;
    std::string expected;
};

// In the last row the first high surrogate has no partner and becomes EF BF BD; the second pairs
// with DE00 to make U+1F600, written in four bytes.
const Utf16Case utf16Cases[] = {
    {"ascii", u"later:friday", "later:friday"},
    {"bmp", u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
    {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"lone high at end", u"a\xD83D", "a\xEF\xBF\xBD"},
    {"lone high before text", std::u16string(u"\xD83D") + u"b",
     "\xEF\xBF\xBD"
     "b"},
    {"lone low", std::u16string(u"\xDE00") + u"b",
     "\xEF\xBF\xBD"
     "b"},
    {"low before high", std::u16string(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"two highs then low", std::u16string(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
};

TEST(TextConverter, EncodesUtf16AndReplacesEachUnpairedSurrogate)
{
    for (const Utf16Case& c : utf16Cases)
        EXPECT_EQ(textConverter().toUtf8(std::u16string_view(c.text)), c.expected) << c.what;
}

TEST(TextConverter, ValidTextRoundTrips)
{
    const std::string text = "a:1 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF";
    EXPECT_EQ(textConverter().toUtf8(std::u16string_view(textConverter().toUtf16(text))), text);
}

#ifdef _WIN32
TEST(TextConverter, WideOverloadsMatchTheUtf16Ones)
{
    EXPECT_EQ(textConverter().toWide("caf\xE9"), std::wstring(L"caf\uFFFD"));
    EXPECT_EQ(textConverter().toUtf8(std::wstring_view(L"\xD83D"
                                                       L"x")),
              "\xEF\xBF\xBDx");
}
#endif

}  // namespace

/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions. Well-formed text must come
 * back unchanged, while malformed input is replaced by U+FFFD and reported through the lossless
 * flag.
 */
#include "host/Utf16.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zx {
namespace {

TEST(Utf16Test, RoundTripsEveryKindOfCharacter) {
    // The text with a zero byte is given its length, as it would otherwise end at that byte. The
    // zombie lies above U+FFFF and takes two UTF-16 units.
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"", u""},
        {"abc", u"abc"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"é", u"\u00E9"},
        {"좀비", u"\uC880\uBE44"},
        {"🧟", u"\U0001F9DF"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& [utf8, utf16] : cases) {
        bool lossless = false;
        EXPECT_EQ(Utf16::fromUtf8(utf8, &lossless), utf16) << utf8;
        EXPECT_TRUE(lossless) << utf8;
        EXPECT_EQ(Utf16::toUtf8(utf16, &lossless), utf8) << utf8;
        EXPECT_TRUE(lossless) << utf8;
    }
}

TEST(Utf16Test, MalformedUtf8BecomesReplacementCharacters) {
    // Some literals are split in two because a hex escape would otherwise take the following "b"
    // or "a" as another digit.
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                   // never a lead byte
        {"\x80", u"\uFFFD"},             // lone continuation
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},     // an encoded surrogate (modified UTF-8)
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // above U+10FFFF
        {"\xEC\xA2", u"\uFFFD"},         // cut short at the end
        {"\xEC\xA2"
         "a",
         u"\uFFFDa"}, // cut short: the next character survives
    };
    for (const auto& [utf8, utf16] : cases) {
        // Starts as true, so a conversion that never writes the flag fails the test.
        bool lossless = true;
        EXPECT_EQ(Utf16::fromUtf8(utf8, &lossless), utf16);
        EXPECT_FALSE(lossless);
    }
}

TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
    bool lossless = true;
    // 0xD83E is the first half of a pair whose second half is missing; the "b" after it must
    // survive.
    EXPECT_EQ(Utf16::toUtf8(std::u16string(u"a") + char16_t(0xD83E) + u"b", &lossless),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(Utf16::toUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

} // namespace
} // namespace zx

#include "engine/base/Utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zx {
namespace {

// Where each character starts and what it reads as: labels break words
// between characters and pick fonts by what the characters are.
TEST(Utf8Test, StepsCharacterByCharacterThroughGoodAndBrokenText) {
    struct Case {
        std::string text;
        std::vector<char32_t> read;
        std::vector<std::size_t> ends;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"a\xEC\xA2\x80\xF0\x9F\xA7\x9F", {U'a', 0xC880, 0x1F9DF}, {1, 4, 8}, true},
        {"\xEC\xA2"
         "a",
         {0xFFFD, U'a'},
         {2, 3},
         false},                                       // cut short: 'a' survives
        {"\xC0\xAF", {0xFFFD, 0xFFFD}, {1, 2}, false}, // overlong: byte by byte
        {"\xED\xA0\x80", {0xFFFD}, {3}, false},        // an encoded surrogate
        {"\xFF", {0xFFFD}, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> read;
        std::vector<std::size_t> ends;
        bool ok = true;
        for (std::size_t i = 0; i < c.text.size();) {
            read.push_back(decodeUtf8(c.text, i, ok));
            ends.push_back(i);
        }
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(Utf8Test, CodePointsWithoutAUtf8FormAreWrittenAsReplacements) {
    std::string out;
    appendUtf8(out, U'z');
    appendUtf8(out, 0xD800);
    appendUtf8(out, 0x110000);
    appendUtf8(out, 0x10FFFF);
    EXPECT_EQ(out, "z\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

} // namespace
} // namespace zx

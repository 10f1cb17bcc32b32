#include "game/app/Commons.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

using test::GameFixture;

class CommonsTest : public GameFixture {};

TEST(CommonsConversions, StringToIntParsesLikeTheUsualDecimalReader) {
    struct Case {
        const char* text;
        int expected;
    };
    // Leading spaces and a sign are accepted, and reading stops at the first character that is no
    // digit, so "12 34" gives 12. Text without a number gives 0, and a number too large for int
    // stops at INT_MAX or INT_MIN instead of wrapping round.
    for (const Case c : {Case{"42", 42}, Case{"  -17xyz", -17}, Case{"+8", 8}, Case{"abc", 0},
                         Case{"", 0}, Case{"12 34", 12}, Case{"99999999999999999999", INT_MAX},
                         Case{"-99999999999999999999", INT_MIN}, Case{"-2147483648", INT_MIN}}) {
        EXPECT_EQ(Commons::StringToInt(c.text), c.expected) << c.text;
    }
}

TEST(CommonsConversions, NumbersPrintAsWholeNumbersWithGroupedThousands) {
    EXPECT_EQ(Commons::IntToString(-5), "-5");
    // Rounds to the nearest whole number; cutting off the fraction would give 85.
    EXPECT_EQ(Commons::DoubleToString(85.71), "86");
    struct Case {
        double value;
        const char* expected;
    };
    // The last value is beyond the range of a 32-bit int, so the grouping must not pass through
    // one.
    for (const Case c : {Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                         Case{0, "0"}, Case{900000000000.0, "900,000,000,000"}}) {
        EXPECT_EQ(Commons::FormatWithCommas(c.value), c.expected);
    }
}

TEST(CommonsDictionary, MissingOrWrongKindGivesTheFallbacks) {
    RefPtr<Dictionary> d = Dictionary::create();
    Commons::SetStringForDictionary("nCoin", "12", d);
    // A missing int reads as -1, not 0, so a caller can tell it from a stored zero; a missing
    // double reads as 0.0 and gives no such sign.
    EXPECT_EQ(Commons::GetIntFromDictionary("missing", d), -1);
    EXPECT_EQ(Commons::GetIntFromDictionary("nCoin", d), -1); // a text is not an int
    EXPECT_EQ(Commons::GetDoubleFromDictionary("missing", d), 0.0);
    EXPECT_FALSE(Commons::GetBoolFromDictionary("missing", d));
    EXPECT_EQ(Commons::GetStringFromDictionary("missing", d), "");
    EXPECT_EQ(Commons::GetArrayFromDictionary("nCoin", d), nullptr);
    // A null dictionary is treated like one without the key.
    EXPECT_EQ(Commons::GetIntFromDictionary("x", nullptr), -1);
}

TEST(CommonsDictionary, NumberSettersStoreIntegerAndDoubleTogether) {
    RefPtr<Dictionary> d = Dictionary::create();
    Commons::SetDoubleForDictionary("nCoin", -85.7, d);
    // The int is cut towards zero: -85.7 gives -85, where rounding or flooring would give -86.
    EXPECT_EQ(Commons::GetIntFromDictionary("nCoin", d), -85);
    EXPECT_DOUBLE_EQ(Commons::GetDoubleFromDictionary("nCoin", d), -85.7);
    Commons::SetIntForDictionary("nCoin", 3, d); // replaces
    // Setting the int also replaces the double, so the old -85.7 must not show through.
    EXPECT_DOUBLE_EQ(Commons::GetDoubleFromDictionary("nCoin", d), 3.0);
}

TEST_F(CommonsTest, GetRandomStaysInRangeAndReseedsEveryCall) {
    for (int i = 0; i < 50; ++i) {
        // The flag chooses where the range starts: false gives 1 to n, true gives 0 to n - 1. With
        // n = 1 each has a single possible result.
        EXPECT_EQ(Commons::GetRandom(false, 1), 1);
        EXPECT_EQ(Commons::GetRandom(true, 1), 0);
    }
    // A seed taken from the clock's second alone would repeat the same number 200 times, and this
    // set would end with one entry.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) { // all within one second of the virtual clock
        const int r = Commons::GetRandom(false, 4);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 4);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 4u);                // the counter makes each seed differ
    EXPECT_EQ(Commons::GetRandom(true, 0), 0); // guarded, never a division by zero
}

TEST_F(CommonsTest, HostWrappersReturnTheirPresetsWhenTheHostIsUnreachable) {
    host.setUnreachable();
    // The result is an empty text, not the key, so a caller cannot count on seeing the key in its
    // place.
    EXPECT_EQ(Commons::GetStringFromKey("notice", "notice"), "");
    EXPECT_EQ(Commons::GetLanguage(), "en");
    EXPECT_EQ(Commons::GetLanguageDetail(), "en");
    EXPECT_EQ(Commons::getDayMMdd(), 0);
    EXPECT_EQ(Commons::getTimeHHMM(), 0);
    EXPECT_EQ(Commons::Encode_data("x"), "");
    EXPECT_EQ(Commons::Decode_data("x"), "");
    Commons::LocalPush(10, "hi"); // skipped, no crash
    // Having no host at all must give the same preset as a host that does not answer.
    Commons::AttachHost(nullptr);
    EXPECT_EQ(Commons::GetLanguage(), "en");
}

TEST_F(CommonsTest, HostWrappersPassTheirArgumentsAsTexts) {
    host.answers["getDayMMdd"] = "1225";
    // The host answers in text, and the wrapper turns it into a number.
    EXPECT_EQ(Commons::getDayMMdd(), 1225);
    Commons::LocalPush(10200, "chest");
    Commons::LogEvent("DAY_COUNT", "0");
    ASSERT_EQ(host.callsOf("localpush").size(), 1u);
    // The delay was passed as an int but reaches the host as the text "10200", in the same order
    // as the call.
    EXPECT_EQ(host.callsOf("localpush")[0].args, (std::vector<std::string>{"10200", "chest"}));
    EXPECT_EQ(host.callsOf("LogEvent")[0].args, (std::vector<std::string>{"DAY_COUNT", "0"}));
}

TEST(CommonsFormat, ConversionsMustMatchTheKindsPassed) {
    using Args = std::vector<Commons::FormatArg>;
    // An empty expected value means the format is refused as a whole and no partly formatted text
    // comes back.
    struct Case {
        std::string format;
        Args args;
        std::optional<std::string> expected;
    };
    // Values are matched to conversions from left to right, and each must be of the right kind:
    // int for d, u, x, o and c, double for f, text for s. Values left over are allowed, while a
    // conversion without a value is refused. The NUL cases pass an explicit length, as a string
    // built from the bare literal would end at the NUL. In the unsigned case -8 becomes 4294967296
    // - 8, which is 37777777770 in octal.
    const std::vector<Case> cases = {
        {"Power x%d", Args{5}, "Power x5"},
        {"%s -> %s sec", Args{std::string("14"), std::string("12")}, "14 -> 12 sec"},
        {"%.0f coins (100%%)", Args{2.5e3}, "2500 coins (100%)"},
        {"%5d|%-3s|", Args{7, std::string("a")}, "    7|a  |"},
        {"no conversion", Args{}, "no conversion"},
        {"Attack up", Args{5}, "Attack up"}, // a text may leave values out
        {"%s only", Args{std::string("14"), std::string("12")}, "14 only"},
        {"%99d|", Args{1}, std::string(98, ' ') + "1|"}, // two-digit widths are fine
        {"%100d", Args{1}, std::nullopt},                // a huge width never reaches printf
        {"%.999f", Args{1.0}, std::nullopt},             // nor a huge precision
        {"%s%n", Args{std::string("x")}, std::nullopt},  // %n never reaches printf
        {"%s", Args{3}, std::nullopt},                   // an int where a text belongs
        {"%d", Args{std::string("3")}, std::nullopt},    // a text where an int belongs
        {"%d %d", Args{1}, std::nullopt},                // too few arguments
        {"%s %d", Args{std::string("a")}, std::nullopt}, // more conversions than values
        {"%*d", Args{1}, std::nullopt},                  // star width
        {"%1$d", Args{1}, std::nullopt},                 // positional
        {"%ld", Args{1}, std::nullopt},                  // length modifier
        {"%f", Args{1}, std::nullopt},                   // an int where a double belongs
        {"50%", Args{}, std::nullopt},                   // a lone percent at the end
        // Flags and precisions that C leaves undefined for the conversion.
        {"%#s", Args{std::string("a")}, std::nullopt},
        {"%0s", Args{std::string("a")}, std::nullopt},
        {"%#c", Args{65}, std::nullopt},
        {"%0c", Args{65}, std::nullopt},
        {"%.2c", Args{65}, std::nullopt},
        {"%#d", Args{1}, std::nullopt},
        {"%#u", Args{1}, std::nullopt},
        {std::string("%.\0d", 4), Args{1}, std::nullopt}, // a NUL byte is no conversion
        {std::string("%\0d", 3), Args{1}, std::nullopt},  // nor a flag
        // ... and the ones it defines.
        {"%#x|%#o|%#.1f", Args{255, 8, 2.0}, "0xff|010|2.0"},
        {"%05d|%-3c|%+d", Args{42, 65, 7}, "00042|A  |+7"},
        {"%u|%x|%o", Args{-1, -2, -8}, "4294967295|fffffffe|37777777770"}, // as unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ(Commons::FormatChecked(c.format, c.args), c.expected) << c.format;
}

TEST_F(CommonsTest, ALocalisedFormatWithWrongConversionsFallsBackToTheBuiltInOne) {
    // The host's text asks for a string where an int is passed and also holds %n, so the built-in
    // format is used. The second text matches the int and is therefore taken.
    host.texts["weapon_effect_double"] = "Attack %s%n";
    EXPECT_EQ(Commons::FormatLocalized("weapon_effect_double", "Attack x%d", {5}), "Attack x5");
    host.texts["weapon_effect_double"] = "Attaque x%d";
    EXPECT_EQ(Commons::FormatLocalized("weapon_effect_double", "Attack x%d", {5}), "Attaque x5");
}

} // namespace
} // namespace zx::game

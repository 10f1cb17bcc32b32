/*
 * Builds Dictionary trees, writes them with Json::stringFromDictionary and reads them back with
 * Json::dictionaryFromString, or feeds the reader hand-written text. The checks cover exact
 * doubles, order of keys, skipped values, duplicates and refused input. The fixture collects log
 * lines while a test runs, so a test can demand that a refusal or a skipped value was reported and
 * not just dropped. The trees are autoreleased objects, which stay alive until the fixture drains
 * the pool after the test.
 */
#include "engine/base/Json.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace zx {
namespace {

// Holds what the tests share: a log sink that records into logged_, and a pool drain at the end.
class JsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must not outlive the fixture; TearDown takes it out again.
        // Copying the view into a std::string lets logged_ own its text.
        Log::setSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink goes first, so that anything logged during the drain no longer reaches this
        // fixture.
        Log::setSink(nullptr);
        AutoreleasePool::instance().drain();
    }
    // Gives null when the written text cannot be read back, so callers assert on the result before
    // using it. The dictionary returned belongs to the pool and needs no delete.
    Dictionary* roundTrip(const Dictionary* d) {
        return Json::dictionaryFromString(Json::stringFromDictionary(d));
    }
    std::vector<std::string> logged_;
};

// A Ref that is none of the value kinds, which leaves the writer without a JSON form for it.
struct Opaque : Ref {};

// Compares bytes because == calls -0.0 and 0.0 equal, and a sign lost on the way would pass
// unseen.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(JsonTest, NumbersComeBackAsTheSameDouble) {
    // Picked for the edges of double: halves beside large integers, negative zero, the smallest
    // subnormal and the most negative finite value. The literal 9007199254740993.0 has no double
    // of its own and rounds to 9007199254740992, so adding 2 gives 9007199254740994, the next
    // double after 2^53.
    const double values[] = {
        600.0 / 7,
        1e12 + 0.5,
        0.1,
        -0.0,
        9007199254740992.0, // 2^53
        9007199254740993.0 + 2,
        static_cast<double>(INT_MIN),
        static_cast<double>(INT_MAX) + 1,
        1e300,
        -1.7976931348623157e308,
        5e-324,
        123456789.123456789,
        3.0,
    };
    Dictionary* d = Dictionary::create();
    for (std::size_t i = 0; i < std::size(values); ++i)
        d->setObject(Number::createWithDouble(values[i]), "n" + std::to_string(i));
    Dictionary* back = roundTrip(d);
    ASSERT_NE(back, nullptr);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        Number* n = back->objectForKey<Number>("n" + std::to_string(i));
        ASSERT_NE(n, nullptr) << i;
        EXPECT_TRUE(sameBits(n->doubleValue(), values[i]))
            << values[i] << " came back as " << n->doubleValue();
        // The integer half is not in the text, so the reader has to derive it again by the same
        // rule as Number::truncate. INT_MAX + 1, for one, must come back as INT_MAX.
        EXPECT_EQ(n->intValue(), Number::truncate(values[i])) << values[i];
    }
}

TEST_F(JsonTest, RandomFractionsSurviveTheRoundTrip) {
    // The fixed seed gives a build the same 2000 values on each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coins(0, 1e12);
    Dictionary* d = Dictionary::create();
    std::vector<double> values;
    for (int i = 0; i < 2000; ++i) {
        values.push_back(coins(rng));
        d->setObject(Number::createWithDouble(values.back()), std::to_string(i));
    }
    Dictionary* back = roundTrip(d);
    ASSERT_NE(back, nullptr);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(back->objectForKey<Number>(std::to_string(i))->doubleValue(), values[i]);
}

TEST_F(JsonTest, IntegralNumbersPrintAsPlainIntegers) {
    Dictionary* d = Dictionary::create();
    d->setObject(Number::createWithInt(12), "nCoin");
    d->setObject(Number::createWithDouble(9007199254740992.0), "big");
    d->setObject(Number::createWithDouble(-0.0), "negZero");
    d->setObject(Number::createWithDouble(0.5), "half");
    // Pins the layout to the byte: a tab before the key, a tab after the colon, members in
    // insertion order. 2^53 must appear without an exponent, and negative zero keeps its sign,
    // since a plain 0 would read back with different bits.
    EXPECT_EQ(Json::stringFromDictionary(d), "{\n"
                                             "\t\"nCoin\":\t12,\n"
                                             "\t\"big\":\t9007199254740992,\n"
                                             "\t\"negZero\":\t-0,\n"
                                             "\t\"half\":\t0.5\n"
                                             "}");
}

TEST_F(JsonTest, ReadNumbersCarryTheirTruncatedIntegerPart) {
    Dictionary* d = Json::dictionaryFromString(
        R"({"a": 85.9, "b": -85.9, "c": 1e12, "d": -1e12, "e": 1e300, "f": -2147483648})");
    ASSERT_NE(d, nullptr);
    // Truncation goes toward zero, so -85.9 gives -85 and not -86. Values outside int saturate:
    // 1e12 gives INT_MAX and -1e12 gives INT_MIN, while -2147483648 is INT_MIN exactly.
    const struct {
        const char* key;
        int value;
    } cases[] = {{"a", 85},      {"b", -85},     {"c", INT_MAX},
                 {"d", INT_MIN}, {"e", INT_MAX}, {"f", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(d->objectForKey<Number>(c.key)->intValue(), c.value) << c.key;
    EXPECT_EQ(d->objectForKey<Number>("a")->doubleValue(), 85.9);
}

// Beyond the range of a double a number reads as an infinity, which no save
// ever holds: such a text is refused whole, wherever the number sits.
TEST_F(JsonTest, ATextWithANumberBeyondTheRangeOfADoubleIsRefused) {
    for (const char* text : {R"({"nCoin": 1e999})", R"({"nCoin": -1e400})",
                             R"({"arStageList": [{"stage_id": 1, "best_score": 1e999}]})",
                             R"({"a": {"b": [[1, 2e308]]}})"})
        EXPECT_EQ(Json::dictionaryFromString(text), nullptr) << text;
    // The largest finite double is still accepted, so the limit lies between it and the 2e308
    // refused above.
    EXPECT_NE(Json::dictionaryFromString(R"({"nCoin": 1.7976931348623157e308})"), nullptr);
}

TEST_F(JsonTest, TextsBoolsAndNestedValuesRoundTripInOrder) {
    Dictionary* d = Dictionary::create();
    // Mixes multi-byte UTF-8 with the characters that JSON requires to be escaped: quote,
    // backslash, newline and tab.
    d->setObject(String::create("좀비 디펜스 \"quoted\" \\ back\nslash\ttab"), "strName");
    d->setObject(String::create(""), "strEmpty");
    d->setObject(Bool::create(true), "bOn");
    d->setObject(Bool::create(false), "bOff");
    Array* stages = Array::create();
    for (int i = 1; i <= 3; ++i) {
        Dictionary* stage = Dictionary::create();
        stage->setObject(Number::createWithInt(i), "stage_id");
        Array* inner = Array::create();
        // Thirds have no short decimal form, so they also check number precision inside nested
        // containers. The empty array next to them must survive as an empty array and not vanish.
        inner->addObject(Number::createWithDouble(i / 3.0));
        inner->addObject(Array::create());
        stage->setObject(inner, "ar");
        stages->addObject(stage);
    }
    d->setObject(stages, "arStageList");
    d->setObject(Dictionary::create(), "empty");

    const std::string text = Json::stringFromDictionary(d);
    Dictionary* back = Json::dictionaryFromString(text);
    ASSERT_NE(back, nullptr);
    // Comparing the key lists checks the order as well as the names.
    EXPECT_EQ(back->allKeys(), d->allKeys());
    EXPECT_EQ(back->objectForKey<String>("strName")->getString(),
              d->objectForKey<String>("strName")->getString());
    EXPECT_EQ(back->objectForKey<String>("strEmpty")->getString(), "");
    EXPECT_TRUE(back->objectForKey<Bool>("bOn")->getValue());
    EXPECT_FALSE(back->objectForKey<Bool>("bOff")->getValue());
    EXPECT_EQ(back->objectForKey<Dictionary>("empty")->count(), 0u);
    Array* list = back->objectForKey<Array>("arStageList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    for (int i = 1; i <= 3; ++i) {
        auto* stage = list->objectAt<Dictionary>(static_cast<std::size_t>(i - 1));
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->objectForKey<Number>("stage_id")->intValue(), i);
        Array* inner = stage->objectForKey<Array>("ar");
        ASSERT_EQ(inner->count(), 2u);
        EXPECT_EQ(inner->objectAt<Number>(0)->doubleValue(), i / 3.0);
        EXPECT_EQ(inner->objectAt<Array>(1)->count(), 0u);
    }
    // Writing what was read gives the same text: the output is deterministic.
    EXPECT_EQ(Json::stringFromDictionary(back), text);
}

// Skipping a value must not end the writing: "after" and "nul" follow the bad entries and still
// arrive. A container that holds a bad element loses that element only.
TEST_F(JsonTest, ValuesJsonCannotCarryAreSkippedWithALogLine) {
    Dictionary* d = Dictionary::create();
    d->setObject(Number::createWithInt(1), "before");
    d->setObject(makeAutoreleased<Opaque>(), "opaque");
    d->setObject(Number::createWithDouble(std::numeric_limits<double>::infinity()), "inf");
    d->setObject(Number::createWithDouble(std::nan("")), "nan");
    Array* a = Array::create();
    a->addObject(makeAutoreleased<Opaque>());
    a->addObject(Bool::create(true));
    d->setObject(a, "list");
    d->setObject(Number::createWithInt(2), "after");
    // The length of 8 is needed, as a string built from the bare literal would stop at the NUL.
    // The text is cut there, so "cut" comes back, but its key stays.
    d->setObject(String::create(std::string("cut\0here", 8)), "nul");

    Dictionary* back = roundTrip(d);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->allKeys(), (std::vector<std::string>{"before", "list", "after", "nul"}));
    EXPECT_EQ(back->objectForKey<Array>("list")->count(), 1u);
    EXPECT_EQ(back->objectForKey<String>("nul")->getString(), "cut");
    // One line for each loss: the opaque member, the infinity, the NaN, the opaque array element
    // and the shortened text.
    EXPECT_EQ(logged_.size(), 5u);
}

// The writer has to stop descending at some point, say so in the log, and still close what it
// opened, because the text must parse.
TEST_F(JsonTest, ADictionaryThatHoldsItselfIsCutOffInsteadOfRecursingForever) {
    RefPtr<Dictionary> d = Dictionary::create();
    d->setObject(d.get(), "self");
    const std::string text = Json::stringFromDictionary(d);
    // While the dictionary holds a reference to itself its count cannot reach zero, so it would
    // never be destroyed. The text has to be written before this, as clearing also removes what is
    // tested.
    d->removeAllObjects(); // break the cycle
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(logged_.empty());
    EXPECT_NE(Json::dictionaryFromString(text), nullptr);
}

// A null leaves no gap in an array: [1, null, 2] ends up with two elements, so positions behind a
// null move down.
TEST_F(JsonTest, NullMembersAndElementsAreDropped) {
    Dictionary* d = Json::dictionaryFromString(R"({"a": null, "b": [1, null, 2], "c": 3})");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(d->objectForKey<Array>("b")->count(), 2u);
}

// The reader cannot simply pass each member to setObject, which replaces an existing value and
// would leave "Key" at 3 instead of 1.
TEST_F(JsonTest, KeysAreCaseSensitiveAndTheFirstDuplicateWins) {
    Dictionary* d = Json::dictionaryFromString(R"({"Key": 1, "key": 2, "Key": 3})");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectForKey<Number>("Key")->intValue(), 1);
    EXPECT_EQ(d->objectForKey<Number>("key")->intValue(), 2);
    EXPECT_EQ(d->count(), 2u);
}

TEST_F(JsonTest, AnythingButOneJsonObjectGivesNullAndALogLine) {
    // Some of these are valid JSON whose top level is not an object, others have something after
    // the object or break off early. The one with an embedded NUL is built with its length of 5,
    // so the reader sees the second pair of braces; stopping at the NUL would wrongly accept the
    // first.
    const std::string cases[] = {
        "",
        "   ",
        "NODATA",
        "0",
        "[1, 2]",
        "\"text\"",
        "null",
        R"({"a": 1} xyz)",
        R"({"a": 1}{"b": 2})",
        R"({"a": 1)",
        R"({"a": })",
        std::string("{}\0{}", 5),
        "{\"a\": \"unterminated}",
    };
    for (const std::string& text : cases) {
        // Cleared for each text, so the count below shows exactly one line per refusal.
        logged_.clear();
        EXPECT_EQ(Json::dictionaryFromString(text), nullptr) << text;
        EXPECT_EQ(logged_.size(), 1u) << text;
    }
    // Surrounding white space is fine.
    EXPECT_NE(Json::dictionaryFromString(" \n{\"a\": 1}\n "), nullptr);
}

// A null dictionary is reported and gives an empty text, which the reader in turn refuses, as the
// test above shows.
TEST_F(JsonTest, NoDictionaryWritesEmptyText) {
    EXPECT_EQ(Json::stringFromDictionary(nullptr), "");
    EXPECT_EQ(logged_.size(), 1u);
}

} // namespace
} // namespace zx

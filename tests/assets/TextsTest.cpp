// The localised texts: both languages are flat JSON objects of strings with the
// same keys, every format text takes exactly the arguments its caller passes,
// and every font family they name resolves to a font file.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/assets/AssetChecks.h"

namespace zx::assettest {
namespace {

// The tests that loop over languages use this list. The key comparison names "en" and "ko" itself,
// so a further language has to be added there as well.
const char* const kLanguages[] = {"en", "ko"};

// Failures are recorded without stopping, because gtest's ASSERT macros cannot be used in a
// function that returns a value. A missing file therefore gives an empty table, and callers that
// need entries must check for them.
std::map<std::string, std::string> loadTexts(const std::string& language) {
    const auto path = resourcesDir() / "texts" / (language + ".json");
    const std::optional<std::string> text = readFile(path);
    std::map<std::string, std::string> table;
    if (!text) {
        ADD_FAILURE() << path << " is missing";
        return table;
    }
    std::string error;
    EXPECT_TRUE(parseTextTable(*text, table, error)) << path << ": " << error;
    return table;
}

// The texts the game passes through printf, with the arguments their callers
// give: i an integer, s a text, f a double.
const std::map<std::string, std::string> kFormatTexts = {
    {"weapon_effect_double", "i"}, // the weapon's coin value
    {"invest_effect", "i"},        // the gun's firing period
    {"invest_effect_double", "i"}, // the same, at double speed
    {"skill_delay", "ss"},         // the present and the next gauge time, as texts
    {"stopwatch_desc", "s"},       // the key price of a heal, as text
    {"tresure_money", "s"},        // the chest's coins, with thousands commas
    {"post_desc", "f"},            // the wallet's coins, a double
    {"get_metaps", "i"},           // the offer wall's coins
};

// Compares in both directions, since one pass over the English keys would not notice a key that
// exists only in Korean.
TEST(Texts, BothLanguagesHaveTheSameKeys) {
    const auto english = loadTexts("en");
    const auto korean = loadTexts("ko");
    // Two empty tables would agree with each other, so the comparison means something only when
    // there are keys.
    ASSERT_FALSE(english.empty());
    // The missing keys are collected first, so that one failure lists them all.
    std::string onlyEnglish;
    std::string onlyKorean;
    for (const auto& [key, text] : english) {
        if (!korean.count(key)) {
            onlyEnglish += " " + key;
        }
    }
    for (const auto& [key, text] : korean) {
        if (!english.count(key)) {
            onlyKorean += " " + key;
        }
    }
    EXPECT_EQ(onlyEnglish, "") << "keys missing from ko.json";
    EXPECT_EQ(onlyKorean, "") << "keys missing from en.json";
}

TEST(Texts, NoTextIsEmpty) {
    for (const char* language : kLanguages) {
        // The table returned here is a temporary, which the range-for keeps alive until its loop
        // ends.
        for (const auto& [key, text] : loadTexts(language)) {
            EXPECT_FALSE(text.empty()) << language << ": " << key;
        }
    }
}

// Works from both sides: the listed texts must have the right conversions, and the texts not
// listed must have none. A new format text therefore needs an entry in kFormatTexts before this
// passes.
TEST(Texts, FormatTextsTakeExactlyTheArgumentsTheirCallersPass) {
    for (const char* language : kLanguages) {
        const auto texts = loadTexts(language);
        for (const auto& [key, kinds] : kFormatTexts) {
            const auto found = texts.find(key);
            // Has to be fatal, because the iterator is dereferenced right after.
            ASSERT_NE(found, texts.end()) << language << ": " << key << " is missing";
            std::string got;
            std::string error;
            EXPECT_TRUE(printfArguments(found->second, got, error))
                << language << ": " << key << ": " << error;
            // The kinds are compared as a string, so number, type and order all count: "%s s -> %s
            // s" reads as "ss" and would not match an entry of "i".
            EXPECT_EQ(got, kinds) << language << ": " << key << " = \"" << found->second << "\"";
        }
        // Any other text is shown as it is, so a '%' in it is a mistake.
        for (const auto& [key, text] : texts) {
            if (!kFormatTexts.count(key)) {
                // Even a doubled "%%" fails here, since without printf both signs would appear on
                // the screen.
                EXPECT_EQ(text.find('%'), std::string::npos) << language << ": " << key;
            }
        }
    }
}

// Tests the reader that the format check relies on, with texts it must accept and texts it must
// refuse.
TEST(Texts, ConversionReaderKnowsWhatTheGamePasses) {
    struct Case {
        const char* format;
        bool ok;
        const char* kinds;
    };
    // In "100%% sure: %5d" the doubled sign takes no argument and the width 5 is passed over,
    // which leaves one "i". "50%" is refused because it ends before a conversion letter, and "%*d"
    // because the star would take an argument of its own.
    const Case cases[] = {
        {"plain", true, ""},       {"%d coins", true, "i"}, {"%s s -> %s s", true, "ss"},
        {"%.0f coins", true, "f"}, {"%.0lf", true, "f"},    {"100%% sure: %5d", true, "i"},
        {"%x", false, ""},         {"50%", false, ""},      {"%*d", false, ""},
    };
    for (const Case& c : cases) {
        std::string kinds;
        std::string error;
        EXPECT_EQ(printfArguments(c.format, kinds, error), c.ok) << c.format;
        if (c.ok) {
            EXPECT_EQ(kinds, c.kinds) << c.format;
        } else {
            // A refusal must come with some message. Its wording is left open, and so is what the
            // kinds hold by then.
            EXPECT_NE(error, "") << c.format;
        }
    }
}

TEST(Texts, CheckerRejectsBrokenTablesAndSaysWhere) {
    struct Case {
        std::string json;
        std::string error;
    };
    // The folder of broken sample files comes from the environment, so this test fails when it is
    // run without that variable. The null check must come before a path is built from it.
    const char* fixtures = std::getenv("ZX_ASSET_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    const std::optional<std::string> badFile =
        readFile(std::filesystem::path(fixtures) / "bad_texts.json");
    ASSERT_TRUE(badFile);
    // Lines and columns count from 1. In the second case the object fills columns 1 to 10 and a
    // space is column 11, so the stray "tail" is reported at column 12.
    const Case cases[] = {
        {*badFile, "not valid JSON at line 4, column 3"}, // a comma is missing after line 3
        {"{\"a\": \"x\"} tail", "not valid JSON at line 1, column 12"},
        {"", "not valid JSON at line 1, column 1"},
        {"[\"a\"]", "not a JSON object"},
        {"{\"a\": 1}", "the value of \"a\" is not a string"},
        {"{\"a\": \"x\", \"a\": \"y\"}", "the key \"a\" appears twice"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> table;
        std::string error;
        EXPECT_FALSE(parseTextTable(c.json, table, error)) << c.json;
        // Looks for a fragment, so the full message may carry more around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    std::map<std::string, std::string> table;
    std::string error;
    EXPECT_TRUE(parseTextTable("{\"a\": \"x\", \"b\": \"\\u00e9\"}", table, error)) << error;
    EXPECT_EQ(table.at("b"), "\xc3\xa9");
}

// Checks the chain from a language to its font: the file of each listed family exists, each family
// a language names is listed, and the size corrections are readable numbers.
TEST(Texts, FontFamiliesResolveToFontFiles) {
    const std::optional<std::string> text = readFile(resourcesDir() / "fonts.tsv");
    ASSERT_TRUE(text) << "fonts.tsv is not built";
    FontTable fonts;
    std::string error;
    ASSERT_TRUE(parseFontTable(*text, fonts, error)) << error;
    for (const auto& [family, file] : fonts.rows) {
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << family << ": " << file;
    }
    for (const char* language : kLanguages) {
        const auto texts = loadTexts(language);
        for (const char* key : {"font_name", "font_name2"}) {
            ASSERT_TRUE(texts.count(key)) << language << ": " << key;
            const std::string& family = texts.at(key);
            // Searches the rows directly, because fileFor answers an unknown family with the first
            // row and would hide a misspelt name.
            const bool listed = std::any_of(fonts.rows.begin(), fonts.rows.end(),
                                            [&](const auto& row) { return row.first == family; });
            EXPECT_TRUE(listed) << language << ": " << key << " names " << family
                                << ", which fonts.tsv does not list";
        }
        for (const char* key : {"font_adjust", "font_adjust2"}) {
            ASSERT_TRUE(texts.count(key)) << language << ": " << key;
            char* end = nullptr;
            std::strtol(texts.at(key).c_str(), &end, 10);
            // The first half refuses a text without digits, where strtol does not move the end
            // pointer. The second refuses leftovers: "2pt" stops at the 'p'.
            EXPECT_TRUE(end != texts.at(key).c_str() && *end == '\0')
                << language << ": " << key << " is not a whole number";
        }
    }
}

TEST(Texts, FontTableReaderRejectsBadRows) {
    const std::pair<std::string, std::string> cases[] = {
        {"# only a comment\n", "lists no font"},
        {"Thonburi\n", "fonts.tsv:1: expected family<TAB>font file"},
        {"A\t/a.ttf\n\nA\t/b.ttf\n", "fonts.tsv:3: A is listed twice"},
        {"A\t/a.ttf\tB\n", "fonts.tsv:1: expected"},
    };
    for (const auto& [text, expected] : cases) {
        FontTable fonts;
        std::string error;
        EXPECT_FALSE(parseFontTable(text, fonts, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error;
    }
    FontTable fonts;
    std::string error;
    // The comment line is skipped, so the row for A is the first one and becomes the default.
    ASSERT_TRUE(parseFontTable("# head\nA\t/a.ttf\nB\t/b.ttf\n", fonts, error));
    EXPECT_EQ(fonts.fileFor("B"), "/b.ttf");
    EXPECT_EQ(fonts.fileFor("Unknown"), "/a.ttf") << "the first row is the default";
}

} // namespace
} // namespace zx::assettest

// The texts fit the places the layouts give them, measured with the real fonts
// of each language at the sizes the game asks for (one point is one design
// unit). Where a text sits on a button, the button picture's built width is the
// limit; until that picture exists, a width close to the layout's is used.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include "tests/assets/AssetChecks.h"

namespace zx::assettest {
namespace {

// One row is one measurement: a text key, the size the game asks for and the room it has. The key
// is a borrowed pointer, either to a literal in the table or into the texts map of the language
// being checked, so a row must not outlive that map.
struct Fit {
    const char* key;
    int size;
    // When a picture is named and can be read, this value is replaced. It counts only for rows
    // without a picture or with one that is not built yet.
    double width;        // the widest the text may be
    double height;       // 0: one line; else the text wraps at width within this height
    const char* picture; // when set, width = the picture's width - margin
    // Taken off the picture's width once, not once a side: a picture 60 wide with margin 4 leaves
    // 56 for the text.
    double margin;
    // Used up in order, one for each conversion in the text. A conversion with no argument left is
    // measured as "0".
    std::vector<std::string> args; // what a format text is filled with for measuring
};

// The rows common to both languages, built on the first call and shared afterwards. A key may
// stand here more than once, as "weapon" does at 11 and at 25, because each row is measured by
// itself. Every key must exist in both languages, since a missing one ends the test.
const std::vector<Fit>& fits() {
    static const std::vector<Fit> table = {
        // The main row: five buttons side by side, captions under the icons.
        {"weapon", 11, 56, 0, "Main_Btn_weapon.png", 4, {}},
        {"skill", 11, 56, 0, "Main_Btn_magic.png", 4, {}},
        {"zombie_bible", 11, 56, 0, "Main_Sb_Bt_Red.png", 4, {}},
        {"judgment", 10, 56, 0, "Main_Sb_Bt_Red.png", 4, {}},
        {"investment", 11, 56, 0, "Main_Btn_invest.png", 4, {}},
        {"treasure", 11, 56, 0, "Main_Btn_tresure.png", 4, {}},
        // Window titles and guides across the 320-wide window.
        {"weapon", 25, 240, 0, nullptr, 0, {}},
        {"skill", 25, 240, 0, nullptr, 0, {}},
        {"investment", 25, 240, 0, nullptr, 0, {}},
        {"treasure", 25, 240, 0, nullptr, 0, {}},
        {"zombie_bible", 25, 240, 0, nullptr, 0, {}},
        {"weapon_guide", 16, 300, 0, nullptr, 0, {}},
        {"skill_guide", 16, 300, 0, nullptr, 0, {}},
        {"invest_guide", 16, 300, 0, nullptr, 0, {}},
        {"treasure_guide", 16, 300, 0, nullptr, 0, {}},
        // Shop rows: a picture on the left, a button on the right. The weapon
        // description starts at 68 and the buy button at 170; the investment
        // description at 77, under the gun's name.
        {"weapon_effect_double", 14, 100, 0, nullptr, 0, {"500"}},
        {"invest_effect", 12, 91, 0, nullptr, 0, {"5"}},
        {"invest_effect_double", 12, 91, 0, nullptr, 0, {"5"}},
        {"skill_delay", 12, 210, 0, nullptr, 0, {"14", "12"}},
        {"recover_one", 12, 210, 0, nullptr, 0, {}},
        {"god_multi", 12, 210, 0, nullptr, 0, {}},
        {"social_guide", 12, 160, 50, nullptr, 0, {}},
        {"social_guide_done", 12, 160, 50, nullptr, 0, {}},
        {"invite", 14, 80, 0, "buy_btn.png", 6, {}},
        {"heal_angel", 12, 110, 0, nullptr, 0, {}},
        {"attack_angel", 12, 110, 0, nullptr, 0, {}},
        {"use_game", 11, 150, 0, nullptr, 0, {}},
        {"busy", 13, 60, 0, "buy_btn_s_t.png", 4, {}},
        {"video_reward", 13, 190, 0, nullptr, 0, {}},
        {"free_gold", 13, 190, 0, nullptr, 0, {}},
        {"jwery4", 15, 180, 0, nullptr, 0, {}},
        {"hardcord_yes", 13, 80, 0, "treasure_btn.png", 6, {}},
        {"hardcord_no", 13, 80, 0, "treasure_btn.png", 6, {}},
        {"tresure_open", 14, 80, 0, "treasure_btn.png", 6, {}},
        {"promo_game1", 14, 150, 0, nullptr, 0, {}},
        {"promo_game2", 14, 150, 0, nullptr, 0, {}},
        // Message popups: a 264 x 100 box (254 in the two-button dialogs).
        {"need_key", 14, 264, 100, nullptr, 0, {}},
        {"need_coin_title", 14, 264, 100, nullptr, 0, {}},
        {"coin_sucess", 14, 264, 100, nullptr, 0, {}},
        {"heal_mode", 14, 264, 100, nullptr, 0, {}},
        {"wait_update", 14, 264, 100, nullptr, 0, {}},
        {"stage_open", 14, 264, 100, nullptr, 0, {}},
        {"skill_fail", 14, 264, 100, nullptr, 0, {}},
        {"judgment_no", 14, 264, 100, nullptr, 0, {}},
        {"no_zombie", 14, 264, 100, nullptr, 0, {}},
        {"set_hardcore", 14, 264, 100, nullptr, 0, {}},
        {"release_hardcore", 14, 264, 100, nullptr, 0, {}},
        {"no_change_mode", 14, 264, 100, nullptr, 0, {}},
        {"touch_angel", 14, 264, 100, nullptr, 0, {}},
        {"touch_angel2", 14, 264, 100, nullptr, 0, {}},
        {"iap_not", 14, 264, 100, nullptr, 0, {}},
        {"open_tomorrow", 14, 264, 100, nullptr, 0, {}},
        {"tresure_money", 14, 264, 100, nullptr, 0, {"1,900,000"}},
        {"review", 14, 254, 100, nullptr, 0, {}},
        {"stopwatch_desc", 14, 254, 100, nullptr, 0, {"18"}},
        {"notice", 22, 220, 0, nullptr, 0, {}},
        {"stopwatch_title", 15, 200, 0, nullptr, 0, {}},
        {"buy_stopwatch", 16, 90, 0, "Pink_Btn.png", 8, {}},
        {"goback_main", 16, 90, 0, "Yellow_Btn.png", 8, {}},
        {"achievement", 12, 100, 0, "Android_Achieve_btn.png", 6, {}},
        {"leaderboard", 12, 100, 0, "Android_Rank_btn.png", 6, {}},
        {"save_cloud", 12, 100, 0, "Android_cloud_up_btn.png", 6, {}},
        {"load_cloud", 12, 100, 0, "Android_cloud_down_btn.png", 6, {}},
        // Pause panel.
        {"pause", 20, 220, 0, nullptr, 0, {}},
        {"confirm_finish", 19, 220, 0, nullptr, 0, {}},
        {"gomain", 15, 90, 0, "Pu_Green_Bt.png", 6, {}},
        {"gamefinsh", 15, 90, 0, "Pu_Green_Bt.png", 6, {}},
        {"resume", 15, 90, 0, "Pu_Green_Bt.png", 6, {}},
        // Title and map.
        {"warning", 30, 310, 0, nullptr, 0, {}},
        {"data_guide", 15, 280, 350, nullptr, 0, {}},
        {"facebook_login", 25, 140, 0, "Start_Bt.png", 8, {}},
        {"next_update", 16, 100, 0, "Map_Stage10.png", 6, {}},
        {"gold_triple", 10, 60, 0, nullptr, 0, {}},
    };
    return table;
}

// Puts the arguments in place of the printf conversions without looking at their types, so a
// number is handed over as the text it would print. "%.0f coins" with {"500"} gives "500 coins":
// the inner loop passes over "%.0" and stops on the 'f', and the outer loop then steps past it.
std::string fill(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] != '%') {
            // The length check matters when no d, s or f follows: the scan then ends at the end of
            // the text instead of reading beyond it.
            while (i < format.size() && std::string("dsf").find(format[i]) == std::string::npos) {
                ++i;
            }
            out += next < args.size() ? args[next++] : "0";
        } else {
            out += format[i];
        }
    }
    return out;
}

// Keeps SDL_ttf running for the length of a test, together with the family table and the fonts
// opened so far. Many rows share a size, so keeping the fonts avoids opening the same file for
// each row.
class TextFit : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the test can count on a started
    // library and a parsed font table.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        const auto text = readFile(resourcesDir() / "fonts.tsv");
        ASSERT_TRUE(text);
        std::string error;
        ASSERT_TRUE(parseFontTable(*text, fonts_, error)) << error;
    }
    // The fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
    void TearDown() override {
        for (auto& [key, font] : open_) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }

    // Opens a font on first use and keeps it under a name such as "Thonburi@11", so two sizes of
    // one family are two entries. The map owns the handle and callers must not close it. A failed
    // open gives null, which the test checks before measuring.
    TTF_Font* font(const std::string& family, int size) {
        const std::string key = family + "@" + std::to_string(size);
        if (!open_.count(key)) {
            open_[key] = TTF_OpenFont(fonts_.fileFor(family).c_str(), size);
        }
        return open_[key];
    }

    // The size CreateLabel uses: the asked size plus the language's correction
    // for that font.
    static int labelSize(const std::map<std::string, std::string>& texts, const std::string& family,
                         int size) {
        // Each language carries two corrections. Thonburi takes the first and any other family the
        // second.
        const char* key = family == "Thonburi" ? "font_adjust" : "font_adjust2";
        // A correction of "-2" turns an asked 11 into 9. A missing key counts as no correction.
        return size + (texts.count(key) ? std::atoi(texts.at(key).c_str()) : 0);
    }

    FontTable fonts_;
    std::map<std::string, TTF_Font*> open_;
};

// For each language this loads the texts, adds rows for the numbered or named families of keys to
// the fixed table, then measures every row. A text that is too wide or too high is reported and
// the loop goes on, while a missing key, font or file ends the whole test, including any language
// still to come.
TEST_F(TextFit, TextsFitTheirPlaces) {
    for (const char* language : {"en", "ko"}) {
        const auto json = readFile(resourcesDir() / "texts" / (std::string(language) + ".json"));
        ASSERT_TRUE(json) << language;
        std::map<std::string, std::string> texts;
        std::string error;
        ASSERT_TRUE(parseTextTable(*json, texts, error)) << error;
        // One family serves all rows of a language, so the size correction is the same kind
        // throughout. The texts are not measured with font_name2.
        const std::string family = texts["font_name"];

        // A fresh copy for each language, because the rows added below point at keys inside this
        // language's map. Map nodes do not move, and the map is declared first, so it outlives the
        // copy.
        std::vector<Fit> checks = fits();
        for (const auto& [key, text] : texts) {
            const bool story = key.rfind("story_", 0) == 0;
            // "stage" and at most two more characters: "stage10" has seven and passes, while
            // "stage_open" has ten and keeps its own row in the table.
            const bool stage = key.rfind("stage", 0) == 0 && key.size() <= 7;
            const bool zombie = key[0] == 's' && key.find("zombie") != std::string::npos;
            // "skill" itself already has rows in the table, hence the exclusion. The length limit
            // keeps out longer keys such as "skill_guide".
            const bool named =
                (key.rfind("skill", 0) == 0 && key.size() <= 7 && key != "skill") ||
                (key.rfind("invest", 0) == 0 && key.find("_title") != std::string::npos);
            // The order matters where patterns overlap: a key beginning with "story_" that also
            // contains "zombie" would match both, and must be wrapped as a story instead of
            // measured as one line. Keys that match nothing and have no table row are not
            // measured.
            if (story) {
                checks.push_back({key.c_str(), 15, 250, 100, nullptr, 0, {}});
            } else if (stage) {
                // One stage picture sets the limit for all the numbered stages.
                checks.push_back({key.c_str(), 16, 100, 0, "Map_Stage1.png", 6, {}});
            } else if (zombie) {
                checks.push_back({key.c_str(), 12, 200, 0, nullptr, 0, {}});
            } else if (named) {
                checks.push_back({key.c_str(), 14, 120, 0, nullptr, 0, {}});
            }
        }
        for (const Fit& fit : checks) {
            SCOPED_TRACE(std::string(language) + ": " + fit.key);
            ASSERT_TRUE(texts.count(fit.key));
            const int size = labelSize(texts, family, fit.size);
            TTF_Font* f = font(family, size);
            ASSERT_NE(f, nullptr) << TTF_GetError();
            double width = fit.width;
            if (fit.picture != nullptr) {
                // If the picture cannot be read, the row keeps the width from the table, so the
                // test also runs before the pictures are built.
                if (const auto picture = pictureSize(resourcesDir() / "hd" / fit.picture)) {
                    width = picture->first - fit.margin;
                }
            }
            const std::string text = fill(texts.at(fit.key), fit.args);
            if (fit.height == 0) {
                int w = 0;
                int h = 0;
                // A single line can be measured without drawing it. Only its width is judged.
                ASSERT_EQ(TTF_SizeUTF8(f, text.c_str(), &w, &h), 0) << TTF_GetError();
                EXPECT_LE(w, width) << "\"" << text << "\" at " << size << " pt";
            } else {
                // The height after wrapping depends on where the lines break, so the text is
                // really rendered and the surface measured. The colour has no influence on the
                // result.
                SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
                    f, text.c_str(), SDL_Color{0, 0, 0, 255}, static_cast<Uint32>(width));
                ASSERT_NE(surface, nullptr) << TTF_GetError();
                // A failed EXPECT does not leave the function, so the surface is still freed
                // below.
                EXPECT_LE(surface->h, fit.height) << "\"" << text << "\" at " << size << " pt, "
                                                  << surface->h / TTF_FontLineSkip(f) << " lines";
                SDL_FreeSurface(surface);
            }
        }
    }
}

} // namespace
} // namespace zx::assettest

// The deck and each of its windows as a player sees them in the scene that
// hosts them (the title's map or a run), in English and Korean: saved as
// pictures to look at (the top of each list, and its bottom
// scrolled into view), and read the way a player reads them: rows apart,
// every text inside its row or button and off the buttons it does not belong
// to, the top row first, prices with their commas, Hangul in a font that has it.

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/DrawingOrder.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/ui/DeckFixture.h"
#include "tests/support/LayoutChecks.h"

namespace zx::game {
namespace {

using test::HasNonAscii;
using test::Inside;
using test::InsideAcross;
using test::IsUnder;
using test::kLayoutSlack;
using test::ScreenProbe;
using test::Shown;
using test::TestScene;

// Boxes that share more than rounding.
bool Overlap(const Rect& a, const Rect& b) {
    return test::Overlap(a, b, kLayoutSlack);
}

// A list row is known by its background picture alone. A window that draws its rows on another
// picture has to be added here, or Rows() comes back empty and the row checks run over nothing.
bool IsRow(const Node* node) {
    const std::string& p = node->getPictureName();
    return p == "weapon_item_bg.png";
}

// One picture to take: its name starts the file name, its kind picks the scene, and a null button
// means the bare deck is shown and no window is opened.
struct Shot {
    const char* name;
    int kind;
    const char* button; // the main button that opens the window, or null
    // Runs after StartIn() and before the wait for the badges, so it may change state that needs a
    // standing scene. The empty default lets the loop call it unasked; calling an empty
    // std::function would throw.
    std::function<void()> before = [] {};
};

class DeckScreenshots : public test::DeckFixture,
                        public ::testing::WithParamInterface<const char*> {
protected:
    // Gives each language the same half-advanced progress. This runs once per language and not
    // once per shot, so a shot that needs other values sets them in its own before step, as
    // treasure_window_ready does when it fills the energy emptied here.
    void SetUp() override {
        DeckFixture::SetUp();
        HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 2;
        HeroSkillManager::CreateInstance()->GetHeroSkillData().nNowSkill = 10;
        InvestManager::CreateInstance()->GetInvestData().nNowInvest = 5;
        Energy().nNowEnergy = 0;
        Energy().nNowTimeSec = 1234;
        // With keys to spare and stage 8 still locked the map would open
        // on the key guide's page.
        StageManager::CreateInstance()->GetStageItem(8)->bIsOpen = true;
    }

    // Collects the rows in drawing order, not from top to bottom, and gives an empty list when no
    // window is open.
    std::vector<Node*> Rows() const {
        std::vector<Node*> rows;
        if (Window())
            forEachInDrawingOrder(Window(), [&rows](Node* n) {
                if (IsRow(n))
                    rows.push_back(n);
            });
        return rows;
    }

    // Compares world boxes, so the window must have finished its slide, and the list must not have
    // been scrolled yet, because the top row is expected at the upper edge of the view.
    void CheckWindow(const std::string& shot) {
        const std::vector<Node*> rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = i + 1; j < rows.size(); ++j)
                EXPECT_FALSE(
                    Overlap(ScreenProbe::worldBox(rows[i]), ScreenProbe::worldBox(rows[j])))
                    << shot << ": rows " << i << " and " << j << " overlap";
        // The top row at the top of the list.
        if (ScrollView* list = List(); list && !rows.empty()) {
            // Starts far below any place on the screen, so the first row replaces it.
            float top = -1e9f;
            for (Node* row : rows)
                top = std::max(top, ScreenProbe::worldBox(row).getMaxY());
            EXPECT_NEAR(top, list->getViewRect().getMaxY(), 0.01) << shot << ": top row first";
        }
        // One to three digits, then groups of a comma and three digits, then G: 500G and
        // 1,234,567G match, while 1234G fails because after three digits only a comma or the G may
        // follow.
        const std::regex price("^[0-9]{1,3}(,[0-9]{3})*G$");
        std::vector<MenuItem*> buttons;
        for (MenuItem* button : probe.menuItems(Window()))
            if (Shown(button))
                buttons.push_back(button);
        // Empty labels are dropped here, and the price check below depends on it: it reads the
        // first and last character of each text.
        std::vector<Label*> labels;
        for (Label* label : probe.labels(Window()))
            if (Shown(label) && !label->getString().empty())
                labels.push_back(label);
        for (Label* label : labels) {
            const std::string text = label->getString();
            const std::string what = shot + ": \"" + text + "\"";
            const Rect box = ScreenProbe::worldBox(label);
            EXPECT_TRUE(InsideAcross(box, ScreenProbe::worldBox(Window())))
                << what << " leaves the window";
            // A label that belongs to no row, such as a heading, passes through this loop without
            // a check.
            for (Node* row : rows) {
                if (IsUnder(label, row)) {
                    EXPECT_TRUE(Inside(box, ScreenProbe::worldBox(row)))
                        << what << " leaves its row";
                }
            }
            // Each pair of label and button gets one of two checks: a button's own caption must
            // lie inside it, and a text from elsewhere must keep clear of it.
            for (MenuItem* button : buttons) {
                if (IsUnder(label, button)) {
                    EXPECT_TRUE(Inside(box, ScreenProbe::worldBox(button)))
                        << what << " leaves its button";
                } else {
                    EXPECT_FALSE(Overlap(box, ScreenProbe::worldBox(button)))
                        << what << " lies over " << ScreenProbe::describe(button);
                }
            }
            for (Label* other : labels) {
                // The address comparison lets one of the two visits to a pair through, so an
                // overlap is reported once and not twice.
                if (other != label && label < other && Overlap(box, ScreenProbe::worldBox(other)))
                    ADD_FAILURE() << what << " overlaps \"" << other->getString() << "\"";
            }
            // Only a text that starts with a digit and ends in G counts as a price, so a word
            // ending in G is left alone. The cast is needed because the bytes of Hangul can be
            // negative as char, which isdigit must not be given.
            if (text.back() == 'G' && std::isdigit(static_cast<unsigned char>(text[0]))) {
                EXPECT_TRUE(std::regex_match(text, price)) << what << " is not a price with commas";
            }
            // In the Korean run a text of plain ASCII, such as 500G, may use any font; one with
            // other characters needs a font file with Nanum in its name.
            if (korean_ && HasNonAscii(text)) {
                EXPECT_NE(label->getFontFile().find("Nanum"), std::string::npos)
                    << what << " is drawn with " << label->getFontFile();
            }
        }
    }

    void CheckDeck(const std::string& shot) {
        const Rect screen(0, 0, 320, 534);
        // The scene's counters stay readable beside the deck's buttons.
        for (const char* bar : {"Wt_GoldBar.png", "Wt_Zombie_Bar.png", "Wt_Key_Bar.png"}) {
            // A counter that the scene does not show is skipped and is no failure, since the same
            // list serves the title and the run.
            Node* counter = probe.withPicture(bar);
            if (!counter)
                continue;
            for (Label* count : probe.labels(counter))
                for (MenuItem* button : probe.menuItems(&deck()))
                    EXPECT_FALSE(
                        Overlap(ScreenProbe::worldBox(count), ScreenProbe::worldBox(button)))
                        << shot << ": " << ScreenProbe::describe(button)
                        << " lies over the count \"" << count->getString() << "\"";
        }
        for (MenuItem* button : probe.menuItems(&deck())) {
            if (IsUnder(button, Window()))
                continue;
            EXPECT_TRUE(Inside(ScreenProbe::worldBox(button), screen))
                << shot << ": " << ScreenProbe::describe(button) << " leaves the screen";
            for (Label* caption : probe.labels(button)) {
                EXPECT_TRUE(Inside(ScreenProbe::worldBox(caption), ScreenProbe::worldBox(button)))
                    << shot << ": \"" << caption->getString() << "\" leaves its button";
            }
        }
    }

    // Set by the test once the language is chosen. While it is false, CheckWindow() leaves the
    // fonts unchecked.
    bool korean_ = false;
};

TEST_P(DeckScreenshots, TheDeckAndEachWindowLayOutTheirRowsAndTexts) {
    const std::string language = GetParam();
    UseTexts(language);
    korean_ = language == "ko";
    const Shot shots[] = {
        {"deck_title", TestScene::kTitle, nullptr},
        {"deck_play", TestScene::kPlay, nullptr},
        {"weapon_window", TestScene::kTitle, "Main_Btn_weapon.png"},
        {"skill_window", TestScene::kPlay, "Main_Btn_magic.png"},
        {"invest_window", TestScene::kTitle, "Main_Btn_invest.png"},
        {"treasure_window_title", TestScene::kTitle, "Main_Btn_tresure.png"},
        {"treasure_window_play", TestScene::kPlay, "Main_Btn_tresure.png"},
        // Energy full, the mode bought and on, an angel on the field.
        {"treasure_window_ready", TestScene::kPlay, "Main_Btn_tresure.png",
         [] {
             FillEnergy();
             GameHelper::CreateInstance()->GetGameHelperData().bBuyHardcore = true;
             Wallet().nCash = 5000;
             GameLogicManager::CreateInstance()->bHealAngelBusy = true;
         }},
        {"zombie_bible", TestScene::kTitle, "Main_Sb_Bt_Red.png"},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // Both balances are set again for each shot, ahead of StartIn(), so the scene is built
        // with them. The loop itself undoes nothing else that a before step has changed.
        Wallet().nCoin = 1'234'567;
        Wallet().nKey = 250;
        StartIn(shot.kind);
        shot.before();
        Seconds(1.1); // the badges have lit
        const std::string name = std::string(shot.name) + "_" + language;
        if (!shot.button) {
            Screenshot(name);
            CheckDeck(name);
            continue;
        }
        ASSERT_TRUE(OpenBy(shot.button));
        // MainBtnLayerTest finds a window at rest after 0.85 seconds, so two seconds leave the
        // boxes still when they are measured.
        Seconds(2);
        CheckWindow(name);
        Screenshot(name + "_top");
        // A window without a list gets only its top picture.
        if (ScrollView* list = List()) {
            list->setContentOffset(list->maxContainerOffset());
            Seconds(0.5);
            Screenshot(name + "_bottom");
        }
    }
}

TEST_P(DeckScreenshots, TheCommandWindowCoversTheRunWithItsCross) {
    const std::string language = GetParam();
    UseTexts(language);
    // Asks the scene for the window directly instead of waiting for a full gauge. The static_cast
    // is unchecked and holds only because kPlay starts a Game; with the title's kind it would be
    // undefined behaviour.
    static_cast<Game&>(StartIn(TestScene::kPlay)).ShowCommandWindow();
    Seconds(2.2); // slid in, the first hints showing
    Screenshot("command_window_" + language);
    const Rect screen(0, 0, 320, 534);
    const std::vector<MenuItem*> cross = probe.menuItems(Window());
    // An assertion, so a missing or extra button stops the test here. Five buttons then make ten
    // pairs to compare.
    ASSERT_EQ(cross.size(), 5u);
    for (std::size_t i = 0; i < cross.size(); ++i) {
        EXPECT_TRUE(Inside(ScreenProbe::worldBox(cross[i]), screen));
        for (std::size_t j = i + 1; j < cross.size(); ++j)
            EXPECT_FALSE(Overlap(ScreenProbe::worldBox(cross[i]), ScreenProbe::worldBox(cross[j])));
    }
}

// Each test above runs once per language, and the language ends up in the picture names, so the
// two runs do not overwrite each other's files.
INSTANTIATE_TEST_SUITE_P(Languages, DeckScreenshots, ::testing::Values("en", "ko"));

} // namespace
} // namespace zx::game

// The overlays as a player sees them, in English and Korean: each is saved as
// a picture to look at, and its layout is checked the way a reader would
// (every text inside the screen and its panel, no text over a button it does
// not belong to, Hangul drawn with a font that has it).

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/StoryLayer.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

using test::HasNonAscii;
using test::Inside;
using test::IsUnder;
using test::Overlap;
using test::ScreenProbe;

// Two texts one above the other may share the room their boxes keep above and
// below the letters (about a fifth of the height each side): they collide when
// more than two fifths of the smaller one's height overlaps.
bool TextsCollide(const Rect& a, const Rect& b) {
    if (!Overlap(a, b))
        return false;
    const float shared = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return shared > 0.4f * std::min(a.size.height, b.size.height);
}

// Where a label's lines are: a boxed label's text takes only part of its box.
Rect InkBox(const Label* label) {
    const Rect box = ScreenProbe::worldBox(label);
    const Size dims = label->getDimensions();
    if (dims.height <= 0)
        return box;
    const Label* lines =
        Label::create(label->getString(), label->getFontName(), label->getFontSize(),
                      {dims.width, 0}, label->getHorizontalAlignment());
    const float scale = box.size.height / dims.height;
    const float h = lines->getContentSize().height * scale;
    float y = box.getMinY() + (box.size.height - h) / 2;
    if (label->getVerticalAlignment() == TextVAlignment::Top)
        y = box.getMaxY() - h;
    else if (label->getVerticalAlignment() == TextVAlignment::Bottom)
        y = box.getMinY();
    return Rect(box.getMinX(), y, box.size.width, h);
}

struct Shot {
    const char* name;
    int sceneKind;
    std::function<void(test::TestScene&)> show;
};

class OverlayScreenshots : public test::SceneFixture,
                           public ::testing::WithParamInterface<const char*> {
protected:
    void CheckLayout(const std::string& shot) {
        const Rect screen(0, 0, 320, 534);
        Node* panel = TopModalPanel();
        const std::vector<MenuItem*> buttons = probe.menuItems(panel);
        for (Label* label : probe.labels(panel)) {
            if (!probe.isSeen(label) || label->getString().empty())
                continue;
            const Rect box = InkBox(label);
            const std::string what = shot + ": " + ScreenProbe::describe(label);
            EXPECT_TRUE(Inside(box, screen)) << what << " runs off the screen";
            if (panel) {
                EXPECT_TRUE(Inside(box, ScreenProbe::worldBox(panel)))
                    << what << " leaves its panel";
            }
            for (MenuItem* button : buttons) {
                if (!IsUnder(label, button)) {
                    EXPECT_FALSE(Overlap(box, ScreenProbe::worldBox(button)))
                        << what << " lies over " << ScreenProbe::describe(button);
                }
            }
            for (Label* other : probe.labels(panel)) {
                if (other != label && !other->getString().empty() && probe.isSeen(other) &&
                    !IsUnder(other, label) && !IsUnder(label, other)) {
                    EXPECT_FALSE(TextsCollide(box, InkBox(other)))
                        << what << " lies over " << ScreenProbe::describe(other);
                }
            }
            if (HasNonAscii(label->getString())) {
                EXPECT_NE(label->getFontFile().find("Nanum"), std::string::npos)
                    << what << " is drawn with " << label->getFontFile();
            }
        }
    }
};

TEST_P(OverlayScreenshots, EachOverlayLaysOutItsTextsInsideItsPanel) {
    const std::string language = GetParam();
    const Shot shots[] = {
        {"story_page", test::TestScene::kTitle,
         [](test::TestScene& s) { s.CreateStory("intro", 1); }},
        {"pause_panel", test::TestScene::kPlay, [](test::TestScene& s) { s.OpenPause(); }},
        {"title_pause_panel", test::TestScene::kTitle, [](test::TestScene& s) { s.PauseDoing(); }},
        {"message_popup", test::TestScene::kPlay,
         [](test::TestScene& s) { s.ShowPopup("need_key"); }},
        {"game_service_menu", test::TestScene::kPlay,
         [](test::TestScene& s) { s.AndroidGamePopup(); }},
        {"cloud_menu", test::TestScene::kTitle, [](test::TestScene& s) { s.CloudPopup(); }},
        {"end_of_run", test::TestScene::kPlay,
         [](test::TestScene& s) {
             GameLogicManager::CreateInstance()->dScore = 250;
             GameLogicManager::CreateInstance()->dRunCoin = 1000;
             s.CreateStory("guide", 2);
         }},
        {"end_of_run_big_bonus", test::TestScene::kPlay,
         [](test::TestScene& s) {
             GameLogicManager::CreateInstance()->dScore = 10000;
             GameLogicManager::CreateInstance()->dRunCoin = 1234567;
             s.CreateStory("guide", 2);
         }},
        {"coin_counter", test::TestScene::kPlay,
         [](test::TestScene& s) {
             MoneyManager::CreateInstance()->GetMoneyData().nCoin = 999999999;
             s.UpdateCounter();
         }},
    };
    UseTexts(language);
    for (const Shot& shot : shots) {
        Run(shot.sceneKind);
        // What the scene shows under its overlays.
        Sprite* backdrop = Commons::CreateSprite(
            shot.sceneKind == test::TestScene::kTitle ? "Main_Bg.png" : "Bg_Sky.png");
        backdrop->setAnchorPoint({0, 0});
        scene().addChild(backdrop, -10);
        shot.show(scene());
        Seconds(3); // everything has faded in
        const std::string name = shot.name + std::string("_") + language;
        Screenshot(name);
        CheckLayout(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OverlayScreenshots, ::testing::Values("en", "ko"));

} // namespace
} // namespace zx::game

/*
 * Checks how the player makes sense of a screen: Screen::read takes in the running scene, and
 * recognise turns that into a place and a topmost panel. The fixture tests open panels on a test
 * scene or start real runs, let a moment pass and then read. The last test needs no scene, as it
 * hands plain texts and picture names to the number readers.
 */
#include "desktop/bot/Look.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/Game.h"
#include "game/progression/StageManager.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/GameHelper.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TestScene.h"

namespace zx::bot {
namespace {

using test::SceneFixture;
using test::TestScene;

class LookTest : public SceneFixture {};

TEST_F(LookTest, EachPanelIsKnownByWhatItShowsAndTheTopmostCounts) {
    struct Case {
        const char* name;
        std::function<void(TestScene&)> open;
        Panel top;
    };
    const Case cases[] = {
        {"nothing open", [](TestScene&) {}, Panel::None},
        {"a message", [](TestScene& s) { s.ShowPopup("need_key"); }, Panel::Message},
        {"a story page", [](TestScene& s) { s.CreateStory("guide", 1); }, Panel::Story},
        {"the end-of-run page", [](TestScene& s) { s.CreateStory("guide", 2); }, Panel::EndPage},
        {"the pause panel", [](TestScene& s) { s.OpenPause(); }, Panel::Pause},
        {"the game-service menu", [](TestScene& s) { s.AndroidGamePopup(); }, Panel::ServiceMenu},
        {"a page over a message",
         [](TestScene& s) {
             // This case and the next open the same two things in opposite order and both expect
             // the page, so the order of opening does not decide what is on top.
             s.ShowPopup("stage_open");
             s.CreateStory("stage", 2);
         },
         Panel::Story},
        {"a message over a page's layer drawn first",
         [](TestScene& s) {
             s.CreateStory("stage", 2);
             s.ShowPopup("stage_open");
         },
         Panel::Story},
        {"the pause panel over a page",
         [](TestScene& s) {
             s.CreateStory("guide", 1);
             s.OpenPause();
         },
         Panel::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene* scene = Run(TestScene::kPlay);
        c.open(*scene);
        Seconds(0.1);
        const Screen screen = Screen::read();
        const Look look = recognise(screen);
        // Comparing names instead of enum values makes a failure readable, and the std::string
        // makes it a comparison of text.
        EXPECT_EQ(nameOf(look.panel), std::string(nameOf(c.top)));
        EXPECT_EQ(look.panelAnchor != nullptr, c.top != Panel::None);
        // The back key closes what is on top, and the look says so.
        if (c.top != Panel::None) {
            // Kept only to compare addresses: closing the panel may destroy the node, so it must
            // not be followed after the back key.
            const Node* top = look.panelAnchor->node;
            scene->keyBackClicked();
            Seconds(0.1);
            const Screen later = Screen::read();
            const Look after = recognise(later);
            // Another panel may rightly be on top now, such as the message that lay under a page;
            // only the same node still being there is a failure.
            EXPECT_FALSE(after.panelAnchor && after.panelAnchor->node == top);
        }
        // Nothing stays paused for the next case.
        game::GameHelper& helper = *game::GameHelper::CreateInstance();
        if (helper.bPauseOpen)
            scene->keyBackClicked();
        // The helper is shared by all cases and outlives their scenes, so a message's flag is
        // cleared by hand.
        helper.bPopupOpen = false;
    }
}

TEST_F(LookTest, TheFieldTellsItsStage) {
    for (int stage = 1; stage <= 9; ++stage) {
        SCOPED_TRACE(stage);
        // The stage is chosen before the scene is made, so the field is built for it.
        game::StageManager::CreateInstance()->GetStageData().nSelectStage = stage;
        game::GameHelper::CreateInstance()->GetGameHelperData().nGameCount = 3;
        Director::getInstance()->runWithScene(game::Game::scene());
        Seconds(0.1);
        const Screen screen = Screen::read();
        EXPECT_EQ(nameOf(recognise(screen).place), std::string("run"));
        EXPECT_EQ(stageOfField(screen), stage);
        Director::getInstance()->reset();
    }
}

TEST(LookReadingTest, NumbersAreReadAsThePlayerReadsThem) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // Reading starts at the first digit, skips commas between digits and stops at anything else:
    // "BONUS +1.5%" gives 1, not 1.5. A text without digits gives no number, which is not the same
    // as 0.
    const Case cases[] = {
        {"1,234", 1234},
        {"1,234,567G", 1234567},
        {"900,000,000,000G", 900000000000.0},
        {"0", 0},
        {"BONUS +1.5%", 1},
        {"Spend 4 keys to heal", 4},
        {"Get Free Gold!", {}},
        {"", {}},
        {",5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberIn(c.text), c.number);
    }
    // The kill counter of an event run shows a note instead of the kills.
    EXPECT_EQ(counterNumber("1,234"), 1234);
    // A digit inside a note is not a count, though numberIn takes the 4 out of "Spend 4 keys to
    // heal".
    EXPECT_EQ(counterNumber("Gold x3!"), std::nullopt);
    EXPECT_EQ(counterNumber(""), std::nullopt);
    EXPECT_EQ(numberAfter("Map_Stage7.png", "Map_Stage"), 7);
    // The prefix uses up the leading 0, and the underscore ends the number before the 01 is
    // reached.
    EXPECT_EQ(numberAfter("God03_stand01.png", "God0"), 3);
    EXPECT_EQ(numberAfter("gun5.png", "gun"), 5);
    EXPECT_EQ(numberAfter("Map_Stage.png", "Map_Stage"), std::nullopt);
    EXPECT_EQ(numberAfter("Bg_Sky.png", "Map_Stage"), std::nullopt);
}

} // namespace
} // namespace zx::bot

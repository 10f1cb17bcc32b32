// The autoplay player where it cannot get on: a screen it does not know and a
// screen where nothing moves.
#include "desktop/bot/AutoPlayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/Commons.h"
#include "tests/desktop/bot/BotFixture.h"
#include "tests/support/TestScene.h"

namespace zx::bot {
namespace {

using test::BotTest;
using test::TestScene;

class AutoPlayerTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        previous_ = Log::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning)
                warnings_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::setSink(previous_);
        BotTest::TearDown();
    }
    int Warned(const std::string& part) const {
        int count = 0;
        for (const std::string& line : warnings_)
            count += line.find(part) != std::string::npos;
        return count;
    }

    std::vector<std::string> warnings_;
    Log::Sink previous_;
};

// A page of a kind it has never seen, over nothing it knows: after a moment
// the back key (here the scene answers with its pause panel, which the
// player then closes), and a line in the log saying what it saw.
TEST_F(AutoPlayerTest, AScreenItDoesNotKnowGetsTheBackKeyAndALogLine) {
    TestScene* scene = TestScene::Run(TestScene::kPlay);
    Sprite* stranger = game::Commons::CreateSprite("Bg_Sky.png");
    stranger->setPosition(160, 267);
    scene->addChild(stranger, 2); // under the pages and panels the scene shows
    AutoPlayer player({});
    Play(player, 10);
    EXPECT_GE(scene->Count("OpenPause"), 1) << "no back key";
    EXPECT_GE(Warned("a screen it does not know (Bg_Sky.png"), 1);
    EXPECT_FALSE(game::GameHelper::CreateInstance()->bPauseOpen)
        << "the pause panel the back key opened was left open";
}

// The title with its Start button switched off: nothing the player does
// moves anything. After 120 s of game time it says so and presses the back
// key; not before.
TEST_F(AutoPlayerTest, NoProgressForTwoMinutesIsLoggedAndLeftByTheBackKey) {
    TestScene* scene = TestScene::Run(TestScene::kTitle);
    int taken = 0;
    MenuItemImage* start = game::Commons::CreateMenuItem("Start_Bt.png", "Start_Bt_t.png",
                                                         [&taken](Ref*) { ++taken; });
    Menu* menu = Menu::create(start);
    menu->setEnabled(false);
    scene->addChild(menu, 5);
    AutoPlayer player({});
    Play(player, 115);
    EXPECT_EQ(Warned("no progress"), 0);
    EXPECT_EQ(scene->Count("PauseDoing"), 0);
    Play(player, 10);
    EXPECT_EQ(Warned("no progress for 120 s"), 1);
    EXPECT_EQ(scene->Count("PauseDoing"), 1);
    EXPECT_EQ(taken, 0);
}

} // namespace
} // namespace zx::bot

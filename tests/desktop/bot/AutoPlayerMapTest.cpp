// The autoplay player from the first scene of a new game to a run.
#include "desktop/bot/AutoPlayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/Game.h"
#include "game/scenes/Intro.h"
#include "tests/desktop/bot/BotFixture.h"

namespace zx::bot {
namespace {

using test::BotTest;

class AutoPlayerMapTest : public BotTest {
protected:
    static bool InRun() {
        const Scene* scene = Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<const game::Game*>(scene->getChildren().front().get());
    }
};

// A new player meets the logo, the notice, the title, the map, the
// introduction's pages and the START button of the one open stage; the
// player gets through all of them, whatever of the main button deck the
// map shows.
TEST_F(AutoPlayerMapTest, FromTheLogoANewGameReachesItsFirstRun) {
    Director::getInstance()->runWithScene(game::Intro::scene());
    AutoPlayer player({});
    double reached = -1;
    Play(player, 90, [&] {
        if (reached < 0 && InRun())
            reached = now();
    });
    EXPECT_GT(reached, 0) << "the player never got to a run";
    EXPECT_LT(reached, 60);
}

} // namespace
} // namespace zx::bot

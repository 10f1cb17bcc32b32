// The autoplay player from the first scene of a new game to a run.
#include "desktop/bot/AutoPlayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/play/Game.h"
#include "game/progression/StageManager.h"
#include "game/scenes/Intro.h"
#include "game/services/GameHelper.h"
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
// introduction's pages and the START button of the one open stage. A
// returning player whose last stage was a locked one far along the strip
// finds the map scrolled there, the one open card at the edge of the view.
// Either way the player gets to a run, whatever of the main button deck the
// map shows.
TEST_F(AutoPlayerMapTest, FromTheFirstSceneThePlayerReachesARun) {
    struct Case {
        const char* name;
        bool returning;
    };
    for (const Case& c : {Case{"a new game from the logo", false},
                          Case{"back on a map scrolled to stage 6", true}}) {
        SCOPED_TRACE(c.name);
        if (c.returning) {
            game::GameHelper& helper = *game::GameHelper::CreateInstance();
            helper.bGoMap = true;
            helper.GetGameHelperData().nGameCount = 3;
            game::StageManager::CreateInstance()->GetStageData().nSelectStage = 6;
        }
        Director::getInstance()->runWithScene(game::Intro::scene());
        AutoPlayer player({});
        const double start = now();
        double reached = -1;
        Play(player, 90, [&] {
            if (reached < 0 && InRun())
                reached = now() - start;
        });
        EXPECT_GT(reached, 0) << "the player never got to a run";
        EXPECT_LT(reached, 60);
        // The reset forgets the content scale the next case's pictures need.
        Director::getInstance()->reset();
        game::GameApp::ConfigureEngine();
    }
}

} // namespace
} // namespace zx::bot

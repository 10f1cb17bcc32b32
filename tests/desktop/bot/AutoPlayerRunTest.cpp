// The autoplay player on the field of a real run.
#include "desktop/bot/AutoPlayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"
#include "tests/desktop/bot/BotFixture.h"

namespace zx::bot {
namespace {

using test::BotTest;

class AutoPlayerRunTest : public BotTest {
protected:
    // A returning player's run on the stage; the guides are behind them.
    game::Game* game_ = nullptr;
    game::Game* StartRun(int stage, int weapon = 0) {
        game::StageManager::CreateInstance()->GetStageData().nSelectStage = stage;
        game::MoneyManager::CreateInstance()->GetMoneyData().nCoin = 100;
        game::HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = weapon;
        game::GameHelperData& record = game::GameHelper::CreateInstance()->GetGameHelperData();
        record.nGameCount = 3;
        record.nDayCount = 2;
        record.bGuide1 = true;
        record.bFirstKey = true;
        record.bLostZombie = true;
        RefPtr<Scene> scene = game::Game::scene();
        Director::getInstance()->runWithScene(scene);
        return game_ = dynamic_cast<game::Game*>(scene->getChildren().front().get());
    }
    struct Outcome {
        double kills = 0;
        double lost = 0; // hit points the house lost
        bool fell = false;
    };
    // 40 s of a run, with the player or with the guns alone.
    Outcome Play40(int stage, int weapon, AutoPlayer* player) {
        // Left to its guns the run must not stop at the first full skill
        // gauge, whose page and command window wait for a player: the gauge
        // holds as with three balls waiting.
        game::HeroSkillManager::CreateInstance()->bBallFull = player == nullptr;
        StartRun(stage, weapon);
        const game::InvestManager* invest = game::InvestManager::CreateInstance();
        Outcome out;
        double hp = invest->GetHp();
        auto watch = [&] {
            if (invest->GetHp() < hp)
                out.lost += hp - invest->GetHp();
            hp = invest->GetHp();
        };
        if (player) {
            Play(*player, 40, watch);
        } else {
            for (int i = 0; i < 40 * 60; ++i) {
                Director::getInstance()->mainLoop(static_cast<float>(kFrame));
                watch();
            }
        }
        out.kills = game::GameLogicManager::CreateInstance()->dScore;
        // A fall goes into heal mode and the run comes back: a fall is a fall
        // even when the run is on again by the end.
        out.fell = game_->nFallCount > 0;
        // The next case starts on an engine configured as at launch (the
        // reset forgets the content scale, and the pictures would load at
        // twice their size).
        Director::getInstance()->reset();
        game::GameApp::ConfigureEngine();
        return out;
    }
};

TEST_F(AutoPlayerRunTest, ItsTapsKeepTheEnemiesOffTheHouse) {
    struct Case {
        int stage;
        int weapon;
        bool gunsAloneFall; // within the 40 s
    };
    for (const Case& c :
         {Case{1, 0, false}, Case{3, 2, true}, Case{7, 0, true}, Case{9, 4, true}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " weapon " << c.weapon);
        const Outcome guns = Play40(c.stage, c.weapon, nullptr);
        ASSERT_EQ(guns.fell, c.gunsAloneFall) << "the case no longer shows what it was for";
        AutoPlayer player({});
        const Outcome played = Play40(c.stage, c.weapon, &player);
        EXPECT_GT(player.taps(), 60);
        EXPECT_FALSE(played.fell);
        EXPECT_GT(played.kills, 1.5 * guns.kills);
        if (!guns.fell) {
            EXPECT_LT(played.lost, 0.5 * guns.lost);
        }
    }
}

} // namespace
} // namespace zx::bot

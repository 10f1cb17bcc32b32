/*
 * Plays 40 s of a real run with the autoplay player and prints what happened: each loss of house
 * hit points with its time, then the kills and taps. It asserts nothing itself; the output and the
 * pictures are there to be read by eye.
 */
#include "desktop/bot/AutoPlayer.h"
#include <gtest/gtest.h>
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"
#include "tests/desktop/bot/BotFixture.h"
namespace zx::bot {
using test::BotTest;
TEST_F(BotTest, Scratch) {
    // STAGE in the environment picks the stage, and 1 is used when it is unset.
    int stage = std::getenv("STAGE") ? std::atoi(std::getenv("STAGE")) : 1;
    game::StageManager::CreateInstance()->GetStageData().nSelectStage = stage;
    game::MoneyManager::CreateInstance()->GetMoneyData().nCoin = 100;
    game::GameHelperData& record = game::GameHelper::CreateInstance()->GetGameHelperData();
    record.nGameCount = 3; record.nDayCount = 2; record.bGuide1 = true; record.bFirstKey = true; record.bLostZombie = true;
    RefPtr<Scene> scene = game::Game::scene();
    Director::getInstance()->runWithScene(scene);
    const game::InvestManager* invest = game::InvestManager::CreateInstance();
    AutoPlayer player({});
    double hp = invest->GetHp();
    int frame = 0;
    Play(player, 40, [&] {
        ++frame;
        if (invest->GetHp() < hp) std::printf("t=%.2f hit %.1f\n", frame/60.0, hp - invest->GetHp());
        // Taken anew every frame, so after a heal the next loss is measured from the raised value.
        hp = invest->GetHp();
        // Every 300 frames is 5 s, so the 2400 frames give eight pictures, scratch_5 to
        // scratch_40.
        if (frame % 300 == 0) Screenshot("scratch_" + std::to_string(frame/60));
    });
    std::printf("kills %.0f taps %d\n", game::GameLogicManager::CreateInstance()->dScore, player.taps());
}
}

/*
 * Checks the rules GameLogicManager keeps for a run: how many hits a boss takes, which monster
 * kinds a stage brings, what a new run resets and how the score is read. The manager is one shared
 * object whose fields the tests write directly, so values stay from one use to the next until
 * InitManager sets them back. Stage and weapon are not its own; they come from the stage and
 * weapon managers, which is why they are set there first.
 */
#include "game/play/GameLogicManager.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/StageManager.h"
#include "tests/game/play/PlayFixture.h"

namespace zx::game {
namespace {

using test::PlayTest;
using GameLogicTest = PlayTest;

// Writes straight into the managers' data with no range check, which lets a test use weapons such
// as 99 or -3.
void SetStageAndWeapon(int stage, int weapon) {
    StageManager::CreateInstance()->GetStageData().nSelectStage = stage;
    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = weapon;
}

TEST_F(GameLogicTest, TheBossFallsAfterTheHitsItsWeaponNeeds) {
    struct Case {
        int stage, weapon, need;
    };
    // Up to weapon 6 the need is 7 minus the weapon on stages 1 and 4, and 10 minus the weapon on
    // stage 9. The negative one follows suit: 7 + 3 = 10. Weapons 7 and 99 need the weapon minus 5
    // instead, 2 and 94, so the need does not drop to zero.
    const Case cases[] = {{1, 6, 1}, {1, 0, 7}, {1, 7, 2},   {1, 3, 4},  {9, 0, 10},
                          {9, 6, 4}, {4, 5, 2}, {2, 99, 94}, {1, -3, 10}};
    GameLogicManager* logic = GameLogicManager::CreateInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " weapon " << c.weapon);
        SetStageAndWeapon(c.stage, c.weapon);
        logic->InitManager();
        const int kind = logic->nBossKind;
        logic->nBossHit = c.need - 1;
        // One hit short must change nothing, however often it is asked.
        EXPECT_FALSE(logic->FullBossTouch());
        EXPECT_EQ(logic->nBossHit, c.need - 1);
        EXPECT_EQ(logic->nBossKind, kind);
        logic->nBossHit = c.need;
        // A true answer also clears the count and switches the boss kind, so it can be had once
        // per boss.
        EXPECT_TRUE(logic->FullBossTouch());
        EXPECT_EQ(logic->nBossHit, 0);
        EXPECT_EQ(logic->nBossKind, kind == 1 ? 2 : 1);
    }
}

// Every boss hit asks; a frame of swords over the boss asks dozens of times
// with the same count, and the log says it once.
TEST_F(GameLogicTest, TheBossCountIsLoggedWhenItChanges) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the old one must be back before this function ends.
    // An ASSERT in between could return early and leave it in place.
    const Log::Sink previous = Log::setSink([&lines](LogLevel, std::string_view line) {
        if (line.find("FullBossTouch") != std::string_view::npos)
            lines.emplace_back(line);
    });
    SetStageAndWeapon(1, 0); // needs 7
    GameLogicManager* logic = GameLogicManager::CreateInstance();
    logic->InitManager();
    for (int i = 0; i < 20; ++i)
        logic->FullBossTouch();
    logic->nBossHit = 1;
    for (int i = 0; i < 20; ++i)
        logic->FullBossTouch();
    logic->nBossHit = 7;
    EXPECT_TRUE(logic->FullBossTouch());
    logic->FullBossTouch();
    // A new run starts its log afresh.
    logic->InitManager();
    logic->FullBossTouch();
    Log::setSink(previous);
    // The 7 is logged before the count is cleared. The call after it sees 0, a change, and logs
    // again; the last line repeats 0 because InitManager has forgotten what was logged.
    EXPECT_EQ(lines, (std::vector<std::string>{"FullBossTouch: 0 7", "FullBossTouch: 1 7",
                                               "FullBossTouch: 7 7", "FullBossTouch: 0 7",
                                               "FullBossTouch: 0 7"}));
}

TEST_F(GameLogicTest, MonsterKindsStayInTheirStagesRanges) {
    struct Case {
        int stage;
        const char* language;
        std::set<int> kinds;
    };
    const Case cases[] = {
        {6, "en", {1}},
        {7, "en", {1, 2}},
        {8, "ko", {1, 2, 3, 4, 5, 6, 7, 8}},
        {8, "en", {1, 2, 3, 4, 5, 6, 7, 8}},
        {1, "en", {1, 2, 3, 4}},
        {9, "ko", {1, 2, 3, 4}},
    };
    GameLogicManager* logic = GameLogicManager::CreateInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " " << c.language);
        host.answers["GetPreferredLanguage"] = c.language;
        SetStageAndWeapon(c.stage, 0);
        std::set<int> seen;
        // The sets must be equal, so the draws have to be many enough for each kind to turn up,
        // and no other kind may. The clock moves so that they do not all fall on one moment.
        for (int i = 0; i < 2000; ++i) {
            seen.insert(logic->GetMonsterType());
            Clock::advance(0.37);
        }
        EXPECT_EQ(seen, c.kinds);
    }
}

TEST_F(GameLogicTest, InitManagerStartsEveryRunAfresh) {
    GameLogicManager* logic = GameLogicManager::CreateInstance();
    // Each field gets a value other than its starting one, so that a reset that missed it would
    // show.
    logic->nBossHit = 5;
    logic->bNewRecord = true;
    logic->dScore = 12;
    logic->nPlaySec = 40;
    logic->fZombieSpeed = 0.1f;
    logic->bMagicReady = false;
    logic->bHealAngelBusy = true;
    logic->bAttackAngelBusy = true;
    logic->nHealAngelBuy = 3;
    logic->nAttackAngelBuy = 2;
    logic->dRunCoin = 99;
    std::set<int> kinds;
    // The boss kind is drawn anew for each run, so 40 starts are made to see both kinds.
    for (int i = 0; i < 40; ++i) {
        logic->InitManager();
        kinds.insert(logic->nBossKind);
        Clock::advance(0.37);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2}));
    EXPECT_EQ(logic->nBossHit, 0);
    EXPECT_FALSE(logic->bNewRecord);
    EXPECT_EQ(logic->GetScore(), 0);
    EXPECT_EQ(logic->nPlaySec, 0);
    EXPECT_FLOAT_EQ(logic->fZombieSpeed, 1.0f);
    EXPECT_TRUE(logic->bMagicReady);
    EXPECT_FALSE(logic->bHealAngelBusy);
    EXPECT_FALSE(logic->bAttackAngelBusy);
    EXPECT_EQ(logic->nHealAngelBuy, 1);
    EXPECT_EQ(logic->nAttackAngelBuy, 1);
    EXPECT_EQ(logic->dRunCoin, 0);
}

TEST_F(GameLogicTest, TheScoreIsItsWholeKills) {
    GameLogicManager* logic = GameLogicManager::CreateInstance();
    struct Case {
        double score;
        int whole;
    };
    // Fractions are cut off, not rounded. A score too large for an int stops at the largest one,
    // since converting such a double directly is undefined in C++. Negative scores pass through.
    for (const Case& c : {Case{0, 0}, Case{99.9, 99}, Case{1e12, 2147483647}, Case{-5, -5}}) {
        logic->dScore = c.score;
        EXPECT_EQ(logic->GetScore(), c.whole) << c.score;
    }
}

} // namespace
} // namespace zx::game

/*
 * Feeds a running game touches, hits and callbacks at impossible places, in bursts, at the wrong
 * moment or twice, and checks that nothing fires, pays or stays listed more than it should. A test
 * starts a run through the play fixture, disturbs it with probe taps, the touch dispatcher or
 * direct calls into the run, steps time by frames or seconds, then reads the run's lists, flags
 * and money. Tests that start one run per case call NextCase before the next begins.
 */
#include "game/play/Game.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/display/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

class BadInputTest : public PlayTest {
protected:
    // Counts the missiles in arShot by picture name. Searching with rfind at position 0 can match
    // only at the start of the name, so this is a prefix test, and the bool adds 0 or 1.
    std::size_t Missiles() const {
        std::size_t n = 0;
        for (const auto& shot : game()->arShot)
            n += shot->getPictureName().rfind("misile", 0) == 0;
        return n;
    }

    test::ScreenProbe probe;
};

TEST_F(BadInputTest, TouchesFarOutsideTheFieldFireHarmlessly) {
    Game* run = QuietStart(1, false);
    for (Point at : {Point(-1000, -1000), Point(5000, 5000), Point(160, 1e7f), Point(-0.0f, 534)}) {
        probe.tapAt(at);
        EXPECT_EQ(Missiles(), 1u);
        // A missile flies at most 1 s (1 - 0.05 x weapon), so after 1.1 s it must be gone, and the
        // next tap finds the cool-down over.
        Seconds(1.1);
        EXPECT_EQ(Missiles(), 0u);
    }
    Seconds(1.5);
    EXPECT_TRUE(run->arShot.empty());
}

TEST_F(BadInputTest, ABurstOfTouchesInOneFrameFiresOneMissile) {
    QuietStart(1, false);
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    // No frame is stepped between the 150 touch events, so the cool-down cannot run out. The first
    // touch fires, and the other begins, the moves and the ends must add nothing.
    for (int id = 0; id < 50; ++id)
        touches->beginTouch(id, Point(10.0f * static_cast<float>(id % 30), 300));
    for (int id = 0; id < 50; ++id)
        touches->moveTouch(id, Point(20, 320));
    for (int id = 0; id < 50; ++id)
        touches->endTouch(id, Point(20, 320));
    EXPECT_EQ(Missiles(), 1u);
}

TEST_F(BadInputTest, TouchesWhileThePausePanelIsOpenOrAfterTheEndDoNothing) {
    struct Case {
        bool pausePanel, gameOver, healMode;
    };
    for (const Case& c :
         {Case{true, false, false}, Case{false, true, false}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.pausePanel << c.gameOver << c.healMode);
        Game* run = QuietStart(1, false);
        Helper()->bPauseOpen = c.pausePanel;
        run->bGameOver = c.gameOver;
        run->bHealMode = c.healMode;
        probe.tapAt({100, 300});
        EXPECT_EQ(Missiles(), 0u);
        // A refused touch must not start the cool-down either, so the magic is still ready.
        EXPECT_TRUE(Logic()->bMagicReady);
        // The flag was set with no panel behind it, so nothing else here would clear it before the
        // next case.
        Helper()->bPauseOpen = false;
        NextCase();
    }
}

TEST_F(BadInputTest, LeavingTheSceneMidRunDropsWhatIsStillFlying) {
    Player p;
    p.weapon = 6;
    p.coins = 1000;
    Game* run = Start(p);
    SecondsKeepingHouse(30);
    run->MakeBoss(0);
    Frames(1);
    Logic()->nBossHit = 1;
    StandingShot(run->pBoss->getPosition(), kTagHeroShot);
    Logic()->dScore = 99;
    StandingZombie({60, 160});
    StandingShot({70, 170}, kTagHeroShot);
    Frames(1);
    // A dying boss throws 40 coins, so more than 40 means that the zombie's coins are in the air
    // as well.
    ASSERT_GT(CountTagged(kTagCoin), 40u);
    // Read while the coins still fly, so that any coin paid after the scene is replaced shows as a
    // difference.
    const double coins = Money().nCoin;
    Director::getInstance()->replaceScene(Scene::create());
    for (int f = 0; f < 180; ++f)
        Director::getInstance()->mainLoop(kFrame);
    // Coins still flying when the run was left are lost, not paid later.
    EXPECT_EQ(Money().nCoin, coins);
}

TEST_F(BadInputTest, ABossStruckAgainInTheFrameItDiesPaysOnce) {
    Player p;
    p.weapon = 6; // one counted hit kills
    Game* run = QuietStart(p, false);
    run->MakeBoss(0);
    Frames(241);
    Sprite* boss = run->pBoss.get();
    // Held still, so that the box measured below is where the boss still stands when the shots are
    // tested on the next frame.
    boss->stopAllActions();
    const int kind = Logic()->nBossKind;
    const Rect box = boss->boundingBox();
    const Point at(box.getMidX(), box.getMidY());
    // A skill object, then nine hero shots: the skill kills, nothing after it counts.
    StandingShot(at, kTagSkillObject);
    for (int i = 0; i < 9; ++i)
        StandingShot(at, kTagHeroShot);
    Logic()->nBossHit = 0;
    Frames(1);
    EXPECT_TRUE(run->bBossDying);
    EXPECT_EQ(CountTagged(kTagCoin), 40u);
    EXPECT_EQ(CountTagged(kTagKeyBubble), 1u);
    EXPECT_EQ(Logic()->dScore, 1);
    // The kind swaps at each death, so a second death in the same frame would turn it back, as in
    // 1 to 2 to 1.
    EXPECT_EQ(Logic()->nBossKind, kind == 1 ? 2 : 1);
    EXPECT_EQ(Logic()->nBossHit, 0);
}

// Enemies, throwers and their projectiles taken off the field in the middle
// of their walks and throws (as a skill's release or leaving the scene does),
// every few frames, for a minute of each stage with throwers, archers and
// plants: the lists never keep what left the field, and what was still
// running on it finishes without touching it.
TEST_F(BadInputTest, EnemiesTakenOffMidActionLeaveNothingBehind) {
    for (int stage : {6, 7, 9}) {
        SCOPED_TRACE(stage);
        Player p;
        p.stage = stage;
        p.invest = 7;
        Game* run = Start(p);
        // A fixed seed repeats the same picks on each run of the test. The unsigned product wraps
        // by definition, and the shifts below skip the low bits, which repeat quickly in a
        // generator of this kind.
        unsigned pick = 12345;
        for (int f = 0; f < 60 * 60; ++f) {
            SecondsKeepingHouse(1.0 / 60);
            pick = pick * 1103515245u + 12345u;
            if (f % 5 == 0 && !run->arZombie.empty()) {
                // The reference keeps the enemy alive after the first call has taken it off the
                // field, so the second call gets a valid node.
                RefPtr<Node> enemy = run->arZombie[(pick >> 8) % run->arZombie.size()];
                run->ObjctMoveFinished(enemy);
                run->ObjctMoveFinished(enemy); // and once more, as a late callback would
            }
            if (f % 7 == 0 && !run->arShot.empty())
                run->ObjctMoveFinished(run->arShot[(pick >> 12) % run->arShot.size()]);
            if (f % 600 == 0 && run->pBoss && run->bBossOn)
                run->ObjctMoveFinished(run->pBoss);
            for (const Game::NodeList* list : {&run->arZombie, &run->arShot})
                for (const auto& node : *list)
                    ASSERT_EQ(node->getParent(), run) << test::ScreenProbe::describe(node);
        }
        EXPECT_FALSE(run->bGameOver);
        NextCase();
    }
}

TEST_F(BadInputTest, ARewardEndingTwiceIsPaidOnce) {
    Player p;
    p.coins = 10;
    p.keys = 1;
    Game* run = QuietStart(p, false);
    Sprite* coin = Sprite::create("coin_1.png");
    coin->setTag(kTagCoin);
    run->addChild(coin);
    Sprite* key = Sprite::create("Key_Bubble.png");
    key->setTag(kTagKeyBubble);
    run->addChild(key);
    for (int i = 0; i < 2; ++i) {
        run->ObjctMoveFinished(coin);
        run->ObjctMoveFinished(key);
    }
    EXPECT_EQ(Money().nCoin, 11);
    EXPECT_EQ(Money().nKey, 2);
    // A null node must be accepted too; getting past this call is the whole check.
    run->ObjctMoveFinished(nullptr);
}

TEST_F(BadInputTest, AStageOutsideTheMapStillRuns) {
    for (int stage : {0, -3, 99}) {
        SCOPED_TRACE(stage);
        // The stage is passed on unclamped. The test asks only that enemies come and the house
        // stands, not which stage is played instead.
        Game* run = Start(stage);
        SecondsKeepingHouse(30);
        EXPECT_FALSE(run->arZombie.empty());
        EXPECT_FALSE(run->bGameOver);
        NextCase();
    }
}

} // namespace
} // namespace zx::game

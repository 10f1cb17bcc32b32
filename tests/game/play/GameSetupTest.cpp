/*
 * Drives a run of the game through simulated time and checks how it is set up: timers, difficulty
 * values, counters, background, story, pause, end page and back key. A test usually describes a
 * player, starts a run through the fixture, lets seconds pass and then reads the run's own fields
 * or probes the scene for what is shown. Much of the state sits in shared managers rather than in
 * the run, so tests write those values before the start or compare against a count taken earlier.
 * Loops over several cases end each pass with NextCase before the next start. The last part also
 * follows a run out to the title and checks which textures stay cached.
 */
#include "game/play/Game.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/TextureCache.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/DrawingOrder.h"
#include "game/progression/HeroSkillManager.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/SocialManager.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

// Brackets the moment the boss is due instead of waiting for it loosely. For stage 1 the clock
// stops at 24.9 s with no boss, then at 25.1 s with one, so a timer off by more than a tenth of a
// second fails on one side or the other.
TEST_F(PlayTest, TheBossTimerFollowsTheStage) {
    struct Case {
        int stage;
        double firstBoss; // seconds; 0 = never
    };
    for (const Case& c : {Case{1, 25}, Case{7, 15}, Case{8, 0}, Case{4, 25}}) {
        SCOPED_TRACE(c.stage);
        Game* run = Start(c.stage);
        EXPECT_EQ(run->isScheduled(&Game::MakeBoss), c.firstBoss > 0);
        if (c.firstBoss > 0) {
            SecondsKeepingHouse(c.firstBoss - 0.1);
            EXPECT_FALSE(run->bBossOn);
            SecondsKeepingHouse(0.2);
            EXPECT_TRUE(run->bBossOn);
            ASSERT_TRUE(run->pBoss);
            EXPECT_EQ(run->pBoss->getParent(), run);
        } else {
            // Stage 8 must have no boss timer at all, so a full minute, more than twice the
            // longest delay in the table, has to pass with neither the flag nor a tagged boss node
            // appearing.
            SecondsKeepingHouse(60);
            EXPECT_FALSE(run->bBossOn);
            EXPECT_EQ(CountTagged(kTagBoss), 0u);
        }
        NextCase();
    }
}

TEST_F(PlayTest, StageTableAndHardCoreSetTheRunsParameters) {
    struct Case {
        int stage;
        int cash;
        float monster, damage, extra;
        bool rightOnly, rage, fastBoss;
    };
    // Stage 4 is listed with and without 5000 cash to show what that amount does: the monster
    // period falls from 2.5 to 1.5, damage rises from 3 to 11 and the extra period falls from 0.6
    // to 0.4. The rows at 4999 and 5001 sit one to either side and expect 3.0, 2.0 and 0.7.
    const Case cases[] = {
        {1, 0, 3.0f, 2.0f, 0.7f, false, false, false},
        {2, 4999, 3.0f, 2.0f, 0.7f, false, false, false},
        {3, 0, 3.5f, 2.5f, 0.7f, true, true, false},
        {4, 0, 2.5f, 3.0f, 0.6f, false, false, false},
        {4, 5000, 1.5f, 11.0f, 0.4f, false, false, false},
        {5, 5001, 3.0f, 2.0f, 0.7f, true, true, false},
        {7, 0, 3.0f, 2.0f, 0.8f, true, true, true},
        {8, 5000, 1.5f, 10.5f, 0.5f, true, true, false},
        {10, 0, 3.0f, 2.0f, 0.7f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " cash " << c.cash);
        Player p;
        p.stage = c.stage;
        p.cash = c.cash;
        Game* run = Start(p);
        EXPECT_FLOAT_EQ(run->fMonsterPeriod, c.monster);
        EXPECT_FLOAT_EQ(run->fEnemyDamage, c.damage);
        EXPECT_FLOAT_EQ(run->fExtraMonsterPeriod, c.extra);
        EXPECT_EQ(run->bRightOnly, c.rightOnly);
        EXPECT_EQ(run->bBossRage, c.rage);
        EXPECT_EQ(run->bFastBoss, c.fastBoss);
        NextCase();
    }
}

// Stage 1 on its own sets neither flag, as the table test above expects, so the right-only entry
// seen here comes from the event. Rage must stay off, although the right-only stages in that table
// have both.
TEST_F(PlayTest, AnEventRunEntersFromTheRightWithoutRage) {
    Player p;
    p.stage = 1;
    p.event = true;
    Game* run = Start(p);
    EXPECT_TRUE(run->bRightOnly);
    EXPECT_FALSE(run->bBossRage);
    EXPECT_EQ(Helper()->nSceneKind, 0);
}

TEST_F(PlayTest, TheRampNeverTakesThePeriodsBelowTheirFloors) {
    struct Case {
        int cash;
        float monsterFloor, extraFloor;
        // Worked out for the floor 0.5: 10/0.5 = 20, 20/0.4 = 50 and 20/0.3 = 66.7, together 136.
        // For 0.3 it is 33.3 + 100 + 200, together 333. A change to a floor or to the zombies made
        // per tick means working these out again.
        int madeInTenSeconds; // zombies of the three regular timers at the floor
    };
    // At the floor p the three timers run at p, p - 0.1 and p - 0.2, making
    // one, two and two zombies: 10/p + 20/(p - 0.1) + 20/(p - 0.2) in 10 s.
    for (const Case& c : {Case{0, 0.5f, 0.4f, 136}, Case{5000, 0.3f, 0.1f, 333}}) {
        // The second case uses 5000 cash, which has its own lower floors and a higher starting
        // damage.
        SCOPED_TRACE(c.cash);
        Player p;
        p.stage = 1;
        p.cash = c.cash;
        Game* run = Start(p);
        // An hour of the once-a-second ramp.
        for (int s = 0; s < 3600; ++s)
            run->GameControll(1);
        EXPECT_EQ(Logic()->nPlaySec, 3600);
        EXPECT_FLOAT_EQ(run->fMonsterPeriod, c.monsterFloor);
        EXPECT_FLOAT_EQ(run->fExtraMonsterPeriod, c.extraFloor);
        // The damage kept growing by 0.1 every 20 s.
        EXPECT_NEAR(run->fEnemyDamage, (c.cash == 5000 ? 10.0f : 2.0f) + 180 * 0.1f, 0.01f);
        // The timers were rescheduled at the floored periods.
        const int before = run->nMonsterCount;
        SecondsKeepingHouse(10);
        // Three percent leaves room for ticks that fall on either side of the ten seconds: 132 to
        // 140 zombies pass for the first case and 324 to 342 for the second.
        EXPECT_NEAR(run->nMonsterCount - before, c.madeInTenSeconds, c.madeInTenSeconds * 0.03);
        NextCase();
    }
}

TEST_F(PlayTest, TheRampStepsEveryTwentySecondsOfPlay) {
    Game* run = Start(1);
    SecondsKeepingHouse(19.5);
    EXPECT_FLOAT_EQ(run->fMonsterPeriod, 3.0f);
    SecondsKeepingHouse(1);
    EXPECT_EQ(Logic()->nPlaySec, 20);
    EXPECT_FLOAT_EQ(run->fMonsterPeriod, 2.9f);
    EXPECT_FLOAT_EQ(run->fEnemyDamage, 2.1f);
    EXPECT_FLOAT_EQ(run->fExtraMonsterPeriod, 0.7f);
    SecondsKeepingHouse(40);
    EXPECT_FLOAT_EQ(run->fMonsterPeriod, 2.7f);
    EXPECT_FLOAT_EQ(run->fExtraMonsterPeriod, 0.65f);
}

// No coins, weapon 0, invest 1 and no games played together mark a new player. Such a run is built
// but holds back updateGame and the monster timers until FirstStart, so ten seconds of clock must
// leave the field empty.
TEST_F(PlayTest, TheFirstRunOfAPlayerWaitsForItsStoryBeforeAnyTimer) {
    Player p;
    p.coins = 0;
    p.weapon = 0;
    p.invest = 1;
    p.games = 0;
    Game* run = Start(p);
    EXPECT_FALSE(run->GetStartGameFlag());
    EXPECT_FALSE(run->isScheduled(&Game::updateGame));
    EXPECT_FALSE(run->isScheduled(&Game::MakeMonster));
    ASSERT_FALSE(host.callsOf("AchievementsClear").empty());
    EXPECT_EQ(host.callsOf("AchievementsClear").back().args, std::vector<std::string>{"1"});
    Seconds(10);
    EXPECT_TRUE(run->arZombie.empty());
    run->FirstStart();
    EXPECT_TRUE(run->GetStartGameFlag());
    EXPECT_TRUE(run->isScheduled(&Game::MakeMonster));
}

TEST_F(PlayTest, AnyOtherPlayerStartsAtOnce) {
    struct Case {
        double coins;
        int weapon, invest;
    };
    // Each row moves one value away from the new player's 0 coins, weapon 0 and invest 1, and
    // expects the run to start without waiting for a story. The number of games is left at the
    // fixture's default.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, 1}, Case{0, 0, 2}}) {
        Player p;
        p.coins = c.coins;
        p.weapon = c.weapon;
        p.invest = c.invest;
        EXPECT_TRUE(Start(p)->GetStartGameFlag());
        NextCase();
    }
}

TEST_F(PlayTest, ASecondSetSchedulerChangesNothing) {
    Game* run = Start(1);
    // At 25.1 s the first boss has just arrived, so a second call that reset the run's state would
    // show at once as a cleared bBossOn.
    SecondsKeepingHouse(25.1);
    ASSERT_TRUE(run->bBossOn);
    run->SetScheduler();
    EXPECT_TRUE(run->bBossOn);
    // The timers kept their time: the next zombie comes on its old beat.
    EXPECT_TRUE(run->isScheduled(&Game::MakeMonster2));
}

TEST_F(PlayTest, TheSetUpResetsTheRunAndTheSkillFlags) {
    // The managers are shared objects that exist before the run does, so they can carry values
    // over from an earlier one. Each value is first set to the opposite of what the set-up must
    // leave, otherwise the checks could pass without any reset having happened.
    HeroSkillManager* skills = HeroSkillManager::CreateInstance();
    skills->bSkillReady = true;
    skills->bCommandInput = true;
    skills->bSkillRunning = true;
    Logic()->dScore = 55;
    Logic()->bMagicReady = false;
    Helper()->GetGameHelperData().nGameCount = 4;
    Game* run = Start(1);
    EXPECT_FALSE(skills->bSkillReady);
    EXPECT_FALSE(skills->bCommandInput);
    EXPECT_FALSE(skills->bSkillRunning);
    EXPECT_EQ(Logic()->dScore, 0);
    EXPECT_TRUE(Logic()->bMagicReady);
    EXPECT_EQ(Helper()->GetGameHelperData().nGameCount, 4); // Apply set 3; the run made it 4
    // The interval is checked as a range, 20 to 49 inclusive, rather than as one value.
    EXPECT_GE(run->nGuestEvery, 20);
    EXPECT_LE(run->nGuestEvery, 49);
    ASSERT_FALSE(host.callsOf("RecordScore").empty());
    EXPECT_EQ(host.callsOf("RecordScore").back().args, (std::vector<std::string>{"100", "G"}));
    ASSERT_FALSE(host.callsOf("LogEvent").empty());
    EXPECT_EQ(host.callsOf("LogEvent").back().args, (std::vector<std::string>{"GAME_SCENE", "-"}));
    // The field is pictured for sharing before the first frame is played.
    EXPECT_FALSE(SocialManager::CreateInstance()->strShotPath.empty());
}

// Once a second, before anything else: a player with a better gun who has not
// reviewed the game is offered the review, even once the run has stopped.
TEST_F(PlayTest, TheRampOffersTheReviewToAPlayerWithABetterGun) {
    struct Case {
        int invest;
        bool reviewed, gameOver;
        bool offered;
    };
    // Invest 2 and 3 sit on either side of the limit for the offer. The last row shows the order
    // inside the tick: with the run over the offer still appears, while nPlaySec stays at 0
    // because the counting comes after the game-over check.
    const Case cases[] = {{3, false, false, true},
                          {2, false, false, false},
                          {7, true, false, false},
                          {5, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invest " << c.invest << " reviewed " << c.reviewed
                                        << " over " << c.gameOver);
        Player p;
        p.invest = c.invest;
        Game* run = QuietStart(p, false);
        Helper()->GetGameHelperData().bReview = c.reviewed;
        // The flag lives in the shared helper, so it is cleared before the wait and again after
        // the checks; one left set would make a later case look as if it had been offered the
        // review.
        Helper()->bReviewShown = false;
        run->bGameOver = c.gameOver;
        // Just over one second lets the once-a-second tick run exactly once, which is why a live
        // run must show nPlaySec at 1.
        Seconds(1.05);
        EXPECT_EQ(Helper()->bReviewShown, c.offered);
        EXPECT_EQ(Logic()->nPlaySec, c.gameOver ? 0 : 1);
        Helper()->bReviewShown = false;
        NextCase();
    }
}

TEST_F(PlayTest, CountersShowCoinsWithCommasKillsAndKeys) {
    struct Case {
        double coins;
        const char* shown;
    };
    Game* run = Start(1);
    // The values cover no comma, the first comma, two commas and an amount far above the
    // 2,147,483,647 of a 32-bit integer, so formatting the coins through an int would fail on the
    // last one.
    for (const Case& c : {Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                          Case{999999999, "999,999,999"}, Case{9e11, "900,000,000,000"}}) {
        Money().nCoin = c.coins;
        Money().nKey = 12;
        Logic()->dScore = 345;
        run->UpdateCounter();
        EXPECT_EQ(run->pCoinLabel->getString(), c.shown);
        // However long, the text ends inside its bar.
        const Node* bar = run->pCoinLabel->getParent();
        EXPECT_LE(run->pCoinLabel->boundingBox().getMaxX(), bar->getContentSize().width - 3);
        EXPECT_EQ(run->pKeyLabel->getString(), "12");
        EXPECT_EQ(run->pScoreLabel->getString(), "345");
    }
}

// The field behind the run, by stage: which picture hangs on what, at which
// depth, and which of them move.
TEST_F(PlayTest, EachStageHasItsOwnBackgroundAndItsAnimationsRun) {
    // Says which node a picture must be a child of: the run's pBgRoot, the run itself, or another
    // background picture. The depth z orders a node among its siblings, so a 9 on Layer and a 2 on
    // Root cannot be compared directly.
    enum class On { Root, Layer, Picture };
    struct Piece {
        const char* picture;
        On on;
        const char* parent; // the picture it hangs on, for On::Picture
        int z;
        int copies;
        bool animated; // its frames change, or it scrolls
    };
    struct Case {
        int stage;
        std::vector<Piece> pieces;
    };
    const std::vector<Piece> meadow = {{"Bg_Sky.png", On::Root, "", 0, 1, false},
                                       {"Bg_Sky_Flowcloud.png", On::Root, "", 2, 2, true},
                                       {"Bg_House.png", On::Root, "", 4, 1, false},
                                       {"Bg_Ground.png", On::Root, "", 3, 1, false},
                                       {"Bg_Gr_House.png", On::Layer, "", 9, 1, false}};
    const Case cases[] = {
        {1, meadow},
        {2,
         {{"Bg_DarkSky.png", On::Root, "", 0, 1, false},
          {"Bg_DarkSky_Star1.png", On::Root, "", 0, 1, true},
          {"Bg_Bridge.png", On::Root, "", 0, 1, false},
          {"Bg_river.png", On::Layer, "", 8, 1, false}}},
        {3,
         {{"Bg_New1_1.png", On::Root, "", 0, 1, false},
          {"Fallwater1.png", On::Picture, "Bg_New1_1.png", 0, 1, true}}},
        {4,
         {{"BG_5.png", On::Root, "", 0, 1, false},
          {"BG_Star_1.png", On::Picture, "BG_5.png", 0, 1, true}}},
        {5,
         {{"BG_5_Up.png", On::Root, "", 0, 1, false},
          {"BG_5_Down.png", On::Picture, "BG_5_Up.png", 8, 1, false}}},
        {6, {{"Stage6_Bg.png", On::Root, "", 0, 1, false}}},
        {7, {{"Stage7_bg.png", On::Root, "", 0, 1, false}}},
        {8,
         {{"S8_Bg_Up.png", On::Root, "", 0, 1, false},
          {"S8_Bg_Up_Cloud.png", On::Picture, "S8_Bg_Up.png", 2, 2, true},
          {"S8_Bg_Middle.png", On::Root, "", 0, 1, false},
          {"S8_Bg_Down.png", On::Layer, "", 9, 1, false}}},
        {9, {{"Stage9_Bg.png", On::Root, "", 0, 1, false}}},
        {10, meadow}, // the next-update stage has no field of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Game* run = QuietStart(c.stage, false);
        test::ScreenProbe probe;
        ASSERT_TRUE(run->pBgRoot);
        EXPECT_EQ(run->pBgRoot->getParent(), run);
        EXPECT_EQ(run->pBgRoot->getPictureName(), "Bg_Blank.png");
        // A snapshot of one moving piece before time passes. The node pointer is not owning, so it
        // may be used only until NextCase ends the run.
        struct Seen {
            Node* node;
            Point at;
            std::string frame;
        };
        std::vector<Seen> moving;
        for (const Piece& piece : c.pieces) {
            SCOPED_TRACE(piece.picture);
            const std::vector<Node*> found = probe.allWithPicture(piece.picture);
            ASSERT_EQ(found.size(), static_cast<std::size_t>(piece.copies));
            for (Node* node : found) {
                const Node* parent = node->getParent();
                switch (piece.on) {
                case On::Root:
                    EXPECT_EQ(parent, run->pBgRoot.get());
                    break;
                case On::Layer:
                    EXPECT_EQ(parent, run);
                    break;
                case On::Picture:
                    // The parent is dereferenced on the next line, so a missing one has to stop
                    // the test here instead of crashing it.
                    ASSERT_TRUE(parent);
                    EXPECT_EQ(parent->getPictureName(), piece.parent);
                    break;
                }
                EXPECT_EQ(node->getZOrder(), piece.z);
                if (piece.animated)
                    moving.push_back({node, node->getPosition(), node->getFrameName()});
            }
        }
        // The god's cloud and the white flash are the same on every stage.
        Node* cloud = probe.withPicture("Bg_Sky_Godcloud.png");
        ASSERT_TRUE(cloud);
        EXPECT_EQ(cloud->getParent(), run);
        EXPECT_EQ(cloud->getZOrder(), 3);
        const Point cloudAt = cloud->getPosition();
        EXPECT_FLOAT_EQ(cloudAt.x, 160 - cloud->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(cloudAt.y, 415);
        ASSERT_TRUE(run->pFlash);
        EXPECT_EQ(run->pFlash->getPictureName(), "bg_white.png");
        EXPECT_EQ(run->pFlash->getOpacity(), 0);
        // The flash sits above the deepest layer picture, which has depth 9, and starts fully
        // transparent, so it covers the field only once its opacity is raised.
        EXPECT_EQ(run->pFlash->getZOrder(), 10);

        // Half a second later the stars twinkle, the water falls, the
        // clouds have drifted left and the god's cloud has swayed.
        Seconds(0.5);
        for (const Seen& seen : moving) {
            SCOPED_TRACE(seen.node->getPictureName());
            // A piece passes if its frame changed or if it moved left, because stars and water
            // change frames in place while clouds keep their frame and scroll. Drift to the right
            // would not count.
            const bool framed = seen.node->getFrameName() != seen.frame;
            const bool scrolled = seen.node->getPositionX() < seen.at.x;
            EXPECT_TRUE(framed || scrolled);
        }
        EXPECT_LT(cloud->getPositionX(), cloudAt.x);
        NextCase();
    }
}

TEST_F(PlayTest, AnEventRunShowsTheTripleGoldNoticeInsteadOfKills) {
    Player p;
    p.event = true;
    Game* run = Start(p);
    EXPECT_EQ(run->pScoreLabel->getString(), "gold_triple");
    // A normal run would now show 7 in this label. In an event run UpdateCounter has to leave the
    // notice standing, so the refresh is called by hand after the score changes.
    Logic()->dScore = 7;
    run->UpdateCounter();
    EXPECT_EQ(run->pScoreLabel->getString(), "gold_triple");
}

TEST_F(PlayTest, PauseFreezesTheFieldAndResumeReleasesTheTouchAttack) {
    Game* run = Start(1);
    // Past the 25 s at which stage 1 brings its boss, so that the boss is among the things the
    // pause has to hold still.
    SecondsKeepingHouse(26);
    ASSERT_FALSE(run->arZombie.empty());
    ASSERT_TRUE(run->bBossOn);
    test::ScreenProbe probe;
    // The tap fires a missile and also starts the cool-down of the touch attack, which the checks
    // around the resume rely on.
    probe.tapAt({160, 330});
    ASSERT_FALSE(run->arShot.empty());
    // Everything that moves on its own during a run: an enemy, the boss, a
    // missile in flight, the god's sway, the humans' bobbing.
    const std::vector<Node*> field = {run->arZombie.back().get(),
                                      run->pBoss.get(),
                                      run->arShot.back().get(),
                                      run->pGod.get(),
                                      run->pMan.get(),
                                      run->pWoman.get()};
    run->GamePauseAll();
    std::vector<Point> at;
    for (Node* node : field)
        at.push_back(node->getPosition());
    const int made = run->nMonsterCount;
    Seconds(5);
    // Positions are compared exactly, without a tolerance, so even one frame of movement slipping
    // through the pause fails.
    for (std::size_t i = 0; i < field.size(); ++i)
        EXPECT_EQ(field[i]->getPosition(), at[i]) << test::ScreenProbe::describe(field[i]);
    EXPECT_EQ(run->nMonsterCount, made);
    // The cool-down of the touch made just before the pause froze with the
    // rest; the resume releases the touch attack at once.
    EXPECT_FALSE(Logic()->bMagicReady);
    run->GameResumeAll();
    EXPECT_TRUE(Logic()->bMagicReady);
    EXPECT_FALSE(run->bPaused);
    SecondsKeepingHouse(3);
    EXPECT_GT(run->nMonsterCount, made);
}

TEST_F(PlayTest, IsZmobieHereCountsTheFieldByStage) {
    struct Case {
        int stage;
        int enemies;
        bool enough;
    };
    // The limit depends on the stage: four enemies are enough on stage 1 but two on stage 7. Both
    // are tested at the limit and one below it.
    for (const Case& c :
         {Case{1, 3, false}, Case{1, 4, true}, Case{7, 1, false}, Case{7, 2, true}}) {
        Game* run = Start(c.stage);
        // Whatever the start put on the field is dropped so that the count is exactly the one in
        // the table. Bare nodes will do as enemies here, since only their number matters, and they
        // are removed again before the run goes on.
        run->arZombie.clear();
        for (int i = 0; i < c.enemies; ++i)
            run->arZombie.emplace_back(Node::create());
        EXPECT_EQ(run->IsZmobieHere(), c.enough) << c.stage << " " << c.enemies;
        run->arZombie.clear();
        NextCase();
    }
}

} // namespace
} // namespace zx::game

namespace zx::game {
namespace {

using test::PlayTest;

// Follows the same gate as the test of the first run's timers, but through the screen: the story
// holds the run paused, and tapping its button must both close it and start the game.
TEST_F(PlayTest, TheGodsStoryOpensTheFirstRunAndItsButtonStartsIt) {
    Player p;
    p.coins = 0;
    p.games = 0;
    Game* run = Start(p);
    ASSERT_TRUE(run->pStoryLayer);
    EXPECT_TRUE(run->pStoryLayer->StoryPopupShow());
    EXPECT_TRUE(Helper()->bPopupOpen);
    EXPECT_TRUE(run->bPaused);
    Seconds(3); // the button fades in
    test::ScreenProbe probe;
    MenuItem* ok = probe.menuItem("OK");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(probe.tap(ok));
    EXPECT_FALSE(run->pStoryLayer->StoryPopupShow());
    EXPECT_TRUE(run->GetStartGameFlag());
    EXPECT_FALSE(run->bPaused);
    // Just past the 3.0 s monster period with which stage 1 begins, so the timers must have
    // started at the tap and not later.
    SecondsKeepingHouse(3.1);
    EXPECT_FALSE(run->arZombie.empty());
}

// The first fall heals for free; at the second, a key short of the
// stopwatch, the run ends on its end page and records its kills.
TEST_F(PlayTest, AFallTheStopwatchCannotMendEndsTheRunOnItsEndPageAndRecordsTheKills) {
    Player p;
    p.keys = 1;
    Game* run = Start(p);
    // The counter is never reset between tests, so the checks below compare against this starting
    // value instead of a fixed number.
    const int ended = Helper()->nRunsEnded; // counted for the whole process
    Logic()->dScore = 12;
    Invest()->fHp = 1;
    run->HpCrash(nullptr);
    // Long enough for heal mode to finish. The run must then be alive again with nothing recorded:
    // the twelve kills reach the stage totals only when the run really ends.
    SecondsKeepingHouse(17); // heal mode, weapon 0: ten seconds on the stopwatch
    EXPECT_FALSE(run->bGameOver);
    EXPECT_FALSE(run->pStoryLayer->StoryPopupShow());
    EXPECT_EQ(Helper()->nRunsEnded, ended);
    EXPECT_DOUBLE_EQ(StageManager::CreateInstance()->GetTotalZombieKill(), 0);

    // The same fall again, now with the free heal used up. One key does not pay for the stopwatch,
    // so no offer appears and the end page opens within about a second.
    Invest()->fHp = 1;
    run->HpCrash(nullptr);
    Seconds(1.05);
    EXPECT_TRUE(run->bGameOver);
    EXPECT_EQ(run->getChildByTag(kTagStopWatchPopup), nullptr);
    EXPECT_TRUE(run->pStoryLayer->StoryPopupShow());
    EXPECT_EQ(Helper()->nRunsEnded, ended + 1);
    EXPECT_DOUBLE_EQ(StageManager::CreateInstance()->GetTotalZombieKill(), 12);
    EXPECT_TRUE(Logic()->bNewRecord);
    // Leaving through the pause panel now records nothing more.
    run->GoBackMain();
    EXPECT_EQ(Helper()->nRunsEnded, ended + 1);
    EXPECT_DOUBLE_EQ(StageManager::CreateInstance()->GetTotalZombieKill(), 12);
}

// Every picture and atlas page that the sprites of the running scene draw
// and the texture cache keeps (labels draw text of their own).
std::set<std::string> PicturesShown() {
    TextureCache* cache = TextureCache::getInstance();
    std::set<std::string> names;
    forEachInDrawingOrder(Director::getInstance()->getRunningScene(), [&](Node* node) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (!sprite || !sprite->getTexture())
            return;
        // A sprite may draw a part of an atlas page, so both its texture and the page behind it
        // are looked up. Comparing the cached pointer with the one drawn leaves out textures the
        // cache does not hold, or holds under that name as a different object.
        for (const Texture2D* t : {sprite->getTexture(), sprite->getTexture()->getPage()})
            if (cache->textureForKey(t->getName()) == t)
                names.insert(t->getName());
    });
    return names;
}

// The run's layer takes its field off and purges the caches in its exit hook,
// while the removed nodes still wait for the frame's release: the purge must
// wait for it too, or a whole stage of pictures stays in memory under the
// title.
TEST_F(PlayTest, LeavingARunForTheTitleFreesThePicturesOnlyTheRunShowed) {
    Player player;
    player.stage = 5;
    Apply(player);
    // The scene is created and run by hand so that the test controls each reference to it.
    RefPtr<Scene> run = Game::scene();
    ASSERT_TRUE(run);
    Director::getInstance()->runWithScene(run);
    auto* field = dynamic_cast<Game*>(run->getChildren().front().get());
    ASSERT_NE(field, nullptr);
    Seconds(8);
    const std::set<std::string> shownInRun = PicturesShown();
    ASSERT_FALSE(field->arZombie.empty());
    // The page name is copied into a string while the enemy still exists, because neither the
    // enemy nor its texture can be asked once the run has gone.
    const std::string enemyPage =
        dynamic_cast<Sprite*>(field->arZombie.front().get())->getTexture()->getPage()->getName();
    ASSERT_TRUE(shownInRun.count(enemyPage)) << "the stage's enemies come from an atlas page";

    field->GoBack(nullptr);
    // The test's own reference must go before the frames are played, or it would keep the scene
    // and its pictures alive and the check would fail because of the test itself.
    run = nullptr;
    Frames(2);
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    const std::set<std::string> shownInTitle = PicturesShown();
    ASSERT_FALSE(shownInTitle.empty());
    TextureCache* cache = TextureCache::getInstance();
    int freed = 0;
    for (const std::string& name : shownInRun) {
        // Pictures that the title shows as well are rightly still cached, so they are skipped here
        // and checked in the loop at the end.
        if (shownInTitle.count(name))
            continue;
        EXPECT_EQ(cache->textureForKey(name), nullptr) << name << " outlived the run";
        ++freed;
    }
    // Guards against an empty success: if nearly all names were skipped as shared, the loop above
    // would have proved nothing.
    EXPECT_GT(freed, 5);
    EXPECT_EQ(cache->textureForKey(enemyPage), nullptr);
    // The opposite mistake counts too: a purge that dropped pictures the title is drawing would
    // pass the checks above and fail here.
    for (const std::string& name : shownInTitle)
        EXPECT_NE(cache->textureForKey(name), nullptr) << name;
}

TEST_F(PlayTest, ATouchInHealModeShowsItsNotice) {
    Game* run = Start(1);
    // Both flags are set by hand to reach the state of a fallen player being healed without
    // playing through the fall. A tap must then open a popup and mark it as open in the helper.
    run->bGameOver = true;
    run->bHealMode = true;
    test::ScreenProbe probe;
    probe.tapAt({160, 300});
    EXPECT_EQ(CountTagged(kTagPopup), 1u);
    EXPECT_TRUE(Helper()->bPopupOpen);
}

TEST_F(PlayTest, TheBackKeyClosesWhatIsOpenElseOpensThePausePanel) {
    Game* run = Start(1);
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    // With nothing open, the first press opens the pause panel and stops the director; the second
    // undoes both. The key therefore has to be handled even while the director is paused.
    keys->dispatchKeyBack();
    EXPECT_TRUE(Helper()->bPauseOpen);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    keys->dispatchKeyBack();
    EXPECT_FALSE(Helper()->bPauseOpen);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    run->ShowPopup("need_key");
    EXPECT_EQ(CountTagged(kTagPopup), 1u);
    keys->dispatchKeyBack();
    EXPECT_EQ(CountTagged(kTagPopup), 0u);
    EXPECT_FALSE(Helper()->bPopupOpen);
    // The story reports itself through its layer as well as through the popup flag. One press
    // closes it, and the same press must not go on to open the pause panel.
    run->CreateStory("guide", 3);
    EXPECT_TRUE(run->pStoryLayer->StoryPopupShow());
    keys->dispatchKeyBack();
    EXPECT_FALSE(run->pStoryLayer->StoryPopupShow());
    EXPECT_FALSE(Helper()->bPopupOpen);
    EXPECT_FALSE(Helper()->bPauseOpen);
    // The stopwatch offer is closed before any other popup.
    run->ShowPopup("need_key");
    // A bare node with the offer's tag stands in for the real offer. With it and a popup both
    // open, a single press removes the offer and leaves the popup node on the screen.
    run->addChild(Node::create(), 12, kTagStopWatchPopup);
    run->bStopWatchOpen = true;
    keys->dispatchKeyBack();
    EXPECT_EQ(CountTagged(kTagStopWatchPopup), 0u);
    EXPECT_FALSE(run->bStopWatchOpen);
    EXPECT_FALSE(Helper()->bPopupOpen);
    EXPECT_EQ(CountTagged(kTagPopup), 1u);
}

} // namespace
} // namespace zx::game

/*
 * Runs play scenes on the virtual clock and checks which enemies come onto the field, when, from
 * which side, how far they walk and how waves, guests and bosses change that. The long tests start
 * a run and let a per-frame watcher build a history for each enemy, which they judge once the time
 * is up. The short ones silence the timers, set fields such as the wave by hand and call a maker
 * directly, so the count depends on that call alone. Changes to timers or run fields must follow
 * the start, since they act on the current run.
 */
#include "game/play/Game.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "game/scenes/StoryLayer.h"
#include "tests/game/play/PlayFixture.h"

namespace zx::game {
namespace {

using test::PlayTest;

// The search may match only at index 0, so this tests the prefix without scanning the rest: "S1_"
// fits a picture of stage 1 but not one whose name begins "S10_".
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// What a test remembers of every enemy that came on the field.
struct Seen {
    std::string picture;
    int tag = 0;
    double firstSeen = 0; // seconds into the run
    float firstX = 0;
    // The extremes start inverted, so the first frame sets both to the enemy's own x. Later frames
    // can only widen the range.
    float minX = 1e9f, maxX = -1e9f;
    bool died = false; // was killed (tag 204) at some point
    bool left = false; // no longer in arZombie
};

class SpawningTest : public PlayTest {
protected:
    // Runs the field, remembering each enemy by its node.
    void Watch(double seconds) {
        // The callback runs after each frame's main loop, so an enemy made and removed within a
        // single frame is not recorded. Blows cost the house nothing meanwhile, which lets a watch
        // of several minutes finish without the run falling.
        SecondsKeepingHouse(seconds, [this] {
            now_ += kFrame;
            std::set<Node*> present;
            for (const auto& enemy : game()->arZombie) {
                Node* node = enemy.get();
                present.insert(node);
                // Only the first sighting inserts an entry. Picture, tag and first x therefore
                // stay as they were on arrival, even when the tag later changes to the dying one.
                auto [it, added] = seen_.try_emplace(node);
                Seen& s = it->second;
                if (added) {
                    s.picture = node->getPictureName();
                    s.tag = node->getTag();
                    s.firstSeen = now_;
                    s.firstX = node->getPositionX();
                    keep_.emplace_back(node);
                }
                s.minX = std::min(s.minX, node->getPositionX());
                s.maxX = std::max(s.maxX, node->getPositionX());
                // Sticky: the tag is sampled every frame because a killed enemy leaves the array
                // later, and a single look at the end would miss the kill.
                s.died = s.died || node->getTag() == kTagZombieDying;
            }
            // An enemy counts as gone once a frame finds it absent from the array. Its record
            // stays, so a test can still judge where it walked.
            for (auto& [node, s] : seen_)
                if (!present.count(node))
                    s.left = true;
        });
    }
    std::vector<Seen> SeenEnemies() const {
        std::vector<Seen> all;
        for (const auto& [node, s] : seen_)
            all.push_back(s);
        return all;
    }
    // The next case of a table watches a new run.
    void NextCase() {
        seen_.clear();
        keep_.clear();
        now_ = 0;
        // The qualified name is needed: this method hides the fixture's, and a plain call would
        // recurse. The records go first because they hold nodes of the run that is about to be
        // torn down.
        PlayTest::NextCase();
    }
    // The guns would kill what the walk tests follow.
    void HoldFire() { game()->unschedule(&Game::ShootGun); }

private:
    double now_ = 0;
    std::map<Node*, Seen> seen_;
    // References to every watched node. Without them a freed enemy's address could be given to a
    // new one, and the map would merge the two histories.
    std::vector<RefPtr<Node>> keep_;
};

TEST_F(SpawningTest, StageSevenGrowsPlantsAndThePlantBossButNoZombie) {
    Game* run = Start(7);
    Watch(120);
    int plants = 0;
    for (const Seen& s : SeenEnemies()) {
        // Dogs come from the dog timers; every lane slot makes a plant.
        const bool plant = StartsWith(s.picture, "S7_jombie0");
        const bool bean = s.picture == "Bean.png" || s.picture == "Bean2.png";
        const bool dog = StartsWith(s.picture, "Jombie_Dog0");
        EXPECT_TRUE(plant || bean || dog) << s.picture;
        plants += plant;
    }
    EXPECT_GT(plants, 50);
    // The lane slots ran for two minutes, yet the zombie counter has not moved: plants are not
    // counted in it.
    EXPECT_EQ(run->nMonsterCount, 0);
    ASSERT_TRUE(run->pBoss);
    EXPECT_TRUE(StartsWith(run->pBoss->getPictureName(), "S7_Big_jombie0"));
    EXPECT_EQ(run->pBoss->getAnchorPoint(), Point(0.5f, 0));
    EXPECT_GE(run->pBoss->getPositionX(), 270);
    EXPECT_LT(run->pBoss->getPositionX(), 300);
}

TEST_F(SpawningTest, EventRunsMakeOnlyDogs) {
    for (int stage : {1, 7, 4}) {
        SCOPED_TRACE(stage);
        Player p;
        p.stage = stage;
        p.event = true;
        Start(p);
        Watch(60);
        const auto all = SeenEnemies();
        EXPECT_GT(all.size(), 30u);
        for (const Seen& s : all) {
            if (StartsWith(s.picture, "Bean")) // the plant boss's, on stage 7
                continue;
            EXPECT_TRUE(StartsWith(s.picture, "Jombie_Dog0")) << s.picture;
            EXPECT_GT(s.firstX, 320) << "event dogs all enter from the right";
        }
        NextCase();
    }
}

TEST_F(SpawningTest, DogAttackModeTurnsEveryLaneSlotIntoADogForFiveSeconds) {
    Game* run = Start(1);
    HoldFire();
    // One second past the end of the five-second mode, so the flag must already be down again.
    Watch(51);
    EXPECT_FALSE(run->bDogAttack);
    int dogs = 0, others = 0;
    for (const Seen& s : SeenEnemies()) {
        const bool dog = StartsWith(s.picture, "Jombie_Dog0");
        // The mode covers seconds 45 to 50. A tenth is cut from each side because the times are
        // sums of frame lengths, and an enemy born right at a switch could fall on either side. A
        // zombie first seen at 45.05 is ignored, one at 45.2 fails the test.
        if (s.firstSeen > 45.1 && s.firstSeen < 49.9) {
            EXPECT_TRUE(dog) << s.picture << " at " << s.firstSeen;
            dogs += dog;
        } else if (s.firstSeen < 44.9 && !dog) {
            ++others;
        }
    }
    EXPECT_GE(dogs, 4);
    EXPECT_GT(others, 20);
}

TEST_F(SpawningTest, APlayersFirstRunHasNoGuests) {
    Player p;
    p.games = 0; // this run is the first
    Game* run = Start(p);
    HoldFire();
    Watch(180);
    EXPECT_GT(run->nMonsterCount, 250);
    for (const Seen& s : SeenEnemies()) {
        EXPECT_NE(s.tag, kTagZombieGuest);
        // A picture that begins with S but not with S1_ would belong to another stage, so this
        // catches a guest even if its tag were wrong.
        EXPECT_FALSE(StartsWith(s.picture, "S") && !StartsWith(s.picture, "S1_")) << s.picture;
    }
}

TEST_F(SpawningTest, GuestsComeFromAnotherStageButNeverSeven) {
    for (int stage : {1, 5, 9}) {
        SCOPED_TRACE(stage);
        Start(stage);
        HoldFire();
        Watch(180);
        int guests = 0;
        std::set<std::string> fromStages;
        for (const Seen& s : SeenEnemies()) {
            if (s.tag != kTagZombieGuest)
                continue;
            ++guests;
            // The text before the first underscore names the stage: "S4_" followed by anything
            // gives "S4", which can be compared with the run's own stage.
            const std::string from = s.picture.substr(0, s.picture.find('_'));
            fromStages.insert(from);
            EXPECT_NE(from, "S7");
            EXPECT_NE(from, "S" + std::to_string(stage));
        }
        EXPECT_GE(guests, 3);
        NextCase();
    }
}

TEST_F(SpawningTest, TheFirstGuestEverIsIntroducedOnce) {
    Player p;
    // Applying the player marks the guest page as already seen. The flag therefore has to be
    // cleared after this call and before the scene runs, which is why the two steps are not joined
    // in one start.
    Apply(p);
    Helper()->GetGameHelperData().bLostZombie = false;
    Game* run = Run();
    HoldFire();
    Watch(120);
    EXPECT_TRUE(Helper()->GetGameHelperData().bLostZombie);
    // The page about guests paused the run on the first one (a timer that
    // makes two zombies still makes its second).
    EXPECT_GE(run->nMonsterCount, run->nGuestEvery);
    EXPECT_LE(run->nMonsterCount, run->nGuestEvery + 1);
    ASSERT_TRUE(run->pStoryLayer);
    EXPECT_TRUE(run->pStoryLayer->StoryPopupShow());
    EXPECT_TRUE(run->bPaused);
}

TEST_F(SpawningTest, TheExtraZombieTimerFollowsTheInvestment) {
    struct Case {
        int invest;
        bool rush;
        std::size_t madeInEightTicks;
    };
    // Without a rush, investment 5 gives one zombie per four ticks on average, 6 one per two, and
    // 7 three per four. A rush gives three per tick at either investment tried, 8 x 3 = 24.
    const Case cases[] = {{4, false, 0}, {5, false, 2}, {6, false, 4},
                          {7, false, 6}, {1, true, 24}, {7, true, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invest " << c.invest << " rush " << c.rush);
        Player p;
        p.invest = c.invest;
        Game* run = Start(p);
        run->bRushMode = c.rush;
        const std::size_t before = run->arZombie.size();
        // The timer's method is called by hand with no frame between calls. Nothing else can add
        // or remove an enemy, so the growth of the array is exactly what the eight ticks made.
        for (int tick = 0; tick < 8; ++tick)
            run->MakeMonster4(0);
        EXPECT_EQ(run->arZombie.size() - before, c.madeInEightTicks);
        NextCase();
    }
}

TEST_F(SpawningTest, EachRushRaisesTheWaveAndTheThirdStartsDoubleCoins) {
    Game* run = Start(4); // a rush every 50 s
    // The extra tenth puts each check just past a timer's edge. The stops fall at 50.1, 60.1,
    // 100.1, 150.1 and 250.1 s, so one, one, two, three and five rushes have begun.
    SecondsKeepingHouse(50.1);
    EXPECT_TRUE(run->bRushMode);
    EXPECT_EQ(run->nWave, 1);
    EXPECT_EQ(run->pWaveLabel->getString(), "WAVE 1");
    SecondsKeepingHouse(10);
    EXPECT_FALSE(run->bRushMode);
    SecondsKeepingHouse(40);
    EXPECT_EQ(run->pWaveLabel->getString(), "WAVE 2");
    EXPECT_FALSE(run->bDoubleCoin);
    SecondsKeepingHouse(50);
    EXPECT_EQ(run->pWaveLabel->getString(), "WAVE 3");
    EXPECT_TRUE(run->bDoubleCoin);
    SecondsKeepingHouse(100);
    EXPECT_EQ(run->nWave, 5);
    EXPECT_TRUE(run->bDoubleCoin);
    // One blinking badge, however many rushes have passed.
    EXPECT_EQ(ChildrenWithPicture("GoldDouble.png").size(), 1u);
}

TEST_F(SpawningTest, AnEventRunHasRushesButNeverDoubleCoins) {
    Player p;
    p.stage = 8; // a rush every 40 s
    p.event = true;
    Game* run = Start(p);
    // Rushes begin at 40, 80 and 120 s, so the run reaches wave 3, the one that starts double
    // coins in an ordinary run.
    SecondsKeepingHouse(125);
    EXPECT_EQ(run->nWave, 3);
    EXPECT_FALSE(run->bDoubleCoin);
    EXPECT_TRUE(ChildrenWithPicture("GoldDouble.png").empty());
}

TEST_F(SpawningTest, EnemiesStopWhereTheirStagesWalkSays) {
    struct Case {
        int stage;
        std::set<int> rightStops; // the smallest x of an enemy from the right
        std::set<int> leftStops;  // the largest x of an enemy from the left
    };
    // An empty set means that no enemy may come from that side: on stage 3 a walker first seen at
    // x 320 or less fails whatever its stop.
    const Case cases[] = {
        {1, {200}, {70}}, {2, {200}, {70}}, {3, {125}, {}}, {4, {200}, {70}},
        {5, {130}, {}},   {6, {130}, {}},   {8, {130}, {}}, {9, {130, 140}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Game* run = Start(c.stage);
        HoldFire();
        // MakeDog is overloaded, so the cast picks the version that takes the elapsed time, the
        // one used as a timer.
        run->unschedule(static_cast<void (Game::*)(float)>(&Game::MakeDog));
        run->unschedule(&Game::MakeDog2);
        run->unschedule(&Game::SetDogMode);
        Watch(40);
        int walked = 0;
        for (const Seen& s : SeenEnemies()) {
            // Only a finished walk shows its stop. An enemy still on the field at 40 s may be
            // halfway, and its extreme x would be a passing point. Guests are left out because
            // they come from other stages.
            if (s.died || !s.left || s.tag == kTagZombieNoReward || s.tag == kTagZombieGuest ||
                !StartsWith(s.picture, "S"))
                continue;
            ++walked;
            if (s.firstX > 320)
                EXPECT_TRUE(c.rightStops.count(static_cast<int>(std::lround(s.minX))))
                    << s.picture << " stopped at " << s.minX;
            else
                EXPECT_TRUE(c.leftStops.count(static_cast<int>(std::lround(s.maxX))))
                    << s.picture << " stopped at " << s.maxX;
        }
        EXPECT_GT(walked, 5);
        NextCase();
    }
}

TEST_F(SpawningTest, ABossWalksInByTheRunsLayout) {
    struct Case {
        int stage;
        bool event;
        std::set<int> stops;
        float crashTimes; // hit points taken when it arrives (0: none)
    };
    const Case cases[] = {
        {1, false, {20, 204}, 0}, {3, false, {130}, 2}, {6, false, {130}, 3.5f},
        {9, false, {130}, 3},     {1, true, {130}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " event " << c.event);
        Player p;
        p.stage = c.stage;
        p.event = c.event;
        p.invest = 7; // 200 hit points
        Game* run = Start(p);
        HoldFire();
        // With the other makers silenced, the boss is the one arrival whose cost to the house is
        // measured below.
        run->unschedule(&Game::MakeMonster);
        run->unschedule(&Game::MakeMonster2);
        run->unschedule(&Game::MakeMonster3);
        run->unschedule(&Game::MakeMonster4);
        run->unschedule(static_cast<void (Game::*)(float)>(&Game::MakeDog));
        run->unschedule(&Game::MakeDog2);
        run->unschedule(&Game::SetDogMode);
        run->unschedule(&Game::SetRushMode);
        run->MakeBoss(0);
        ASSERT_TRUE(run->pBoss);
        const float hp = Invest()->GetHp();
        // Plain frames are used here because the house-keeping variant sets the damage to zero,
        // and the arrival's cost would not show. On stage 3 the house must lose twice the enemy
        // damage.
        Frames(240);
        const float stop = run->pBoss->getPositionX();
        EXPECT_TRUE(c.stops.count(static_cast<int>(std::lround(stop)))) << stop;
        EXPECT_NEAR(Invest()->GetHp(), hp - run->fEnemyDamage * c.crashTimes, 0.01);
        // Then it sways on the spot: 10 to the right over 0.5 s, and back.
        Frames(15);
        // 15 frames are 0.25 s, half of the way right, hence 5 of the 10. With the next 45 a full
        // second has passed and the boss is back at its stop.
        EXPECT_NEAR(run->pBoss->getPositionX(), stop + 5, 0.01);
        Frames(45);
        EXPECT_NEAR(run->pBoss->getPositionX(), stop, 0.01);
        NextCase();
    }
}

TEST_F(SpawningTest, PlantsThrowMoreBeansInLaterWaves) {
    struct Case {
        int wave;
        std::size_t beans;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{3, 2}, Case{5, 3}, Case{7, 4}, Case{9, 5}}) {
        SCOPED_TRACE(c.wave);
        Game* run = Start(7);
        // Every timer goes, then the per-frame update alone is put back, so the field keeps
        // running but nothing new is spawned by schedule.
        run->unscheduleAllSelectors();
        run->schedule(&Game::updateGame, 0);
        run->nWave = c.wave;
        run->arZombie.clear();
        run->MakePlants(2);
        ASSERT_EQ(run->arZombie.size(), 1u);
        Node* plant = run->arZombie.front().get();
        std::set<RefPtr<Node>> beans; // held, so no address is reused
        // Four seconds of frames. A bean is in the array for many of them, and the set counts it
        // once.
        for (int f = 0; f < 60 * 4; ++f) {
            Frames(1);
            for (const auto& e : run->arZombie)
                if (e.get() != plant)
                    beans.insert(e);
        }
        EXPECT_EQ(beans.size(), c.beans);
        EXPECT_EQ(CountPicture("Sand_1.png"), 0u) << "the sand goes once the plant is up";
        NextCase();
    }
}

TEST_F(SpawningTest, NoPlantGrowsBesideTheBossOnEveryFourthSecond) {
    Game* run = Start(7);
    run->unscheduleAllSelectors();
    run->bBossOn = true;
    // Second 8 divides by four and blocks the plant while the boss flag is up; second 9 does not.
    // The flag is set by hand, with no boss made.
    Logic()->nPlaySec = 8;
    run->MakePlants(1);
    EXPECT_TRUE(run->arZombie.empty());
    Logic()->nPlaySec = 9;
    run->MakePlants(1);
    ASSERT_EQ(run->arZombie.size(), 1u);
    EXPECT_GE(run->arZombie.front()->getPositionX(), 190);
}

TEST_F(SpawningTest, ThePlantBossThrowsFasterInLaterWaves) {
    struct Case {
        int wave;
        int beansInSixSeconds;
    };
    for (const Case& c : {Case{0, 2}, Case{3, 3}, Case{5, 6}}) {
        SCOPED_TRACE(c.wave);
        Player p;
        p.stage = 7;
        p.invest = 7;
        Game* run = Start(p);
        run->unscheduleAllSelectors();
        run->schedule(&Game::updateGame, 0);
        run->nWave = c.wave;
        run->MakeBoss(0);
        std::set<RefPtr<Node>> beans; // held, so no address is reused
        // Two frames beyond six seconds leave room for a bean due right at the end. At wave 5 six
        // beans are expected, one per second on average, against one per three seconds at wave 0.
        for (int f = 0; f < 60 * 6 + 2; ++f) {
            Frames(1);
            for (const auto& e : run->arZombie)
                beans.insert(e);
        }
        EXPECT_EQ(static_cast<int>(beans.size()), c.beansInSixSeconds);
        NextCase();
    }
}

} // namespace
} // namespace zx::game

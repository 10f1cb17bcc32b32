#include "game/play/Game.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextureCache.h"
#include "engine/input/MenuItem.h"
#include "game/progression/HeroSkillManager.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

class SkillsTest : public PlayTest {
protected:
    std::size_t SkillObjects() const {
        std::size_t n = 0;
        for (const auto& shot : game()->arShot)
            n += shot->getTag() == kTagSkillObject;
        return n;
    }
    std::vector<Node*> SkillObjectList() const {
        std::vector<Node*> found;
        for (const auto& shot : game()->arShot)
            if (shot->getTag() == kTagSkillObject)
                found.push_back(shot.get());
        return found;
    }
    // A boss standing where its walk ends.
    Sprite* StandingBoss() {
        game()->MakeBoss(0);
        Frames(241);
        game()->pBoss->stopAllActions();
        return game()->pBoss.get();
    }
    // Five walkers spread over the lanes.
    void Walkers(int n) {
        for (int i = 0; i < n; ++i)
            game()->MakeMonsters(i % 3 + 1);
    }
    static float WalkSpeed(const Node* enemy) {
        auto* walk = dynamic_cast<Speed*>(enemy->getActionByTag(kActionWalk));
        return walk ? walk->getSpeed() : -1;
    }
    static HeroSkillManager* Skills() { return HeroSkillManager::CreateInstance(); }
    // What the deck sets when it casts a ball.
    static void DeckCasts() {
        Skills()->bSkillRunning = true;
        Skills()->bSkillReady = true;
        Skills()->bCommandInput = true;
    }
    static bool DeckHasControlBack() {
        return !Skills()->bSkillRunning && !Skills()->bSkillReady && !Skills()->bCommandInput;
    }
    // Runs until the show has let go of the field, at most the given time.
    void UntilReleased(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60) && game()->bSkillOn; ++f)
            Frames(1);
    }

    test::ScreenProbe probe;
};

// Each skill, cast on one enemy standing where the skill's objects pass,
// kills it with the skill's own death: its coins show after the style's
// delay, and it leaves the field.
TEST_F(SkillsTest, EachSkillKillsWhatItsObjectsTouchWithItsOwnStyle) {
    struct Case {
        int skill;
        Point enemyAt;
        double coinBase; // the style's coin delay
    };
    const Case cases[] = {
        {0, {70, 160}, 1.3},  {1, {200, 195}, 0.7}, {2, {70, 160}, 1.0},   {3, {200, 160}, 1.6},
        {4, {70, 160}, 2.0},  {5, {200, 160}, 0.5}, {6, {70, 160}, 1.3},   {7, {130, 220}, 2.3},
        {8, {200, 160}, 0.5}, {9, {70, 160}, 0.5},  {10, {250, 160}, 1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Game* run = QuietStart(1, false);
        Sprite* zombie = StandingZombie(c.enemyAt);
        DeckCasts();
        run->SkillShow(c.skill);
        EXPECT_TRUE(run->bSkillOn);
        int killed = -1;
        int coinShown = -1;
        for (int f = 0; f < 9 * 60 && coinShown < 0; ++f) {
            Frames(1);
            if (killed < 0 && zombie->getTag() == kTagZombieDying)
                killed = f;
            if (killed >= 0)
                for (Node* coin : ChildrenTagged(kTagCoin))
                    if (coin->getOpacity() > 0 && coinShown < 0)
                        coinShown = f;
        }
        ASSERT_GE(killed, 0) << "the skill never touched the enemy";
        ASSERT_GE(coinShown, 0);
        // Two coins; the later of them waits base - 0.15 s.
        EXPECT_NEAR((coinShown - killed) / 60.0, c.coinBase - 0.15, 0.04);
        EXPECT_EQ(run->nKillStyle, c.skill);
        Seconds(3);
        EXPECT_EQ(zombie->getParent(), nullptr);
        EXPECT_TRUE(run->arZombie.empty());
        UntilReleased(10);
        EXPECT_FALSE(run->bSkillOn);
        EXPECT_TRUE(DeckHasControlBack());
        NextCase();
    }
}

// Skills 0, 1, 3 and 7 send one object at each enemy and one at the boss;
// the others send the same objects whatever the field holds.
TEST_F(SkillsTest, ObjectsPerSkillFollowTheField) {
    struct Case {
        int skill;
        std::size_t withFiveAndBoss, onEmptyField;
    };
    const Case cases[] = {{0, 6, 0}, {1, 6, 0}, {2, 1, 1}, {3, 6, 0}, {4, 2, 2}, {5, 1, 1},
                          {6, 3, 3}, {7, 6, 0}, {8, 2, 2}, {9, 1, 1}, {10, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Game* run = QuietStart(1, false);
        StandingBoss();
        Walkers(5);
        run->SkillShow(c.skill);
        EXPECT_EQ(SkillObjects(), c.withFiveAndBoss);
        NextCase();

        run = QuietStart(1, false);
        run->SkillShow(c.skill);
        EXPECT_EQ(SkillObjects(), c.onEmptyField);
        NextCase();
    }
}

// Every enemy walked out of reach between the deck's check and the cast: a
// show with nothing to launch ends at once instead of locking the gauge and
// the touch attack for the rest of the run.
TEST_F(SkillsTest, AShowWithNothingToLaunchEndsAtOnce) {
    for (int skill : {0, 1, 3, 7}) {
        SCOPED_TRACE(skill);
        Game* run = QuietStart(1, false);
        DeckCasts();
        run->SkillShow(skill);
        EXPECT_FALSE(run->bSkillOn);
        EXPECT_TRUE(DeckHasControlBack());
        EXPECT_FLOAT_EQ(Logic()->fZombieSpeed, 1.0f);
        EXPECT_EQ(CountTagged(kTagRain), 0u);
        // The touch attack answers again.
        Frames(1);
        probe.tapAt({160, 300});
        EXPECT_EQ(run->arShot.size(), 1u);
        NextCase();
    }
}

TEST_F(SkillsTest, NumbersOfNoSkillShowNothingAndHandControlBack) {
    for (int skill : {-1, 11, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(skill);
        Game* run = QuietStart(1, false);
        Walkers(4);
        const Point god = run->pGod->getPosition();
        DeckCasts();
        run->SkillShow(skill);
        EXPECT_FALSE(run->bSkillOn);
        EXPECT_EQ(SkillObjects(), 0u);
        EXPECT_TRUE(DeckHasControlBack());
        Frames(30);
        EXPECT_FLOAT_EQ(run->pGod->getPositionY(), god.y);
        for (const auto& enemy : run->arZombie)
            EXPECT_FLOAT_EQ(WalkSpeed(enemy), 1.0f);
        NextCase();
    }
}

TEST_F(SkillsTest, EnemiesCrawlDuringAShowAndNewOnesStartAtSevenTenths) {
    Game* run = QuietStart(1, false);
    Walkers(4);
    run->SkillShow(10); // the black hole lasts seven seconds
    EXPECT_FLOAT_EQ(Logic()->fZombieSpeed, 0.1f);
    for (const auto& enemy : run->arZombie)
        EXPECT_FLOAT_EQ(WalkSpeed(enemy), 0.1f);
    Seconds(1);
    run->MakeMonsters(2);
    Node* late = run->arZombie.back().get();
    EXPECT_FLOAT_EQ(WalkSpeed(late), 0.7f);
    UntilReleased(8);
    EXPECT_FALSE(run->bSkillOn);
    for (const auto& enemy : run->arZombie) {
        if (enemy->getTag() != kTagZombieDying) {
            EXPECT_FLOAT_EQ(WalkSpeed(enemy), 1.0f);
        }
    }
}

TEST_F(SkillsTest, TheGodRisesAndGlowsThroughTheShowAndComesBackAfter) {
    Game* run = QuietStart(1, false);
    Walkers(4);
    run->SkillShow(4);
    Frames(31);
    const float w = run->pGod->getContentSize().width;
    EXPECT_NEAR(run->pGod->getPositionX(), 160 - w / 2, 0.01);
    EXPECT_NEAR(run->pGod->getPositionY(), 432, 0.01);
    EXPECT_EQ(run->pGod->getFrameName().find("_Up0"), 5u) << run->pGod->getFrameName();
    ASSERT_EQ(CountTagged(kTagGodGlow), 1u);
    EXPECT_GT(ChildrenTagged(kTagGodGlow).front()->getOpacity(), 0);
    UntilReleased(5);
    Frames(1);
    EXPECT_EQ(CountTagged(kTagGodGlow), 0u);
    EXPECT_NE(run->pGod->getFrameName().find("_stand0"), std::string::npos);
}

// The boss takes one counted hit per show however long an object stays on
// it, and the end of the show arms it for the next one.
TEST_F(SkillsTest, TheBossCountsOneHitPerShowAndIsReArmedAfter) {
    Game* run = QuietStart(1, false); // weapon 0: seven counted hits kill it
    Sprite* boss = StandingBoss();
    run->SkillShow(10); // the beam sweeps across the boss for seven seconds
    Seconds(3);
    EXPECT_EQ(Logic()->nBossHit, 1);
    EXPECT_EQ(boss->getTag(), kTagBossStruck);
    EXPECT_GT(run->dBossSkillHits, 3);
    UntilReleased(6);
    Frames(1);
    EXPECT_EQ(Logic()->nBossHit, 1);
    EXPECT_EQ(boss->getTag(), kTagBoss);
    run->SkillShow(10);
    Seconds(2);
    EXPECT_EQ(Logic()->nBossHit, 2);
}

// A sun in every (wave + 2)-th flame and the boss's; the ground boils under
// every (wave + 1)-th sword and the boss's.
TEST_F(SkillsTest, ParticlesRideEveryFewFlamesAndSwords) {
    struct Case {
        int skill;
        int wave;
        std::vector<bool> carries; // per object: four enemies, then the boss
    };
    const Case cases[] = {
        {1, 0, {false, true, false, true, true}},
        {1, 3, {false, false, false, false, true}},
        {7, 0, {true, true, true, true, true}},
        {7, 1, {false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " wave " << c.wave);
        Game* run = QuietStart(1, false);
        StandingBoss();
        Walkers(4);
        run->nWave = c.wave;
        run->SkillShow(c.skill);
        const std::vector<Node*> objects = SkillObjectList();
        ASSERT_EQ(objects.size(), c.carries.size());
        for (std::size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(!objects[i]->getChildren().empty(), c.carries[i]) << "object " << i;
        NextCase();
    }
}

TEST_F(SkillsTest, SwordsTakeTheirNineNamesInTurn) {
    Game* run = QuietStart(1, false);
    Walkers(11);
    run->SkillShow(7);
    const std::vector<Node*> swords = SkillObjectList();
    ASSERT_EQ(swords.size(), 11u);
    for (std::size_t i = 0; i < swords.size(); ++i)
        EXPECT_EQ(swords[i]->getPictureName(), "Sword" + std::to_string(i % 9 + 1) + ".png");
}

// A cast's pictures stay for the run: the clean-up after a key bubble
// drops what nothing shows (the god's glow, gone with the show), but not
// the swords, which the next cast would otherwise read from disk again.
TEST_F(SkillsTest, ACastsPicturesOutliveTheCleanUpAfterAKey) {
    Game* run = QuietStart(1, false);
    Walkers(11);
    run->SkillShow(7);
    UntilReleased(10);
    ASSERT_FALSE(run->bSkillOn);
    Frames(300); // every sword has left the field
    ASSERT_EQ(SkillObjects(), 0u);
    TextureCache* cache = TextureCache::getInstance();
    cache->removeUnusedTextures();
    Frames(1);
    EXPECT_EQ(cache->textureForKey("God_Bright.png"), nullptr);
    for (int n = 1; n <= 9; ++n)
        EXPECT_NE(cache->textureForKey("Sword" + std::to_string(n) + ".png"), nullptr) << n;
}

TEST_F(SkillsTest, TheWaterSkillRainsUntilItsFirstDropHasFallen) {
    Game* run = QuietStart(1, false);
    Walkers(4);
    run->SkillShow(3);
    ASSERT_EQ(CountTagged(kTagRain), 1u);
    EXPECT_EQ(ChildrenTagged(kTagRain).front()->getZOrder(), 8);
    Seconds(2);
    EXPECT_EQ(CountTagged(kTagRain), 1u);
    UntilReleased(2);
    EXPECT_EQ(CountTagged(kTagRain), 0u);
}

TEST_F(SkillsTest, TouchesDuringAShowNeedTheMultiGodItem) {
    for (bool multiGod : {false, true}) {
        SCOPED_TRACE(multiGod);
        Game* run = QuietStart(1, false);
        Helper()->GetGameHelperData().bGodMumti = multiGod;
        run->SkillShow(2);
        const std::size_t before = run->arShot.size();
        Frames(1);
        probe.tapAt({160, 300});
        EXPECT_EQ(run->arShot.size(), before + (multiGod ? 1 : 0));
        NextCase();
    }
}

// The deck's centre button casts the oldest ball; when the show ends the
// deck gets its control back and its flying ball goes.
TEST_F(SkillsTest, ACastFromTheDeckEndsWithTheDeckInControl) {
    Game* run = QuietStart(1, false);
    auto* deck = dynamic_cast<MainBtnLayer*>(run->getChildByTag(kTagMainBtnLayer));
    if (!deck) {
        deck = MainBtnLayer::create(*run);
        run->addChild(deck, 10, kTagMainBtnLayer);
    }
    Walkers(6);
    Skills()->GetHeroSkillData().nSkill1 = 7;
    Skills()->GetHeroSkillData().nSkill2 = 2;
    ASSERT_TRUE(probe.tap(deck->pCenterBtn));
    EXPECT_TRUE(Skills()->bSkillRunning);
    ASSERT_NE(deck->getChildByTag(MainBtnLayer::kTagCastBall), nullptr);
    Seconds(0.55); // the ball's flight
    EXPECT_TRUE(run->bSkillOn);
    EXPECT_EQ(run->nKillStyle, 7);
    EXPECT_EQ(Skills()->GetHeroSkillData().nSkill1, 2);
    UntilReleased(4);
    EXPECT_FALSE(run->bSkillOn);
    EXPECT_TRUE(DeckHasControlBack());
    EXPECT_EQ(deck->getChildByTag(MainBtnLayer::kTagCastBall), nullptr);
}

// --- what may happen around a show --------------------------------------------

TEST_F(SkillsTest, ACastAsTheBossDiesLeavesNothingStuck) {
    Game* run = QuietStart(1, false);
    RefPtr<Sprite> boss = StandingBoss(); // looked at after it left
    Walkers(4);
    Logic()->nBossHit = 6; // weapon 0: the seventh counted hit kills it
    run->nBossShotHits = 9;
    StandingShot({boss->getPositionX() + 40, boss->getPositionY() + 40}, kTagHeroShot);
    Frames(1);
    ASSERT_TRUE(run->bBossDying);
    DeckCasts();
    run->SkillShow(0);
    EXPECT_EQ(SkillObjects(), 5u) << "four walkers and the dying boss";
    UntilReleased(4);
    Seconds(3);
    EXPECT_FALSE(run->bSkillOn);
    EXPECT_TRUE(DeckHasControlBack());
    EXPECT_FALSE(run->bBossOn);
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_EQ(SkillObjects(), 0u);
    EXPECT_EQ(CountTagged(kTagSkillObject), 0u);
}

// The house falls while the objects fly: heal mode holds them with the
// field, and the show ends once the run goes on.
TEST_F(SkillsTest, AFallDuringAShowHoldsItUntilTheRunGoesOn) {
    Game* run = QuietStart(1, false);
    Walkers(4);
    DeckCasts();
    run->SkillShow(10);
    Seconds(1);
    Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
    run->HpCrash(nullptr);
    Seconds(12); // heal mode: 1 + 2 + 10 s of weapon 0's countdown
    EXPECT_TRUE(run->bGameOver);
    EXPECT_TRUE(run->bSkillOn);
    EXPECT_EQ(SkillObjects(), 1u);
    const float w = run->pGod->getContentSize().width;
    EXPECT_NEAR(run->pGod->getPositionY(), 190, 0.01) << "the god stays down while it heals";
    Seconds(4);
    EXPECT_FALSE(run->bGameOver);
    UntilReleased(8);
    EXPECT_FALSE(run->bSkillOn);
    EXPECT_TRUE(DeckHasControlBack());
    EXPECT_FLOAT_EQ(Logic()->fZombieSpeed, 1.0f);
    Frames(1);
    EXPECT_NEAR(run->pGod->getPositionX(), 160 - w / 2 + 5, 10.01);
    EXPECT_NEAR(run->pGod->getPositionY(), 430, 0.01);
}

TEST_F(SkillsTest, ACastThatReachesAStoppedFieldShowsNothing) {
    Game* run = QuietStart(1, false);
    Walkers(4);
    Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
    run->HpCrash(nullptr);
    DeckCasts();
    run->SkillShow(0);
    EXPECT_FALSE(run->bSkillOn);
    EXPECT_EQ(SkillObjects(), 0u);
    EXPECT_TRUE(DeckHasControlBack());
    EXPECT_FLOAT_EQ(Logic()->fZombieSpeed, 1.0f);
}

TEST_F(SkillsTest, LeavingMidShowFreesTheDeckAndTheNextRunStartsAfresh) {
    Game* run = QuietStart(1, false);
    Walkers(4);
    DeckCasts();
    run->SkillShow(10);
    Seconds(1);
    run->GoBackMain();
    EXPECT_FALSE(Skills()->bSkillRunning);
    run->GoBackRealMain();
    Seconds(1);
    Game* next = QuietStart(1, false);
    EXPECT_FLOAT_EQ(Logic()->fZombieSpeed, 1.0f);
    EXPECT_FALSE(next->bSkillOn);
    next->MakeMonsters(1);
    EXPECT_FLOAT_EQ(WalkSpeed(next->arZombie.back()), 1.0f);
}

} // namespace
} // namespace zx::game

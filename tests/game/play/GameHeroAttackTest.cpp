/*
 * Checks how the player's side attacks and how the house takes damage: gun volleys, touch
 * missiles, jewel gods, hit points and their bar, boss blows and enemy projectiles. A test
 * describes a player by weapon, investment, days, cash or stage, starts a run from that, steps it
 * and reads the nodes in its lists. The player's projectiles are found in arShot, the enemies' in
 * arZombie beside the enemies themselves. Timings are worked out at 60 frames a second, so a
 * duration in seconds times 60 gives the frames to step.
 */
#include "game/play/Game.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Sprite.h"
#include "game/progression/HeroWeaponManager.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

// Adds a count by exact picture name, so that a missile of one weapon is not mistaken for
// another's or for a gun bullet.
class HeroAttackTest : public PlayTest {
protected:
    // The projectiles of the player's side made from a picture.
    std::size_t ShotsWithPicture(const std::string& picture) const {
        std::size_t n = 0;
        for (const auto& shot : game()->arShot)
            n += shot->getPictureName() == picture;
        return n;
    }

    test::ScreenProbe probe;
};

TEST_F(HeroAttackTest, TheGunsFireByTheirInvestmentAndTheDayCount) {
    // A volley counts both guns together: 2 bullets are one from each gun, 6 are three from each.
    struct Case {
        int invest, days;
        int volleysInTenSeconds;
        std::size_t bulletsPerVolley;
    };
    // Ten seconds hold 20 half-second ticks, and a volley comes every "effect" ticks: 20 / 5 = 4,
    // 20 / 4 = 5, 20 / 2 = 10. On day 1 the effect doubles, so 20 / (2 x 2) = 5.
    const Case cases[] = {
        {4, 1, 5, 2},   // effect 2, doubled for a new player: every 4th half-second tick
        {4, 2, 10, 2},  // effect 2: every second
        {1, 3, 4, 2},   // effect 5
        {5, 2, 5, 6},   // effect 4, three bullets from each gun
        {7, 1, 5, 6},   // effect 2, doubled
        {0, 2, 4, 2},   // a restored investment below the table fires as the first
        {99, 2, 10, 6}, // and one above it as the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invest " << c.invest << " days " << c.days);
        Player p;
        p.invest = c.invest;
        p.days = c.days;
        Game* run = QuietStart(p);
        // A bullet stays in arShot for many frames but enters the set once. Holding references
        // also keeps finished bullets alive, so a new bullet cannot reuse an old address and go
        // uncounted.
        std::set<RefPtr<Node>> bullets;
        for (int f = 0; f < 600; ++f) {
            Frames(1);
            for (const auto& shot : run->arShot)
                bullets.insert(shot);
        }
        EXPECT_EQ(run->nGunTick, 20);
        EXPECT_EQ(bullets.size(), c.volleysInTenSeconds * c.bulletsPerVolley);
        NextCase();
    }
}

TEST_F(HeroAttackTest, BulletsFlyAwayFromTheHouse) {
    struct Case {
        int stage;
        bool manFiresRight;
    };
    for (const Case& c : {Case{1, false}, Case{5, true}}) {
        SCOPED_TRACE(c.stage);
        Player p;
        p.stage = c.stage;
        p.invest = 4;
        p.days = 2;
        Game* run = QuietStart(p);
        // Investment 4 on day 2 fires every second, so this is the first volley, with one bullet
        // from each gun.
        Seconds(1.0);
        ASSERT_EQ(run->arShot.size(), 2u);
        const float manX = run->pMan->getPositionX();
        const float womanX = run->pWoman->getPositionX();
        // A copy of the list, so the bullets can still be read after 30 frames even if the run has
        // dropped some of them.
        const std::vector<RefPtr<Node>> bullets = run->arShot;
        std::vector<float> startX;
        for (const auto& bullet : bullets)
            startX.push_back(bullet->getPositionX());
        Frames(30);
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            // A bullet does not say who fired it, so it is given to the figure it started nearer
            // to. The woman fires to the right on both stages; only the man's side changes.
            const bool fromMan = std::fabs(startX[i] - manX) < std::fabs(startX[i] - womanX);
            const bool right = bullets[i]->getPositionX() > startX[i];
            EXPECT_EQ(right, fromMan ? c.manFiresRight : true) << (fromMan ? "man" : "woman");
        }
        NextCase();
    }
}

TEST_F(HeroAttackTest, ATouchAttackWaitsForItsCoolDown) {
    struct Case {
        int weapon;
        int plays;         // the weapon whose missile and cool-down the run uses
        int framesRefused; // a second touch this many frames later does nothing
    };
    // 0.24 s for weapon 0, 0.18 s for weapon 4 and 0.135 s for weapon 7; a
    // restored weapon outside the catalogue plays as its nearest end (a
    // weapon 99 would fly backwards in time and never cool down).
    for (const Case& c :
         {Case{0, 0, 14}, Case{4, 4, 10}, Case{7, 7, 8}, Case{-3, 0, 14}, Case{99, 7, 8}}) {
        SCOPED_TRACE(c.weapon);
        Player p;
        p.weapon = c.weapon;
        QuietStart(p);
        // Picture numbers start at 1 and weapons at 0, so weapon 0 fires misile1_1.png. A weapon
        // out of range must show the picture of the one it plays as.
        const std::string missile = "misile" + std::to_string(c.plays + 1) + "_1.png";
        probe.tapAt({100, 300});
        EXPECT_EQ(ShotsWithPicture(missile), 1u);
        // The last whole frame inside the cool-down: 0.24 x 60 = 14.4, so a touch is refused at
        // frame 14 and accepted at 15. Likewise 10.8 gives 10 and 11, and 8.1 gives 8 and 9.
        Frames(c.framesRefused);
        probe.tapAt({200, 300});
        EXPECT_EQ(ShotsWithPicture(missile), 1u);
        Frames(1);
        probe.tapAt({200, 300});
        EXPECT_EQ(ShotsWithPicture(missile), 2u);
        NextCase();
    }
}

TEST_F(HeroAttackTest, TheMissileFliesBelowTheTouchAndShrinks) {
    Player p;
    p.weapon = 2;
    Game* run = QuietStart(p);
    probe.tapAt({250, 330});
    ASSERT_EQ(run->arShot.size(), 1u);
    // Holds the missile, so that its missing parent can still be read after the run lets it go.
    RefPtr<Node> missile = run->arShot.front();
    const Point god = run->pGod->getPosition();
    EXPECT_NEAR(missile->getPositionX(), god.x + 44, 0.01);
    EXPECT_NEAR(missile->getPositionY(), god.y + run->pGod->getContentSize().height / 2 + 5, 0.01);
    Frames(54); // 1 - 0.05 x 2 = 0.9 s
    EXPECT_NEAR(missile->getPositionX(), 250, 0.01);
    // The missile aims 100 below the touch: 330 - 100 = 230.
    EXPECT_NEAR(missile->getPositionY(), 230, 0.01);
    EXPECT_NEAR(missile->getScale(), 0.7f, 0.001);
    // On frame 54 the missile has arrived but is still there to be measured; one frame later it
    // must be off the list and the field.
    Frames(1);
    EXPECT_TRUE(run->arShot.empty());
    EXPECT_EQ(missile->getParent(), nullptr);
}

TEST_F(HeroAttackTest, TouchesDuringASkillNeedTheMultiGodItem) {
    for (bool multiGod : {false, true}) {
        SCOPED_TRACE(multiGod);
        Player p;
        Apply(p);
        // Set after the player is applied and before the run starts, so the run begins with the
        // item as this case wants it.
        Helper()->GetGameHelperData().bGodMumti = multiGod;
        Game* run = Run();
        run->bSkillOn = true;
        probe.tapAt({160, 300});
        EXPECT_EQ(ShotsWithPicture("misile1_1.png"), multiGod ? 1u : 0u);
        // Firing uses up the magic until the cool-down ends, while a refused touch leaves it
        // ready.
        EXPECT_EQ(Logic()->bMagicReady, !multiGod);
        NextCase();
    }
}

TEST_F(HeroAttackTest, HardCoreJewelGodsFireOutwardsWithTheGod) {
    Player p;
    p.cash = 5000;
    p.weapon = 3;
    Game* run = QuietStart(p);
    ASSERT_TRUE(run->pJewelLeft);
    ASSERT_TRUE(run->pJewelRight);
    probe.tapAt({160, 300});
    // The god's own missile comes first, then the left jewel god's, then the right one's; the
    // indexes below rely on this order.
    ASSERT_EQ(run->arShot.size(), 3u);
    RefPtr<Node> left = run->arShot[1];
    RefPtr<Node> right = run->arShot[2];
    // A jewel god's tag is kTagJewelBase plus its number, and that number picks the missile
    // picture.
    EXPECT_EQ(left->getPictureName(),
              "misile" + std::to_string(run->pJewelLeft->getTag() - kTagJewelBase) + "_1.png");
    EXPECT_EQ(right->getPictureName(),
              "misile" + std::to_string(run->pJewelRight->getTag() - kTagJewelBase) + "_1.png");
    Frames(51); // 1 - 0.05 x 3 = 0.85 s
    // The side missiles ignore the touch at x 160 and end at fixed points beyond the left and
    // right of the field, in the same 0.85 s as weapon 3's own missile.
    EXPECT_EQ(left->getPosition(), Point(-40, 100));
    EXPECT_EQ(right->getPosition(), Point(360, 100));
}

TEST_F(HeroAttackTest, TheJewelGodsComeOnceAndOnlyInHardCore) {
    struct Case {
        int cash, weapon;
        std::set<std::pair<int, int>> pairs; // left and right god numbers
    };
    // Cash of 5000 is the least that brings the jewel gods, so 4999 must bring none. The weapon
    // decides which pairs may appear.
    const Case cases[] = {
        {5000, 0, {{1, 1}, {2, 1}}},
        {5000, 4, {{1, 4}, {2, 1}, {3, 2}, {4, 3}}},
        {4999, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cash " << c.cash << " weapon " << c.weapon);
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < 12; ++i) {
            Player p;
            p.cash = c.cash;
            p.weapon = c.weapon;
            Game* run = QuietStart(p);
            run->MakeJwery(); // the deck asks again after each window
            // One cloud belongs to the god and one to each jewel god. If the second request built
            // the pair again there would be 5, not 3.
            EXPECT_EQ(CountPicture("Bg_Sky_Godcloud.png"), c.pairs.empty() ? 1u : 3u);
            if (run->pJewelLeft)
                seen.insert({run->pJewelLeft->getTag() - kTagJewelBase,
                             run->pJewelRight->getTag() - kTagJewelBase});
            // Moves the clock on between tries, so that a choice that depends on the time can come
            // out differently.
            Clock::advance(1.3);
            NextCase();
        }
        // Twelve tries need not show every listed pair, so the test only demands that no other
        // pair turns up.
        for (const auto& pair : seen)
            EXPECT_TRUE(c.pairs.count(pair)) << pair.first << " and " << pair.second;
        EXPECT_EQ(seen.empty(), c.pairs.empty());
    }
}

TEST_F(HeroAttackTest, DamageToExactlyNothingFallsIntoHealModeAndRefillsTheHitPoints) {
    struct Case {
        float left; // hit points left above the blow
        bool falls;
    };
    for (const Case& c : {Case{0, true}, Case{0.01f, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.left);
        Game* run = QuietStart();
        // Sets the hit points so that one blow leaves exactly c.left: 0 falls, 0.01 stands, and -1
        // is a blow larger than what was left.
        Invest()->fHp = run->fEnemyDamage + c.left;
        run->HpCrash(nullptr);
        EXPECT_EQ(run->bGameOver, c.falls);
        if (c.falls) {
            // The refill happens within the fall itself, before heal mode has started.
            EXPECT_FLOAT_EQ(Invest()->GetHp(), Invest()->GetHpMax());
            EXPECT_EQ(run->nFallCount, 1);
            EXPECT_FALSE(run->pMagicCircle->isVisible());
            // The first fall of a run heals for free: heal mode, not the end.
            Seconds(1.05);
            EXPECT_TRUE(run->bHealMode);
            EXPECT_FALSE(run->bResultShown);
        } else {
            EXPECT_NEAR(Invest()->GetHp(), c.left, 0.001);
        }
        NextCase();
    }
}

// After a purchase the shop rebuilds the god, the guns and the bar in place:
// one of each, showing what was bought.
TEST_F(HeroAttackTest, APurchaseRebuildsTheFiguresInPlace) {
    Player p;
    p.invest = 2;
    Game* run = QuietStart(p, false);
    Seconds(2);
    // A blow lowers the hit points first, so that the refill by MakeHp further down can be told
    // from a bar that was full all along.
    run->HpCrash(nullptr);
    ASSERT_LT(Invest()->HpVsMax(), 1);

    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 3;
    run->HeroWalk(true);
    EXPECT_EQ(CountTagged(kTagQuiet), 1u);
    EXPECT_EQ(CountTagged(kTagGodGlow), 0u);
    // God pictures count from 1, so weapon 3 shows God04.
    EXPECT_EQ(run->pGod->getFrameName(), "God04_stand01.png");
    EXPECT_FLOAT_EQ(run->pGod->getPositionX(), 160 - run->pGod->getContentSize().width / 2 + 5);
    EXPECT_FLOAT_EQ(run->pGod->getPositionY(), 430);
    EXPECT_EQ(run->pGod->getChildren().size(), 1u); // the flowers of the change
    // After 0.45 s the second picture and a smaller x show that the rebuilt god is walking again,
    // not just standing there.
    Seconds(0.45);
    EXPECT_EQ(run->pGod->getFrameName(), "God04_stand02.png");
    EXPECT_LT(run->pGod->getPositionX(), 160 - run->pGod->getContentSize().width / 2 + 5);

    Invest()->GetInvestData().nNowInvest = 6;
    run->CreateLastGun();
    for (Sprite* human : {run->pMan.get(), run->pWoman.get()}) {
        // Exactly one child means the old gun was replaced and not covered by a second one. Unlike
        // the weapon, the investment number is used in the picture name as it is.
        ASSERT_EQ(human->getChildren().size(), 1u);
        EXPECT_EQ(human->getChildByTag(kTagGun)->getPictureName(), "gun6.png");
    }
    // The run's own gun pointers must lead to the new guns, not to the ones that were replaced.
    EXPECT_EQ(run->pManGun->getParent(), run->pMan.get());
    EXPECT_EQ(run->pWomanGun->getParent(), run->pWoman.get());

    run->MakeHp();
    EXPECT_EQ(CountTagged(kTagHpBar), 1u);
    EXPECT_FLOAT_EQ(Invest()->HpVsMax(), 1);
    Node* holder = run->getChildByTag(kTagHpBar);
    // A rebuilt bar starts hidden, like the bar of a new run, until a blow lands.
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(holder->getChildByTag(kTagHpFrame)->getPictureName(), "Hp_Max6.png");
    EXPECT_EQ(holder->getChildByTag(kTagHpFill)->getPictureName(), "Hp_bar6.png");
    // The new bar is the one the next blow moves.
    run->HpCrash(nullptr);
    EXPECT_TRUE(holder->isVisible());
}

TEST_F(HeroAttackTest, TheBarShowsAtTheFirstBlowAndFollowsTheHitPoints) {
    Player p;
    p.invest = 3; // 130 hit points
    Game* run = QuietStart(p);
    Node* holder = run->getChildByTag(kTagHpBar);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->isVisible());
    run->HpCrash(nullptr);
    EXPECT_TRUE(holder->isVisible());
    Frames(13);
    // One blow here takes 2 of 130 hit points, which leaves the fill at 128 / 130, about 0.985 of
    // its length.
    EXPECT_NEAR(holder->getChildByTag(kTagHpFill)->getScaleX(), (130 - 2.0f) / 130, 0.001);
}

TEST_F(HeroAttackTest, ABossBlowWeighsByStage) {
    struct Case {
        int stage;
        float times;
    };
    // The factor multiplies the run's ordinary enemy damage, so on stage 6 a boss blow costs 3.5
    // ordinary ones.
    for (const Case& c : {Case{7, 4}, Case{6, 3.5f}, Case{3, 2}, Case{1, 3}, Case{9, 3}}) {
        SCOPED_TRACE(c.stage);
        Player p;
        p.stage = c.stage;
        p.invest = 7;
        Game* run = QuietStart(p);
        const float before = Invest()->GetHp();
        run->HpBossCrash(nullptr);
        // The difference is the blow's weight only while the house stands, because a fall refills
        // the hit points.
        EXPECT_NEAR(before - Invest()->GetHp(), run->fEnemyDamage * c.times, 0.001);
        NextCase();
    }
}

TEST_F(HeroAttackTest, NoBlowLandsOnceTheRunHasStopped) {
    Game* run = QuietStart();
    // Set by hand, without a fall, so a fall count above 0 could only come from the two blows
    // below.
    run->bGameOver = true;
    const float hp = Invest()->GetHp();
    run->HpCrash(nullptr);
    run->HpBossCrash(nullptr);
    EXPECT_EQ(Invest()->GetHp(), hp);
    EXPECT_EQ(run->nFallCount, 0);
}

TEST_F(HeroAttackTest, EnemyProjectilesFlyToTheHouseAndStrikeIt) {
    struct Case {
        int stage;
        std::string picture;
        int tag;
    };
    const Case cases[] = {{9, "Bow.png", kTagZombieNoReward},
                          {6, "Snowball.png", kTagZombieNoReward},
                          {7, "Bean", kTagZombie}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Player p;
        p.stage = c.stage;
        p.invest = 7;
        Game* run = Start(p);
        // With the guns silent, no bullet can take the thrower or its projectile off the field
        // before it is seen.
        run->unschedule(&Game::ShootGun);
        RefPtr<Node> projectile;
        for (int f = 0; f < 60 * 30 && !projectile; ++f) {
            // Refilled before each frame, so that blows landing during the wait of up to 30 s do
            // not add up to a fall, which would stop the field.
            Invest()->InitHP();
            Frames(1);
            for (const auto& e : run->arZombie)
                if (e->getPictureName().rfind(c.picture, 0) == 0)
                    projectile = e;
        }
        ASSERT_TRUE(projectile) << "no " << c.picture << " in 30 s";
        EXPECT_EQ(projectile->getTag(), c.tag);
        // The z order is 5 minus the lane, so lanes 1 to 3 are drawn at 4 to 2, with the lowest
        // lane number in front.
        const int lane = 5 - projectile->getZOrder();
        EXPECT_GE(lane, 1);
        EXPECT_LE(lane, 3);
        // It flies to the house and is gone after its strike.
        for (int f = 0; f < 60 * 3 && projectile->getParent(); ++f) {
            Invest()->InitHP();
            Frames(1);
        }
        EXPECT_EQ(projectile->getParent(), nullptr);
        // The held reference still gives the place where the projectile ended: x 120 for a bean,
        // 110 for an arrow picture or a snowball, within 1.
        EXPECT_NEAR(projectile->getPositionX(), c.stage == 7 ? 120 : 110, 1);
        NextCase();
    }
}

} // namespace
} // namespace zx::game

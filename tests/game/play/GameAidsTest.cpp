#include "game/play/Game.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Sprite.h"
#include "engine/display/Texture2D.h"
#include "engine/input/MenuItem.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

class AidsTest : public PlayTest {
protected:
    // What the treasure window does when an angel is bought.
    void BuyAngels(bool heal, bool attack) {
        Logic()->bHealAngelBusy = Logic()->bHealAngelBusy || heal;
        Logic()->bAttackAngelBusy = Logic()->bAttackAngelBusy || attack;
        game()->MakeAngel();
    }
    // A finger on the angel, where its button lies under its picture.
    bool TapAngel(Node* angel) {
        if (probe.menuItems(angel).empty()) {
            ADD_FAILURE() << "the angel has no button";
            return false;
        }
        const Rect box = test::ScreenProbe::worldBox(angel);
        probe.tapAt({box.getMidX(), box.getMidY()});
        return true;
    }
    static bool Mirrored(Node* angel) {
        Node* picture = angel->getChildByTag(kTagAngelPicture);
        return picture && picture->isFlipX();
    }
    bool InArShot(const Node* node) const {
        for (const auto& s : game()->arShot)
            if (s.get() == node)
                return true;
        return false;
    }
    Node* HpHolder() const { return game()->getChildByTag(kTagHpBar); }

    test::ScreenProbe probe;
};

TEST_F(AidsTest, HpHealAllHealsHalfTheMaximumAndTenAndTheWeaponNumber) {
    struct Case {
        int invest, weapon;
        float healed;
    };
    // Maxima: investment 1 has 100 hit points, 4 has 150.
    for (const Case& c : {Case{1, 3, 63}, Case{1, 0, 60}, Case{4, 0, 85}, Case{4, 7, 92}}) {
        SCOPED_TRACE(testing::Message() << "invest " << c.invest << " weapon " << c.weapon);
        Player p;
        p.invest = c.invest;
        p.weapon = c.weapon;
        Game* run = QuietStart(p, false);
        Invest()->ChangeHp(-(Invest()->GetHp() - 1));
        run->HpHealAll(nullptr);
        EXPECT_NEAR(Invest()->GetHp(), 1 + c.healed, 0.001);
        NextCase();
    }
}

TEST_F(AidsTest, AFullHealHidesTheBarAndTheNextBlowShowsItAgain) {
    Game* run = QuietStart(1, false);
    run->HpCrash(nullptr);
    ASSERT_TRUE(HpHolder()->isVisible());
    run->HpHeal(1); // not full yet: 98 + 1
    EXPECT_TRUE(HpHolder()->isVisible());
    run->HpHeal(3);
    EXPECT_FLOAT_EQ(Invest()->GetHp(), Invest()->GetHpMax());
    EXPECT_FALSE(HpHolder()->isVisible());
    run->HpCrash(nullptr);
    EXPECT_TRUE(HpHolder()->isVisible());
}

TEST_F(AidsTest, NothingHealsWhileTheRunIsStopped) {
    Game* run = QuietStart(1, false);
    run->HpCrash(nullptr);
    const float hp = Invest()->GetHp();
    run->bGameOver = true;
    run->HpHeal(50);
    run->HpHealAll(nullptr);
    EXPECT_FLOAT_EQ(Invest()->GetHp(), hp);
}

// However often the treasure window asks, one angel of a kind is on the
// field at a time; an angel not bought does not come.
TEST_F(AidsTest, AnAngelComesOncePerKindAndWaitsHovering) {
    Game* run = QuietStart(1, false);
    run->MakeAngel();
    EXPECT_EQ(CountTagged(kTagHealAngel) + CountTagged(kTagAttackAngel), 0u);
    BuyAngels(true, false);
    BuyAngels(true, false);
    EXPECT_EQ(CountTagged(kTagHealAngel), 1u);
    EXPECT_EQ(CountTagged(kTagAttackAngel), 0u);
    BuyAngels(false, true);
    run->MakeAngel();
    EXPECT_EQ(CountTagged(kTagHealAngel), 1u);
    EXPECT_EQ(CountTagged(kTagAttackAngel), 1u);
    EXPECT_TRUE(run->bHealAngelOn);
    EXPECT_TRUE(run->bAttackAngelOn);

    Sprite* heal = run->pHealAngel.get();
    Sprite* attack = run->pAttackAngel.get();
    const float w = heal->getContentSize().width;
    EXPECT_EQ(heal->getPosition(), Point(160 - w / 2 - 60, 450));
    EXPECT_EQ(attack->getPosition(), Point(190, 450));
    EXPECT_EQ(heal->getChildByTag(kTagAngelPicture)->getPictureName(), "Angel1.png");
    EXPECT_EQ(attack->getChildByTag(kTagAngelPicture)->getPictureName(), "BlackAngel1.png");
    EXPECT_FALSE(Mirrored(heal));
    EXPECT_TRUE(Mirrored(attack));
    EXPECT_TRUE(probe.isSeen(heal->getChildByTag(kTagAngelPicture)));
    // They hover: 10 down and back, a second (0.8 s) each way.
    Seconds(1);
    EXPECT_NEAR(heal->getPositionY(), 440, 0.01);
    Seconds(1);
    EXPECT_NEAR(heal->getPositionY(), 450, 0.01);
    EXPECT_NEAR(attack->getPositionY(), 445, 0.01);
}

// The angels' pictures are loaded in full colour; afterwards pictures go
// back to the lighter default.
TEST_F(AidsTest, AngelPicturesAreLoadedInFullColour) {
    QuietStart(1, false);
    BuyAngels(true, true);
    for (Node* angel : {static_cast<Node*>(game()->pHealAngel.get()),
                        static_cast<Node*>(game()->pAttackAngel.get())}) {
        auto* picture = dynamic_cast<Sprite*>(angel->getChildByTag(kTagAngelPicture));
        ASSERT_TRUE(picture && picture->getTexture());
        EXPECT_EQ(picture->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    }
    EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA4444);
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
}

// With no boss the attack angel first flies to the middle of the front lane,
// sweeps the lanes, kills what it touches for five times the coins, and
// leaves the scene when its flight ends.
TEST_F(AidsTest, TheAttackAngelSweepsTheLanesAndLeaves) {
    Game* run = QuietStart(1, false);
    BuyAngels(false, true);
    RefPtr<Sprite> angel = run->pAttackAngel;
    const float w = angel->getContentSize().width;
    ASSERT_TRUE(TapAngel(angel.get()));
    EXPECT_EQ(angel->getTag(), kTagAngelShot);
    EXPECT_TRUE(InArShot(angel.get()));
    EXPECT_EQ(angel->getChildByTag(70), nullptr) << "its button goes";
    Seconds(0.5);
    EXPECT_NEAR(angel->getPositionX(), 160 - w / 2, 0.01);
    EXPECT_NEAR(angel->getPositionY(), 165, 0.01);
    // At 1.5 s it turns to fly right, then left, ...
    Seconds(1.0);
    Frames(1);
    EXPECT_FALSE(Mirrored(angel.get()));
    Seconds(0.5);
    EXPECT_TRUE(Mirrored(angel.get()));

    Sprite* zombie = StandingZombie({200, 195}, 2);
    int frames = 0;
    for (; frames < 180 && zombie->getTag() != kTagZombieDying; ++frames)
        Frames(1);
    EXPECT_EQ(zombie->getTag(), kTagZombieDying);
    EXPECT_EQ(CountTagged(kTagCoin), 10u) << "2 coins, five times";

    Seconds(8.5 - frames / 60.0); // 10.5 s in all
    EXPECT_EQ(angel->getParent(), nullptr);
    EXPECT_FALSE(InArShot(angel.get()));
    EXPECT_EQ(run->pAttackAngel, nullptr);
    EXPECT_FALSE(run->bAttackAngelOn);
    EXPECT_FALSE(Logic()->bAttackAngelBusy);
    // ... and another may be bought.
    BuyAngels(false, true);
    EXPECT_EQ(CountTagged(kTagAttackAngel), 1u);
}

TEST_F(AidsTest, WithABossOnTheFieldTheAttackAngelGoesForItFirst) {
    Game* run = QuietStart(1, false);
    run->MakeBoss(0);
    Frames(241);
    run->pBoss->stopAllActions();
    const Point boss = run->pBoss->getPosition();
    const Size size = run->pBoss->getContentSize();
    BuyAngels(false, true);
    RefPtr<Sprite> angel = run->pAttackAngel;
    ASSERT_TRUE(TapAngel(angel.get()));
    Seconds(0.5);
    EXPECT_NEAR(angel->getPositionX(), boss.x + size.width / 2, 0.01);
    EXPECT_NEAR(angel->getPositionY(), boss.y + size.height / 2, 0.01);
}

// The heal angel flies over the circle, heals the house twice and leaves;
// its picture turns eight times, from mirrored to unmirrored.
TEST_F(AidsTest, TheHealAngelHealsTwiceOverTheCircleAndLeaves) {
    Game* run = QuietStart(1, false); // 100 hit points; a heal is 60
    Invest()->ChangeHp(-(Invest()->GetHp() - 10));
    BuyAngels(true, false);
    RefPtr<Sprite> angel = run->pHealAngel;
    ASSERT_TRUE(TapAngel(angel.get()));
    Seconds(0.5);
    const float cx = run->pMagicCircle->getPositionX();
    const float cw = run->pMagicCircle->getContentSize().width;
    EXPECT_NEAR(angel->getPositionX(), cx + cw / 2 - angel->getContentSize().width / 2, 0.01);
    EXPECT_NEAR(angel->getPositionY(), 250, 0.01);
    EXPECT_FLOAT_EQ(Invest()->GetHp(), 70) << "the first heal as the first leg starts";
    std::vector<bool> turns;
    for (int step = 0; step < 8; ++step) {
        turns.push_back(Mirrored(angel.get()));
        Frames(30);
    }
    EXPECT_EQ(turns, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_FLOAT_EQ(Invest()->GetHp(), 100);
    Seconds(2);
    EXPECT_EQ(angel->getParent(), nullptr);
    EXPECT_EQ(run->pHealAngel, nullptr);
    EXPECT_FALSE(run->bHealAngelOn);
    EXPECT_FALSE(Logic()->bHealAngelBusy);
}

// While heal mode holds the field an angel waits: its heal would be lost and
// its sweep would kill a frozen field.
TEST_F(AidsTest, AnAngelTappedDuringHealModeWaits) {
    Game* run = QuietStart(1, false);
    BuyAngels(true, true);
    Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
    run->HpCrash(nullptr);
    Seconds(1.5);
    ASSERT_TRUE(run->bGameOver);
    const Point at = run->pAttackAngel->getPosition();
    EXPECT_TRUE(TapAngel(run->pAttackAngel.get()));
    EXPECT_TRUE(TapAngel(run->pHealAngel.get()));
    EXPECT_EQ(run->pAttackAngel->getTag(), kTagAttackAngel);
    EXPECT_FALSE(InArShot(run->pAttackAngel.get()));
    Seconds(2);
    EXPECT_NEAR(run->pAttackAngel->getPositionX(), at.x, 0.01);
    EXPECT_NE(run->pHealAngel->getChildByTag(70), nullptr);
}

// The house falls while both angels fly: the attack angel is held with the
// field and sweeps on once the run goes on; the heal angel flies on. Both
// leave the scene, and each may be bought again.
TEST_F(AidsTest, AFallWhileTheAngelsFlyHoldsTheSweepAndLosesNoAngel) {
    Game* run = QuietStart(1, false);
    BuyAngels(true, true);
    RefPtr<Sprite> attack = run->pAttackAngel;
    RefPtr<Sprite> heal = run->pHealAngel;
    ASSERT_TRUE(TapAngel(attack.get()));
    ASSERT_TRUE(TapAngel(heal.get()));
    Seconds(2);
    Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
    run->HpCrash(nullptr);
    Seconds(1.5); // the field froze at 1 s
    const Point held = attack->getPosition();
    Seconds(5);
    EXPECT_EQ(attack->getPosition(), held);
    EXPECT_EQ(heal->getParent(), nullptr) << "its flight of 6 s went on";
    EXPECT_FALSE(run->bHealAngelOn);
    Seconds(10); // heal mode is over at 15.6 s
    ASSERT_FALSE(run->bGameOver);
    EXPECT_NE(attack->getPosition(), held);
    Seconds(10);
    EXPECT_EQ(attack->getParent(), nullptr);
    EXPECT_FALSE(InArShot(attack.get()));
    EXPECT_FALSE(run->bAttackAngelOn);
    EXPECT_FALSE(Logic()->bAttackAngelBusy);
    BuyAngels(true, true);
    EXPECT_EQ(CountTagged(kTagHealAngel), 1u);
    EXPECT_EQ(CountTagged(kTagAttackAngel), 1u);
}

TEST_F(AidsTest, TheHealGuideShowsOnceFourSecondsIn) {
    Player p;
    Apply(p);
    Helper()->GetGameHelperData().bGuide1 = false;
    Game* run = Run();
    Seconds(3.9);
    EXPECT_FALSE(Helper()->GetGameHelperData().bGuide1);
    Seconds(0.2);
    EXPECT_TRUE(Helper()->GetGameHelperData().bGuide1);
    EXPECT_FALSE(run->isScheduled(&Game::ShowHealGuide));
}

} // namespace
} // namespace zx::game

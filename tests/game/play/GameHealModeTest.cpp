#include "game/play/Game.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

class HealModeTest : public PlayTest {
protected:
    // Takes the house to its last hit point and lets one blow land: the fall.
    void Fall() {
        Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
        game()->HpCrash(nullptr);
    }
    // A walker that keeps walking unless the field is frozen.
    Node* Walker() {
        game()->MakeMonsters(1);
        return game()->arZombie.back().get();
    }
    bool Moves(Node* node, double seconds = 0.5) {
        const Point before = node->getPosition();
        Seconds(seconds);
        return node->getPosition() != before;
    }
    Node* Offer() const { return game()->getChildByTag(kTagStopWatchPopup); }
    Label* Countdown() const {
        Node* watch = game()->getChildByTag(kTagStopWatch);
        return watch ? watch->getChildByTag<Label>(kTagCountdown) : nullptr;
    }
    MenuItem* BuyButton() const { return probe.menuItem("Pink_Btn.png"); }
    MenuItem* BackButton() const { return probe.menuItem("Yellow_Btn.png"); }
    // A finger on the middle of a button, seen or not (the fall's white flash
    // washes over the offer for its first two seconds).
    void TapOn(const Node* button) {
        ASSERT_TRUE(button);
        const Rect box = test::ScreenProbe::worldBox(button);
        probe.tapAt({box.getMidX(), box.getMidY()});
    }
    // Until the fall's flash has faded from over the offer.
    static void UntilFlashFaded() { Seconds(2); }

    test::ScreenProbe probe;
};

// The first fall heals whatever the keys; the second costs 2 keys and the
// third 4; with too few keys the run ends at once, with no offer.
TEST_F(HealModeTest, TheFirstFallIsFreeAndLaterOnesAreOfferedForKeys) {
    struct Case {
        int fall;
        int keys;
        bool offered;
        bool ended;
    };
    const Case cases[] = {{1, 0, false, false}, {1, 50, false, false}, {2, 2, true, false},
                          {2, 1, false, true},  {3, 4, true, false},   {3, 3, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fall " << c.fall << " keys " << c.keys);
        Player p;
        p.keys = c.keys;
        Game* run = QuietStart(p, false);
        run->nFallCount = c.fall - 1;
        Fall();
        EXPECT_TRUE(run->bGameOver);
        EXPECT_EQ(run->nFallCount, c.fall);
        Seconds(1.05);
        EXPECT_EQ(Offer() != nullptr, c.offered);
        EXPECT_EQ(run->bStopWatchOpen, c.offered);
        EXPECT_EQ(run->IsRunRecorded(), c.ended);
        EXPECT_EQ(run->bHealMode, c.fall == 1);
        if (c.offered) {
            UntilFlashFaded();
            ASSERT_TRUE(BuyButton());
            EXPECT_TRUE(probe.tap(BuyButton()));
            EXPECT_EQ(Offer(), nullptr);
            EXPECT_EQ(Money().nKey, c.keys - (c.fall - 1) * 2);
            EXPECT_TRUE(run->bHealMode);
        }
        // Healed runs come back; ended ones stay ended.
        Seconds(20);
        EXPECT_EQ(run->bGameOver, c.ended);
        EXPECT_EQ(Money().nKey, c.offered ? c.keys - (c.fall - 1) * 2 : c.keys);
        NextCase();
    }
}

// With weapon 7 the stopwatch counts 3, 2, 1, 0 a second apart; heal mode
// finishes 0.1 s after the 0, the god is back 2 s later and the run goes on
// half a second after that. The field stays frozen all the while.
TEST_F(HealModeTest, TheStopwatchCountsTheHealTimeAndTheRunGoesOn) {
    Player p;
    p.weapon = 7;
    Game* run = QuietStart(p, false);
    Node* walker = Walker();
    Seconds(0.5);
    const float godX = run->pGod->getPositionX();
    Fall();
    EXPECT_FALSE(run->pMagicCircle->isVisible());
    Seconds(1.05);
    EXPECT_FALSE(Moves(walker));
    Seconds(1.5); // 3.05 s after the fall: the god comes down
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(Countdown()->getString(), "3");
    for (const char* shown : {"2", "1", "0"}) {
        Seconds(1);
        EXPECT_EQ(Countdown()->getString(), shown);
    }
    const float w = run->pGod->getContentSize().width;
    EXPECT_NEAR(run->pGod->getPositionX(), 160 - w / 2, 0.01);
    EXPECT_NEAR(run->pGod->getPositionY(), 190, 0.01);
    EXPECT_EQ(run->pGod->getZOrder(), 4);
    EXPECT_EQ(CountTagged(kTagPhoenix), 1u);
    EXPECT_FALSE(run->pMagicCircle->isVisible());
    Seconds(0.1); // 0.1 s after the 0
    EXPECT_TRUE(run->pMagicCircle->isVisible());
    EXPECT_EQ(CountTagged(kTagStopWatch), 1u);
    Seconds(2);
    EXPECT_EQ(CountTagged(kTagStopWatch), 0u);
    EXPECT_EQ(CountTagged(kTagPhoenix), 0u);
    EXPECT_EQ(run->pGod->getZOrder(), 1);
    EXPECT_NEAR(run->pGod->getPositionX(), godX, 10.01);
    EXPECT_TRUE(run->bGameOver);
    EXPECT_FALSE(Moves(walker, 0.4));
    Seconds(0.15);
    EXPECT_FALSE(run->bGameOver);
    EXPECT_TRUE(Moves(walker));
    EXPECT_FLOAT_EQ(Invest()->GetHp(), Invest()->GetHpMax());
}

TEST_F(HealModeTest, TapsInTheOffersFirstSecondAndAHalfDoNothing) {
    Player p;
    p.keys = 10;
    Game* run = QuietStart(p, false);
    run->nFallCount = 1;
    Fall();
    Seconds(1.05);
    ASSERT_NE(Offer(), nullptr);
    for (double wait : {0.1, 0.6, 0.6}) {
        Seconds(wait);
        TapOn(BuyButton());
        TapOn(BackButton());
        EXPECT_NE(Offer(), nullptr);
    }
    EXPECT_EQ(Money().nKey, 10);
    EXPECT_FALSE(run->IsRunRecorded());
    Seconds(0.3);
    TapOn(BackButton());
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_TRUE(run->IsRunRecorded());
    EXPECT_EQ(Money().nKey, 10);
}

TEST_F(HealModeTest, TheOfferShowsItsPriceAndTheHealTime) {
    Player p;
    p.keys = 10;
    p.weapon = 4;
    host.texts["stopwatch_desc"] = "Pay %s keys?";
    Game* run = QuietStart(p, false);
    run->nFallCount = 2;
    Fall();
    Seconds(1.05);
    ASSERT_NE(Offer(), nullptr);
    UntilFlashFaded();
    EXPECT_TRUE(probe.withText("Pay 4 keys?"));
    Label* seconds = probe.withText("6");
    ASSERT_TRUE(seconds);
    EXPECT_TRUE(probe.isSeen(seconds)) << probe.whyUnseen(seconds);
    EXPECT_TRUE(GameHelper::CreateInstance()->bPopupOpen);
}

// A text from the host is a format; one asking for what the offer does not
// give is never handed to printf.
TEST_F(HealModeTest, AnOfferTextWithTheWrongConversionsFallsBackToOurOwn) {
    Player p;
    p.keys = 10;
    host.texts["stopwatch_desc"] = "Pay %d keys %s%n";
    Game* run = QuietStart(p, false);
    run->nFallCount = 1;
    Fall();
    Seconds(1.05);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_TRUE(probe.withText("Spend 2 keys to heal the circle and fight on?"));
}

// The keys fell below the price while the offer showed: "need_key", the
// field stays frozen, and only the pause panel's leave button ends the run.
TEST_F(HealModeTest, BuyingWithTooFewKeysLeftKeepsTheFieldFrozen) {
    Player p;
    p.keys = 2;
    Game* run = QuietStart(p, false);
    Node* walker = Walker();
    run->nFallCount = 1;
    Fall();
    Seconds(1.05);
    UntilFlashFaded();
    Money().nKey = 1;
    EXPECT_TRUE(probe.tap(BuyButton()));
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(Money().nKey, 1);
    Seconds(10);
    EXPECT_TRUE(run->bGameOver);
    EXPECT_FALSE(Moves(walker));
    EXPECT_EQ(CountTagged(kTagStopWatch), 0u);
    EXPECT_FALSE(run->IsRunRecorded());
    run->GoBackMain(); // the pause panel's leave button
    EXPECT_TRUE(run->IsRunRecorded());
}

TEST_F(HealModeTest, TheBackKeyOnTheOfferRemovesItAndTheFieldStaysFrozen) {
    Player p;
    p.keys = 10;
    Game* run = QuietStart(p, false);
    Node* walker = Walker();
    run->nFallCount = 1;
    Fall();
    Seconds(1.05);
    ASSERT_NE(Offer(), nullptr);
    run->keyBackClicked();
    Frames(1);
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_FALSE(run->bStopWatchOpen);
    EXPECT_FALSE(GameHelper::CreateInstance()->bPopupOpen);
    Seconds(30);
    EXPECT_TRUE(run->bGameOver);
    EXPECT_FALSE(Moves(walker));
    EXPECT_FALSE(run->IsRunRecorded());
    EXPECT_EQ(Money().nKey, 10);
}

// A window opened and closed while the god heals (a pause and a resume)
// leaves the field as heal mode holds it.
TEST_F(HealModeTest, APauseAndResumeDuringHealModeKeepsTheFieldFrozen) {
    Game* run = QuietStart(1, false);
    Node* walker = Walker();
    Fall();
    for (double at : {1.5, 1.5, 2.0, 2.0}) {
        Seconds(at);
        run->GamePauseAll();
        Seconds(0.5);
        run->GameResumeAll();
        EXPECT_FALSE(Moves(walker, 0.2));
    }
    Seconds(10);
    EXPECT_FALSE(run->bGameOver);
    EXPECT_TRUE(Moves(walker));
}

// The back key opens the pause panel at any step of heal mode, from the
// second before the field freezes to the half second before it runs again.
// Resumed, heal mode goes on where it was and the run comes back once;
// left, the run ends once and never comes back.
TEST_F(HealModeTest, ThePausePanelAtEveryStepResumesOrEndsTheRunOnce) {
    KeypadDispatcher* keys = Director::getInstance()->getKeypadDispatcher();
    // The fall, the flash, the god coming down, the countdown, the flowers,
    // the god going back.
    for (double at : {0.5, 2.0, 3.5, 8.0, 13.5, 15.3}) {
        for (bool leave : {false, true}) {
            SCOPED_TRACE(testing::Message() << at << (leave ? " leave" : " resume"));
            Game* run = QuietStart(1, false);
            Node* walker = Walker();
            const int ended = GameHelper::CreateInstance()->nRunsEnded;
            Fall();
            Seconds(at);
            keys->dispatchKeyBack();
            ASSERT_TRUE(GameHelper::CreateInstance()->bPauseOpen);
            Seconds(2);
            if (leave) {
                ASSERT_TRUE(
                    probe.tap(probe.menuItem(Commons::GetStringFromKey("gomain", "gomain"))));
            } else {
                keys->dispatchKeyBack();
            }
            EXPECT_FALSE(GameHelper::CreateInstance()->bPauseOpen);
            EXPECT_FALSE(Director::getInstance()->isPaused());
            // Until the run is back (or for as long as a heal would take).
            for (int f = 0; f < 20 * 60 && run->bGameOver; ++f)
                Frames(1);
            EXPECT_EQ(run->bGameOver, leave);
            EXPECT_EQ(run->IsRunRecorded(), leave);
            EXPECT_EQ(GameHelper::CreateInstance()->nRunsEnded, ended + (leave ? 1 : 0));
            EXPECT_EQ(Moves(walker), !leave);
            EXPECT_EQ(run->nFallCount, 1);
            if (!leave) {
                EXPECT_EQ(CountTagged(kTagStopWatch), 0u);
                EXPECT_EQ(CountTagged(kTagPhoenix), 0u);
                EXPECT_TRUE(run->pMagicCircle->isVisible());
                EXPECT_NEAR(run->pGod->getPositionY(), 430, 0.01);
            }
            NextCase();
        }
    }
}

} // namespace
} // namespace zx::game

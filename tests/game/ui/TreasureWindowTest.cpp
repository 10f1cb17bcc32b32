/*
 * Plays through the treasure window of the main button deck: the chest, the hard-core mode, the
 * angels and the daily videos. A test sets balances, energy and host answers, starts the map or a
 * run, opens the window by its button and taps rows found by their label text. It then checks the
 * balances together with the calls recorded by the scene and by the host. A popup or story page
 * has to be closed before the next row is tapped, and the recorded scene calls are cleared where
 * an exact list is expected.
 */
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "game/play/GameLogicManager.h"
#include "game/services/SocialManager.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/ui/DeckFixture.h"

namespace zx::game {
namespace {

using test::Calls;
using test::TestScene;

// The day's video count is kept in nEmailInvite. Being a reference, it also lets a test set the
// count, as in VideosToday() = 5.
int& VideosToday() {
    return SocialManager::CreateInstance()->GetSocialData().nEmailInvite;
}

class TreasureWindowTest : public test::DeckFixture {
protected:
    void OpenTreasureWindow() { ASSERT_TRUE(OpenBy("Main_Btn_tresure.png")); }
    // On the map the video row has the only small button.
    ScrollButtonLayer* VideoButton() const {
        const auto buttons = RowButtons("buy_btn_s.png");
        // This expectation reports a wrong number of buttons but does not end the function, so the
        // empty list still needs its own answer below.
        EXPECT_EQ(buttons.size(), 1u);
        return buttons.empty() ? nullptr : buttons.front();
    }
    void CloseWindow() {
        ASSERT_TRUE(probe.tap(probe.menuItem("Close_btn.png")));
        // Gives the window time to go, since callers open it again or check its cleared pointers
        // right afterwards.
        Seconds(1);
    }
};

TEST_F(TreasureWindowTest, TheChestHoldsAShareOfTheBalanceWithinItsBounds) {
    // Above a million the chest pays a whole 1,000,001 to 1,900,000.
    const auto big = [](double amount) {
        // The cast to a whole number and back drops a fraction, so the two sides are equal only
        // for whole amounts.
        return amount >= 1'000'001 && amount <= 1'900'000 &&
               amount == static_cast<double>(static_cast<long long>(amount));
    };
    struct Case {
        double coins;
        std::function<bool(double)> accepts;
    };
    // The accepted shares are a fifth, a sixth and a seventh: 600 gives 120, 100 or about 85.71,
    // and a balance of zero or less gives 100. Every share of 8,000,000 is above a million, the
    // smallest being about 1,142,857, so only the large whole amounts are accepted there. Of
    // 6,000,000 only the fifth, 1,200,000, is above it.
    const Case cases[] = {
        {0, [](double a) { return a == 100; }},
        {-40, [](double a) { return a == 100; }},
        {600, [](double a) { return a == 120 || a == 100 || a == 600.0 / 7; }},
        {8'000'000, big},
        // A sixth of 6,000,000 is a million exactly, which is not above it.
        {6'000'000, [&big](double a) { return big(a) || a == 1'000'000 || a == 6'000'000.0 / 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The amount is drawn anew at each call, so a single call would show just one of the
        // possible shares.
        for (int draw = 0; draw < 40; ++draw) {
            const double amount = MainBtnLayer::TreasureAmount(c.coins);
            EXPECT_TRUE(c.accepts(amount)) << amount;
        }
    }
}

TEST_F(TreasureWindowTest, OneChestPerOpeningPaidWithTheEnergyItSpends) {
    // The popup's text becomes the amount alone, which lets the test compare it as "+120", "+100"
    // or "+86".
    host.texts["tresure_money"] = "+%s";
    Start(TestScene::kTitle);
    Wallet().nCoin = 600;
    // A draw of 7 keeps its fraction in the balance and shows it rounded.
    std::set<std::string> shown;
    // Runs until all three texts have turned up. If the shares are equally likely, missing one of
    // them in 60 openings has a chance of less than one in a billion.
    for (int opening = 0; opening < 60 && shown.size() < 3; ++opening) {
        FillEnergy();
        // Put back to 600 each time, because the balances expected below, 700, 720 and 600 + 600 /
        // 7, hold only from that start.
        Wallet().nCoin = 600;
        OpenTreasureWindow();
        ScrollButtonLayer* open = ButtonWith("tresure_open");
        ASSERT_TRUE(TapRow(open));
        // The balance keeps the fraction exactly as the chest gave it.
        const double balance = Wallet().nCoin;
        // The share is worked out backwards from the balance. Anything unknown falls through to
        // "+100", so the check of the balance on its own is what catches a wrong payment.
        const std::string expected = balance == 600 + 600.0 / 7 ? "+86"
                                     : balance == 720           ? "+120"
                                                                : "+100";
        EXPECT_TRUE(balance == 720 || balance == 700 || balance == 600 + 600.0 / 7) << balance;
        // The popup has to come before the counter refresh, so the last two calls are checked in
        // that order and earlier ones are left out.
        EXPECT_EQ(scene().Calls().at(scene().Calls().size() - 2), "ShowPopup " + expected);
        EXPECT_EQ(scene().Calls().back(), "UpdateCounter");
        shown.insert(expected);
        ASSERT_TRUE(ClosePopup());
        // Energy refilled at once does not open a second chest in this window.
        FillEnergy();
        // A little over a second gives the window time to notice the refilled energy, so the
        // second tap is refused because of the spent opening and not because of a late update.
        Seconds(1.1);
        ASSERT_TRUE(TapRow(open));
        EXPECT_EQ(Wallet().nCoin, balance);
        CloseWindow();
        scene().ClearCalls();
    }
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(TreasureWindowTest, TheChestButtonFollowsTheEnergyAndPaysNothingUnspent) {
    Start(TestScene::kTitle);
    Energy().nNowEnergy = 0;
    OpenTreasureWindow();
    MainBtnLayer& deck = this->deck();
    ASSERT_NE(deck.pChestTimeLabel, nullptr);
    // Three hours are 180 minutes, so just below that the minutes read 179. The rest of the text
    // is not compared because it moves with the clock.
    EXPECT_EQ(deck.pChestTimeLabel->getString().substr(0, 3), "179") << "three hours to go";
    EXPECT_FALSE(deck.pChestOpenMenu->isVisible());
    EXPECT_TRUE(deck.pChestWaitSprite->isVisible());
    FillEnergy();
    Seconds(1.05);
    EXPECT_TRUE(deck.pChestOpenMenu->isVisible());
    EXPECT_FALSE(deck.pChestWaitSprite->isVisible());
    EXPECT_EQ(deck.pChestTimeLabel->getString(), "MAX");
    CloseWindow();
    // The deck outlives its window, so it must drop the pointer to a label that went away with it.
    EXPECT_EQ(deck.pChestTimeLabel, nullptr);

    // A restored maximum of 0 reads as full at 0 energy: the chest button
    // shows, but with no energy to spend it pays nothing.
    Energy().nEnergyMAX = 0;
    Energy().nNowEnergy = 0;
    Wallet().nCoin = 5000;
    OpenTreasureWindow();
    ASSERT_TRUE(TapRow(ButtonWith("tresure_open")));
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 5000);
    EXPECT_EQ(Energy().nNowEnergy, 0);
    EXPECT_EQ(scene().Count("UpdateCounter"), 0);
}

TEST_F(TreasureWindowTest, HardCoreUnlocksForMoreThanItsPriceAndSwitchesOnlyOnTheMap) {
    Start(TestScene::kTitle);
    // A balance equal to the price is refused: it must be higher. One coin more is enough and
    // leaves exactly 1.
    Wallet().nCoin = MainBtnLayer::kHardCorePrice;
    OpenTreasureWindow();
    scene().ClearCalls();
    ASSERT_TRUE(TapRow(ButtonWith("900,000,000,000G")));
    EXPECT_EQ(scene().Calls(), Calls{"ShowPopup need_coin_title"});
    EXPECT_FALSE(GameHelper::CreateInstance()->GetGameHelperData().bBuyHardcore);
    ASSERT_TRUE(ClosePopup());

    Wallet().nCoin = MainBtnLayer::kHardCorePrice + 1;
    Wallet().nCash = 0;
    scene().ClearCalls();
    host.clear();
    ASSERT_TRUE(TapRow(ButtonWith("900,000,000,000G")));
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 1);
    EXPECT_EQ(Wallet().nCash, 5000);
    EXPECT_TRUE(GameHelper::CreateInstance()->GetGameHelperData().bBuyHardcore);
    EXPECT_EQ(host.callsOf("AchievementsClear").at(0).args.at(0), "26");
    EXPECT_EQ(scene().Count("CreateStory end 1"), 1);
    EXPECT_TRUE(deck().bShopBusy);
    // The order matters: the story page lies over the popup and has to be closed first.
    ASSERT_TRUE(CloseStory());
    ASSERT_TRUE(ClosePopup()); // "set_hardcore", under the page
    Seconds(1);

    // The switch sets the mode whatever the cash held.
    Wallet().nCash = 1234;
    OpenTreasureWindow();
    ASSERT_TRUE(TapRow(ButtonWith("hardcord_yes")));
    // A cash of 5000 goes with hard-core mode and 0 with the normal one. The value is replaced,
    // not added to, so 1234 does not become 6234.
    EXPECT_EQ(Wallet().nCash, 5000);
    ASSERT_TRUE(ClosePopup());
    ASSERT_TRUE(TapRow(ButtonWith("hardcord_no")));
    EXPECT_EQ(Wallet().nCash, 0);
    ASSERT_TRUE(ClosePopup());

    // In a run the mode stays as it is.
    Start(TestScene::kPlay);
    // The cash is still 0 from switching the mode off, so a switch that took effect here would
    // show as 5000.
    OpenTreasureWindow();
    ASSERT_TRUE(TapRow(ButtonWith("hardcord_yes")));
    EXPECT_EQ(scene().Calls().back(), "ShowPopup no_change_mode");
    EXPECT_EQ(Wallet().nCash, 0);
}

TEST_F(TreasureWindowTest, AngelsCostMoreEachTimeInARunAndWaitWhileOnTheField) {
    // Comes before the scene starts, so that this run begins at the first prices, 1 and 2,
    // whatever an earlier test bought.
    GameLogicManager::CreateInstance()->InitManager();
    Start(TestScene::kPlay);
    Wallet().nKey = 10;
    OpenTreasureWindow();
    ASSERT_TRUE(TapRow(ButtonWith("1"))); // heal angel: 1, 3, 5, ...
    EXPECT_EQ(Wallet().nKey, 9);
    EXPECT_EQ(scene().Count("MakeAngel"), 1);
    ASSERT_TRUE(ClosePopup());
    EXPECT_NE(probe.withText("busy"), nullptr) << "the heal angel is on the field";
    ASSERT_TRUE(TapRow(ButtonWith("2"))); // attack angel: 2, 4, 6, ...
    // Of the ten keys, 1 went to the heal angel and 2 to the attack angel, which leaves 7.
    EXPECT_EQ(Wallet().nKey, 7);
    ASSERT_TRUE(ClosePopup());
    EXPECT_EQ(probe.allWithText("busy").size(), 2u);

    // The angels leave; the next ones cost more, and keys must suffice.
    GameLogicManager& run = *GameLogicManager::CreateInstance();
    // Clearing the flags by hand plays the angels' departure. The window is then opened again to
    // get rows with the next prices, 3 and 4.
    run.bHealAngelBusy = run.bAttackAngelBusy = false;
    CloseWindow();
    OpenTreasureWindow();
    ASSERT_NE(ButtonWith("3"), nullptr);
    ASSERT_NE(ButtonWith("4"), nullptr);
    // One key short of the price of 3, so the tap must bring the message and leave both keys in
    // place.
    Wallet().nKey = 2;
    scene().ClearCalls();
    ASSERT_TRUE(TapRow(ButtonWith("3")));
    EXPECT_EQ(scene().Calls(), Calls{"ShowPopup need_key"});
    EXPECT_EQ(Wallet().nKey, 2);

    // On the map the angels are only announced.
    Start(TestScene::kTitle);
    OpenTreasureWindow();
    EXPECT_EQ(probe.allWithText("use_game").size(), 2u);
    EXPECT_EQ(ButtonWith("3"), nullptr);
}

TEST_F(TreasureWindowTest, FiveVideosADayThenComeBackTomorrow) {
    host.answers["isViedeoAd"] = "1";
    Start(TestScene::kTitle);
    OpenTreasureWindow();
    for (int video = 1; video <= 5; ++video) {
        SCOPED_TRACE(video);
        ASSERT_TRUE(TapRow(VideoButton()));
        // The count goes up with the tap itself: this test does not report a video as finished.
        EXPECT_EQ(VideosToday(), video);
    }
    EXPECT_EQ(host.callsOf("ShowVideoReward").size(), 5u);
    // The sixth attempt says so once; later ones do nothing.
    scene().ClearCalls();
    ASSERT_TRUE(TapRow(VideoButton()));
    EXPECT_EQ(scene().Calls(), Calls{"ShowPopup open_tomorrow"});
    ASSERT_TRUE(ClosePopup());
    scene().ClearCalls();
    ASSERT_TRUE(TapRow(VideoButton()));
    EXPECT_EQ(scene().Calls(), Calls{});
    EXPECT_EQ(host.callsOf("ShowVideoReward").size(), 5u);
    CloseWindow();
    OpenTreasureWindow();
    EXPECT_TRUE(RowButtons("buy_btn_s.png").empty()) << "the video row is gone";
    EXPECT_EQ(scene().Count("ShowPopup open_tomorrow"), 0);

    // No video to show: say so, count nothing.
    VideosToday() = 0;
    // With the count at 0 the row comes back at the next opening, so the window is closed and
    // opened again before the button is looked up.
    host.answers["isViedeoAd"] = "0";
    CloseWindow();
    OpenTreasureWindow();
    scene().ClearCalls();
    ASSERT_TRUE(TapRow(VideoButton()));
    EXPECT_EQ(scene().Calls(), Calls{"ShowPopup iap_not"});
    EXPECT_EQ(VideosToday(), 0);
}

TEST_F(TreasureWindowTest, OpeningOnTheDaysFifthVideoSaysComeBackTomorrowOnce) {
    VideosToday() = 5;
    Start(TestScene::kTitle);
    OpenTreasureWindow();
    EXPECT_EQ(scene().Count("ShowPopup open_tomorrow"), 1);
    // The count moves on from 5 to 6 along with the message, and at 6 the next opening stays
    // silent.
    EXPECT_EQ(VideosToday(), 6);
    ASSERT_TRUE(ClosePopup());
    CloseWindow();
    OpenTreasureWindow();
    EXPECT_EQ(scene().Count("ShowPopup open_tomorrow"), 1);
}

} // namespace
} // namespace zx::game

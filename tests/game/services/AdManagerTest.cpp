/*
 * Drives the offer wall and the reward video from start to payout and checks that a valid reward
 * reaches the wallet once and a bad reply pays nothing. The first group of tests runs against a
 * desktop host that answers after a delay in clock time, so a test starts an offer or a video and
 * then steps the clock and polls in turn. The second group uses a host with scripted replies and
 * recorded calls. The managers and the message box outlive a single step, so tests compare with
 * values read beforehand or reset the state they depend on.
 */
#include "game/services/AdManager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/MessageBox.h"
#include "game/app/GameApp.h"
#include "game/progression/MoneyManager.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TestScene.h"

namespace zx::game {
namespace {

AdManager& ads() {
    return *AdManager::CreateInstance();
}
MoneyData& wallet() {
    return MoneyManager::CreateInstance()->GetMoneyData();
}
// The wallet as the next launch would read it.
RefPtr<Dictionary> StoredWallet() {
    return GameData::CreateInstance()->LoadData(kKeyMoney);
}

// The desktop host pays the offer wall and the reward video after a delay of
// clock time; the heartbeat polls once a second.
class AdPollTest : public test::DesktopServicesTest {
protected:
    // The order matters: the records are loaded by Launch() and the engine is configured before a
    // scene is run. The recorded messages are cleared last, so that anything shown during the
    // start is not counted as a reward message.
    void SetUp() override {
        DesktopServicesTest::SetUp();
        Launch();
        GameApp::ConfigureEngine();
        // A scene with its top bar: a reward refreshes the scene's counters.
        scene = test::TestScene::Run(test::TestScene::kTitle);
        MessageBox::clearRecorded();
    }
    // The clock moves before the polls, so each round sees the host one second later than the one
    // before. Both polls run in every round, which also shows that neither pays for the other's
    // reward.
    void Heartbeats(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Clock::advance(1);
            ads().CheckVideoReward();
            ads().CheckTapJoy();
        }
    }
    // What the offer-wall button does.
    void OpenOfferWall(const std::string& pays) {
        DesktopHostSettings settings = desktop->settings();
        settings.offerResult = pays;
        desktop->setSettings(settings);
        // A result taken but not yet paid would otherwise be paid in the next case. The flag and
        // the text are put back to their idle values, the same ones the first test expects after a
        // payout.
        ads().bOfferResult = false;
        ads().strOfferResult = "nothing_data";
        ads().showTapJoy();
    }

    int topBarRefreshes() const { return scene->Count("UpdateCounter"); }

    test::TestScene* scene = nullptr;
};

TEST_F(AdPollTest, AnOfferResultIsPaidOnceWhenItIsAPositiveAmount) {
    struct Case {
        const char* result;
        double coins;
    };
    // The leading number counts: "7 coins" pays 7, while "abc" has none and pays 0. Zero and
    // negative amounts are not paid.
    const Case cases[] = {{"120", 120}, {"0", 0}, {"abc", 0}, {"-50", 0}, {"7 coins", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const double before = wallet().nCoin;
        const int acknowledged = desktop->callCount("DoneMetapsResult");
        MessageBox::clearRecorded();
        scene->ClearCalls();
        OpenOfferWall(c.result);
        // Ten rounds leave room for the host's delay, the poll that takes the result and the later
        // poll that pays it. The remaining rounds would reveal a second payment.
        Heartbeats(10);
        EXPECT_EQ(wallet().nCoin, before + c.coins);
        // The result is acknowledged to the host once even when it pays nothing. The host's
        // counter runs on through the cases, hence the comparison with the earlier count.
        EXPECT_EQ(desktop->callCount("DoneMetapsResult"), acknowledged + 1);
        const bool paid = c.coins > 0;
        EXPECT_EQ(MessageBox::recorded().size(), paid ? 1u : 0u);
        EXPECT_EQ(topBarRefreshes(), paid ? 1 : 0);
        EXPECT_FALSE(ads().bOfferResult);
        EXPECT_EQ(ads().strOfferResult, "nothing_data");
    }
    // The stored total is the sum of the paying cases, 120 + 7 = 127, so the payouts were saved as
    // well as added in memory.
    EXPECT_EQ(Commons::GetDoubleFromDictionary("nCoin", StoredWallet().get()), 127);
}

TEST_F(AdPollTest, TheOfferMessageFillsTheLocalisedFormatWithTheAmount) {
    OpenOfferWall("120");
    Heartbeats(10);
    ASSERT_EQ(MessageBox::recorded().size(), 1u);
    const MessageBox::Shown shown = MessageBox::recorded()[0];
    EXPECT_NE(shown.message.find("120"), std::string::npos) << shown.message;
    // A percent sign left in the message would mean that a placeholder of the format was not
    // filled.
    EXPECT_EQ(shown.message.find('%'), std::string::npos) << shown.message;
    EXPECT_EQ(shown.title, Commons::GetStringFromKey("notice", "notice"));
}

TEST_F(AdPollTest, AResultSeenIsPaidOnTheNextPoll) {
    OpenOfferWall("120");
    // One second past the delay makes the result ready without a poll having run, so the two calls
    // below can be told apart.
    Clock::advance(desktop->settings().offerDelay + 1);
    ads().CheckTapJoy(); // takes the result
    EXPECT_TRUE(ads().bOfferResult);
    EXPECT_EQ(wallet().nCoin, 0);
    ads().CheckTapJoy(); // pays it
    EXPECT_EQ(wallet().nCoin, 120);
}

TEST_F(AdPollTest, AReturnedVideoPaysTwoKeysExactlyOnce) {
    const int keys = wallet().nKey;
    // Without an available video the test would go on to measure a reward that could not come.
    ASSERT_GT(ads().isViedeoAd(), 0);
    ads().ShowVideoReward();
    Heartbeats(10);
    EXPECT_EQ(wallet().nKey, keys + 2);
    EXPECT_EQ(topBarRefreshes(), 1);
    ASSERT_EQ(MessageBox::recorded().size(), 1u);
    EXPECT_EQ(MessageBox::recorded()[0].message,
              Commons::GetStringFromKey("coin_sucess", "coin_sucess"));
    EXPECT_EQ(Commons::GetIntFromDictionary("nKey", StoredWallet().get()), keys + 2);

    ads().ShowVideoReward(); // a second video, a second reward
    Heartbeats(10);
    EXPECT_EQ(wallet().nKey, keys + 4);
}

TEST_F(AdPollTest, AVideoClosedEarlyPaysNothing) {
    DesktopHostSettings settings = desktop->settings();
    settings.videoCompletes = false;
    desktop->setSettings(settings);
    const int keys = wallet().nKey;
    ads().ShowVideoReward();
    Heartbeats(10);
    EXPECT_EQ(wallet().nKey, keys);
    EXPECT_TRUE(MessageBox::recorded().empty());
}

class AdManagerTest : public test::ServicesTest {};

TEST_F(AdManagerTest, InitAdReachesTheHostOncePerProcess) {
    // The flag belongs to the manager, which may have been initialised by an earlier test. Cleared
    // here, it lets exactly one call through; the later calls and the second launch must find it
    // set.
    ads().bAdInit = false; // as in a fresh process
    Launch();
    ads().InitAd();
    ads().InitAd();
    Launch(); // a cloud restore initialises every manager again
    ads().InitAd();
    EXPECT_EQ(host.callsOf("InitAd").size(), 1u);
    EXPECT_TRUE(ads().bAdInit);
}

TEST_F(AdManagerTest, InitManagerForgetsPendingResultsAndTitleVisits) {
    Launch();
    ads().bOfferResult = true;
    ads().strOfferResult = "500";
    ads().bVideoReward = true;
    ads().nTitleVisitCount = 4;
    ads().InitManager();
    EXPECT_FALSE(ads().bOfferResult);
    EXPECT_FALSE(ads().bVideoReward);
    EXPECT_EQ(ads().nTitleVisitCount, 0);
    // The text "500" was pending before InitManager(). A poll afterwards pays nothing, so the
    // reset holds in effect and not just in the flag.
    ads().CheckTapJoy();
    EXPECT_EQ(wallet().nCoin, 0);
}

TEST_F(AdManagerTest, TheAdFreeOperationsShowNothing) {
    Launch();
    host.clear();
    ads().ShowAd();
    ads().ShowFullAd(1, 2);
    ads().ShowMiddleAd();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AdManagerTest, AnUnreachableHostPaysNothing) {
    Launch();
    const int keys = wallet().nKey;
    host.setUnreachable();
    EXPECT_EQ(ads().isViedeoAd(), 0);
    // A result is paid one poll after it is taken, so a single round could miss a wrong payout.
    // Three rounds cover both steps.
    for (int i = 0; i < 3; ++i) {
        ads().CheckVideoReward();
        ads().CheckTapJoy();
    }
    EXPECT_FALSE(ads().bOfferResult);
    EXPECT_EQ(wallet().nKey, keys);
    EXPECT_EQ(wallet().nCoin, 0);
    EXPECT_TRUE(MessageBox::recorded().empty());
}

TEST_F(AdManagerTest, AVideoStatusOtherThanOneIsNoReward) {
    Launch();
    const int keys = wallet().nKey;
    // The status has to equal "1" as a whole text: "11" starts with it and " 1" would give the
    // same number when parsed, yet neither is a reward.
    for (const char* status : {"0", "nothing_data", "", "11", " 1"}) {
        host.answers["GetVideoRewardCallBackStatus"] = status;
        ads().CheckVideoReward();
    }
    EXPECT_EQ(wallet().nKey, keys);
}

} // namespace
} // namespace zx::game

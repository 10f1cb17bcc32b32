/*
 * Checks the top bar that a scene carries: its coin deck, its energy deck and the heartbeat that
 * polls the host once a second. Each test starts in the play scene, writes a balance or an energy
 * value straight into the managers' shared data, then asks the bar for a rebuild or lets time
 * pass. The outcome is read back from the node tree by tag, picture name and label text. Host
 * calls are counted from a recording, which a test clears just before the stretch it measures.
 */
#include "game/ui/TopLayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/MoneyManager.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

using test::ScreenProbe;

// Gives the manager's own data by reference, so an assignment such as Wallet().nCoin = 777 is what
// the bar finds at its next rebuild.
MoneyData& Wallet() {
    return MoneyManager::CreateInstance()->GetMoneyData();
}
EnergyData& Energy() {
    return EnergyManager::CreateInstance()->GetEnergyData();
}

class TopLayerTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Run(test::TestScene::kPlay);
    }
    // Goes through the current scene at each call, so after Run() has changed scenes it gives the
    // new bar. A reference kept from before the change would point at the old one.
    TopLayer& bar() { return *scene().topLayer(); }
    Node* deck(int tag) { return bar().getChildByTag(tag); }
    Label* CoinLabel() {
        const auto labels = probe.labels(deck(TopLayer::kTagCoinDeck));
        return labels.empty() ? nullptr : labels.front();
    }
    // The host polls of one heartbeat: the cloud load, the video, the offer wall.
    std::size_t Polls() const {
        // One full heartbeat adds 3 to the sum, counted from the last host.clear(). The sum alone
        // does not tell which poll is missing when it falls short.
        return host.callsOf("CheckLoadDataForCloud").size() +
               host.callsOf("GetVideoRewardCallBackStatus").size() +
               host.callsOf("GetMetapsResult").size();
    }
};

TEST_F(TopLayerTest, TheCoinDeckWritesTheWholeBalanceAtAnySize) {
    struct Case {
        double coins;
        const char* shown;
    };
    // The balance is a double and the deck cuts the fraction off towards zero: 1234.99 reads 1234,
    // and -0.5 reads 0 with no minus sign.
    const Case cases[] = {
        {0, "0"},
        {1234.99, "1234"},
        {-0.5, "0"},
        {2147483647.0, "2147483647"},
        {3e9, "3000000000"}, // past a 32-bit int
        {9e11 + 0.75, "900000000000"},
        {1e15, "1000000000000000"},
    };
    for (const Case& c : cases) {
        Wallet().nCoin = c.coins;
        bar().CreateCoinDeck();
        // The deck has just been replaced, so its label must be looked up again for each case.
        Label* label = CoinLabel();
        ASSERT_NE(label, nullptr) << c.shown;
        EXPECT_EQ(label->getString(), c.shown);
        // However long, the text stays on the deck.
        const Rect deckBox = ScreenProbe::worldBox(deck(TopLayer::kTagCoinDeck));
        EXPECT_LE(ScreenProbe::worldBox(label).getMaxX(), deckBox.getMaxX()) << c.shown;
        EXPECT_GE(ScreenProbe::worldBox(label).getMinX(), deckBox.getMinX()) << c.shown;
    }
    EXPECT_EQ(bar().getChildrenCount(), 1u) << "one coin deck, rebuilt in place";
}

TEST_F(TopLayerTest, UpdateCoinRefreshesTheScenesCountersAndRebuildsTheDeck) {
    for (const int kind : {test::TestScene::kTitle, test::TestScene::kPlay}) {
        Run(kind);
        // Used for its address only. Once UpdateCoin has replaced the deck, nothing may be read
        // through this pointer.
        const Node* before = deck(TopLayer::kTagCoinDeck);
        Wallet().nCoin = 777;
        bar().UpdateCoin();
        // The whole list is compared, so a second refresh or another recorded call would fail here
        // too.
        EXPECT_EQ(scene().Calls(), std::vector<std::string>{"UpdateCounter"});
        EXPECT_NE(deck(TopLayer::kTagCoinDeck), before);
        EXPECT_EQ(CoinLabel()->getString(), "777");
        EXPECT_EQ(scene().coinLabel()->getString(), "777") << "the scene's own counter";
    }
}

TEST_F(TopLayerTest, TheEnergyDeckHasAStarPerPointAndTheTimeAfterThem) {
    struct Case {
        int max, now;
        int lit, used;
        float labelX;
        const char* time; // null: a countdown
    };
    // The label stands after the last star: 8 for the margin, 20 for each star and a gap of 3, so
    // three stars put it at 71 and none at 11. Energy above the maximum lights no extra stars but
    // shows as a surplus, 5 of 2 giving "+3". The row stops at 100 stars.
    const Case cases[] = {
        {0, 0, 0, 0, 11, "MAX"},
        {3, 1, 1, 2, 8 + 3 * 20 + 3, nullptr},
        {3, 3, 3, 0, 8 + 3 * 20 + 3, "MAX"},
        {2, 5, 2, 0, 8 + 2 * 20 + 3, "+3"},
        // A damaged or foreign save claims far more points than can be bought.
        {1000000, 0, 0, 100, 8 + 100 * 20 + 3, nullptr},
    };
    EXPECT_EQ(bar().GetTimeLabel(), nullptr) << "no energy deck until a point is gained";
    for (const Case& c : cases) {
        Energy().nEnergyMAX = c.max;
        Energy().nNowEnergy = c.now;
        bar().UpdateEnergy();
        Node* energy = deck(TopLayer::kTagEnergyDeck);
        ASSERT_NE(energy, nullptr);
        EXPECT_EQ(energy->getPosition(), Point(400, 0));
        int lit = 0, used = 0;
        float x = 8;
        for (const auto& child : energy->getChildren()) {
            const std::string& picture = child->getPictureName();
            if (picture != "L_Star.png" && picture != "L_Star_used.png")
                continue;
            // Each star must begin where the one before it ended, so this also requires the
            // children to be in left-to-right order.
            EXPECT_EQ(child->getPosition(), Point(x, 0));
            x += child->getContentSize().width;
            (picture == "L_Star.png" ? lit : used) += 1;
        }
        EXPECT_EQ(lit, c.lit) << c.max << "/" << c.now;
        EXPECT_EQ(used, c.used) << c.max << "/" << c.now;
        Label* time = bar().GetTimeLabel();
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->getParent(), energy);
        EXPECT_EQ(time->getPosition(), Point(c.labelX, 3));
        // With no text in the case, the label must agree with the manager's own remaining time.
        EXPECT_EQ(time->getString(),
                  c.time ? c.time : EnergyManager::CreateInstance()->GetRemainTime());
    }
    EXPECT_EQ(bar().getChildrenCount(), 2u) << "one energy deck, rebuilt in place";
}

TEST_F(TopLayerTest, EverySecondPollsTheHostWhetherOrNotEnergyWasGained) {
    SocialManager::CreateInstance()->bCloudLoadWait = true; // a cloud load is awaited
    // The answer "0" means the load has not finished, so the wait goes on and the cloud poll is
    // due again in the later seconds.
    host.answers["CheckLoadDataForCloud"] = "0";
    Energy().nEnergyMAX = 3;
    Energy().nNowEnergy = 3; // full: no point can be gained
    const Node* coins = deck(TopLayer::kTagCoinDeck);
    host.clear();
    Seconds(1.0);
    EXPECT_EQ(Polls(), 3u);
    EXPECT_EQ(deck(TopLayer::kTagCoinDeck), coins) << "the coin deck is left as it was";
    EXPECT_EQ(deck(TopLayer::kTagEnergyDeck), nullptr) << "and no energy deck appears";
    Seconds(2.0);
    // The recording was not cleared in between: 3 polls from the first second and 2 times 3 from
    // the next two make 9.
    EXPECT_EQ(Polls(), 9u);

    // A second that completes a point builds the energy deck, and polls all the same.
    Energy().nNowEnergy = 1;
    // One second short of a full period, so the next heartbeat completes the point and 1 becomes
    // 2, still below the maximum of 3.
    Energy().nNowTimeSec = EnergyManager::CreateInstance()->GetNowPeriod() - 1;
    host.clear();
    Seconds(1.0);
    EXPECT_EQ(Energy().nNowEnergy, 2);
    EXPECT_NE(deck(TopLayer::kTagEnergyDeck), nullptr);
    EXPECT_EQ(Polls(), 3u);

    // The heartbeat goes with its scene.
    Director::getInstance()->reset();
    host.clear();
    Seconds(2.0);
    EXPECT_EQ(Polls(), 0u);
}

TEST_F(TopLayerTest, ARewardAfterASceneChangeRefreshesTheNewScene) {
    Run(test::TestScene::kTitle); // the play scene and its bar are gone

    // UpdateTopLayerCoin takes no argument, so the shared pointer has to follow the scene change
    // for the refresh to reach the new scene.
    EXPECT_EQ(GameHelper::CreateInstance()->pTopLayer, scene().topLayer());
    Wallet().nCoin = 5;
    AdManager::UpdateTopLayerCoin();
    EXPECT_EQ(scene().Count("UpdateCounter"), 1);
    Director::getInstance()->reset();
    AdManager::UpdateTopLayerCoin(); // no scene, no top bar: nothing to refresh
    EXPECT_EQ(GameHelper::CreateInstance()->pTopLayer, nullptr);
}

} // namespace
} // namespace zx::game

// What the application's lifecycle hooks ask of the online services.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/progression/MoneyManager.h"
#include "game/services/GameHelper.h"
#include "tests/game/services/ServicesFixture.h"

namespace zx::game {
namespace {

using Args = std::vector<std::string>;

// Each test starts from launched managers over a running, empty scene. A test that needs a GameApp
// builds its own and calls the hooks by hand, in the order the platform would.
class ServicesLifecycleTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        Launch();
        // Drops what the launch asked of the host, so that the first recorded call belongs to the
        // test's own hook.
        host.clear();
    }
    GameHelper& helper() { return *GameHelper::CreateInstance(); }
};

TEST_F(ServicesLifecycleTest, GoingAwayPostsTheCoinTotalAsAWholeNumberFirst) {
    // The fraction tells rounding from cutting: 1234.6 must arrive as 1235, where truncation would
    // send 1234.
    MoneyManager::CreateInstance()->GetMoneyData().nCoin = 1234.6;
    GameApp app(host);
    app.applicationDidEnterBackground();
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front().op, "RecordScore"); // before the usage events
    EXPECT_EQ(host.calls.front().args, (Args{"1235", "G"}));

    // 1e20 is past the range of a 64-bit integer but exact in a double, so all 21 digits can be
    // compared.
    MoneyManager::CreateInstance()->GetMoneyData().nCoin = 1e20; // no digit is cut
    host.clear();
    // Returning may call the host as well, so from here the score is looked up by name and not by
    // its place at the front.
    app.applicationWillEnterForeground();
    app.applicationDidEnterBackground();
    ASSERT_FALSE(host.callsOf("RecordScore").empty());
    EXPECT_EQ(host.callsOf("RecordScore")[0].args, (Args{"100000000000000000000", "G"}));
}

// Each counter sends two events in a fixed order: its value, then a range event with "-" as its
// argument. So 201 plays give PLAY_COUNT 201 and PLAY_COUNT200_.
TEST_F(ServicesLifecycleTest, UsageEventsReadTheHelpersCounters) {
    GameHelperData& counters = helper().GetGameHelperData();
    counters.nDayCount = 3;
    counters.nGameCount = 201;
    counters.nSocialCount = 7;
    GameApp::GameLog();
    std::vector<Args> sent;
    for (const auto& call : host.callsOf("LogEvent"))
        sent.push_back(call.args);
    EXPECT_EQ(sent, (std::vector<Args>{{"DAY_COUNT", "3"},
                                       {"DAY_COUNT3", "-"},
                                       {"PLAY_COUNT", "201"},
                                       {"PLAY_COUNT200_", "-"},
                                       {"SOCIAL_COUNT", "7"},
                                       {"SOCIAL_COUNT5_10", "-"}}));
}

TEST_F(ServicesLifecycleTest, ReturningWithThePausePanelOpenStaysPausedButCountsTheDay) {
    GameApp app(host);
    app.applicationDidEnterBackground();
    helper().bPauseOpen = true;
    host.answers["getDayMMdd"] = "1224";
    // Read before the return, so the check is on the step of one, whatever the launch left in the
    // counter.
    const int days = helper().GetGameHelperData().nDayCount;
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(helper().GetGameHelperData().nDayCount, days + 1);
    EXPECT_EQ(helper().GetGameHelperData().nDay, 1224);
}

TEST_F(ServicesLifecycleTest, ReturningWithoutThePausePanelResumes) {
    GameApp app(host);
    app.applicationDidEnterBackground();
    const int days = helper().GetGameHelperData().nDayCount;
    app.applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(helper().GetGameHelperData().nDay, 1223);
    // The launch and this return share the date 1223, yet this return still adds one; only the
    // second return of that day leaves the count alone.
    EXPECT_EQ(helper().GetGameHelperData().nDayCount, days + 1);

    app.applicationDidEnterBackground(); // away and back the same day
    app.applicationWillEnterForeground();
    EXPECT_EQ(helper().GetGameHelperData().nDayCount, days + 1);
}

} // namespace
} // namespace zx::game

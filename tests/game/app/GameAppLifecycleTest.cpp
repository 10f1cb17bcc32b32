/*
 * Takes the application object through launch, background, foreground and reload, and checks two
 * outputs: the calls recorded by the host and the records in the key-value store. The records live
 * in managers reached through CreateInstance, so a test launches first, edits a record through its
 * manager, then reads the store or reloads to see what was kept.
 */
#include "game/app/GameApp.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/MoneyManager.h"
#include "game/records/RecordKeys.h"
#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

// Both the launch test and the background test walk this list, so a record whose key is left out
// goes unchecked in both.
constexpr const char* kAllKeys[] = {kKeyEnergy,     kKeyMoney,  kKeySocial,       kKeyLevel,
                                    kKeyGameHelper, kKeyAd,     kKeyCrossPromote, kKeyHeroWeapon,
                                    kKeyHeroSkill,  kKeyInvest, kKeyStage};

// The application object over a recording host and a fresh store.
class GameAppLifecycleTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A launch builds a real first scene, so ZX_RESOURCES must be set in the environment;
        // getenv returns null without it.
        FileUtils::getInstance()->setResourceRoot(std::getenv("ZX_RESOURCES"));
    }

    // The stored record as the game would read it back.
    RefPtr<Dictionary> stored(const char* key) {
        return Json::dictionaryFromString(
            Commons::Decode_data(UserDefault::getInstance()->getStringForKey(key, "")));
    }

    GameApp app{host};
};

TEST_F(GameAppLifecycleTest,
       AFirstLaunchStoresEveryRecordAndSendsTheSixUsageEventsBeforeTheTitles) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const char* key : kAllKeys) {
        RefPtr<Dictionary> d = stored(key);
        ASSERT_TRUE(d) << key;
        // The stamp is still 0 after a launch; only the background test further down expects the
        // clock's time here.
        EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, d), 0) << key;
    }
    std::vector<std::vector<std::string>> events;
    for (const auto& call : host.callsOf("LogEvent"))
        events.push_back(call.args);
    const std::vector<std::vector<std::string>> expected = {
        {"DAY_COUNT", "0"},     {"DAY_COUNT1", "-"},   {"PLAY_COUNT", "0"},
        {"PLAY_COUNT0_5", "-"}, {"SOCIAL_COUNT", "0"}, {"SOCIAL_COUNT2_5", "-"},
        {"INTRO_SCENE", "-"}}; // the first scene's own, once it is built
    // The whole list is compared, so a missing, extra or reordered event fails, not just a wrong
    // value.
    EXPECT_EQ(events, expected);
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    // One sixtieth of a second, that is 60 frames per second.
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 0.016666666666666666);
}

TEST_F(GameAppLifecycleTest, GoingToTheBackgroundSchedulesTheReminderAndSavesEveryRecord) {
    app.applicationDidFinishLaunching();
    struct Case {
        const char* name;
        int energy, counted;
        std::string delay;
    };
    // Full energy still schedules one: the period less what is counted (0).
    for (const Case& c : {Case{"counting", 0, 600, "10200"}, Case{"full", 1, 0, "10800"}}) {
        SCOPED_TRACE(c.name);
        // Drops the calls of the launch or of the pass before, so that exactly one push can be
        // demanded below.
        host.clear();
        EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
        energy.nNowEnergy = c.energy;
        energy.nNowTimeSec = c.counted;
        // Moves the clock on so that this pass expects a later stamp than the last one. The 100
        // does not enter the delay: the first case expects 10800 - 600 = 10200.
        Clock::advance(100);
        app.applicationDidEnterBackground();
        const auto pushes = host.callsOf("localpush");
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].args[0], c.delay);
        const int now = static_cast<int>(Clock::now());
        for (const char* key : kAllKeys)
            EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, stored(key)), now) << key;
        EXPECT_TRUE(Director::getInstance()->isPaused());
        // Resumes the director, so the next pass again starts from a running game and its pause
        // check means something.
        app.applicationWillEnterForeground();
        EXPECT_FALSE(Director::getInstance()->isPaused());
    }
}

TEST_F(GameAppLifecycleTest, InitialisingAgainReloadsEveryRecordFromTheStore) {
    app.applicationDidFinishLaunching();
    MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    money.nCoin = 1234;
    money.SaveData();
    money.nCoin = 99999; // changed in memory, never saved
    GameApp::InitMangerAll();
    // The manager is asked afresh instead of reading through money, so the check does not rely on
    // that reference outliving the reload.
    EXPECT_DOUBLE_EQ(MoneyManager::CreateInstance()->GetMoneyData().nCoin, 1234);
}

TEST_F(GameAppLifecycleTest, AnUnreachableHostLosesNothingStored) {
    app.applicationDidFinishLaunching();
    MoneyManager::CreateInstance()->GetMoneyData().nKey = 40;
    // This background save puts the 40 keys into the store; the text read below is the reference
    // for the rest of the test.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    const std::string before = UserDefault::getInstance()->getStringForKey(kKeyMoney, "");
    host.setUnreachable();
    GameApp::InitMangerAll(); // every record falls back to defaults in memory
    // Makes memory differ from the stored 40, so a save that did get through would change the
    // stored text.
    MoneyManager::CreateInstance()->GetMoneyData().nKey = 0;
    app.applicationDidEnterBackground(); // nothing can be encoded, so nothing is written
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(kKeyMoney, ""), before);
    host.setUnreachable(false);
    GameApp::InitMangerAll();
    // Equal text alone would not show that the record is still readable; with the host back, the
    // 40 must also decode and load.
    EXPECT_EQ(MoneyManager::CreateInstance()->GetMoneyData().nKey, 40);
}

} // namespace
} // namespace zx::game

/*
 * Checks the rules that single records add to plain loading and saving: the time stamps of energy,
 * the key repair of money, the fallbacks of restored texts and the log line of the social record.
 * Input is either put into the store before LoadData or passed to SetData after it. Results are
 * read from the public fields, from the stored text or from the log.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "game/records/EnergyData.h"
#include "game/records/GameHelperData.h"
#include "game/records/MoneyData.h"
#include "game/records/RecordKeys.h"
#include "game/records/SocialData.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class PlayerRecordsTest : public test::RecordsFixture {
protected:
    // Parses what the store holds, so a value that was changed in memory but not saved does not
    // show here.
    RefPtr<Dictionary> storedDict(Record& r) {
        return Json::dictionaryFromString(r.DataToString());
    }
};

TEST_F(PlayerRecordsTest, EnergySaveStampsTheTimeAndTheCountedSecondsInFieldsAndStore) {
    EnergyData e(kKeyEnergy);
    e.LoadData();
    Clock::advance(30);
    e.nNowTimeSec = 30;
    e.SaveData();
    const int t1 = kLaunchSeconds + 30;
    EXPECT_EQ(e.nLastPrevTime, t1);
    EXPECT_EQ(e.nLastPrevTimeSec, 30);
    e.nNowTimeSec = 31; // a tick later, still the same second
    // The clock is now 30.4 seconds past launch, so the whole-second stamp stays at t1 while the
    // counted seconds move on to 31. The two values come from different sources and need not
    // advance together.
    Clock::advance(0.4);
    e.SaveData();
    RefPtr<Dictionary> d = storedDict(e);
    EXPECT_EQ(Commons::GetIntFromDictionary("nLastPrevTime", d), t1);
    EXPECT_EQ(Commons::GetIntFromDictionary("nLastPrevTimeSec", d), 31);
    EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, d), t1);
    EXPECT_EQ(Commons::GetIntFromDictionary("nLastPrevTimeSec", e.GetDictionary()), 31);
}

TEST_F(PlayerRecordsTest, MoneyKeepsCoinFractionsAndRepairsANegativeOrMissingKeyCount) {
    struct Case {
        const char* name;
        const char* json;
        double coin;
        int cash;
        int key;
    };
    // Missing or wrongly typed numbers take the fallbacks, 0 for coins and -1 for cash. A negative
    // key count, including a fallback of -1, then becomes 0, and the text "9" is not converted.
    // The key count 1e20 is held at the largest int, while coins are a double and keep 1e300.
    const std::vector<Case> cases = {
        {"negative keys", R"({"nCoin": 12.5, "nCash": 5, "nKey": -5})", 12.5, 5, 0},
        {"no keys at all", R"({"nCoin": 3, "nCash": 7})", 3, 7, 0},
        {"keys as text", R"({"nCoin": 1, "nCash": 5, "nKey": "9"})", 1, 5, 0},
        {"coin as text, cash missing", R"({"nCoin": "lots", "nKey": 4})", 0, -1, 4},
        {"huge coins and keys", R"({"nCoin": 1e300, "nCash": 5, "nKey": 1e20})", 1e300, 5,
         2147483647},
        {"the lowest int", R"({"nCoin": -0.5, "nCash": -2147483648, "nKey": -2147483648})", -0.5,
         -2147483647 - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeText(kKeyMoney, c.json);
        MoneyData m(kKeyMoney);
        m.LoadData();
        EXPECT_EQ(m.nCoin, c.coin);
        EXPECT_EQ(m.nCash, c.cash);
        EXPECT_EQ(m.nKey, c.key);
    }
}

TEST_F(PlayerRecordsTest, ARestoredTextWithMissingOrWrongKeysTakesTheFallbacks) {
    GameHelperData g(kKeyGameHelper);
    g.LoadData();
    // Forced, so the old stamp 5 does not matter. Fallbacks differ from first-launch defaults:
    // nDogModeCnt starts at 1 in a new record but reads as -1 when an existing text lacks it.
    g.SetData(R"({"TIME_FLAG": 5, "nGameCount": 12, "bFirstSkill": "yes", "nDayCount": [3]})",
              true);
    EXPECT_EQ(g.nGameCount, 12);
    EXPECT_EQ(g.nDogModeCnt, -1); // missing
    EXPECT_EQ(g.nWingModeCnt, -1);
    EXPECT_FALSE(g.bFirstSkill); // a text where a bool belongs
    EXPECT_EQ(g.nDayCount, -1);  // an array where an int belongs
}

TEST_F(PlayerRecordsTest, SocialLogsItsDayAfterReading) {
    storeText(kKeySocial, R"({"nNowDateMMdd": 1225, "strFB_MyId": 42})");
    SocialData s(kKeySocial);
    s.LoadData();
    // The line can show 1225 only if it is logged after the field was filled from the text.
    EXPECT_TRUE(logged("CHKTHIS 1225"));
    EXPECT_EQ(s.strFB_MyId, ""); // a number where a text belongs
    EXPECT_EQ(s.nTwitterPost, -1);
}

} // namespace
} // namespace zx::game

/*
 * Checks spending keys, repairing a damaged wallet at load, and loading the level catalogue. Keys
 * are set directly in the manager's data, except where a stored text has to pass through
 * InitManager.
 */
#include <climits>

#include <gtest/gtest.h>

#include "game/progression/LevelManager.h"
#include "game/progression/MoneyManager.h"
#include "game/records/LevelItem.h"
#include "game/records/RecordKeys.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class MoneyLevelManagersTest : public test::RecordsFixture {};

TEST_F(MoneyLevelManagersTest, UseKeySpendsOnlyKeysThatAreThere) {
    MoneyManager* money = MoneyManager::CreateInstance();
    money->InitManager();
    EXPECT_EQ(money->GetMoneyData().nKey, 3);
    struct Case {
        int keys;
        int n;
        bool ok;
        int left;
    };
    // The amount must be neither negative nor above the keys held, and a refusal changes nothing.
    // INT_MIN keys refuse even 0, since 0 is more than is there.
    const std::vector<Case> cases = {
        {2, 3, false, 2},       {2, 0, true, 2},
        {3, 3, true, 0},        {0, 0, true, 0},
        {5, -1, false, 5},      {INT_MAX, INT_MAX, true, 0},
        {0, INT_MIN, false, 0}, {INT_MIN, 0, false, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " use " << c.n);
        money->GetMoneyData().nKey = c.keys;
        EXPECT_EQ(money->UseKey(c.n), c.ok);
        EXPECT_EQ(money->GetMoneyData().nKey, c.left);
    }
}

TEST_F(MoneyLevelManagersTest, ARestoredWalletWithNegativeKeysCanStillSpendNone) {
    storeText(kKeyMoney, R"({"nCoin": 10, "nCash": 5, "nKey": -5})");
    MoneyManager* money = MoneyManager::CreateInstance();
    money->InitManager();
    // Loading raises -5 to 0, and that is why spending 0 succeeds below; a negative count set in
    // memory would refuse it.
    EXPECT_EQ(money->GetMoneyData().nKey, 0);
    EXPECT_TRUE(money->UseKey(0));
    EXPECT_FALSE(money->UseKey(1));
}

TEST_F(MoneyLevelManagersTest, TheLevelManagerLoadsTheLevelAndTheShippedCatalogue) {
    LevelManager* level = LevelManager::CreateInstance();
    level->InitManager();
    EXPECT_EQ(level->GetLevelData().nNowLevel, 1);
    ASSERT_FALSE(level->GetLevelList()->empty());
    EXPECT_EQ(level->GetLevelList()->objectAt<LevelItem>(0)->nHp, 100);
}

} // namespace
} // namespace zx::game

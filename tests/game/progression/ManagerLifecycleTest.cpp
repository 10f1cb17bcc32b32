/*
 * Checks which changes to the progression records outlive a reload. The one test makes a first
 * launch, changes seven records in memory and reloads them twice through GameApp: first without
 * saving, when the changes have to vanish, then after SaveDataAll and a reopened store, when they
 * have to come back.
 */
#include <gtest/gtest.h>

#include "game/app/GameApp.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"
#include "game/records/StageItem.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class ManagerLifecycleTest : public test::RecordsFixture {
protected:
    // One change to each progression record, in memory only.
    static void changeEverything() {
        EnergyManager::CreateInstance()->GetEnergyData().bHealTimeOne = true;
        MoneyManager::CreateInstance()->GetMoneyData().nCoin = 1234.5;
        LevelManager::CreateInstance()->GetLevelData().nNowLevel = 4;
        HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 2;
        HeroSkillManager::CreateInstance()->GetHeroSkillData().nSkill2 = 5;
        InvestManager::CreateInstance()->GetInvestData().nNowInvest = 3;
        StageManager::CreateInstance()->GetStageItem(2)->bIsOpen = true;
    }
    // The entries follow the order of changeEverything, one per record, and compare with the value
    // set there. A record added to one needs an entry in the other and a longer none and all; its
    // new value also has to differ from the first launch's, or the check for lost changes fails.
    static std::vector<bool> changed() {
        return {EnergyManager::CreateInstance()->GetEnergyData().bHealTimeOne,
                MoneyManager::CreateInstance()->GetMoneyData().nCoin == 1234.5,
                LevelManager::CreateInstance()->GetLevelData().nNowLevel == 4,
                HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon == 2,
                HeroSkillManager::CreateInstance()->GetHeroSkillData().nSkill2 == 5,
                InvestManager::CreateInstance()->GetInvestData().nNowInvest == 3,
                StageManager::CreateInstance()->GetStageItem(2)->bIsOpen};
    }
};

TEST_F(ManagerLifecycleTest, AFirstLaunchStoresEveryRecordAndOnlySavedChangesSurviveAReload) {
    GameApp app(host);
    GameApp::InitMangerAll();
    for (const char* key : {kKeyEnergy, kKeyMoney, kKeySocial, kKeyLevel, kKeyGameHelper, kKeyAd,
                            kKeyCrossPromote, kKeyHeroWeapon, kKeyHeroSkill, kKeyInvest, kKeyStage})
        EXPECT_TRUE(GameData::CreateInstance()->IsInitData(key)) << key;

    const std::vector<bool> none(7, false), all(7, true);
    changeEverything();
    GameApp::InitMangerAll(); // as after a cloud restore: unsaved changes are gone
    EXPECT_EQ(changed(), none);

    changeEverything();
    GameApp::SaveDataAll();
    // Reopening the store makes the values below come from what was saved rather than from the
    // store's memory.
    reopenStore();
    GameApp::InitMangerAll();
    EXPECT_EQ(changed(), all);
}

} // namespace
} // namespace zx::game

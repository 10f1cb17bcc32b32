#include "game/services/RecordTable.h"

#include <array>
#include <iterator>
#include <string_view>

#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"
#include "game/services/AdManager.h"
#include "game/services/CrossPromoteManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"

namespace zx::game {
namespace {

using Entry = RecordTable::Entry;

template <typename Getter>
struct ManagerOf;
template <typename Manager, typename Data>
struct ManagerOf<Data& (Manager::*)() const> {
    using type = Manager;
};

// One line of the table from the manager's record getter: every manager is a
// singleton with CreateInstance, InitManager and its record's getter.
template <auto Get>
constexpr Entry Row(const char* key, int cloudSlot) {
    using Manager = typename ManagerOf<decltype(Get)>::type;
    return {key, cloudSlot, [] { Manager::CreateInstance()->InitManager(); },
            []() -> Record& { return (Manager::CreateInstance()->*Get)(); }};
}

// The order of the lines is the order of initialisation: energy first, so the
// time away is credited before anything reads it.
constexpr Entry kRows[] = {
    Row<&EnergyManager::GetEnergyData>(kKeyEnergy, 0),
    Row<&MoneyManager::GetMoneyData>(kKeyMoney, 1),
    Row<&SocialManager::GetSocialData>(kKeySocial, 10),
    Row<&LevelManager::GetLevelData>(kKeyLevel, 2),
    Row<&GameHelper::GetGameHelperData>(kKeyGameHelper, 3),
    Row<&AdManager::GetAdData>(kKeyAd, 4),
    Row<&CrossPromoteManager::GetCrossPromoteData>(kKeyCrossPromote, 5),
    Row<&HeroWeaponManager::GetHeroWeaponData>(kKeyHeroWeapon, 6),
    Row<&HeroSkillManager::GetHeroSkillData>(kKeyHeroSkill, 7),
    Row<&InvestManager::GetInvestData>(kKeyInvest, 8),
    Row<&StageManager::GetStageData>(kKeyStage, 9),
};
constexpr std::size_t kCount = std::size(kRows);

// A slot outside the table stops the build here; two lines with one slot
// leave another slot empty, which the check below refuses.
constexpr std::array<const Entry*, kCount> kCloudRows = [] {
    std::array<const Entry*, kCount> order{};
    for (const Entry& e : kRows)
        order.at(e.cloudSlot) = &e;
    return order;
}();

constexpr bool EveryCloudSlotTaken() {
    for (const Entry* e : kCloudRows)
        if (!e)
            return false;
    return true;
}
static_assert(EveryCloudSlotTaken(), "every record has its own place in the cloud text");

constexpr bool KeysAreUnique() {
    for (std::size_t i = 0; i < kCount; ++i)
        for (std::size_t j = i + 1; j < kCount; ++j)
            if (std::string_view(kRows[i].key) == kRows[j].key)
                return false;
    return true;
}
static_assert(KeysAreUnique(), "two records cannot share a store entry");

} // namespace

std::span<const Entry> RecordTable::Rows() {
    return kRows;
}

std::span<const Entry* const> RecordTable::CloudRows() {
    return kCloudRows;
}

void RecordTable::InitAll() {
    for (const Entry& e : kRows)
        e.init();
}

bool RecordTable::SaveAll(bool writeBehind) {
    GameData::Batch batch;
    for (const Entry& e : kRows)
        e.record().SaveData();
    return batch.Commit(writeBehind);
}

} // namespace zx::game

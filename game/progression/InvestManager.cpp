/*
 * Turns the investment level into hit points, prices and shop texts, and counts the seconds of
 * heal mode. The level is saved in the record, but fHp and nHealSec belong to this object and
 * start at 0, so InitHP must run before ChangeHp or HpVsMax means anything. The heal length also
 * depends on the energy and weapon managers' records.
 */
#include "game/progression/InvestManager.h"

#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/SafeInt.h"
#include "game/records/CatalogueLookup.h"
#include "game/records/InvestItem.h"
#include "game/records/RecordKeys.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"

namespace zx::game {

InvestManager* InvestManager::CreateInstance() {
    static InvestManager* instance = new InvestManager();
    return instance;
}

InvestManager::InvestManager() : data_(std::make_unique<InvestData>(kKeyInvest)) {}

void InvestManager::InitManager() {
    data_ = std::make_unique<InvestData>(kKeyInvest);
    fHp = 0;
    nHealSec = 0;
    data_->LoadData();
}

std::string InvestManager::GetInvestImgStr(int id) const {
    return "gun" + Commons::IntToString(id) + ".png";
}

std::string InvestManager::GetInvestImgStr2(int id) const {
    return "Weapon_" + Commons::IntToString(id) + ".png";
}

std::string InvestManager::GetInvestTitle(int id) const {
    const std::string key = "invest" + Commons::IntToString(id) + "_title";
    return Commons::GetStringFromKey(key, key);
}

// Zero for the current investment, negative for lower ids, positive for higher ones.
int InvestManager::GetInvestStatus(int id) const {
    return SaturatingSub(id, data_->nNowInvest);
}

InvestItem* InvestManager::GetInvestItem(int id) const {
    return FindCatalogueItem(*data_->arInvestList, &InvestItem::nId, id);
}

int InvestManager::GetInvestPrice(int id) const {
    const InvestItem* item = GetInvestItem(id);
    return item ? Number::truncate(item->dPrice) : 0;
}

int InvestManager::GetInvestEffect(int id) const {
    const InvestItem* item = GetInvestItem(id);
    return item ? item->nEffect : 0;
}

std::string InvestManager::GetInvestDesc(int id) const {
    const int dayCount = GameHelper::CreateInstance()->GetGameHelperData().nDayCount;
    const char* key = dayCount > 1 ? "invest_effect_double" : "invest_effect";
    return Commons::FormatLocalized(key, "%d", {GetInvestEffect(id)});
}

// Levels outside 2 to 7 get the base 100. The value is worked out on each call, so a raised level
// moves the maximum at once while fHp stays put: 100 of 100 becomes 100 of 115 until InitHP
// refills it.
float InvestManager::GetHpMax() const {
    switch (data_->nNowInvest) {
    case 2:
        return 115;
    case 3:
        return 130;
    case 4:
        return 150;
    case 5:
        return 170;
    case 6:
        return 185;
    case 7:
        return 200;
    default:
        return 100;
    }
}

float InvestManager::InitHP() {
    fHp = GetHpMax();
    return fHp;
}

int InvestManager::ChangeHp(float delta) {
    // A NaN added to fHp would fail both comparisons below and stay there for later changes.
    if (!std::isfinite(delta)) {
        ZX_LOGW("Invest: hit point change that is not a number ignored");
        return 0;
    }
    fHp += delta;
    if (fHp <= 0) {
        fHp = 0;
        return 1;
    }
    // With a maximum of 130, adding 50 to 100 is held at 130 and returns 2; adding 20 gives 120
    // and returns 0.
    if (fHp >= GetHpMax()) {
        fHp = GetHpMax();
        return 2;
    }
    return 0;
}

float InvestManager::HpVsMax() const {
    // The divisor is at least 100, so this never divides by zero.
    return fHp / GetHpMax();
}

void InvestManager::InitHeal() {
    nHealSec = 0;
}

int InvestManager::IncreateHealTime() {
    nHealSec = SaturatingAdd(nHealSec, 1);
    return nHealSec;
}

int InvestManager::HealTime() const {
    if (EnergyManager::CreateInstance()->GetEnergyData().bHealTimeOne)
        return 1;
    // Weapon level 3 gives 7 seconds.
    return SaturatingSub(10, HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon);
}

void InvestManager::ChangeInvest() {
    data_->nNowInvest = SaturatingAdd(data_->nNowInvest, 1);
    // The id is the raised level plus 7: reaching level 2 reports "9".
    SocialManager::CreateInstance()->AchievementsClear(
        std::to_string(static_cast<std::int64_t>(data_->nNowInvest) + 7));
}

} // namespace zx::game

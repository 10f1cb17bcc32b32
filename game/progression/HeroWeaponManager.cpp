/*
 * Answers weapon questions from a loaded catalogue and the single number nNowWeapon, which
 * ChangeHeroWeapon raises by one. Lookups by id go through GetWeaponItem, and its null result
 * becomes 0 in the effect and price.
 */
#include "game/progression/HeroWeaponManager.h"

#include <cstdint>

#include "game/app/Commons.h"
#include "game/progression/SafeInt.h"
#include "game/records/CatalogueLookup.h"
#include "game/records/HeroWeaponItem.h"
#include "game/records/RecordKeys.h"
#include "game/services/SocialManager.h"

namespace zx::game {

HeroWeaponManager* HeroWeaponManager::CreateInstance() {
    static HeroWeaponManager* instance = new HeroWeaponManager();
    return instance;
}

HeroWeaponManager::HeroWeaponManager() : data_(std::make_unique<HeroWeaponData>(kKeyHeroWeapon)) {}

void HeroWeaponManager::InitManager() {
    // Frees the old record, so references and item pointers obtained from it must not be kept
    // across this call.
    data_ = std::make_unique<HeroWeaponData>(kKeyHeroWeapon);
    data_->LoadData();
}

int HeroWeaponManager::GetWeaponStatus(int id) const {
    return SaturatingSub(id, data_->nNowWeapon);
}

HeroWeaponItem* HeroWeaponManager::GetWeaponItem(int id) const {
    return FindCatalogueItem(*data_->arWeaponList, &HeroWeaponItem::nId, id);
}

int HeroWeaponManager::GetWeaponEffect(int id) const {
    const HeroWeaponItem* item = GetWeaponItem(id);
    return item ? item->nEffect : 0;
}

int HeroWeaponManager::GetWeaponPrice(int id) const {
    const HeroWeaponItem* item = GetWeaponItem(id);
    // The catalogue price is a double; its fraction is dropped here.
    return item ? Number::truncate(item->dPrice) : 0;
}

std::string HeroWeaponManager::GetHeroWeaponImgStr(int id) const {
    // Picture numbers start at one: id 0 gives "stick_01.png".
    return "stick_0" + std::to_string(static_cast<std::int64_t>(id) + 1) + ".png";
}

std::string HeroWeaponManager::GetWeaponDesc(int id) const {
    return Commons::FormatLocalized("weapon_effect_double", "%d x2", {GetWeaponEffect(id)});
}

void HeroWeaponManager::ChangeHeroWeapon() {
    data_->nNowWeapon = SaturatingAdd(data_->nNowWeapon, 1);
    // Uses the raised level plus 1, so going from 2 to 3 reports "4".
    SocialManager::CreateInstance()->AchievementsClear(
        std::to_string(static_cast<std::int64_t>(data_->nNowWeapon) + 1));
}

} // namespace zx::game

#pragma once

#include <memory>
#include <string>

#include "game/records/HeroWeaponData.h"

namespace zx::game {

class HeroWeaponItem;

// Which weapons the hero owns and what each does. The status of an id is id
// less the highest weapon owned: negative owned earlier, 0 the current one,
// 1 the next one for sale, above 1 locked.
class HeroWeaponManager final {
public:
    static HeroWeaponManager* CreateInstance();

    // A fresh record with key "HeroWeapon", loaded (the catalogue with it).
    void InitManager();
    // Before InitManager an unloaded record.
    HeroWeaponData& GetHeroWeaponData() const { return *data_; }

    Array* GetHeroWeaponList() const { return data_->arWeaponList; }
    int GetWeaponStatus(int id) const;
    // The first item with that id, or null.
    HeroWeaponItem* GetWeaponItem(int id) const;
    // 0 for an id that is not in the catalogue.
    int GetWeaponEffect(int id) const;
    int GetWeaponPrice(int id) const;
    std::string GetHeroWeaponImgStr(int id) const;
    std::string GetWeaponDesc(int id) const;
    // One weapon more, and its achievement.
    void ChangeHeroWeapon();

    HeroWeaponManager(const HeroWeaponManager&) = delete;
    HeroWeaponManager& operator=(const HeroWeaponManager&) = delete;

private:
    HeroWeaponManager();
    std::unique_ptr<HeroWeaponData> data_;
};

} // namespace zx::game

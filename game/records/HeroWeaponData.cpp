/*
 * Saves a single number, the weapon id, and fills the price and effect list from constants after
 * loading, so a price edited here also reaches players with old saves.
 */
#include "game/records/HeroWeaponData.h"

#include "game/records/HeroWeaponItem.h"

namespace zx::game {

HeroWeaponData::HeroWeaponData(std::string key)
    : Record(std::move(key)), arWeaponList(Array::create()) {}

void HeroWeaponData::Fields(RecordFields& f) {
    f.Int("nNowWeapon", nNowWeapon, 0);
}

void HeroWeaponData::AfterLoad() {
    arWeaponList = LoadDataFromXML("weapon");
}

Array* HeroWeaponData::LoadDataFromXML(const std::string&) {
    struct Row {
        int id;
        double price;
        int effect;
    };
    // Ids run from 0 without gaps, so an entry's id is also its index.
    static constexpr Row kWeapons[] = {
        {0, 0, 1},       {1, 500, 5},      {2, 5000, 10},      {3, 50000, 20},
        {4, 500000, 30}, {5, 1000000, 50}, {6, 10000000, 100}, {7, 100000000, 500},
    };
    Array* list = Array::create();
    for (const Row& r : kWeapons)
        list->addObject(HeroWeaponItem::create(r.id, r.price, r.effect));
    return list;
}

} // namespace zx::game

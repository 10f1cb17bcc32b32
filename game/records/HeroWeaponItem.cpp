/*
 * Creates weapon entries as autoreleased objects, so a list or RefPtr has to hold them to keep
 * them.
 */
#include "game/records/HeroWeaponItem.h"

namespace zx::game {

HeroWeaponItem* HeroWeaponItem::create(int id, double price, int effect) {
    return autoreleased(new HeroWeaponItem(id, price, effect));
}

HeroWeaponItem::HeroWeaponItem(int id, double price, int effect)
    : nId(id), dPrice(price), nEffect(effect) {}

} // namespace zx::game

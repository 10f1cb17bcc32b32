/*
 * Hands out catalogue entries only through an autoreleasing factory, with the three values stored
 * exactly as passed in.
 */
#include "game/records/HeroSkillItem.h"

namespace zx::game {

HeroSkillItem* HeroSkillItem::create(int id, double price, int command) {
    return autoreleased(new HeroSkillItem(id, price, command));
}

HeroSkillItem::HeroSkillItem(int id, double price, int command)
    : nId(id), dPrice(price), nCommand(command) {}

} // namespace zx::game

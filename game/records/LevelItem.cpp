/*
 * Wraps one parsed level in an autoreleased object; the price is an int here.
 */
#include "game/records/LevelItem.h"

namespace zx::game {

LevelItem* LevelItem::create(int levelId, int price, int hp) {
    return autoreleased(new LevelItem(levelId, price, hp));
}

LevelItem::LevelItem(int levelId, int price, int hp) : nLevelId(levelId), nPrice(price), nHp(hp) {}

} // namespace zx::game

/*
 * Builds investment entries on the heap and returns them autoreleased, without checking the values
 * given.
 */
#include "game/records/InvestItem.h"

namespace zx::game {

InvestItem* InvestItem::create(int id, double price, int effect) {
    return autoreleased(new InvestItem(id, price, effect));
}

InvestItem::InvestItem(int id, double price, int effect)
    : nId(id), dPrice(price), nEffect(effect) {}

} // namespace zx::game

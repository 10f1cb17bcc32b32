/*
 * Builds roster entries. The constructor is private, so create is the way to make one; it moves
 * the strings through to the fields and returns the entry autoreleased, leaving a caller that
 * keeps it to hold a reference.
 */
#include "game/progression/ZombieItem.h"

#include <utility>

namespace zx::game {

ZombieItem* ZombieItem::create(int stage, int index, int kind, std::string nameKey,
                               std::string picture, bool open) {
    return autoreleased(
        new ZombieItem(stage, index, kind, std::move(nameKey), std::move(picture), open));
}

ZombieItem::ZombieItem(int stage, int index, int kind, std::string nameKey, std::string picture,
                       bool open)
    : nStage(stage), nIndex(index), nKind(kind), strNameKey(std::move(nameKey)),
      strPicture(std::move(picture)), bOpen(open) {}

} // namespace zx::game

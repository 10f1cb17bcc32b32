#pragma once

#include "engine/base/Ref.h"

namespace zx::game {

// One hero level of data/level.xml: its id, its price in coins and the hit
// points it gives.
class LevelItem final : public Ref {
public:
    static LevelItem* create(int levelId, int price, int hp);

    int nLevelId;
    int nPrice;
    int nHp;

private:
    LevelItem(int levelId, int price, int hp);
};

} // namespace zx::game

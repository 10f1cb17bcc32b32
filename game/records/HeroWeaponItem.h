#pragma once

#include "engine/base/Ref.h"

namespace zx::game {

// One weapon of the fixed weapon catalogue: the god's attack, bought with coins.
class HeroWeaponItem final : public Ref {
public:
    static HeroWeaponItem* create(int id, double price, int effect);

    int nId;
    double dPrice;
    int nEffect; // damage of the god's attack

private:
    HeroWeaponItem(int id, double price, int effect);
};

} // namespace zx::game

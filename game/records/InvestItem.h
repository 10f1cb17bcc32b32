#pragma once

#include "engine/base/Ref.h"

namespace zx::game {

// One investment of the fixed catalogue: the humans' guns and the hit points
// they give.
class InvestItem final : public Ref {
public:
    static InvestItem* create(int id, double price, int effect);

    int nId;
    double dPrice;
    int nEffect;

private:
    InvestItem(int id, double price, int effect);
};

} // namespace zx::game

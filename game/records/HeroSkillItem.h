#pragma once

#include "engine/base/Ref.h"

namespace zx::game {

// One god skill of the fixed skill catalogue. The command is the direction
// sequence that prepares the skill, one decimal digit per direction (Left 1,
// Up 2, Right 3, Down 4), first direction most significant: 143 = Left, Down,
// Right.
class HeroSkillItem final : public Ref {
public:
    static HeroSkillItem* create(int id, double price, int command);

    int nId;
    double dPrice;
    int nCommand;

private:
    HeroSkillItem(int id, double price, int command);
};

} // namespace zx::game

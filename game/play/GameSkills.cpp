// God skills cast from the main button deck.
#include "game/play/Game.h"

#include "game/ui/MainBtnLayer.h"

namespace zx::game {

void Game::SkillShow(int skill) {
    // The shows are not part of this build of the play scene: a cast shows
    // nothing and hands control back at once, so the deck's gauge and touch
    // attacks are never left locked.
    (void)skill;
    if (MainBtnLayer* deck = Deck())
        deck->AfterSkill2();
}

} // namespace zx::game

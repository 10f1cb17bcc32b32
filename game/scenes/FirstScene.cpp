/*
 * Makes the title scene, passing on null when Intro::scene fails.
 */
#include "game/scenes/FirstScene.h"

#include "game/scenes/Intro.h"

namespace zx::game {

Scene* CreateFirstScene() {
    return Intro::scene();
}

} // namespace zx::game

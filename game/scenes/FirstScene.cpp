#include "game/scenes/FirstScene.h"

#include "engine/scene/Scene.h"

namespace zx::game {

// The title scene takes this place once it exists.
Scene* CreateFirstScene() {
    return Scene::create();
}

} // namespace zx::game

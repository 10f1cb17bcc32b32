#include "game/scenes/FirstScene.h"

#include "engine/display/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"

namespace zx::game {

// Until the title scene takes this place, the first scene is the title's
// logo page, so a player (and a screenshot) sees the game has started.
Scene* CreateFirstScene() {
    Scene* scene = Scene::create();
    const Size screen = Director::getInstance()->getWinSize();
    // Null only when even "blank.png" is missing (resources not found): the
    // scene is then simply empty.
    if (Sprite* background = Commons::CreateSprite("Logo_Bg.png")) {
        background->setAnchorPoint({0, 0});
        scene->addChild(background);
    }
    if (Sprite* logo = Commons::CreateSprite("Logo.png")) {
        logo->setScale(0.7f);
        logo->setPosition({screen.width / 2, screen.height / 2});
        scene->addChild(logo);
    }
    return scene;
}

} // namespace zx::game

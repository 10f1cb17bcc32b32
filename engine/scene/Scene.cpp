/*
 * Takes the window size once, at construction, and centres the anchor so scaling and rotation
 * pivot mid-screen.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace zx {

Scene* Scene::create() {
    return autoreleased(new Scene());
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

} // namespace zx

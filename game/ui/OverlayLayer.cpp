#include "game/ui/OverlayLayer.h"

#include "engine/display/AnimationCache.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/TextureCache.h"

namespace zx::game {

void OverlayLayer::onExit() {
    removeAllChildren();
    Layer::onExit(); // unregisters from touch dispatch and the back key
    // The caches first: a frame kept only by its cache holds its texture.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    AnimationCache::getInstance()->removeAllAnimations();
    TextureCache::getInstance()->removeUnusedTextures();
}

} // namespace zx::game

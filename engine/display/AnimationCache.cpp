/*
 * Keeps animations under names in a NamedCache, adding a log line for failed look-ups.
 */
#include "engine/display/AnimationCache.h"

#include "engine/base/Log.h"

namespace zx {

AnimationCache* AnimationCache::getInstance() {
    // Created on first use and never deleted, so no destructor runs at exit.
    static AnimationCache* cache = new AnimationCache();
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // An empty name is ignored silently.
    if (!name.empty())
        animations_.add(name, animation);
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    Animation* animation = animations_.find(name);
    if (!animation)
        ZX_LOGW("AnimationCache: no animation named \"%s\"", name.c_str());
    return animation;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.remove(name);
}

} // namespace zx

#include "engine/display/AnimationCache.h"

#include "engine/base/Log.h"

namespace zx {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* cache = new AnimationCache();
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation && !name.empty())
        animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        ZX_LOGW("AnimationCache: no animation named \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeUnusedAnimations() {
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->second->referenceCount() == 1)
            it = animations_.erase(it);
        else
            ++it;
    }
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

} // namespace zx

#pragma once

#include <string>

#include "engine/base/NamedCache.h"
#include "engine/display/Animation.h"

namespace zx {

// Animations by name, for sprites that switch between named animations.
class AnimationCache final {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null (and a log line) for an unknown name.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    // Drops the animations nobody but the cache holds (see NamedCache for
    // when).
    void removeUnusedAnimations() { animations_.removeUnused(); }
    void removeAllAnimations() { animations_.clear(); }
    std::size_t count() const { return animations_.size(); }

private:
    AnimationCache() = default;

    NamedCache<Animation> animations_{kAnimationCachePurge};
};

} // namespace zx

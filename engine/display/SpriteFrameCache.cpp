#include "engine/display/SpriteFrameCache.h"

#include "engine/base/Log.h"

namespace zx {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty())
        frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::addSpriteFrameWithFileName(const std::string& fileName) {
    if (auto it = frames_.find(fileName); it != frames_.end())
        return it->second.get();
    SpriteFrame* frame = SpriteFrame::create(fileName);
    if (frame)
        frames_[fileName] = frame;
    return frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        ZX_LOGW("SpriteFrameCache: no frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->referenceCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

} // namespace zx

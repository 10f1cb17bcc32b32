/*
 * Keeps one shared table of frames by name, filled by hand or by loading a picture on first
 * request; lookups by name never load.
 */
#include "engine/display/SpriteFrameCache.h"

#include "engine/base/Log.h"

namespace zx {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never deleted, so the cache stays usable while other static objects are destroyed at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A frame with an empty name is silently left out.
    if (!name.empty())
        frames_.add(name, frame);
}

SpriteFrame* SpriteFrameCache::addSpriteFrameWithFileName(const std::string& fileName) {
    if (SpriteFrame* cached = frames_.find(fileName))
        return cached;
    SpriteFrame* frame = SpriteFrame::create(fileName);
    frames_.add(fileName, frame);
    return frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = frames_.find(name);
    if (!frame)
        ZX_LOGW("SpriteFrameCache: no frame named \"%s\"", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.remove(name);
}

} // namespace zx

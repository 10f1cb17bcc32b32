#pragma once

#include <string>

#include "engine/base/NamedCache.h"
#include "engine/display/SpriteFrame.h"

namespace zx {

// Sprite frames by name. The game names frames after their pictures
// ("God01_stand01.png"), so a whole picture can be added as a frame named
// after its file.
class SpriteFrameCache final {
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of the whole picture, named after the file: the cached one, or
    // the picture loaded now; null when it cannot load.
    SpriteFrame* addSpriteFrameWithFileName(const std::string& fileName);
    // Null (and a log line) for an unknown name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nobody but the cache holds (see NamedCache for when).
    void removeUnusedSpriteFrames() { frames_.removeUnused(); }
    void removeSpriteFrames() { frames_.clear(); }
    std::size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    NamedCache<SpriteFrame> frames_{kSpriteFrameCachePurge};
};

} // namespace zx

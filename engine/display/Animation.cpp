/*
 * Builds the frame list of an animation and adds up its length. The ways of adding a frame, from a
 * list, a file or a texture, all end in addSpriteFrame, which gives the frame one delay unit.
 */
#include "engine/display/Animation.h"

#include "engine/base/Log.h"
#include "engine/display/SpriteFrameCache.h"

namespace zx {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A null sprite frame yields no AnimationFrame and is dropped without a log line.
    if (AnimationFrame* f = AnimationFrame::create(frame, 1))
        frames_.emplace_back(f);
}

void Animation::addSpriteFrameWithFileName(const std::string& fileName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->addSpriteFrameWithFileName(fileName);
    if (!frame) {
        ZX_LOGW("Animation: skipping frame \"%s\"", fileName.c_str());
        return;
    }
    addSpriteFrame(frame);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Summed afresh on each call. Three frames of one unit give 3, which getDuration turns into 0.3 s
// at 0.1 s per unit.
float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const auto& f : frames_)
        total += f->getDelayUnits();
    return total;
}

} // namespace zx

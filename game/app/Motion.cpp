/*
 * Builds endless actions from engine parts and returns them unstarted, for the caller to run on a
 * node. The second leg of the sway is the negated delta, so each cycle ends where it began and the
 * node does not drift.
 */
#include "game/app/Motion.h"

#include "engine/actions/ActionInterval.h"
#include "engine/display/Animate.h"
#include "engine/display/Animation.h"

namespace zx::game {

ActionInterval* FramesForever(const std::vector<std::string>& pictures, float delay) {
    Animation* animation = Animation::create();
    for (const std::string& picture : pictures)
        animation->addSpriteFrameWithFileName(picture);
    animation->setDelayPerUnit(delay);
    return RepeatForever::create(Animate::create(animation));
}

ActionInterval* SwayForever(Point delta, float duration) {
    return RepeatForever::create(Sequence::create(MoveBy::create(duration, delta),
                                                  MoveBy::create(duration, Point() - delta)));
}

} // namespace zx::game

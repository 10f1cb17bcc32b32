/*
 * Creates animation frames, refusing a null sprite frame and raising negative delays to 0.
 */
#include "engine/display/AnimationFrame.h"

namespace zx {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    if (!frame)
        return nullptr;
    return autoreleased(new AnimationFrame(frame, delayUnits < 0 ? 0 : delayUnits));
}

} // namespace zx

/*
 * Gives handlers hooks that ignore touches, with ccTouchBegan declining the claim, so a subclass
 * overrides just what it needs. The destructor unregisters the delegate, since the dispatcher
 * holds a plain pointer to it.
 */
#include "engine/input/TouchDelegate.h"

#include "engine/input/TouchDispatcher.h"

namespace zx {

TouchDelegate::~TouchDelegate() {
    if (touchDispatcher_)
        touchDispatcher_->removeDelegate(this);
}

bool TouchDelegate::ccTouchBegan(Touch*) {
    return false;
}
void TouchDelegate::ccTouchMoved(Touch*) {}
void TouchDelegate::ccTouchEnded(Touch*) {}
void TouchDelegate::ccTouchCancelled(Touch*) {}

void TouchDelegate::ccTouchesBegan(const std::vector<Touch*>&) {}
void TouchDelegate::ccTouchesMoved(const std::vector<Touch*>&) {}
void TouchDelegate::ccTouchesEnded(const std::vector<Touch*>&) {}
void TouchDelegate::ccTouchesCancelled(const std::vector<Touch*>&) {}

} // namespace zx

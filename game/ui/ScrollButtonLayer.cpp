/*
 * Turns a touch into at most one callback. Entering the stage registers the button for touches and
 * leaving it unregisters it. A touch is accepted at its start, can lose its press while moving,
 * and runs the callback at its end if the press survived. The flag pressed_ carries that state
 * between the steps.
 */
#include "game/ui/ScrollButtonLayer.h"

#include <cmath>

#include "engine/display/Sprite.h"
#include "engine/input/ScrollView.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"

namespace zx::game {

ScrollButtonLayer* ScrollButtonLayer::buttonWithFile(const std::string& normal,
                                                     const std::string& selected,
                                                     const std::string& disabled, Ref* target,
                                                     SEL_MenuHandler callback) {
    RefPtr<ScrollButtonLayer> button(new ScrollButtonLayer());
    if (!button->initWithFile(normal, selected, disabled, target, callback))
        return nullptr;
    return autoreleased(button.get());
}

bool ScrollButtonLayer::initWithFile(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target,
                                     SEL_MenuHandler callback) {
    MenuCallback call;
    // Without both a target and a method the item gets an empty callback; the button is still
    // made.
    if (target && callback)
        call = [target, callback](Ref* sender) { (target->*callback)(sender); };
    if (!initWithNormalSprite(Commons::CreateSprite(normal), Commons::CreateSprite(selected),
                              Commons::CreateSprite(disabled), std::move(call)))
        return false;
    setAnchorPoint({0, 0});
    setPictureName(normal);
    // Kept beside the wrapped callback because ccTouchEnded calls the pair directly and has to
    // hold the target alive meanwhile.
    target_ = target;
    callback_ = callback;
    pressed_ = false;
    return true;
}

Rect ScrollButtonLayer::rect() const {
    const Node* normal = getNormalImage();
    const Size size = normal ? normal->getContentSize() : getContentSize();
    return Rect(0, 0, size.width, size.height);
}

bool ScrollButtonLayer::containsTouchLocation(const Touch* touch) const {
    // In the button's own space, so the test holds whatever its anchor is.
    return rect().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool ScrollButtonLayer::isSeenAt(Point location) const {
    for (const Node* p = this; p; p = p->getParent()) {
        if (!p->isVisible())
            return false;
        // The button itself is left out of the clipping test; its ancestors that scroll must each
        // contain the point.
        if (const auto* view = dynamic_cast<const ScrollView*>(p); view && p != this)
            if (!view->getViewRect().containsPoint(location))
                return false;
    }
    return true;
}

void ScrollButtonLayer::onEnter() {
    MenuItemSprite::onEnter();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void ScrollButtonLayer::onExit() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // Leaving in the middle of a press restores the normal look, so the button does not come back
    // drawn as pressed.
    if (pressed_)
        unselected();
    pressed_ = false;
    MenuItemSprite::onExit();
}

bool ScrollButtonLayer::ccTouchBegan(Touch* touch) {
    if (!isEnabled() || !containsTouchLocation(touch) || !isSeenAt(touch->getLocation()))
        return false;
    selected();
    pressed_ = true;
    start_ = touch->getLocation();
    return true;
}

void ScrollButtonLayer::ccTouchMoved(Touch* touch) {
    const Point d = touch->getLocation() - start_;
    // The distance is the straight line from the start: a move of (6, 8) is exactly 10 and still a
    // tap, while (8, 8) is about 11.3 and cancels.
    if (pressed_ && std::hypot(d.x, d.y) > kTapSlop) {
        unselected();
        pressed_ = false;
    }
}

void ScrollButtonLayer::ccTouchEnded(Touch*) {
    unselected();
    // A touch that turned into a drag ends here without a callback.
    if (!pressed_)
        return;
    pressed_ = false;
    // The callback may take this button (and its target's window) off the
    // scene; both stay alive until it returns.
    const RefPtr<ScrollButtonLayer> keep(this);
    const RefPtr<Ref> keepTarget(target_);
    if (target_ && callback_)
        (target_->*callback_)(this);
}

void ScrollButtonLayer::ccTouchCancelled(Touch*) {
    unselected();
    pressed_ = false;
}

} // namespace zx::game

/*
 * Moves a container node behind a clipped window, driven by touches, timed easing or direct calls.
 * Drags, deceleration and easing all end in setOffsetNow, which positions the container and tells
 * the delegate. A touch runs through ccTouchBegan, ccTouchMoved and releaseTouch; a released drag
 * hands its last delta to decelerate, which finishes by having relocateContainer ease the content
 * back inside its bounds. Starting either scheduled motion first calls stopScrolling, so the two
 * do not fight over the offset.
 */
#include "engine/input/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Renderer.h"
#include "engine/input/ScrollViewDelegate.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

const char* const kDecelerateKey = "ScrollView.decelerate";
const char* const kAnimateKey = "ScrollView.animate";

bool scrollsX(ScrollViewDirection d) {
    return d == ScrollViewDirection::Horizontal || d == ScrollViewDirection::Both;
}
bool scrollsY(ScrollViewDirection d) {
    return d == ScrollViewDirection::Vertical || d == ScrollViewDirection::Both;
}

} // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    ScrollView* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    return autoreleased(view);
}

ScrollView::ScrollView() = default;

bool ScrollView::initWithViewSize(Size size, Node* container) {
    setViewSize(size);
    setContainer(container ? container : Node::create());
    setTouchMode(TouchesMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// --- geometry ----------------------------------------------------------------------

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // Qualified, because this class's own setContentSize sizes the container instead of the view.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored rather than clearing the slot, so a container once set can be replaced but
    // not taken away.
    if (!container || container == container_)
        return;
    if (container_)
        Layer::removeChild(container_, true);
    // Assigned before the add, so a call that reaches the addChild override finds the child equal
    // to container_ and attaches it to the view itself.
    container_ = container;
    container->ignoreAnchorPointForPosition(false);
    // The offset arithmetic reads the container's position as the content's lower left corner,
    // which holds for anchor (0, 0) alone.
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    Layer::addChild(container, 0, container->getTag());
}

void ScrollView::setContentSize(const Size& size) {
    if (container_)
        container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size();
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node)
        return false;
    // A bounding box lies in the parent's space, so the parent's transform brings it to world
    // space, where getViewRect lies. A node without a parent is taken as being there already.
    const Rect box =
        node->getParent()
            ? node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox())
            : node->boundingBox();
    return getViewRect().intersectsRect(box);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (container_ && child != container_)
        container_->addChild(child, zOrder, tag);
    else
        Layer::addChild(child, zOrder, tag);
}

// --- offset ------------------------------------------------------------------------

Point ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Point();
}

Point ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Point ScrollView::minContainerOffset() const {
    if (!container_)
        return {};
    // Scaled content counts at its drawn size. A view 200 wide over content 500 wide gives -300,
    // which puts the content's right edge on the view's. Content 120 wide gives 80, above the
    // maximum of 0.
    const Size content = container_->getContentSize();
    return {viewSize_.width - content.width * container_->getScaleX(),
            viewSize_.height - content.height * container_->getScaleY()};
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    stopScrolling();
    if (!bounceable_) {
        const Point lo = minContainerOffset();
        const Point hi = maxContainerOffset();
        // Nested min and max instead of std::clamp, which requires lo <= hi. Content shorter than
        // the view has lo above hi, and lo then wins.
        offset.x = std::max(lo.x, std::min(hi.x, offset.x));
        offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    }
    setOffsetNow(offset);
}

void ScrollView::setContentOffsetInDuration(Point offset, float duration) {
    stopScrolling();
    // A zero duration must not reach animate, which divides by it.
    if (duration <= 0) {
        setOffsetNow(offset);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animDuration_ = duration;
    animElapsed_ = 0;
    schedule([this](float dt) { animate(dt); }, kAnimateKey);
}

void ScrollView::setOffsetNow(Point offset) {
    if (!container_)
        return;
    container_->setPosition(offset);
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::animate(float dt) {
    animElapsed_ += dt;
    // The cap keeps a late frame from running past the target. Going from y = -300 to 0 in 0.15 s,
    // t is 0.5 after 0.075 s and y is -150.
    const float t = std::min(1.0f, animElapsed_ / animDuration_);
    const Point at = animFrom_ + (animTo_ - animFrom_) * t;
    // The motion is closed before the last setOffsetNow, so the delegate sees isScrolling() false
    // and a new motion it starts from the callback is not cancelled here.
    if (t >= 1) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
    setOffsetNow(at);
}

void ScrollView::stopScrolling() {
    if (animating_)
        unschedule(kAnimateKey);
    if (decelerating_)
        unschedule(kDecelerateKey);
    animating_ = false;
    decelerating_ = false;
}

void ScrollView::dragBounds(Point& lo, Point& hi) const {
    const Point min = minContainerOffset();
    const Point max = maxContainerOffset();
    // A short content has min above max; take the bounds either way round.
    lo = {std::min(min.x, max.x), std::min(min.y, max.y)};
    hi = {std::max(min.x, max.x), std::max(min.y, max.y)};
    // A view 200 wide over content 500 wide has the range -300 to 0. The overshoot adds 200 * 0.2
    // = 40 at both ends: -340 to 40.
    if (bounceable_) {
        lo -= Point(viewSize_.width, viewSize_.height) * kOvershootRatio;
        hi += Point(viewSize_.width, viewSize_.height) * kOvershootRatio;
    }
}

void ScrollView::relocateContainer(bool animated) {
    const Point old = getContentOffset();
    const Point min = minContainerOffset();
    const Point max = maxContainerOffset();
    // With a view of 200 by 200 and content of 120 by 120, min is 80 and max is 0 on both axes: x
    // ends at 0, the left edge, and y at 80, where the content's top meets the view's.
    Point to = old;
    // The order of the clamps matters for a content shorter than the view:
    // it rests against the left edge and against the top.
    if (scrollsX(direction_))
        to.x = std::min(std::max(to.x, min.x), max.x);
    if (scrollsY(direction_))
        to.y = std::max(std::min(to.y, max.y), min.y);
    if (to != old)
        setContentOffset(to, animated);
}

void ScrollView::startDeceleration() {
    stopScrolling();
    decelerating_ = true;
    schedule([this](float dt) { decelerate(dt); }, kDecelerateKey);
}

// The time step is ignored, so the decay counts calls, not seconds. A last delta of 10 moves the
// content by 10, then 9.5, then 9.025, and falls to the stop value of 1 or below after 45 calls.
void ScrollView::decelerate(float) {
    if (dragging_) {
        stopScrolling();
        return;
    }
    Point lo, hi;
    dragBounds(lo, hi);
    Point at = getContentOffset() + scrollDistance_;
    // Tested before the clamps, which would hide that a bound was passed.
    const bool passed = at.x < lo.x || at.x > hi.x || at.y < lo.y || at.y > hi.y;
    at.x = std::clamp(at.x, lo.x, hi.x);
    at.y = std::clamp(at.y, lo.y, hi.y);
    scrollDistance_ = scrollDistance_ * kDecelerationRate;
    setOffsetNow(at);
    const bool slow = std::fabs(scrollDistance_.x) <= kDecelerationStop &&
                      std::fabs(scrollDistance_.y) <= kDecelerationStop;
    if (slow || passed) {
        // Stopped first, then eased back. When the content already rests inside its bounds,
        // relocateContainer starts nothing.
        stopScrolling();
        relocateContainer(true);
    }
}

Point ScrollView::restrictToDirection(Point move) const {
    return {scrollsX(direction_) ? move.x : 0, scrollsY(direction_) ? move.y : 0};
}

// --- input -------------------------------------------------------------------------

void ScrollView::registerWithTouchDispatcher() {
    // A new registration holds no claims: forget the touches being tracked.
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                       false);
}

void ScrollView::onExit() {
    // These are raw pointers that do not keep a Touch alive, so none may stay behind when the view
    // leaves the scene.
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    stopScrolling();
    Layer::onExit();
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    if (!isVisible() || !container_)
        return false;
    // isVisible() answers for one node, so the ancestors are asked one by one.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible())
            return false;
    // touchMoved_ refuses a second finger once a drag is under way, so a running drag cannot turn
    // into a two-finger hold.
    if (touches_.size() >= 2 || touchMoved_ || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    touches_.push_back(touch);
    if (touches_.size() == 1) {
        // The finger holds the content where it is.
        stopScrolling();
        touchPoint_ = convertToNodeSpace(touch->getLocation());
        // A drag that starts with the finger outside the view stores no delta. Without this reset
        // its release would coast on the delta of an earlier drag.
        scrollDistance_ = {};
        dragging_ = false;
        touchMoved_ = false;
    } else {
        // Two fingers do not drag (there is no zoom).
        dragging_ = false;
    }
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    if (touches_.size() != 1 || touches_.front() != touch)
        return;
    const Point now = convertToNodeSpace(touch->getLocation());
    Point move = now - touchPoint_;
    if (!dragging_) {
        float along = 0;
        switch (direction_) {
        case ScrollViewDirection::Horizontal:
            along = move.x;
            break;
        case ScrollViewDirection::Vertical:
            along = move.y;
            break;
        case ScrollViewDirection::Both:
            along = std::hypot(move.x, move.y);
            break;
        case ScrollViewDirection::None:
            return;
        }
        // touchPoint_ stays put until the threshold is passed, so small moves add up: of three
        // moves of 2 units along the axis, the third makes 6 and starts the drag. A vertical view
        // ignores a move of (30, 3), since 3 is not above 4.
        if (std::fabs(along) <= kDragThreshold)
            return;
        // The drag starts here, without jumping by the threshold.
        dragging_ = true;
        touchMoved_ = true;
        move = {};
    }
    // Updated outside the view too, so the content does not leap by the distance travelled out
    // there when the finger comes back.
    touchPoint_ = now;
    if (!getViewRect().containsPoint(touch->getLocation()))
        return;
    move = restrictToDirection(move);
    scrollDistance_ = move;
    Point lo, hi;
    dragBounds(lo, hi);
    Point at = getContentOffset() + move;
    // The current offset widens the range, so content already beyond a bound is not snapped back,
    // just kept from going further. With hi.x at 40 and the offset at 60, a move of 10 stays at 60
    // and a move of -10 gives 50.
    at.x = std::clamp(at.x, std::min(lo.x, getContentOffset().x),
                      std::max(hi.x, getContentOffset().x));
    at.y = std::clamp(at.y, std::min(lo.y, getContentOffset().y),
                      std::max(hi.y, getContentOffset().y));
    setOffsetNow(at);
}

void ScrollView::ccTouchEnded(Touch* touch) {
    releaseTouch(touch, false);
}

void ScrollView::ccTouchCancelled(Touch* touch) {
    releaseTouch(touch, true);
}

void ScrollView::releaseTouch(Touch* touch, bool cancelled) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it == touches_.end())
        return;
    // Decided before the erase, while the released touch still counts.
    const bool flick = !cancelled && touches_.size() == 1 && dragging_;
    touches_.erase(it);
    if (!touches_.empty())
        return;
    dragging_ = false;
    touchMoved_ = false;
    // A touch that did not drag may still have stopped an easing midway in ccTouchBegan, so the
    // content is sent back inside its bounds here.
    if (flick)
        startDeceleration();
    else
        relocateContainer(true);
}

// --- drawing -----------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    if (renderer.countsOnly()) {
        // The clip still parts the batches; where it lies does not count.
        renderer.pushClip(Rect());
    } else {
        // Built from the transform this walk passes down, so the clip agrees with where the
        // children are drawn.
        const AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
        renderer.pushClip(toWorld.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    }
    Layer::visit(renderer, parentToWorld);
    // Pairs with the one push made in either branch above.
    renderer.popClip();
}

} // namespace zx

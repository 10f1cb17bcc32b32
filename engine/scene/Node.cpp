#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/display/Renderer.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

unsigned long long gNextArrival = 1;

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}

} // namespace

Node* Node::create() {
    return autoreleased(new Node());
}

Node::Node() = default;

Node::~Node() {
    // Timers and actions observe their target; forget this one for good.
    actions().forgetTarget(this);
    scheduler().unscheduleAllForTarget(this);
    for (auto& child : children_)
        if (child)
            child->parent_ = nullptr;
}

// --- tree ----------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : 0);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->parent_) {
        // A node has one parent; adding it twice would corrupt both trees.
        return;
    }
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    if (running_)
        child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = gNextArrival++;
    child->indexInParent_ = children_.size();
    children_.emplace_back(child);
    countChildTag(child->tag_, +1);
    childrenDirty_ = true;
}

void Node::countChildTag(int tag, int change) {
    auto it = std::find_if(childTags_.begin(), childTags_.end(),
                           [tag](const std::pair<int, int>& t) { return t.first == tag; });
    if (it == childTags_.end()) {
        if (change > 0)
            childTags_.emplace_back(tag, change);
        return;
    }
    it->second += change;
    if (it->second <= 0)
        childTags_.erase(it);
}

void Node::setTag(int tag) {
    if (parent_ && tag != tag_) {
        parent_->countChildTag(tag_, -1);
        parent_->countChildTag(tag, +1);
    }
    tag_ = tag;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

std::size_t Node::indexOfChild(const Node* child) const {
    const std::size_t at = child->indexInParent_;
    return at < children_.size() && children_[at].get() == child ? at : children_.size();
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive until the end of the frame: the code that removed
    // it, or a pass that is walking the tree, may still look at it.
    child->retain();
    child->autorelease();
    if (running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    // onExit may have changed the list; the child's index says where it is
    // now.
    const std::size_t at = indexOfChild(child);
    if (at != children_.size()) {
        children_[at] = nullptr;
        ++holes_;
        countChildTag(child->tag_, -1);
        // Bounded even when nothing looks at the list for a long while.
        if (holes_ > 64 && holes_ * 2 > children_.size())
            compactChildren();
    }
    child->release();
}

void Node::compactChildren() const {
    if (holes_ == 0)
        return;
    std::erase_if(children_, [](const RefPtr<Node>& c) { return !c; });
    holes_ = 0;
    renumberChildren();
}

void Node::renumberChildren() const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->indexInParent_ = i;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // From the last child to the first.
    while (getChildrenCount() > 0) {
        compactChildren();
        detachChild(children_.back().get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag)
        return nullptr;
    auto counted = std::find_if(childTags_.begin(), childTags_.end(),
                                [tag](const std::pair<int, int>& t) { return t.first == tag; });
    if (counted == childTags_.end())
        return nullptr;
    // The only child with the tag is the first in any order: the list is not
    // sorted for it (the play layer's list, a thousand children with new
    // ones every frame, is asked for its deck and its labels).
    if (counted->second == 1) {
        for (const auto& child : children_)
            if (child && child->tag_ == tag)
                return child.get();
        return nullptr;
    }
    sortChildrenIfNeeded();
    for (const auto& child : children_)
        if (child->tag_ == tag)
            return child.get();
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = gNextArrival++;
    childrenDirty_ = true;
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    compactChildren();
    if (!childrenDirty_)
        return;
    // (z, arrival) is unique to each child: the order is the same whatever
    // order the list was in.
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->zOrder_ != b->zOrder_)
            return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    renumberChildren();
    childrenDirty_ = false;
}

// --- properties ----------------------------------------------------------------

void Node::setPosition(const Point& position) {
    position_ = position;
    transformDirty_ = true;
}

Point Node::getAnchorPointInPoints() const {
    return {contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y};
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    transformDirty_ = true;
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

std::uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        const Color3B p = parent_->getDisplayedColor();
        return {static_cast<std::uint8_t>(color_.r * p.r / 255),
                static_cast<std::uint8_t>(color_.g * p.g / 255),
                static_cast<std::uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

// --- geometry ------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    if (!transformDirty_)
        return transform_;
    const Point anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y};
    // Move the anchor point to the origin before scaling and rotating.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- lifecycle -----------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    // Children may be added or removed by their enter hooks; walk a copy.
    const std::vector<RefPtr<Node>> children = getChildren();
    for (const auto& child : children)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onExit() {
    const std::vector<RefPtr<Node>> children = getChildren();
    for (const auto& child : children)
        if (child->parent_ == this && child->running_)
            child->onExit();
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    compactChildren();
    const std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children)
        child->cleanup();
}

// --- actions -------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return actions().numberOfRunningActionsInTarget(this);
}

// --- timers --------------------------------------------------------------------

void Node::scheduleKeyed(std::function<void(float)> callback, const CallbackKey& key,
                         float interval, unsigned repeat, float delay) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::unscheduleKey(const CallbackKey& key) {
    scheduler().unschedule(this, key);
}

bool Node::isScheduledKey(const CallbackKey& key) const {
    return scheduler().isScheduled(this, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    scheduleKeyed(std::move(callback), CallbackKey(key), interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    scheduleKeyed(std::move(callback), CallbackKey(key), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    unscheduleKey(CallbackKey(key));
}

bool Node::isScheduled(const std::string& key) const {
    return isScheduledKey(CallbackKey(key));
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_)
        return;
    // A renderer that only counts reads no corners: the transforms are not
    // worked out for it (a node's own is still made when something asks).
    const AffineTransform toWorld =
        renderer.countsOnly() ? parentToWorld : nodeToParentTransform().concat(parentToWorld);
    sortChildrenIfNeeded();
    // Walked in place (a frame copies nothing). Drawing runs no game code,
    // but should a draw take nodes off the list, the walk goes on after the
    // child it was at (and a child removed stays alive until the frame ends).
    std::size_t i = 0;
    // A walk that draws nothing has nothing to do at a node without
    // children: there is no list there to put in order.
    const bool walksOnly = renderer.walksOnly();
    auto visitChild = [&] {
        Node* child = children_[i].get();
        // Null: removed during the walk.
        if (!child || (walksOnly && child->children_.empty())) {
            ++i;
            return;
        }
        child->visit(renderer, toWorld);
        if (i < children_.size() && children_[i].get() == child) {
            ++i;
            return;
        }
        const std::size_t at = indexOfChild(child);
        i = at != children_.size() ? at + 1 : std::min(i, children_.size());
    };
    while (i < children_.size() && (!children_[i] || children_[i]->zOrder_ < 0))
        visitChild();
    if (!walksOnly)
        draw(renderer, toWorld);
    while (i < children_.size())
        visitChild();
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace zx

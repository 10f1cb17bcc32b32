/*
 * Implements actions that take effect in a single update, either running stored game code or
 * setting one thing on the target. Run alone, they get that update from ActionInstant::step;
 * inside a Sequence or Spawn it is called directly.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace zx {

CallFunc* CallFunc::create(std::function<void()> fn) {
    // Calling an empty std::function throws, so none is ever wrapped and the caller gets null
    // instead.
    return fn ? autoreleased(new CallFunc(std::move(fn))) : nullptr;
}

void CallFunc::update(float) {
    // Copy first: the code may stop and release this very action.
    auto fn = fn_;
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return fn ? autoreleased(new CallFuncN(std::move(fn))) : nullptr;
}

CallFuncN* CallFuncN::createMember(Ref* object, Member member) {
    // The function stays empty here; update calls member_ on object_ whenever a member is set.
    auto* action = new CallFuncN(nullptr);
    action->object_ = object;
    action->member_ = member;
    return autoreleased(action);
}

void CallFuncN::update(float) {
    if (!target_)
        return;
    // Holds the node through the call, since the code may remove it from its parent and drop the
    // last other reference.
    RefPtr<Node> node(target_);
    // Copies first: the code may stop and release this very action.
    if (member_) {
        const RefPtr<Ref> object = object_;
        const Member member = member_;
        (object.get()->*member)(node.get());
        return;
    }
    auto fn = fn_;
    fn(node.get());
}

Place* Place::create(Point position) {
    return autoreleased(new Place(position));
}

void Place::update(float) {
    // stop() clears target_, so an update after it changes nothing.
    if (target_)
        target_->setPosition(position_);
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

FlipX* FlipX::create(bool flip) {
    return autoreleased(new FlipX(flip));
}

void FlipX::update(float) {
    if (target_)
        target_->setFlipX(flip_);
}

FlipY* FlipY::create(bool flip) {
    return autoreleased(new FlipY(flip));
}

void FlipY::update(float) {
    if (target_)
        target_->setFlipY(flip_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float) {
    if (target_)
        target_->removeFromParentAndCleanup(cleanup_);
}

} // namespace zx

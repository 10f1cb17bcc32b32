#include "engine/scene/Layer.h"

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

TouchDispatcher& touchDispatcher() {
    return *Director::getInstance()->getTouchDispatcher();
}
KeypadDispatcher& keypadDispatcher() {
    return *Director::getInstance()->getKeypadDispatcher();
}

} // namespace

Layer* Layer::create() {
    return autoreleased(new Layer());
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

// The delegate bases unregister too; doing it here first keeps the dispatchers
// from ever seeing a half-destroyed layer.
Layer::~Layer() {
    unregisterTouches();
    keypadDispatcher().removeDelegate(this);
}

void Layer::onEnter() {
    // Before the children: a parent registers first, so its children (added
    // later at equal priority) are asked before it.
    if (touchEnabled_)
        registerWithTouchDispatcher();
    if (keypadEnabled_)
        keypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Unconditional: a layer that registered itself by hand leaves as well.
    unregisterTouches();
    keypadDispatcher().removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchesMode::AllAtOnce)
        touchDispatcher().addStandardDelegate(this, touchPriority_);
    else
        touchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterTouches() {
    touchDispatcher().removeDelegate(this);
}

void Layer::reregisterTouches() {
    if (touchEnabled_ && isRunning()) {
        unregisterTouches();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterTouches();
}

void Layer::setTouchMode(TouchesMode mode) {
    if (touchMode_ == mode)
        return;
    touchMode_ = mode;
    reregisterTouches();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority)
        return;
    touchPriority_ = priority;
    reregisterTouches();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows)
        return;
    swallowsTouches_ = swallows;
    reregisterTouches();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled)
        return;
    keypadEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled)
        keypadDispatcher().addDelegate(this);
    else
        keypadDispatcher().removeDelegate(this);
}

} // namespace zx

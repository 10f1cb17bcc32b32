#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace zx {

Layer* Layer::create() {
    return autoreleased(new Layer());
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

} // namespace zx

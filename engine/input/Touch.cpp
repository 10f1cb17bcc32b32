/*
 * Scales design units to window pixels and flips y: in a 320-high design and 640-high frame, 80
 * becomes 480.
 */
#include "engine/input/Touch.h"

#include "engine/scene/Director.h"

namespace zx {

Point Touch::getLocationInView() const {
    const Director* director = Director::getInstance();
    const Size design = director->getWinSize();
    const Size frame = director->getFrameSize();
    return {location_.x * frame.width / design.width,
            (design.height - location_.y) * frame.height / design.height};
}

} // namespace zx

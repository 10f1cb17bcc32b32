/*
 * Sets up a layer that claims touches and puts a scroll view around content the caller supplies,
 * replacing the view of an earlier call.
 */
#include "game/ui/ScrollLayer.h"

namespace zx::game {

bool ScrollLayer::init() {
    setTouchMode(TouchesMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool ScrollLayer::CreateScroll(Point position, Size viewSize, Node* content, Size,
                               ScrollViewDirection direction, Point offset) {
    if (!content)
        return false;
    // Made before the old view is removed, so a failure leaves the current list in place.
    ScrollView* view = ScrollView::create(viewSize, content);
    if (!view)
        return false;
    if (scrollView_)
        removeChild(scrollView_.get());
    scrollView_ = view;
    view->setAnchorPoint({0, 0});
    view->setDirection(direction);
    view->setContentSize(content->getContentSize());
    view->setContentOffset(offset, false);
    view->setPosition(position);
    view->setDelegate(this);
    addChild(view);
    return true;
}

} // namespace zx::game

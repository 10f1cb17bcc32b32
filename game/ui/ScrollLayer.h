#pragma once

#include "engine/base/Ref.h"
#include "engine/input/ScrollView.h"
#include "engine/input/ScrollViewDelegate.h"
#include "game/ui/OverlayLayer.h"

namespace zx::game {

// The scrolling list of a window: the engine's scroll view around a content
// node that the caller has already sized and filled (rows, scroll-safe
// buttons). The windows of the button deck scroll vertically, the stage map's
// strip of cards horizontally.
//
// While it is on stage it claims every touch that no handler in front of it
// took (priority 1, swallowing): the list's own scroll view and buttons
// (priority 0) and every menu hear their touches first, and nothing behind
// the window does.
class ScrollLayer : public OverlayLayer, public ScrollViewDelegate {
public:
    static constexpr int kTouchPriority = 1;

    static ScrollLayer* create() { return createInitialised<ScrollLayer>(); }
    bool init() override;

    // Builds the list: a scroll view of viewSize around content at position,
    // scrolling in direction, its content size the content node's own (the
    // contentSize argument is not used: callers size the content first), its
    // offset the given one; false when the layer cannot be set up.
    // (0, view height - content height) shows the top of the content, also
    // when the content is shorter than the view.
    virtual bool CreateScroll(Point position, Size viewSize, Node* content, Size contentSize,
                              ScrollViewDirection direction, Point offset);
    ScrollView* getScrollView() const { return scrollView_.get(); }

    void scrollViewDidScroll(ScrollView*) override {}
    void scrollViewDidZoom(ScrollView*) override {}

    bool ccTouchBegan(Touch*) override { return true; }
    void ccTouchMoved(Touch*) override {}
    void ccTouchEnded(Touch*) override {}
    void ccTouchCancelled(Touch*) override {}

protected:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    ScrollLayer() = default;

private:
    RefPtr<ScrollView> scrollView_; // for the layer's lifetime
};

} // namespace zx::game

#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace zx {

class ScrollViewDelegate;

enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

// A window onto a larger content node (the container) that the finger drags.
//
// The container has anchor (0, 0) and its position is the content offset: the
// largest offset is (0, 0), the smallest (view - content size), so
// (0, view height - content height) shows the top of the content. Drawing is
// clipped to the view rectangle. Children added to the scroll view go into
// the container.
//
// Touches: a targeted handler at the layer's priority (0), not swallowing, so
// buttons inside the content hear the same touch. It takes a touch that
// begins inside its view rectangle while it and its ancestors are visible, at
// most two at a time. A drag starts once the touch has moved more than 4
// units along a scroll axis (that first move applies no jump); from then on
// the content follows the finger while it is inside the view. Released after
// a drag, the content keeps its last delta, decaying x0.95 a frame, until the
// delta is at most 1 unit or a bound is passed, then eases back inside the
// bounds over 0.15 s. With bounce on (the default) a drag may overshoot the
// bounds by up to 20 % of the view.
//
// The node's own content size is the view size; setContentSize sizes the
// container (getContainerSize reads it).
class ScrollView : public Layer {
public:
    static constexpr float kDragThreshold = 4;
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kDecelerationStop = 1;
    static constexpr float kBounceDuration = 0.15f;
    static constexpr float kOvershootRatio = 0.2f;

    // A container is made when none is given.
    static ScrollView* create(Size viewSize = {200, 200}, Node* container = nullptr);

    // --- geometry ------------------------------------------------------------------
    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    // Replaces the container (the old one is removed with cleanup).
    void setContainer(Node* container);
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;
    // The view rectangle in design (world) space.
    Rect getViewRect() const;
    // True when part of the node's box shows through the view.
    bool isNodeVisible(const Node* node) const;

    // --- offset --------------------------------------------------------------------
    // Animated: over 0.15 s. Without bounce the offset is kept within bounds.
    void setContentOffset(Point offset, bool animated = false);
    void setContentOffsetInDuration(Point offset, float duration);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    ScrollViewDirection getDirection() const { return direction_; }
    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // Observed, not owned.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    // A touch is down and has moved past the drag threshold.
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // Decelerating or easing to an offset.
    bool isScrolling() const { return decelerating_ || animating_; }

    // --- nodes and input -------------------------------------------------------------
    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

protected:
    ScrollView();
    bool initWithViewSize(Size size, Node* container);

private:
    void setOffsetNow(Point offset);
    // The bounds a drag may reach: the offsets, widened by the overshoot.
    void dragBounds(Point& lo, Point& hi) const;
    void relocateContainer(bool animated);
    void startDeceleration();
    void stopScrolling();
    void decelerate(float dt);
    void animate(float dt);
    void releaseTouch(Touch* touch, bool cancelled);
    Point restrictToDirection(Point move) const;

    Node* container_ = nullptr; // a child, owned through the tree
    Size viewSize_;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    std::vector<Touch*> touches_; // claimed and not yet ended
    Point touchPoint_;            // last finger point, node space
    Point scrollDistance_;        // the last move, carried on after release
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool decelerating_ = false;

    bool animating_ = false;
    Point animFrom_, animTo_;
    float animDuration_ = 0, animElapsed_ = 0;
};

} // namespace zx

#pragma once

#include <vector>

namespace zx {

class Touch;
class TouchDispatcher;

// What a touch handler implements. Registered as a targeted handler it gets
// one touch at a time: ccTouchBegan returning true claims the touch, and only
// a claimer hears that touch's moves and its end. Registered as a standard
// handler it gets every touch that no swallowing claimer took, as sets, for
// every phase. A delegate is in at most one dispatcher list at a time, and it
// leaves that list when it is destroyed, so a handler that dies without
// unregistering is never called again.
class TouchDelegate {
public:
    TouchDelegate(const TouchDelegate&) = delete;
    TouchDelegate& operator=(const TouchDelegate&) = delete;

    // Targeted (one by one).
    virtual bool ccTouchBegan(Touch* touch);
    virtual void ccTouchMoved(Touch* touch);
    virtual void ccTouchEnded(Touch* touch);
    virtual void ccTouchCancelled(Touch* touch);

    // Standard (all at once).
    virtual void ccTouchesBegan(const std::vector<Touch*>& touches);
    virtual void ccTouchesMoved(const std::vector<Touch*>& touches);
    virtual void ccTouchesEnded(const std::vector<Touch*>& touches);
    virtual void ccTouchesCancelled(const std::vector<Touch*>& touches);

protected:
    TouchDelegate() = default;
    virtual ~TouchDelegate();

private:
    friend class TouchDispatcher;
    TouchDispatcher* touchDispatcher_ = nullptr;
};

// The classic names of the two roles; both are the same interface.
using TargetedTouchDelegate = TouchDelegate;
using StandardTouchDelegate = TouchDelegate;

} // namespace zx

#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace zx {

class Touch;
class TouchDelegate;

// Hands touches to the registered handlers, between frames (and while the
// director is paused, so a paused scene's menus still work).
//
// For each touch, targeted handlers come first, in priority order (lower
// first; among equal priorities the most recently added first). A handler's
// ccTouchBegan returning true claims the touch: only claimers get its moves
// and its end. A swallowing claimer hides the touch from the handlers after
// it; a non-swallowing one lets the next handlers try to claim it too. Then
// the standard handlers, in the same priority order, get every touch that was
// not swallowed, for every phase (a touch swallowed when it began stays
// hidden from them until it ends, even if its claimer leaves).
//
// Handlers added while a dispatch runs take effect after it; a handler
// removed during a dispatch gets no further calls in it. Every delegate is
// kept alive while it is being called when it is a Ref.
//
// Runners feed it by touch id (beginTouch/moveTouch/endTouch, locations in
// design units); the dispatcher owns those touches until they end.
class TouchDispatcher final {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // --- handlers ----------------------------------------------------------------
    // Adding a delegate that is already registered replaces its registration.
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Moves the delegate to a new priority (it becomes the most recent among
    // equals); claims it holds are kept.
    void setPriority(int priority, TouchDelegate* delegate);
    // True when registered or waiting to be (added during a dispatch).
    bool isRegistered(const TouchDelegate* delegate) const;
    bool isTargeted(const TouchDelegate* delegate) const;

    // Off: touches are dropped (the runner keeps feeding them).
    bool isDispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }

    // --- touches by id (what runners use) ------------------------------------------
    // A begin for an id that is still down cancels the old touch first; moves
    // and ends of unknown ids are ignored.
    void beginTouch(int id, Point location);
    void moveTouch(int id, Point location);
    void endTouch(int id, Point location);
    void cancelTouch(int id);
    // Cancels every touch that is down (the app went to the background).
    void cancelAllTouches();
    std::size_t getActiveTouchCount() const { return active_.size(); }

    // --- touch sets (one phase for several touches) ---------------------------------
    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate = nullptr; // null once removed
        int priority = 0;
        bool swallows = false;
        bool targeted = false;
        std::vector<RefPtr<Touch>> claimed;
    };
    using HandlerPtr = std::shared_ptr<Handler>;

    void add(TouchDelegate* delegate, int priority, bool targeted, bool swallows);
    void insert(const HandlerPtr& handler);
    void dispatch(Phase phase, const std::vector<Touch*>& touches);
    void dispatchTargeted(Phase phase, const std::vector<Touch*>& touches,
                          std::vector<Touch*>& unswallowed);
    void dispatchStandard(Phase phase, const std::vector<Touch*>& touches);
    void applyPending();
    HandlerPtr findLive(const TouchDelegate* delegate) const;

    std::vector<HandlerPtr> targeted_;
    std::vector<HandlerPtr> standard_;
    std::vector<HandlerPtr> pending_; // added during a dispatch, in order
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
    std::map<int, RefPtr<Touch>> active_;
    // Touches a swallowing handler claimed when they began: hidden from the
    // standard handlers for their whole life, even if the claimer leaves.
    std::vector<RefPtr<Touch>> swallowed_;
};

} // namespace zx

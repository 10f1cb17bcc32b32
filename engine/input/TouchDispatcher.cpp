/*
 * Turns finger events by id into Touch objects and delivers each phase to targeted handlers first,
 * then hands standard handlers the touches nobody swallowed. Dispatch walks copies of the handler
 * lists, so delegates may register or unregister from inside a hook: additions wait in pending_
 * until the outermost dispatch ends, while removals null the shared Handler at once. Claims are
 * kept in the handlers and swallowed touches in swallowed_, so later phases follow what was
 * decided when the touch began.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"

namespace zx {
namespace {

// Keeps a delegate that is also a Ref alive while game code runs inside it:
// a menu callback may remove the very layer whose hook is running.
// Only objects somebody owns are held: taking and dropping the one count of an
// object nobody has retained yet would destroy it.
RefPtr<Ref> keepAlive(TouchDelegate* delegate) {
    // A delegate that is not a Ref gives null here and runs without being held.
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref && ref->referenceCount() > 0)
        return RefPtr<Ref>(ref);
    return nullptr;
}

} // namespace

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    // Delegates may outlive the dispatcher. Clearing their back pointers keeps ~TouchDelegate from
    // calling into a destroyed object.
    for (auto* list : {&targeted_, &standard_, &pending_})
        for (auto& h : *list)
            if (h->delegate && h->delegate->touchDispatcher_ == this)
                h->delegate->touchDispatcher_ = nullptr;
}

// --- handlers --------------------------------------------------------------------

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    add(delegate, priority, false, false);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    add(delegate, priority, true, swallowsTouches);
}

void TouchDispatcher::add(TouchDelegate* delegate, int priority, bool targeted, bool swallows) {
    if (!delegate)
        return;
    // Registering again moves the delegate, out of this dispatcher or another one, and drops the
    // claims its old handler held.
    if (delegate->touchDispatcher_)
        delegate->touchDispatcher_->removeDelegate(delegate);
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = targeted;
    handler->swallows = swallows;
    // Set even when the handler goes to pending_, so isRegistered and removeDelegate already work
    // for it during the dispatch.
    delegate->touchDispatcher_ = this;
    if (dispatching_ > 0)
        pending_.push_back(std::move(handler));
    else
        insert(handler);
}

void TouchDispatcher::insert(const HandlerPtr& handler) {
    auto& list = handler->targeted ? targeted_ : standard_;
    // Before the first one of the same or a higher priority number: the most
    // recent among equals goes first.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const HandlerPtr& h) { return h->priority >= handler->priority; });
    // With handlers at priorities -1, 0 and 5, a new one at 0 lands between -1 and the older 0.
    list.insert(at, handler);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate || delegate->touchDispatcher_ != this)
        return;
    delegate->touchDispatcher_ = nullptr;
    for (auto* list : {&targeted_, &standard_, &pending_}) {
        for (auto& h : *list)
            if (h->delegate == delegate) {
                // A dispatch walking a copy of the list sees the null and skips it.
                h->delegate = nullptr;
                h->claimed.clear();
            }
        // The list lets go of the handler here. A dispatch's copy of the list still shares it, so
        // the null stays readable there.
        std::erase_if(*list, [](const HandlerPtr& h) { return !h->delegate; });
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&targeted_, &standard_, &pending_}) {
        for (auto& h : *list) {
            if (h->delegate && h->delegate->touchDispatcher_ == this)
                h->delegate->touchDispatcher_ = nullptr;
            // Emptying the list would not be enough: a dispatch in progress walks its own copy and
            // checks this pointer.
            h->delegate = nullptr;
            h->claimed.clear();
        }
        list->clear();
    }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    // A waiting handler just takes the new number, since applyPending places it by priority later.
    for (auto& h : pending_)
        if (h->delegate == delegate)
            h->priority = priority;
    HandlerPtr handler = findLive(delegate);
    if (!handler)
        return;
    auto& list = handler->targeted ? targeted_ : standard_;
    // Order is set on insertion alone, so the handler has to leave and re-enter, landing ahead of
    // its equals. It is the same Handler, so its claims survive.
    std::erase(list, handler);
    handler->priority = priority;
    insert(handler);
}

TouchDispatcher::HandlerPtr TouchDispatcher::findLive(const TouchDelegate* delegate) const {
    for (const auto* list : {&targeted_, &standard_})
        for (const auto& h : *list)
            if (h->delegate == delegate)
                return h;
    return nullptr;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return delegate && delegate->touchDispatcher_ == this;
}

bool TouchDispatcher::isTargeted(const TouchDelegate* delegate) const {
    // pending_ mixes both kinds of handler, hence the extra test of the flag.
    for (const auto* list : {&targeted_, &pending_})
        for (const auto& h : *list)
            if (h->delegate == delegate && h->targeted)
                return true;
    return false;
}

void TouchDispatcher::applyPending() {
    std::vector<HandlerPtr> pending;
    // Inserted in the order they were registered, so among equal priorities the last one
    // registered still ends up first.
    pending.swap(pending_);
    for (auto& h : pending)
        if (h->delegate)
            insert(h);
}

// --- touches by id ---------------------------------------------------------------

void TouchDispatcher::beginTouch(int id, Point location) {
    // An id that is still down gets its old touch cancelled first, so the handlers that claimed it
    // hear an end before the new touch begins.
    if (active_.count(id))
        cancelTouch(id);
    RefPtr<Touch> touch = Touch::create(id, location);
    active_[id] = touch;
    touchesBegan({touch.get()});
}

void TouchDispatcher::moveTouch(int id, Point location) {
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    // A hook may cancel this id and drop the map's reference, so a local one keeps the touch
    // alive.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    touchesMoved({touch.get()});
}

void TouchDispatcher::endTouch(int id, Point location) {
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    RefPtr<Touch> touch = it->second;
    // Out of active_ before the hooks run, so a hook that calls cancelAllTouches does not finish
    // this touch a second time.
    active_.erase(it);
    // Lifting on the spot is not a move: the previous location stays, and getDelta still tells the
    // last real one.
    if (touch->getLocation() != location)
        touch->moveTo(location);
    touchesEnded({touch.get()});
}

void TouchDispatcher::cancelTouch(int id) {
    auto it = active_.find(id);
    if (it == active_.end())
        return;
    RefPtr<Touch> touch = it->second;
    active_.erase(it);
    touchesCancelled({touch.get()});
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<RefPtr<Touch>> held;
    for (auto& [id, touch] : active_)
        held.push_back(touch);
    // Emptied before the dispatch, so a touch begun by a hook during the cancel is kept; held
    // keeps the old ones alive meanwhile.
    active_.clear();
    std::vector<Touch*> touches;
    for (auto& t : held)
        touches.push_back(t.get());
    touchesCancelled(touches);
}

// --- dispatch --------------------------------------------------------------------

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) {
    dispatch(Phase::Began, touches);
}
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) {
    dispatch(Phase::Moved, touches);
}
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) {
    dispatch(Phase::Ended, touches);
}
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) {
    dispatch(Phase::Cancelled, touches);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    if (!dispatchEvents_ || touches.empty())
        return;
    // The touches themselves must outlive whatever the handlers do.
    std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
    ++dispatching_;
    std::vector<Touch*> unswallowed;
    // Touches swallowed when they began stay hidden from the standard handlers in the later phases
    // too.
    for (Touch* t : touches)
        if (std::find(swallowed_.begin(), swallowed_.end(), t) == swallowed_.end())
            unswallowed.push_back(t);
    // Gets the full list, because a swallowing claimer must go on hearing its own touch. What is
    // swallowed during this walk is taken out of unswallowed.
    dispatchTargeted(phase, touches, unswallowed);
    if (phase == Phase::Began) {
        // Whatever the walk took out is remembered by reference. While listed, a touch cannot be
        // freed and its address reused by a new one, which would then pass for swallowed.
        for (Touch* t : touches)
            if (std::find(unswallowed.begin(), unswallowed.end(), t) == unswallowed.end())
                swallowed_.emplace_back(t);
    } else if (phase != Phase::Moved) {
        // Forgotten once the touch is over. unswallowed was worked out earlier, so the standard
        // handlers do not hear this last phase either.
        std::erase_if(swallowed_, [&](const RefPtr<Touch>& t) {
            return std::find(touches.begin(), touches.end(), t.get()) != touches.end();
        });
    }
    if (!unswallowed.empty())
        dispatchStandard(phase, unswallowed);
    // Hooks may dispatch again, and the inner call leaves the count above zero, so pending
    // handlers wait for the outermost one.
    if (--dispatching_ == 0)
        applyPending();
}

void TouchDispatcher::dispatchTargeted(Phase phase, const std::vector<Touch*>& touches,
                                       std::vector<Touch*>& unswallowed) {
    if (targeted_.empty())
        return;
    const std::vector<HandlerPtr> handlers = targeted_;
    for (Touch* touch : touches) {
        for (const HandlerPtr& h : handlers) {
            // Checked again for each touch, since a hook run for an earlier touch may have removed
            // this delegate.
            if (!h->delegate)
                continue;
            RefPtr<Ref> keep = keepAlive(h->delegate);
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = h->delegate->ccTouchBegan(touch);
                // A handler that unregistered inside its own began holds no claim.
                if (claimed && h->delegate)
                    h->claimed.emplace_back(touch);
            } else {
                auto it =
                    std::find_if(h->claimed.begin(), h->claimed.end(),
                                 [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
                if (it == h->claimed.end())
                    continue;
                claimed = true;
                // Drop the claim before the call: the hook may dispatch again.
                if (phase != Phase::Moved)
                    h->claimed.erase(it);
                switch (phase) {
                case Phase::Moved:
                    h->delegate->ccTouchMoved(touch);
                    break;
                case Phase::Ended:
                    h->delegate->ccTouchEnded(touch);
                    break;
                default:
                    h->delegate->ccTouchCancelled(touch);
                    break;
                }
            }
            if (claimed && h->swallows) {
                std::erase(unswallowed, touch);
                // Ends the walk for this touch alone; the next touch starts again at the first
                // handler. A claim without swallowing goes on to the handlers behind.
                break;
            }
        }
    }
}

void TouchDispatcher::dispatchStandard(Phase phase, const std::vector<Touch*>& touches) {
    // Copied after the targeted walk, so a standard handler removed by a targeted hook is already
    // gone from it.
    const std::vector<HandlerPtr> handlers = standard_;
    for (const HandlerPtr& h : handlers) {
        if (!h->delegate)
            continue;
        RefPtr<Ref> keep = keepAlive(h->delegate);
        switch (phase) {
        case Phase::Began:
            h->delegate->ccTouchesBegan(touches);
            break;
        case Phase::Moved:
            h->delegate->ccTouchesMoved(touches);
            break;
        case Phase::Ended:
            h->delegate->ccTouchesEnded(touches);
            break;
        case Phase::Cancelled:
            h->delegate->ccTouchesCancelled(touches);
            break;
        }
    }
}

} // namespace zx

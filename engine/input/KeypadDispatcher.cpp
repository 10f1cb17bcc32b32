/*
 * Keeps delegates and their dispatcher pointing at each other: a delegate's back pointer is set to
 * this dispatcher while it has a live entry here, so membership tests read that pointer instead of
 * searching the list. Entries are shared, so that a removal can null one that a running delivery
 * still holds in its copy of the list.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"

namespace zx {

KeypadDispatcher::~KeypadDispatcher() {
    removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || delegate->keypadDispatcher_ == this)
        return;
    // A delegate belongs to one dispatcher at a time; it must leave the old one before the back
    // pointer is overwritten, as removeDelegate ignores delegates that point elsewhere.
    if (delegate->keypadDispatcher_)
        delegate->keypadDispatcher_->removeDelegate(delegate);
    delegate->keypadDispatcher_ = this;
    auto entry = std::make_shared<Entry>();
    entry->delegate = delegate;
    delegates_.push_back(std::move(entry));
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (!delegate || delegate->keypadDispatcher_ != this)
        return;
    delegate->keypadDispatcher_ = nullptr;
    for (auto& e : delegates_)
        if (e->delegate == delegate)
            e->delegate = nullptr;
    std::erase_if(delegates_, [](const auto& e) { return !e->delegate; });
}

void KeypadDispatcher::removeAllDelegates() {
    for (auto& e : delegates_) {
        if (e->delegate)
            e->delegate->keypadDispatcher_ = nullptr;
        e->delegate = nullptr;
    }
    delegates_.clear();
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return delegate && delegate->keypadDispatcher_ == this;
}

bool KeypadDispatcher::dispatchKeyBack() {
    return dispatch(true);
}

bool KeypadDispatcher::dispatchKeyMenu() {
    return dispatch(false);
}

bool KeypadDispatcher::dispatch(bool back) {
    // A copy: the handlers open and close layers, which register and leave.
    const auto entries = delegates_;
    for (const auto& e : entries) {
        if (!e->delegate)
            continue;
        // A handler may drop the last reference to its own delegate, so a counted one is held
        // until its call returns.
        Ref* ref = dynamic_cast<Ref*>(e->delegate);
        RefPtr<Ref> keep(ref && ref->referenceCount() > 0 ? ref : nullptr);
        if (back)
            e->delegate->keyBackClicked();
        else
            e->delegate->keyMenuClicked();
    }
    // Judged by the copy, so the answer stays true when the handlers removed every delegate
    // meanwhile.
    return !entries.empty();
}

} // namespace zx

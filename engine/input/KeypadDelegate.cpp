/*
 * Default key handlers that do nothing, and a destructor that leaves no dangling pointer in the
 * dispatcher.
 */
#include "engine/input/KeypadDelegate.h"

#include "engine/input/KeypadDispatcher.h"

namespace zx {

KeypadDelegate::~KeypadDelegate() {
    if (keypadDispatcher_)
        keypadDispatcher_->removeDelegate(this);
}

void KeypadDelegate::keyBackClicked() {}
void KeypadDelegate::keyMenuClicked() {}

} // namespace zx

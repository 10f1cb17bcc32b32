#pragma once

#include <concepts>
#include <functional>

#include "engine/base/Ref.h"

namespace zx {

// A callback on a target in the classic form: `void (T::*)(Ref* sender)`,
// stored against the Ref base (menuSelector converts).
using SEL_MenuHandler = void (Ref::*)(Ref*);
// The callback of a menu item; the sender is the item.
using MenuCallback = std::function<void(Ref* sender)>;

template <typename C>
requires std::derived_from<C, Ref> SEL_MenuHandler menuSelector(void (C::*method)(Ref*)) {
    return static_cast<SEL_MenuHandler>(method);
}

// Binds a member function to its target. The target is observed, not owned
// (it is normally the layer that holds the menu, which outlives its items).
template <typename T, typename C>
requires std::derived_from<T, C> MenuCallback menuCallback(T* target, void (C::*method)(Ref*)) {
    if (!target || !method)
        return nullptr;
    C* self = target;
    return [self, method](Ref* sender) { (self->*method)(sender); };
}

} // namespace zx

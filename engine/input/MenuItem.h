#pragma once

#include <concepts>
#include <functional>

#include "engine/scene/Node.h"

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

// A button of a Menu: enabled or not, selected while a touch presses it, and
// activated (its callback called with the item as the sender) when the touch
// is released on it. Anchor (0.5, 0.5); opacity and colour cascade to its
// pictures and captions.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(MenuCallback callback);
    template <typename T, typename C>
    static MenuItem* create(T* target, void (C::*method)(Ref*)) {
        return create(menuCallback(target, method));
    }

    // Calls the callback when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    template <typename T, typename C>
    void setTarget(T* target, void (C::*method)(Ref*)) {
        callback_ = menuCallback(target, method);
    }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    // The item's box in its parent's space (its bounding box).
    Rect rect() const { return boundingBox(); }

protected:
    MenuItem();
    bool initWithCallback(MenuCallback callback);

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace zx

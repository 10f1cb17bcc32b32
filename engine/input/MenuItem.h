#pragma once

#include "engine/input/MenuCallback.h"
#include "engine/scene/Node.h"

namespace zx {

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

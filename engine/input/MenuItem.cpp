#include "engine/input/MenuItem.h"

namespace zx {

MenuItem* MenuItem::create() {
    return autoreleased(new MenuItem());
}

MenuItem* MenuItem::create(MenuCallback callback) {
    MenuItem* item = new MenuItem();
    item->initWithCallback(std::move(callback));
    return autoreleased(item);
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may remove this item (or its whole window); keep it alive
    // and the callback itself intact until it returns.
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

} // namespace zx

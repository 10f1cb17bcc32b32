#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/Layer.h"

namespace zx {

class MenuItem;

// Holds menu items and turns touches into taps on them. A targeted handler at
// priority -128 that swallows what it claims: it claims a touch only when the
// menu is visible and enabled, all its ancestors are visible, and the touch
// is on a visible, enabled item (the item's box in world space). Moving
// selects the item under the touch; releasing activates the item under the
// touch at that moment, if any. One touch at a time.
//
// Like every layer it has the design size and ignores its anchor for
// positioning; a new menu stands at the centre of the design area, as in the
// classic engine. Opacity and colour cascade to the items.
class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return create({first, static_cast<MenuItem*>(rest)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void registerWithTouchDispatcher() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Stacks the items around the menu's origin, in child order (the first
    // on top, or on the left), padding between them.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    // The visible, enabled item under a design-space point, or null.
    MenuItem* itemForLocation(const Point& location) const;
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

protected:
    Menu();
    bool initWithArray(const std::vector<MenuItem*>& items);

private:
    void releaseSelection();

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

} // namespace zx

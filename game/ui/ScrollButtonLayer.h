#pragma once

#include <string>

#include "engine/input/MenuItemSprite.h"
#include "engine/input/TouchDelegate.h"

namespace zx::game {

// A button that can sit in the content of a ScrollLayer and still tell a tap
// from a drag. It hears touches on its own (priority 0, not swallowing), so
// the scroll view under it hears the same touch: a touch that begins on the
// button presses it, and once it has moved more than kTapSlop units from
// where it began the press is cancelled for good and the list scrolls
// instead. The release is not tested against the button, so a tap whose
// finger slips just off the button still counts.
//
// Its pictures are anchored at the bottom-left corner, like the game's
// buttons, and it claims a touch only when a player could see it under the
// finger: visible through every ancestor, enabled, and inside the view of
// every scroll list around it (a row scrolled out of the view hides its
// buttons; they must not take taps meant for what is shown there).
//
// The callback may remove the very node that holds the button (a window
// rebuilding its rows, the map rebuilding its strip): the button forgets the
// touch before calling it and stays alive until the call returns.
class ScrollButtonLayer : public MenuItemSprite, public TouchDelegate {
public:
    static constexpr float kTapSlop = 10;
    static constexpr int kTouchPriority = 0;

    // Null when the button cannot be made; a picture that cannot be loaded
    // shows "blank.png" instead (logged).
    static ScrollButtonLayer* buttonWithFile(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, Ref* target,
                                             SEL_MenuHandler callback);
    template <typename T, typename C>
    static ScrollButtonLayer* buttonWithFile(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, T* target,
                                             void (C::*callback)(Ref*)) {
        return buttonWithFile(normal, selected, disabled, static_cast<Ref*>(target),
                              menuSelector(callback));
    }
    bool initWithFile(const std::string& normal, const std::string& selected,
                      const std::string& disabled, Ref* target, SEL_MenuHandler callback);

    // (0, 0, width, height) of the normal picture, in the button's own space.
    Rect rect() const;
    bool containsTouchLocation(const Touch* touch) const;
    bool isPressed() const { return pressed_; }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

protected:
    ScrollButtonLayer() = default;

private:
    // Seen by a player at that point: visible, and inside every scroll view.
    bool isSeenAt(Point location) const;

    Ref* target_ = nullptr; // observed
    SEL_MenuHandler callback_ = nullptr;
    bool pressed_ = false;
    Point start_;
};

} // namespace zx::game

#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace zx {
class Menu;
class Touch;
} // namespace zx

namespace zx::game {

// Makes the panel it is added to modal; every modal panel of the game carries
// one (the popup builders, the story pages and the pause panel add it).
//
// Touches: the guard is a swallowing targeted handler in front of every menu
// (priority Menu::kHandlerPriority - 1). The topmost guard on the running
// scene (the one drawn last, among those seen through their ancestors)
// claims every touch and hands it only to the menus of its own panel, so
// nothing under the panel hears it: not the scene's menus, not its scroll
// lists, not its all-touches handler, and not a menu built after the panel
// appeared. A panel opened under another modal one (a popup asked for while
// the pause panel shows) waits, untouchable, until the one above it closes.
//
// Flag: a popup guard (message popups, system menus, story pages) keeps
// GameHelper's bPopupOpen true while it is on stage: it sets it when it
// enters, and when it leaves the flag stays true only if another popup guard
// is still on the running scene. So the flag is true exactly while a popup
// shows, however the panel goes (its own button, the back key, a newer
// popup replacing it, the scene ending). The pause panel's guard is modal
// without being a popup; bPauseOpen stays with the pause panel's own code.
class ModalGuard final : public Layer {
public:
    enum class Kind { Popup, Panel };

    static ModalGuard* create(Kind kind = Kind::Popup) {
        return createInitialised<ModalGuard>(kind);
    }
    bool init() override;
    ~ModalGuard() override;

    Kind getKind() const { return kind_; }
    // This guard is the one that takes touches now.
    bool isTopmost() const;
    // Whether a popup guard is on the running scene.
    static bool AnyPopupShowing();

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

private:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    explicit ModalGuard(Kind kind);
    // The touch handed to a menu ends: the menu hears it last.
    void ReleaseTouch(Touch* touch, bool cancelled);

    Kind kind_;
    RefPtr<Touch> touch_; // the touch handed to a menu of the panel
    RefPtr<Menu> menu_;   // the menu that took it
};

} // namespace zx::game

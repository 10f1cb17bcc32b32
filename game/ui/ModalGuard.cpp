/*
 * Makes a panel modal by claiming touches ahead of the menus and passing them on to the menus of
 * the guard's own parent. Of several running guards, the visible one drawn last takes the touch.
 * One finger at a time is followed from began to ended or cancelled through touch_ and menu_.
 * Guards of kind Popup also keep GameHelper's bPopupOpen up to date as they enter and leave.
 */
#include "game/ui/ModalGuard.h"

#include <vector>

#include "engine/input/Menu.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "game/services/GameHelper.h"

namespace zx::game {
namespace {

// A node's own flag is not enough, because a hidden ancestor hides it too.
bool seenThroughAncestors(const Node* node) {
    for (const Node* p = node; p; p = p->getParent())
        if (!p->isVisible())
            return false;
    return true;
}

// The running guards of the running scene, in drawing order.
std::vector<ModalGuard*> runningGuards() {
    std::vector<ModalGuard*> guards;
    forEachInDrawingOrder(Director::getInstance()->getRunningScene(), [&](Node* n) {
        if (auto* guard = dynamic_cast<ModalGuard*>(n); guard && guard->isRunning())
            guards.push_back(guard);
    });
    return guards;
}

} // namespace

ModalGuard::ModalGuard(Kind kind) : kind_(kind) {}
ModalGuard::~ModalGuard() = default;

bool ModalGuard::init() {
    setTouchMode(TouchesMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

// Later guards in drawing order overwrite earlier ones: with A, B and a hidden C, the result is B.
// If none is visible, no guard is topmost.
bool ModalGuard::isTopmost() const {
    const ModalGuard* top = nullptr;
    for (ModalGuard* guard : runningGuards())
        if (seenThroughAncestors(guard))
            top = guard;
    return top == this;
}

// Counts running popups whether or not they are visible.
bool ModalGuard::AnyPopupShowing() {
    for (ModalGuard* guard : runningGuards())
        if (guard->kind_ == Kind::Popup)
            return true;
    return false;
}

void ModalGuard::onEnter() {
    Layer::onEnter();
    if (kind_ == Kind::Popup)
        GameHelper::CreateInstance()->bPopupOpen = true;
}

void ModalGuard::onExit() {
    touch_ = nullptr;
    menu_ = nullptr;
    Layer::onExit(); // no longer running: not counted below
    // Recomputed instead of cleared, because another popup may still be running beneath this one.
    if (kind_ == Kind::Popup)
        GameHelper::CreateInstance()->bPopupOpen = AnyPopupShowing();
}

void ModalGuard::registerWithTouchDispatcher() {
    // One priority step ahead of the menus, and swallowing, so a claimed touch does not reach them
    // directly.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, Menu::kHandlerPriority - 1, true);
}

bool ModalGuard::ccTouchBegan(Touch* touch) {
    if (!isTopmost())
        return false;
    // A second finger is swallowed too, but only one touch goes to a menu.
    if (touch_ || !getParent())
        return true;
    std::vector<Menu*> menus;
    forEachInDrawingOrder(getParent(), [&](Node* n) {
        if (auto* menu = dynamic_cast<Menu*>(n))
            menus.push_back(menu);
    });
    // The menu drawn last is the one on top.
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        // The first menu to accept gets the rest of this touch. If none does, the touch is still
        // swallowed below.
        if ((*it)->ccTouchBegan(touch)) {
            touch_ = touch;
            menu_ = *it;
            break;
        }
    }
    return true;
}

void ModalGuard::ccTouchMoved(Touch* touch) {
    if (touch == touch_ && menu_)
        menu_->ccTouchMoved(touch);
}

void ModalGuard::ccTouchEnded(Touch* touch) {
    ReleaseTouch(touch, false);
}

void ModalGuard::ccTouchCancelled(Touch* touch) {
    ReleaseTouch(touch, true);
}

void ModalGuard::ReleaseTouch(Touch* touch, bool cancelled) {
    // Drops the end of a second finger, which was swallowed but never forwarded.
    if (touch != touch_)
        return;
    // The item's action usually closes this very panel: forget the touch first.
    const RefPtr<Menu> menu = std::move(menu_);
    // The local RefPtr keeps the menu alive through the call below, even if its action removes the
    // panel.
    touch_ = nullptr;
    if (!menu)
        return;
    if (cancelled)
        menu->ccTouchCancelled(touch);
    else
        menu->ccTouchEnded(touch);
}

} // namespace zx::game

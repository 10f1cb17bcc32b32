/*
 * Lays out items and follows one touch from press to release. ccTouchBegan claims the touch and
 * sets tracking_, moves shift the selection, and the end, a cancel, leaving the scene or a new
 * registration go through releaseSelection, which clears both tracking_ and selectedItem_. While
 * tracking_ is set selectedItem_ may be null, when the touch has slid off the items, so the two
 * are tested separately.
 */
#include "engine/input/Menu.h"

#include "engine/input/MenuItem.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace zx {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    menu->initWithArray(items);
    return autoreleased(menu);
}

Menu::Menu() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    // Null items are skipped without using up a z value.
    for (MenuItem* item : items)
        if (item)
            addChild(item, z++);
    setTouchMode(TouchesMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    // A new registration holds no claims: forget a touch that was tracked.
    releaseSelection();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kHandlerPriority,
                                                                       true);
}

void Menu::onExit() {
    releaseSelection();
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Removing the pressed item ends the tracking too: later moves and the release of that touch
    // do nothing, even over another item.
    if (child && child == selectedItem_.get())
        releaseSelection();
    Layer::removeChild(child, cleanup);
}

void Menu::releaseSelection() {
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
    tracking_ = false;
}

MenuItem* Menu::itemForLocation(const Point& location) const {
    const AffineTransform toWorld = nodeToWorldTransform();
    // The first match in child order wins where boxes overlap. Boxes are in the menu's space, so
    // each is taken to world space before the test.
    for (const auto& child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child.get());
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        if (toWorld.applyToRect(item->boundingBox()).containsPoint(location))
            return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    if (tracking_ || !isVisible() || !enabled_)
        return false;
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible())
            return false;
    MenuItem* item = itemForLocation(touch->getLocation());
    if (!item)
        return false;
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (!tracking_)
        return;
    MenuItem* item = itemForLocation(touch->getLocation());
    // Also true when both are null, so items hear selected() and unselected() only on a change.
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (item)
        item->selected();
}

void Menu::ccTouchEnded(Touch* touch) {
    if (!tracking_)
        return;
    MenuItem* item = itemForLocation(touch->getLocation());
    // The hit is held before the selection lets go of its reference. Releasing first means the
    // callback finds the item unselected and the menu ready for a new touch.
    RefPtr<MenuItem> hit(item);
    releaseSelection();
    // The callback may rebuild the whole window, this menu included.
    RefPtr<Menu> keep(this);
    if (hit)
        hit->activate();
}

void Menu::ccTouchCancelled(Touch*) {
    releaseSelection();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    // Starts one padding short because the loop adds one per child. Heights 20 and 30 with padding
    // 5 give -5 + 25 + 35 = 55, so y starts at 27.5 and the centres land at 17.5 and -12.5. Hidden
    // children take up room as well.
    float height = -padding;
    for (const auto& c : children)
        height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (const auto& c : children) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    // The same sum from left to right: widths 40 and 60 with padding 10 give 110, x starts at -55,
    // and the centres land at -35 and 25.
    float width = -padding;
    for (const auto& c : children)
        width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& c : children) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace zx

/*
 * Shows one of up to three child pictures by toggling their visibility. Each setter puts a node in
 * its slot through replaceImage, then updateImagesVisibility picks the unpressed picture from the
 * enabled state. selected() overrides that pick until unselected() or another refresh brings it
 * back.
 */
#include "engine/input/MenuItemSprite.h"

namespace zx {
namespace {

constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisabledTag = 0x3;

} // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuCallback callback) {
    // The RefPtr holds the item during init, so the early return drops an item that failed.
    RefPtr<MenuItemSprite> item(new MenuItemSprite());
    if (!item->initWithNormalSprite(normal, selected, disabled, std::move(callback)))
        return nullptr;
    return autoreleased(item.get());
}

MenuItemSprite::MenuItemSprite() = default;

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          MenuCallback callback) {
    if (!normal)
        return false;
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Without this exit the same node would be added again and then removed, leaving the slot
    // pointing at a node that is no longer a child.
    if (slot == image)
        return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint({0, 0});
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Clearing the normal image leaves the last content size in place.
    if (normal_)
        setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!normal_)
        return;
    if (disabled_)
        disabled_->setVisible(false);
    if (selectedImage_) {
        normal_->setVisible(false);
        selectedImage_->setVisible(true);
    } else {
        normal_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Enabling an item that is already enabled changes nothing, so a pressed item keeps its
    // selected picture.
    if (isEnabled() != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

void MenuItemSprite::updateImagesVisibility() {
    const bool enabled = isEnabled();
    if (normal_)
        normal_->setVisible(enabled || !disabled_);
    // Hidden whether or not the item is pressed: setting an image during a press shows the
    // unpressed look until selected() runs again.
    if (selectedImage_)
        selectedImage_->setVisible(false);
    if (disabled_)
        disabled_->setVisible(!enabled);
}

} // namespace zx

#pragma once

#include "engine/input/MenuItem.h"

namespace zx {

// A menu item drawn by up to three image nodes (normal, selected, disabled),
// kept as its children at (0, 0) with anchor (0, 0). The content size is the
// normal image's. While pressed it shows the selected image (the normal one
// when there is none); when disabled, the disabled image (again falling back
// to the normal one).
class MenuItemSprite : public MenuItem {
public:
    // Null when normal is null.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  MenuCallback callback);
    template <typename T, typename C>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target,
                                  void (C::*method)(Ref*)) {
        return create(normal, selected, disabled, menuCallback(target, method));
    }
    template <typename T, typename C>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target,
                                  void (C::*method)(Ref*)) {
        return create(normal, selected, nullptr, menuCallback(target, method));
    }

    // For subclasses made with new: false when normal is null.
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    template <typename T, typename C>
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, T* target,
                              void (C::*method)(Ref*)) {
        return initWithNormalSprite(normal, selected, disabled, menuCallback(target, method));
    }

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    // Replacing an image removes the old one from the item.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite();

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    Node* normal_ = nullptr; // children, owned through the tree
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

} // namespace zx

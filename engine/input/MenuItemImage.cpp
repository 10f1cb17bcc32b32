/*
 * Builds a menu item from picture names, turning each into a sprite and handing the sprites to
 * initWithNormalSprite with the callback. The normal picture is required; an empty name leaves out
 * either of the others, but a name that is given and fails to load makes create return null.
 */
#include "engine/input/MenuItemImage.h"

#include "engine/display/Sprite.h"

namespace zx {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, MenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    // Held here so that a failed set-up frees the item on the early return.
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->initWithNormalImage(normal, selected, disabled, std::move(callback)))
        return nullptr;
    return autoreleased(item.get());
}

MenuItemImage::MenuItemImage() = default;

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, MenuCallback callback) {
    Sprite* normalSprite = Sprite::create(normal);
    if (!normalSprite)
        return false;
    Sprite* selectedSprite = nullptr;
    if (!selected.empty() && !(selectedSprite = Sprite::create(selected)))
        return false;
    Sprite* disabledSprite = nullptr;
    if (!disabled.empty() && !(disabledSprite = Sprite::create(disabled)))
        return false;
    setPictureName(normal);
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, std::move(callback));
}

} // namespace zx

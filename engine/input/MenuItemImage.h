#pragma once

#include <string>

#include "engine/input/MenuItemSprite.h"

namespace zx {

// A sprite menu item made from picture names. create returns null (and the
// sprite loader logs it) when the normal picture, or a selected or disabled
// picture that was named, cannot load, so callers can fall back to another
// picture. The item remembers its normal picture's name.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "");
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuCallback callback);
    template <typename T, typename C>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (C::*method)(Ref*)) {
        return create(normal, selected, "", menuCallback(target, method));
    }
    template <typename T, typename C>
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, T* target, void (C::*method)(Ref*)) {
        return create(normal, selected, disabled, menuCallback(target, method));
    }

    // For subclasses made with new: false when a named picture cannot load.
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, MenuCallback callback);

protected:
    MenuItemImage();
};

} // namespace zx

#pragma once

#include "engine/base/Value.h"

namespace zx::game {

// The first item of a catalogue list whose id field equals id, or null. The
// catalogues are short and searched in order, so the first match wins.
template <typename Item>
Item* FindCatalogueItem(const Array& list, int Item::*idField, int id) {
    for (Ref* object : list) {
        auto* item = dynamic_cast<Item*>(object);
        if (item && item->*idField == id)
            return item;
    }
    return nullptr;
}

} // namespace zx::game

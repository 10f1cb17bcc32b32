#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// The promoted titles of the maker, saved as a list. Its manager only loads
// it; nothing in the game changes the list.
class CrossPromoteData final : public Record {
public:
    explicit CrossPromoteData(std::string key);

    // CrossPromoteItem objects in saved order; never null. A saved text
    // without "arCrossList" reads as an empty list.
    RefPtr<Array> arCrossList;

    // CrossPromoteItem list -> promotion objects with the keys of
    // CrossPromoteItem::Fields, in list order.
    static Array* ArrayToDicForCrossPromoteItem(const Array* list);
    // Promotion objects -> new CrossPromoteItem list; missing keys take the
    // accessor fallbacks, elements that are not objects are skipped with a
    // log line, null gives an empty list.
    static Array* DicToArrayForCrossPromoteItem(const Array* array);

protected:
    void Fields(RecordFields& f) override;
};

} // namespace zx::game

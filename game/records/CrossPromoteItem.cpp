/*
 * Makes promotion items and names their saved keys. An item can be created with its values, or
 * created empty and then filled from a saved object through Fields.
 */
#include "game/records/CrossPromoteItem.h"

#include "game/records/RecordFields.h"

namespace zx::game {

CrossPromoteItem* CrossPromoteItem::create(std::string crossId, std::string url, bool enable,
                                           int showCount, int clickCount) {
    return autoreleased(
        new CrossPromoteItem(std::move(crossId), std::move(url), enable, showCount, clickCount));
}

CrossPromoteItem* CrossPromoteItem::create() {
    return create("", "", false, 0, 0);
}

void CrossPromoteItem::Fields(ItemFields& f) {
    // These key names are the saved format: after a rename, the value in an existing save would no
    // longer be found under its key.
    f.Text("cross_id", strCrossId);
    f.Text("url", strUrl);
    f.Bool("enable", bEnable);
    f.Int("show_count", nShowCount);
    f.Int("click_count", nClickCount);
}

CrossPromoteItem::CrossPromoteItem(std::string crossId, std::string url, bool enable, int showCount,
                                   int clickCount)
    : strCrossId(std::move(crossId)), strUrl(std::move(url)), bEnable(enable),
      nShowCount(showCount), nClickCount(clickCount) {}

} // namespace zx::game

#include "game/records/CrossPromoteItem.h"

namespace zx::game {

CrossPromoteItem* CrossPromoteItem::create(std::string crossId, std::string url, bool enable,
                                           int showCount, int clickCount) {
    return autoreleased(
        new CrossPromoteItem(std::move(crossId), std::move(url), enable, showCount, clickCount));
}

CrossPromoteItem::CrossPromoteItem(std::string crossId, std::string url, bool enable, int showCount,
                                   int clickCount)
    : strCrossId(std::move(crossId)), strUrl(std::move(url)), bEnable(enable),
      nShowCount(showCount), nClickCount(clickCount) {}

} // namespace zx::game

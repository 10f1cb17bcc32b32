#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace zx::game {

class ItemFields;

// One promoted title of the CrossPromote record.
class CrossPromoteItem final : public Ref {
public:
    static CrossPromoteItem* create(std::string crossId, std::string url, bool enable,
                                    int showCount, int clickCount);
    // An empty promotion, to be read from a saved promotion object.
    static CrossPromoteItem* create();

    // The keys of a saved promotion object, in the order they are written.
    void Fields(ItemFields& f);

    std::string strCrossId; // "cross_id"
    std::string strUrl;     // "url"
    bool bEnable;           // "enable"
    int nShowCount;         // "show_count"
    int nClickCount;        // "click_count"

private:
    CrossPromoteItem(std::string crossId, std::string url, bool enable, int showCount,
                     int clickCount);
};

} // namespace zx::game

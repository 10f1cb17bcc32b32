#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace zx::game {

// One promoted title of the CrossPromote record.
class CrossPromoteItem final : public Ref {
public:
    static CrossPromoteItem* create(std::string crossId, std::string url, bool enable,
                                    int showCount, int clickCount);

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

#pragma once

#include "game/records/Record.h"

namespace zx::game {

// Advertising settings and the offer-wall mission flag, owned by AdManager.
class AdData final : public Record {
public:
    explicit AdData(std::string key) : Record(std::move(key)) {}

    bool MissionComplete = false; // stored under a key without a type prefix
    int nKorAd = 0;
    int nFull = 0;
    int nVideo = 0;

protected:
    void Fields(RecordFields& f) override;
};

} // namespace zx::game

#pragma once

#include "game/records/Record.h"

namespace zx::game {

// The regenerating energy that opens the treasure chest, and a few bought
// upgrades stored with it. Owned by EnergyManager, which turns the counters
// into a charge over real time.
//
// Every save stamps the time and the seconds already counted, so the next
// launch or return to the foreground can credit exactly the time away.
class EnergyData final : public Record {
public:
    explicit EnergyData(std::string key) : Record(std::move(key)) {}

    int nEnergyMAX = 0;
    int nNowEnergy = 0;
    int nDelayTime = 0;  // seconds to regenerate one unit
    int nNowTimeSec = 0; // seconds already counted towards the next unit
    int nLastPrevTime = 0;
    int nLastPrevTimeSec = 0;
    bool bAdjustTime = false; // a shortened period after the clock went back
    int nAdjustDelayTime = 0;
    bool bRich1 = false;
    bool bRich2 = false;
    bool bRich3 = false;
    bool bHealTimeOne = false;
    int nMinusDelaySkill = 0;

protected:
    void Fields(RecordFields& f) override;
    void BeforeStore(Dictionary& dict) override;
};

} // namespace zx::game

#include "game/records/EnergyData.h"

#include "game/app/Commons.h"

namespace zx::game {

void EnergyData::Fields(RecordFields& f) {
    f.Int("nEnergyMAX", nEnergyMAX, 1);
    f.Int("nNowEnergy", nNowEnergy, 0);
    f.Int("nDelayTime", nDelayTime, 10800);
    f.Int("nNowTimeSec", nNowTimeSec, 0);
    // A fresh record counts its time away from the moment it was made.
    f.Int("nLastPrevTime", nLastPrevTime, NowSeconds());
    f.Int("nLastPrevTimeSec", nLastPrevTimeSec, 0);
    f.Bool("bAdjustTime", bAdjustTime, false);
    f.Int("nAdjustDelayTime", nAdjustDelayTime, 0);
    f.Bool("bRich1", bRich1, false);
    f.Bool("bRich2", bRich2, false);
    f.Bool("bRich3", bRich3, false);
    f.Bool("bHealTimeOne", bHealTimeOne, false);
    f.Int("nMinusDelaySkill", nMinusDelaySkill, 0);
}

// The regeneration measures the time away from this stamp, so it is taken at
// the moment of writing, in the fields as well as in the stored text.
void EnergyData::BeforeStore(Dictionary& dict) {
    nLastPrevTimeSec = nNowTimeSec;
    nLastPrevTime = NowSeconds();
    Commons::SetIntForDictionary("nLastPrevTimeSec", nLastPrevTimeSec, &dict);
    Commons::SetIntForDictionary("nLastPrevTime", nLastPrevTime, &dict);
}

} // namespace zx::game

/*
 * Ties the advertising fields to their saved keys and defaults.
 */
#include "game/records/AdData.h"

namespace zx::game {

void AdData::Fields(RecordFields& f) {
    f.Bool("MissionComplete", MissionComplete, false);
    f.Int("nKorAd", nKorAd, 0);
    // The default is 1, while a newly constructed object holds 0.
    f.Int("nFull", nFull, 1);
    f.Int("nVideo", nVideo, 1);
}

} // namespace zx::game

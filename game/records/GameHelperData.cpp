/*
 * Ties the play counters, guide flags and settings to their saved keys and defaults. The defaults
 * given here can differ from the member initialisers, so a loaded record need not match a newly
 * constructed one.
 */
#include "game/records/GameHelperData.h"

namespace zx::game {

void GameHelperData::Fields(RecordFields& f) {
    f.Int("nGameCount", nGameCount, 0);
    f.Bool("bDailyGift", bDailyGift, false);
    f.Int("nDay", nDay, 0);
    f.Bool("bReview", bReview, false);
    f.Int("nDayCount", nDayCount, 0);
    f.Int("nSocialCount", nSocialCount, 0);
    f.Int("nScore", nScore, 0);
    f.Int("nLastPercent", nLastPercent, 0);
    f.Bool("bFbLike", bFbLike, false);
    // Defaults to true, unlike the other flags.
    f.Bool("bFirstSkill", bFirstSkill, true);
    f.Bool("bGuide1", bGuide1, false);
    f.Bool("bBuyHardcore", bBuyHardcore, false);
    f.Bool("bUpdateStage", bUpdateStage, false);
    f.Bool("bSkillGuide", bSkillGuide, false);
    f.Bool("bFirstKey", bFirstKey, false);
    // This and nWingModeCnt default to 1 instead of 0.
    f.Int("nDogModeCnt", nDogModeCnt, 1);
    f.Bool("bGodMumti", bGodMumti, false);
    f.Int("nWingModeCnt", nWingModeCnt, 1);
    f.Bool("bLostZombie", bLostZombie, false);
}

} // namespace zx::game

#pragma once

#include "game/records/Record.h"

namespace zx::game {

// Play counters, one-time guide flags and settings, reached through the
// GameHelper singleton.
class GameHelperData final : public Record {
public:
    explicit GameHelperData(std::string key) : Record(std::move(key)) {}

    int nGameCount = 0;
    bool bDailyGift = false;
    int nDay = 0; // MMdd of the last daily check
    bool bReview = false;
    int nDayCount = 0;
    int nSocialCount = 0;
    int nScore = 0;
    int nLastPercent = 0;
    bool bFbLike = false; // sound muted
    bool bFirstSkill = false;
    bool bGuide1 = false;
    bool bBuyHardcore = false;
    bool bUpdateStage = false;
    bool bSkillGuide = false;
    bool bFirstKey = false;
    int nDogModeCnt = 0;
    bool bGodMumti = false;
    int nWingModeCnt = 0;
    bool bLostZombie = false;

protected:
    void Fields(RecordFields& f) override;
};

} // namespace zx::game

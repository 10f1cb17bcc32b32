/*
 * Keeps the state of one run in a single shared object and answers from it, and from the stage and
 * weapon managers, what the score is, whether the boss falls and which zombie comes next.
 * InitManager has to run before each run, because the object outlives it. These methods never
 * raise nBossHit; callers do, then ask FullBossTouch, which is not a plain query: a yes clears the
 * count and switches nBossKind.
 */
#include "game/play/GameLogicManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/play/RunRandom.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/StageManager.h"

namespace zx::game {

GameLogicManager* GameLogicManager::CreateInstance() {
    static GameLogicManager* instance = new GameLogicManager();
    return instance;
}

void GameLogicManager::InitManager() {
    nBossKind = TimeRandomMod(2) + 1;
    nBossHit = 0;
    bNewRecord = false;
    dScore = 0;
    nPlaySec = 0;
    fZombieSpeed = 1.0f;
    bMagicReady = true;
    bHealAngelBusy = false;
    bAttackAngelBusy = false;
    nHealAngelBuy = 1;
    nAttackAngelBuy = 1;
    dRunCoin = 0;
    // No hit count or need equals -1, so the first FullBossTouch of a run always logs.
    loggedHit_ = -1;
    loggedNeed_ = -1;
}

int GameLogicManager::GetScore() const {
    // std::clamp would let a NaN through, and casting that to int is undefined.
    if (std::isnan(dScore))
        return 0;
    return static_cast<int>(std::clamp(dScore, double(INT_MIN), double(INT_MAX)));
}

bool GameLogicManager::FullBossTouch() {
    const int weapon = HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon;
    const int stage = StageManager::CreateInstance()->GetStageData().nSelectStage;
    // A restored weapon number far outside the table must not overflow.
    const long long distance = std::llabs(static_cast<long long>(weapon) - 6);
    const int need =
        static_cast<int>(std::min<long long>(distance + (stage == 9 ? 4 : 1), INT_MAX));
    // Each boss hit asks, often many in a frame with the same count: a line
    // is written when the count or the need has changed since the last one.
    if (nBossHit != loggedHit_ || need != loggedNeed_) {
        ZX_LOGI("FullBossTouch: %d %d", nBossHit, need);
        loggedHit_ = nBossHit;
        loggedNeed_ = need;
    }
    if (nBossHit < need)
        return false;
    nBossHit = 0;
    nBossKind = nBossKind == 1 ? 2 : 1;
    return true;
}

int GameLogicManager::GetMonsterType() const {
    const int stage = StageManager::CreateInstance()->GetStageData().nSelectStage;
    switch (stage) {
    case 6:
        return 1;
    case 7:
        return Commons::GetRandom(false, 2);
    case 8: {
        if (Commons::GetLanguage() == "ko")
            return Commons::GetRandom(false, 8);
        // A first draw of 1 is replaced by a second draw, so r + 4 never yields 5; a draw of 2
        // gives 6.
        const int r = Commons::GetRandom(false, 4);
        return r == 1 ? Commons::GetRandom(false, 5) : r + 4;
    }
    default:
        return Commons::GetRandom(false, 4);
    }
}

} // namespace zx::game

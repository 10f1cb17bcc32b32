#pragma once

namespace zx::game {

// The state of the current run that layers outside the play scene read: the
// story layer's end-of-run page (score, run coins, record badge), the
// treasure window's angel prices and busy flags, the skill objects' zombie
// speed. It outlives the play scene, so the last run's values stay readable
// until the next run's set-up resets them.
class GameLogicManager final {
public:
    static GameLogicManager* CreateInstance();

    // Every field back to its start value; runs at the start of each run.
    void InitManager();

    // The run's kills as a whole number (saturating: a score is never so
    // large, but a double beyond int must not become undefined arithmetic).
    int GetScore() const;
    // Whether the hits counted on the boss kill it: the weapon number w needs
    // |w - 6| + 1 counted hits (|w - 6| + 4 on stage 9). A kill resets the
    // count and turns the boss picture set over for the next boss.
    bool FullBossTouch();
    // The kind number of the next regular zombie of the selected stage.
    int GetMonsterType() const;

    int nBossKind = 1;
    int nBossHit = 0;
    bool bNewRecord = false;
    double dScore = 0;
    int nPlaySec = 0;
    float fZombieSpeed = 1.0f;
    bool bMagicReady = true;
    bool bHealAngelBusy = false;
    bool bAttackAngelBusy = false;
    int nHealAngelBuy = 1;
    int nAttackAngelBuy = 1;
    double dRunCoin = 0;

    GameLogicManager(const GameLogicManager&) = delete;
    GameLogicManager& operator=(const GameLogicManager&) = delete;

private:
    GameLogicManager() = default;

    // The values of the last "FullBossTouch" log line.
    int loggedHit_ = -1;
    int loggedNeed_ = -1;
};

} // namespace zx::game

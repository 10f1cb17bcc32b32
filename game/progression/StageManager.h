#pragma once

#include <memory>

#include "game/records/StageData.h"

namespace zx::game {

class StageItem;

// The stages of the map with their open flags and kill records, and the
// stage chosen on the map. Scores are kill counts kept as doubles: the best
// is the most kills in one run of the stage, the total the kills of all runs.
class StageManager final {
public:
    static StageManager* CreateInstance();

    // A fresh record with key "Stage", loaded and merged with the stage table.
    void InitManager();
    // Before InitManager an unloaded record.
    StageData& GetStageData() const { return *data_; }

    // The first stage with that id, or null.
    StageItem* GetStageItem(int id) const;
    // Adds a run's kills to the stage's total; true when they beat its best
    // (which they then become). False, and nothing changed, for a stage that
    // is not in the list or kills that are not a number.
    bool SetStageRecord(int id, double kills);
    double GetTotalZombieKill() const;

    // The zombie bible's roster, built from the stage list each time: every
    // stage but the last, bosses first, then its regular zombies.
    Array* GetZombieList() const;

    StageManager(const StageManager&) = delete;
    StageManager& operator=(const StageManager&) = delete;

private:
    StageManager();
    std::unique_ptr<StageData> data_;
};

} // namespace zx::game

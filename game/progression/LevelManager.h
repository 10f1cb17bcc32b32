#pragma once

#include <memory>

#include "game/records/LevelData.h"

namespace zx::game {

// The saved hero level and its catalogue from data/level.xml. Loaded,
// saved and copied by the cloud save; nothing else changes it.
class LevelManager final {
public:
    static LevelManager* CreateInstance();

    // A fresh record with key "Level", loaded (which reads the level file).
    void InitManager();
    // Before InitManager an unloaded record, empty catalogue.
    LevelData& GetLevelData() const { return *data_; }
    Array* GetLevelList() const { return data_->arLevelList; }

    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

private:
    LevelManager();
    std::unique_ptr<LevelData> data_;
};

} // namespace zx::game

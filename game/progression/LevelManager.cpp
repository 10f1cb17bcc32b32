/*
 * Keeps one shared level record; InitManager replaces and loads it, so references from
 * GetLevelData must be fetched again afterwards.
 */
#include "game/progression/LevelManager.h"

#include "game/records/RecordKeys.h"

namespace zx::game {

LevelManager* LevelManager::CreateInstance() {
    static LevelManager* instance = new LevelManager();
    return instance;
}

LevelManager::LevelManager() : data_(std::make_unique<LevelData>(kKeyLevel)) {}

void LevelManager::InitManager() {
    data_ = std::make_unique<LevelData>(kKeyLevel);
    data_->LoadData();
}

} // namespace zx::game

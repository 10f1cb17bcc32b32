/*
 * Holds the process's single CrossPromoteData record, created unloaded on first use and replaced
 * by a freshly loaded one whenever InitManager runs.
 */
#include "game/services/CrossPromoteManager.h"

#include "game/records/RecordKeys.h"

namespace zx::game {

CrossPromoteManager* CrossPromoteManager::CreateInstance() {
    static CrossPromoteManager* instance = new CrossPromoteManager();
    return instance;
}

CrossPromoteManager::CrossPromoteManager()
    : data_(std::make_unique<CrossPromoteData>(kKeyCrossPromote)) {}

void CrossPromoteManager::InitManager() {
    data_ = std::make_unique<CrossPromoteData>(kKeyCrossPromote);
    data_->LoadData();
}

} // namespace zx::game

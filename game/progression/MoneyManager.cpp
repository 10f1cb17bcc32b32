/*
 * Holds the money record for the whole process and spends its keys. UseKey changes the record in
 * memory only and does not save it.
 */
#include "game/progression/MoneyManager.h"

#include "engine/base/Log.h"
#include "game/records/RecordKeys.h"

namespace zx::game {

MoneyManager* MoneyManager::CreateInstance() {
    static MoneyManager* instance = new MoneyManager();
    return instance;
}

MoneyManager::MoneyManager() : data_(std::make_unique<MoneyData>(kKeyMoney)) {}

void MoneyManager::InitManager() {
    // The old record is destroyed here, so a reference taken earlier from GetMoneyData no longer
    // holds.
    data_ = std::make_unique<MoneyData>(kKeyMoney);
    data_->LoadData();
}

bool MoneyManager::UseKey(int n) {
    if (n < 0) {
        ZX_LOGW("Money: refused to spend %d keys", n);
        return false;
    }
    if (data_->nKey < n)
        return false;
    data_->nKey -= n;
    return true;
}

} // namespace zx::game

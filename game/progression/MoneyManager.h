#pragma once

#include <memory>

#include "game/records/MoneyData.h"

namespace zx::game {

// The wallet's owner. The shops, counters and rewards read and change the
// record's fields directly; keys are spent through UseKey.
class MoneyManager final {
public:
    static MoneyManager* CreateInstance();

    // A fresh record with key "Money", loaded.
    void InitManager();
    // Before InitManager an unloaded record.
    MoneyData& GetMoneyData() const { return *data_; }

    // False (nothing spent) when there are fewer than n keys or n is
    // negative; otherwise spends n keys.
    bool UseKey(int n);

    MoneyManager(const MoneyManager&) = delete;
    MoneyManager& operator=(const MoneyManager&) = delete;

private:
    MoneyManager();
    std::unique_ptr<MoneyData> data_;
};

} // namespace zx::game

#pragma once

#include "game/records/Record.h"

namespace zx::game {

// The wallet: coins (a double, shown without fraction), cash and keys. Owned
// by MoneyManager; the shops and rewards change the fields directly.
class MoneyData final : public Record {
public:
    explicit MoneyData(std::string key) : Record(std::move(key)) {}

    double nCoin = 0;
    int nCash = 0; // exactly 5000 while the hard-core mode is on
    int nKey = 0;

protected:
    void Fields(RecordFields& f) override;
    // A negative key count (a damaged text, or one without "nKey") reads as 0.
    void AfterRead() override;
};

} // namespace zx::game

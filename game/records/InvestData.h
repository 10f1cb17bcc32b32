#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// The highest investment owned and the fixed investment catalogue, built
// anew at every load. Owned by InvestManager.
class InvestData final : public Record {
public:
    explicit InvestData(std::string key);

    int nNowInvest = 0;
    RefPtr<Array> arInvestList; // InvestItem objects by id; never null

    // The fixed investment table, in id order (the name is not used).
    static Array* LoadDataFromXML(const std::string& name);

protected:
    void Fields(RecordFields& f) override;
    void AfterLoad() override;
};

} // namespace zx::game

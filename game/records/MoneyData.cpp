/*
 * Lists the wallet's saved values with their first-launch amounts and repairs the key count after
 * each read.
 */
#include "game/records/MoneyData.h"

#include "engine/base/Log.h"

namespace zx::game {

void MoneyData::Fields(RecordFields& f) {
    f.Double("nCoin", nCoin, 0);
    f.Int("nCash", nCash, 5);
    f.Int("nKey", nKey, 3);
}

void MoneyData::AfterRead() {
    if (nKey < 0) {
        ZX_LOGW("Money: key count %d repaired to 0", nKey);
        // Only the field changes; the dictionary keeps the negative count until the next
        // DataToDic.
        nKey = 0;
    }
}

} // namespace zx::game

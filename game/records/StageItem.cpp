/*
 * Builds the record of one stage, and names to a field visitor the four values that belong to a
 * saved stage object.
 */
#include "game/records/StageItem.h"

#include "game/records/RecordFields.h"

namespace zx::game {

StageItem* StageItem::create(int stageId, int keyPrice, int secondNum, double bestScore,
                             double totalScore, bool isOpen) {
    return autoreleased(new StageItem(stageId, keyPrice, secondNum, bestScore, totalScore, isOpen));
}

StageItem* StageItem::create() {
    return create(0, 0, 0, 0, 0, false);
}

// The key price and second number are not visited, so a stage made by the empty create keeps 0 in
// both until they are set directly.
void StageItem::Fields(ItemFields& f) {
    f.Int("stage_id", nStageId);
    f.Bool("is_open", bIsOpen);
    f.Double("best_score", dBestScore);
    f.Double("total_score", dTotalScore);
}

StageItem::StageItem(int stageId, int keyPrice, int secondNum, double bestScore, double totalScore,
                     bool isOpen)
    : nStageId(stageId), nKeyPrice(keyPrice), nSecondNum(secondNum), dBestScore(bestScore),
      dTotalScore(totalScore), bIsOpen(isOpen) {}

} // namespace zx::game

#include "game/records/StageItem.h"

namespace zx::game {

StageItem* StageItem::create(int stageId, int keyPrice, int secondNum, double bestScore,
                             double totalScore, bool isOpen) {
    return autoreleased(new StageItem(stageId, keyPrice, secondNum, bestScore, totalScore, isOpen));
}

StageItem::StageItem(int stageId, int keyPrice, int secondNum, double bestScore, double totalScore,
                     bool isOpen)
    : nStageId(stageId), nKeyPrice(keyPrice), nSecondNum(secondNum), dBestScore(bestScore),
      dTotalScore(totalScore), bIsOpen(isOpen) {}

} // namespace zx::game

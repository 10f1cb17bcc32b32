#pragma once

#include "engine/base/Ref.h"

namespace zx::game {

class ItemFields;

// One stage of the map: the fixed key price and second catalogue number from
// the stage table, and the player's saved results (kill counts as doubles)
// and open flag.
class StageItem final : public Ref {
public:
    static StageItem* create(int stageId, int keyPrice, int secondNum, double bestScore,
                             double totalScore, bool isOpen);
    // A closed stage with nothing set, to be read from a saved stage object.
    static StageItem* create();

    // The keys of a saved stage object, in the order they are written. The
    // key price and second number come from the stage table, not the save.
    void Fields(ItemFields& f);

    int nStageId;       // "stage_id"
    int nKeyPrice;      // keys to open it on the map
    int nSecondNum;     // kept from the table; nothing reads it
    double dBestScore;  // "best_score": most kills in one run
    double dTotalScore; // "total_score": kills of all runs
    bool bIsOpen;       // "is_open"

private:
    StageItem(int stageId, int keyPrice, int secondNum, double bestScore, double totalScore,
              bool isOpen);
};

} // namespace zx::game

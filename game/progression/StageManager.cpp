/*
 * Keeps the stage record behind one process-wide object: it finds stages by id, books the kills of
 * a run, sums the totals and derives the zombie roster from the stage list. InitManager swaps in a
 * new record, so references from GetStageData must not be kept across it. Booked kills change the
 * record in memory; nothing here saves them.
 */
#include "game/progression/StageManager.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/progression/ZombieItem.h"
#include "game/records/CatalogueLookup.h"
#include "game/records/RecordKeys.h"
#include "game/records/StageItem.h"

namespace zx::game {

StageManager* StageManager::CreateInstance() {
    static StageManager* instance = new StageManager();
    return instance;
}

StageManager::StageManager() : data_(std::make_unique<StageData>(kKeyStage)) {}

void StageManager::InitManager() {
    data_ = std::make_unique<StageData>(kKeyStage);
    data_->LoadData();
}

StageItem* StageManager::GetStageItem(int id) const {
    return FindCatalogueItem(*data_->arStageList, &StageItem::nStageId, id);
}

bool StageManager::SetStageRecord(int id, double kills) {
    StageItem* item = GetStageItem(id);
    if (!item)
        return false;
    // Checked before either score changes: a NaN or infinity added to the running total would
    // never leave it.
    if (!std::isfinite(kills)) {
        ZX_LOGW("Stage %d: kill count that is not a number ignored", id);
        return false;
    }
    item->dTotalScore += kills;
    // The total has grown either way. With a best of 30, a run of 30 returns false and a run of 31
    // becomes the new best.
    if (kills > item->dBestScore) {
        item->dBestScore = kills;
        return true;
    }
    return false;
}

double StageManager::GetTotalZombieKill() const {
    double total = 0;
    for (Ref* object : *data_->arStageList)
        total += static_cast<StageItem*>(object)->dTotalScore;
    return total;
}

Array* StageManager::GetZombieList() const {
    Array* roster = Array::create();
    // The loop below compares i + 1 with the count, because count() - 1 would wrap round on an
    // empty list.
    const Array& stages = *data_->arStageList;
    // The last stage of the list is the one still to come: it has no roster.
    for (std::size_t i = 0; i + 1 < stages.count(); ++i) {
        const auto* stage = static_cast<StageItem*>(stages.objectAt(i));
        const int id = stage->nStageId;
        const std::string s = Commons::IntToString(id);
        // Stages 7 and 8 have no bosses. Elsewhere there are two, so stage 3 gives "s3_bzombie1"
        // and "s3_bzombie2".
        if (id != 7 && id != 8) {
            for (int index = 1; index <= 2; ++index) {
                const std::string n = Commons::IntToString(index);
                roster->addObject(
                    ZombieItem::create(id, index, ZombieItem::kBig, "s" + s + "_bzombie" + n,
                                       "S" + s + "_Big_jombie0" + n + "_1.png", stage->bIsOpen));
            }
        }
        // Stage 6 ends up with three entries (two bosses, one regular), stage 7 with two, stage 8
        // with eight and any other stage with six.
        int regulars = id == 8 ? 8 : 4;
        if (id == 6)
            regulars = 1;
        else if (id == 7)
            regulars = 2;
        for (int index = 1; index <= regulars; ++index) {
            const std::string n = Commons::IntToString(index);
            roster->addObject(
                ZombieItem::create(id, index, ZombieItem::kRegular, "s" + s + "_zombie" + n,
                                   "S" + s + "_jombie0" + n + "_01.png", stage->bIsOpen));
        }
    }
    return roster;
}

} // namespace zx::game

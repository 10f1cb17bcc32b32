#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// The stages of the map with the player's results, and the stage chosen on
// the map. The saved list is merged with the fixed stage table at every load:
// saved open flags and scores stay, prices come from the table, and stages
// the table gained since the save are appended. Owned by StageManager.
class StageData final : public Record {
public:
    explicit StageData(std::string key);

    // StageItem objects in saved order; never null. A saved text without
    // "arStageList" (damaged or foreign) reads as an empty list, which the
    // merge then fills from the table.
    RefPtr<Array> arStageList;
    int nSelectStage = 0;

    // The fixed stage table, in stage order (the name is not used).
    static Array* LoadDataFromXML(const std::string& name);
    // Merges the fixed table into arStageList.
    void CreateStageList();

    // StageItem list -> stage objects with the keys of StageItem::Fields, in
    // list order.
    static Array* ArrayToDicForStageItem(const Array* list);
    // Stage objects -> new StageItem list (key price and second number 0
    // until the merge fills them). Missing keys take the accessor fallbacks;
    // elements that are not objects are skipped with a log line. Null gives
    // an empty list.
    static Array* DicToArrayForStageItem(const Array* array);

protected:
    void Fields(RecordFields& f) override;
    void AfterLoad() override;
};

} // namespace zx::game

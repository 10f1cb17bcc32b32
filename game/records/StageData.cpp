/*
 * Saves the chosen stage and the player's stage list, and completes that list from a table in code
 * after loading. Reading first yields items without price or second number; CreateStageList then
 * matches them to the table by stage id, fills in both values and appends the stages that were not
 * found. The two static converters give the same list format to callers without a record.
 */
#include "game/records/StageData.h"

#include "game/records/RecordKeys.h"
#include "game/records/StageItem.h"

namespace zx::game {
namespace {

constexpr const char* kStageList = "arStageList";

} // namespace

StageData::StageData(std::string key) : Record(std::move(key)), arStageList(Array::create()) {}

// "nSelectStage" comes first: stored texts have always had it there.
void StageData::Fields(RecordFields& f) {
    f.Int("nSelectStage", nSelectStage, 1);
    f.List<StageItem>(kStageList, arStageList);
}

void StageData::AfterLoad() {
    // A first launch stores an empty list, so this merge adds all ten stages in memory; they reach
    // the store with the next SaveData.
    CreateStageList();
}

Array* StageData::LoadDataFromXML(const std::string&) {
    struct Row {
        int stageId;
        int keyPrice;
        int secondNum;
        bool open;
    };
    static constexpr Row kStages[] = {
        {1, 0, 0, true},    {2, 20, 0, false},   {3, 40, 0, false},  {4, 60, 0, false},
        {5, 70, 0, false},  {6, 80, 0, false},   {7, 100, 0, false}, {8, 15, 0, false},
        {9, 120, 0, false}, {10, 0, 100, false},
    };
    Array* list = Array::create();
    for (const Row& r : kStages)
        list->addObject(StageItem::create(r.stageId, r.keyPrice, r.secondNum, 0, 0, r.open));
    return list;
}

void StageData::CreateStageList() {
    RefPtr<Array> table = LoadDataFromXML("stage");
    if (!arStageList)
        arStageList = Array::create();
    for (Ref* object : *table) {
        auto* fixed = static_cast<StageItem*>(object);
        StageItem* saved = nullptr;
        // The first item with the id wins, so a duplicate further on would not get its price
        // filled in. Saved stages that the table lacks stay in the list.
        for (Ref* o : *arStageList) {
            auto* item = static_cast<StageItem*>(o);
            if (item->nStageId == fixed->nStageId) {
                saved = item;
                break;
            }
        }
        if (saved) {
            // Saved stage 8, for example, comes out of reading with key price 0 and gets 15 here.
            saved->nKeyPrice = fixed->nKeyPrice;
            saved->nSecondNum = fixed->nSecondNum;
        } else {
            arStageList->addObject(fixed);
        }
    }
}

Array* StageData::ArrayToDicForStageItem(const Array* list) {
    return RecordFields::ItemsToArray<StageItem>(list);
}

Array* StageData::DicToArrayForStageItem(const Array* array) {
    return RecordFields::ArrayToItems<StageItem>(array, kKeyStage, kStageList);
}

} // namespace zx::game

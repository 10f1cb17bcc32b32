#include "game/records/StageData.h"

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/records/StageItem.h"

namespace zx::game {
namespace {

constexpr const char* kStageList = "arStageList";

} // namespace

StageData::StageData(std::string key) : Record(std::move(key)), arStageList(Array::create()) {}

void StageData::Fields(RecordFields& f) {
    f.Int("nSelectStage", nSelectStage, 1);
}

void StageData::DefaultExtras(Dictionary& dict) {
    Commons::SetArrayForDictionary(kStageList, Array::create(), &dict);
}

void StageData::ReadExtras(const Dictionary& dict) {
    arStageList = DicToArrayForStageItem(Commons::GetArrayFromDictionary(kStageList, &dict));
}

void StageData::WriteExtras(Dictionary& dict) {
    Commons::SetArrayForDictionary(kStageList, ArrayToDicForStageItem(arStageList), &dict);
}

void StageData::AfterLoad() {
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
        for (Ref* o : *arStageList) {
            auto* item = static_cast<StageItem*>(o);
            if (item->nStageId == fixed->nStageId) {
                saved = item;
                break;
            }
        }
        if (saved) {
            saved->nKeyPrice = fixed->nKeyPrice;
            saved->nSecondNum = fixed->nSecondNum;
        } else {
            arStageList->addObject(fixed);
        }
    }
}

Array* StageData::ArrayToDicForStageItem(const Array* list) {
    Array* out = Array::create();
    if (!list)
        return out;
    for (Ref* object : *list) {
        auto* item = dynamic_cast<StageItem*>(object);
        if (!item)
            continue;
        Dictionary* d = Dictionary::create();
        Commons::SetIntForDictionary("stage_id", item->nStageId, d);
        Commons::SetBoolForDictionary("is_open", item->bIsOpen, d);
        Commons::SetDoubleForDictionary("best_score", item->dBestScore, d);
        Commons::SetDoubleForDictionary("total_score", item->dTotalScore, d);
        out->addObject(d);
    }
    return out;
}

Array* StageData::DicToArrayForStageItem(const Array* array) {
    Array* list = Array::create();
    if (!array) {
        ZX_LOGW("Stage: no saved stage list; starting from the stage table");
        return list;
    }
    for (Ref* object : *array) {
        auto* d = dynamic_cast<Dictionary*>(object);
        if (!d) {
            ZX_LOGW("Stage: a saved stage that is not an object was skipped");
            continue;
        }
        list->addObject(StageItem::create(Commons::GetIntFromDictionary("stage_id", d), 0, 0,
                                          Commons::GetDoubleFromDictionary("best_score", d),
                                          Commons::GetDoubleFromDictionary("total_score", d),
                                          Commons::GetBoolFromDictionary("is_open", d)));
    }
    return list;
}

bool StageData::ExtrasFit(const Dictionary& dict) const {
    return RecordFields::ListFits(dict, kStageList, {"stage_id"}, {"best_score", "total_score"});
}

} // namespace zx::game

#include "game/records/CrossPromoteData.h"

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/records/CrossPromoteItem.h"

namespace zx::game {
namespace {

constexpr const char* kCrossList = "arCrossList";

} // namespace

CrossPromoteData::CrossPromoteData(std::string key)
    : Record(std::move(key)), arCrossList(Array::create()) {}

void CrossPromoteData::Fields(RecordFields&) {}

void CrossPromoteData::DefaultExtras(Dictionary& dict) {
    Commons::SetArrayForDictionary(kCrossList, Array::create(), &dict);
}

void CrossPromoteData::ReadExtras(const Dictionary& dict) {
    arCrossList = DicToArrayForCrossPromoteItem(Commons::GetArrayFromDictionary(kCrossList, &dict));
}

void CrossPromoteData::WriteExtras(Dictionary& dict) {
    Commons::SetArrayForDictionary(kCrossList, ArrayToDicForCrossPromoteItem(arCrossList), &dict);
}

Array* CrossPromoteData::ArrayToDicForCrossPromoteItem(const Array* list) {
    Array* out = Array::create();
    if (!list)
        return out;
    for (Ref* object : *list) {
        auto* item = dynamic_cast<CrossPromoteItem*>(object);
        if (!item)
            continue;
        Dictionary* d = Dictionary::create();
        Commons::SetStringForDictionary("cross_id", item->strCrossId, d);
        Commons::SetStringForDictionary("url", item->strUrl, d);
        Commons::SetBoolForDictionary("enable", item->bEnable, d);
        Commons::SetIntForDictionary("show_count", item->nShowCount, d);
        Commons::SetIntForDictionary("click_count", item->nClickCount, d);
        out->addObject(d);
    }
    return out;
}

Array* CrossPromoteData::DicToArrayForCrossPromoteItem(const Array* array) {
    Array* list = Array::create();
    if (!array) {
        ZX_LOGW("CrossPromote: no saved promotion list; starting empty");
        return list;
    }
    for (Ref* object : *array) {
        auto* d = dynamic_cast<Dictionary*>(object);
        if (!d) {
            ZX_LOGW("CrossPromote: a saved promotion that is not an object was skipped");
            continue;
        }
        list->addObject(CrossPromoteItem::create(Commons::GetStringFromDictionary("cross_id", d),
                                                 Commons::GetStringFromDictionary("url", d),
                                                 Commons::GetBoolFromDictionary("enable", d),
                                                 Commons::GetIntFromDictionary("show_count", d),
                                                 Commons::GetIntFromDictionary("click_count", d)));
    }
    return list;
}

bool CrossPromoteData::ExtrasFit(const Dictionary& dict) const {
    return RecordFields::ListFits(dict, kCrossList, {"show_count", "click_count"}, {});
}

} // namespace zx::game

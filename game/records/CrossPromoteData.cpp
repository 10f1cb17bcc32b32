/*
 * Ties the promotion list to its saved key and converts it in both directions. The record and the
 * two static helpers all work through CrossPromoteItem, so its Fields decides the format for each
 * of them.
 */
#include "game/records/CrossPromoteData.h"

#include "game/records/CrossPromoteItem.h"
#include "game/records/RecordKeys.h"

namespace zx::game {
namespace {

constexpr const char* kCrossList = "arCrossList";

} // namespace

// Starting with an empty array keeps arCrossList non-null before any load.
CrossPromoteData::CrossPromoteData(std::string key)
    : Record(std::move(key)), arCrossList(Array::create()) {}

void CrossPromoteData::Fields(RecordFields& f) {
    f.List<CrossPromoteItem>(kCrossList, arCrossList);
}

Array* CrossPromoteData::ArrayToDicForCrossPromoteItem(const Array* list) {
    return RecordFields::ItemsToArray<CrossPromoteItem>(list);
}

Array* CrossPromoteData::DicToArrayForCrossPromoteItem(const Array* array) {
    return RecordFields::ArrayToItems<CrossPromoteItem>(array, kKeyCrossPromote, kCrossList);
}

} // namespace zx::game

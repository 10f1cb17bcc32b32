/*
 * Keeps the investment number in the save and its prices and effects in code, so neither price nor
 * effect is ever read from stored text.
 */
#include "game/records/InvestData.h"

#include "game/records/InvestItem.h"

namespace zx::game {

InvestData::InvestData(std::string key) : Record(std::move(key)), arInvestList(Array::create()) {}

void InvestData::Fields(RecordFields& f) {
    f.Int("nNowInvest", nNowInvest, 1);
}

void InvestData::AfterLoad() {
    arInvestList = LoadDataFromXML("Invest");
}

Array* InvestData::LoadDataFromXML(const std::string&) {
    struct Row {
        int id;
        double price;
        int effect;
    };
    // Ids start at 1, so id 3 sits at index 2; row 1 costs nothing and matches the first-launch
    // default.
    static constexpr Row kInvestments[] = {
        {1, 0, 5},       {2, 200, 4},      {3, 9000, 3},      {4, 100000, 2},
        {5, 2000000, 4}, {6, 20000000, 3}, {7, 200000000, 2},
    };
    Array* list = Array::create();
    for (const Row& r : kInvestments)
        list->addObject(InvestItem::create(r.id, r.price, r.effect));
    return list;
}

} // namespace zx::game

/*
 * Checks the built-in tables of weapons, skills, investments and stages against literal values.
 * Rows() reduces the first three to the same small row type, so that one comparison covers order,
 * length and contents; the stage table is read through StageData directly and compared item by
 * item. A change to one of these tables has to be made here too.
 */
#include <gtest/gtest.h>

#include "game/records/HeroSkillData.h"
#include "game/records/HeroSkillItem.h"
#include "game/records/HeroWeaponData.h"
#include "game/records/HeroWeaponItem.h"
#include "game/records/InvestData.h"
#include "game/records/InvestItem.h"
#include "game/records/RecordKeys.h"
#include "game/records/StageData.h"
#include "game/records/StageItem.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

struct Row {
    int id;
    double price;
    int third;
};

// The pointer to member picks the column that differs between the item types. An entry of another
// type fails the test and is left out, so the null pointer is never read.
template <typename Item>
std::vector<Row> Rows(const Array* list, int Item::*third) {
    std::vector<Row> rows;
    for (Ref* o : *list) {
        auto* item = dynamic_cast<Item*>(o);
        EXPECT_NE(item, nullptr);
        if (item)
            rows.push_back({item->nId, item->dPrice, item->*third});
    }
    return rows;
}

// Comparing the vectors needs this operator. Exact comparison of the prices works because whole
// numbers of this size are held exactly in a double.
bool operator==(const Row& a, const Row& b) {
    return a.id == b.id && a.price == b.price && a.third == b.third;
}

// GoogleTest finds this by name and prints a readable row when a comparison fails; otherwise it
// would show raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.id << ", " << r.price << ", " << r.third << "}";
}

class CatalogueTablesTest : public test::RecordsFixture {};

TEST_F(CatalogueTablesTest, TheFixedTablesAreBuiltInTableOrderAtEveryLoad) {
    const std::vector<Row> weapons = {{0, 0, 1},          {1, 500, 5},        {2, 5000, 10},
                                      {3, 50000, 20},     {4, 500000, 30},    {5, 1000000, 50},
                                      {6, 10000000, 100}, {7, 100000000, 500}};
    const std::vector<Row> skills = {
        {0, 0, 24},           {1, 100, 13},          {2, 1000, 143},         {3, 5000, 123},
        {4, 10000, 1313},     {5, 50000, 1432},      {6, 100000, 1331},      {7, 1000000, 2424},
        {8, 10000000, 13134}, {9, 100000000, 21344}, {10, 500000000, 132431}};
    const std::vector<Row> investments = {{1, 0, 5},        {2, 200, 4},     {3, 9000, 3},
                                          {4, 100000, 2},   {5, 2000000, 4}, {6, 20000000, 3},
                                          {7, 200000000, 2}};
    HeroWeaponData w(kKeyHeroWeapon);
    HeroSkillData s(kKeyHeroSkill);
    InvestData i(kKeyInvest);
    w.LoadData();
    s.LoadData();
    i.LoadData();
    EXPECT_EQ(Rows(w.arWeaponList, &HeroWeaponItem::nEffect), weapons);
    EXPECT_EQ(Rows(s.arSkillList, &HeroSkillItem::nCommand), skills);
    EXPECT_EQ(Rows(i.arInvestList, &InvestItem::nEffect), investments);
    // The saved state holds the level only, never the table.
    EXPECT_EQ(w.GetDictionary()->count(), 2u);
}

TEST_F(CatalogueTablesTest, TheStageTableHasTenStagesWithOnlyTheFirstOpen) {
    struct Stage {
        int id, keyPrice, second;
        bool open;
    };
    // The key prices do not rise steadily: stage 8 costs 15, between 100 for stage 7 and 120 for
    // stage 9. Stage 10 alone has a second number, 100, and its key price is 0.
    const Stage expected[] = {{1, 0, 0, true},    {2, 20, 0, false}, {3, 40, 0, false},
                              {4, 60, 0, false},  {5, 70, 0, false}, {6, 80, 0, false},
                              {7, 100, 0, false}, {8, 15, 0, false}, {9, 120, 0, false},
                              {10, 0, 100, false}};
    RefPtr<Array> table = StageData::LoadDataFromXML("stage");
    // The loop reads ten entries, so a shorter table has to stop the test here.
    ASSERT_EQ(table->count(), 10u);
    for (std::size_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        const auto* item = table->objectAt<StageItem>(n);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->nStageId, expected[n].id);
        EXPECT_EQ(item->nKeyPrice, expected[n].keyPrice);
        EXPECT_EQ(item->nSecondNum, expected[n].second);
        EXPECT_EQ(item->bIsOpen, expected[n].open);
        EXPECT_EQ(item->dBestScore, 0);
        EXPECT_EQ(item->dTotalScore, 0);
    }
}

} // namespace
} // namespace zx::game

/*
 * Checks how a stored list of stages becomes stage records and goes back to text. The tests put
 * JSON under one storage key, or start with nothing there, then call LoadData and flatten the
 * resulting list into plain values that are compared as a whole, order included. The rule they pin
 * is a merge: usable saved stages come first in their saved order, and table stages that the save
 * lacks follow in table order. Progress is written back by SaveData, while prices are not part of
 * the saved text.
 */
#include "game/records/StageData.h"

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "game/records/RecordKeys.h"
#include "game/records/StageItem.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

// A flat copy of the StageItem fields under test, so one EXPECT_EQ covers a whole list. The
// defaulted comparison is exact for the doubles too, with no tolerance.
struct Stage {
    int id;
    int keyPrice;
    bool open;
    double best;
    double total;
    bool operator==(const Stage&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Stage.
// A closed stage 3 prints as {3, 40, 0, 0, 0}.
void PrintTo(const Stage& s, std::ostream* os) {
    *os << "{" << s.id << ", " << s.keyPrice << ", " << s.open << ", " << s.best << ", " << s.total
        << "}";
}

std::vector<Stage> Stages(const Array* list) {
    std::vector<Stage> out;
    for (Ref* o : *list) {
        // The cast is unchecked, so the list must hold nothing but StageItem objects.
        const auto* s = static_cast<StageItem*>(o);
        out.push_back({s->nStageId, s->nKeyPrice, s->bIsOpen, s->dBestScore, s->dTotalScore});
    }
    return out;
}

// The fixed table as a first launch gets it.
std::vector<Stage> FreshStages() {
    // A price of 0 does not mean open: stages 1 and 10 both cost 0, yet only stage 1 starts open.
    return {{1, 0, true, 0, 0},    {2, 20, false, 0, 0}, {3, 40, false, 0, 0},
            {4, 60, false, 0, 0},  {5, 70, false, 0, 0}, {6, 80, false, 0, 0},
            {7, 100, false, 0, 0}, {8, 15, false, 0, 0}, {9, 120, false, 0, 0},
            {10, 0, false, 0, 0}};
}

class StageDataTest : public test::RecordsFixture {};

TEST_F(StageDataTest, AFirstLaunchStoresAnEmptyListThenHoldsTheTenStagesAndSavesThemAll) {
    StageData d(kKeyStage);
    d.LoadData();
    RefPtr<Dictionary> stored = Json::dictionaryFromString(d.DataToString());
    ASSERT_TRUE(Commons::GetArrayFromDictionary("arStageList", stored));
    // The text still has an empty list while the object already holds ten stages; the SaveData
    // call below puts them into it.
    EXPECT_TRUE(Commons::GetArrayFromDictionary("arStageList", stored)->empty());
    EXPECT_EQ(d.nSelectStage, 1);
    EXPECT_EQ(Stages(d.arStageList), FreshStages());

    d.SaveData();
    stored = Json::dictionaryFromString(d.DataToString());
    const Array* saved = Commons::GetArrayFromDictionary("arStageList", stored);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->count(), 10u);
    // Saved order follows the table here, so index 2 is stage 3.
    const auto* third = saved->objectAt<Dictionary>(2);
    ASSERT_NE(third, nullptr);
    // Exactly the four saved keys; prices come from the table at every load.
    EXPECT_EQ(third->allKeys(),
              (std::vector<std::string>{"stage_id", "is_open", "best_score", "total_score"}));
    EXPECT_EQ(Commons::GetIntFromDictionary("stage_id", third), 3);
}

TEST_F(StageDataTest, TheMergeKeepsSavedResultsRefreshesPricesKeepsUnknownStagesAndAppendsNewOnes) {
    // An older save: stage 3 open with a record and a stale price, a stage the
    // table no longer has, and stages 4 to 10 not yet known.
    storeText(kKeyStage, R"({"nSelectStage": 3, "arStageList": [
        {"stage_id": 1, "is_open": true, "best_score": 5, "total_score": 9},
        {"stage_id": 3, "is_open": true, "best_score": 12, "total_score": 30.5},
        {"stage_id": 42, "is_open": true, "best_score": 1, "total_score": 2},
        {"stage_id": 2, "is_open": false, "best_score": 0, "total_score": 0}]})");
    StageData d(kKeyStage);
    d.LoadData();
    EXPECT_EQ(d.nSelectStage, 3);
    // Saved order wins, so stage 2 stays behind 3 and 42. Stage 42 has no table entry and gets
    // price 0, and stages 4 to 10 are appended closed.
    EXPECT_EQ(Stages(d.arStageList), (std::vector<Stage>{
                                         {1, 0, true, 5, 9},
                                         {3, 40, true, 12, 30.5},
                                         {42, 0, true, 1, 2},
                                         {2, 20, false, 0, 0},
                                         {4, 60, false, 0, 0},
                                         {5, 70, false, 0, 0},
                                         {6, 80, false, 0, 0},
                                         {7, 100, false, 0, 0},
                                         {8, 15, false, 0, 0},
                                         {9, 120, false, 0, 0},
                                         {10, 0, false, 0, 0},
                                     }));
}

TEST_F(StageDataTest, ADamagedStageListFallsBackWithoutLosingTheRest) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<Stage> expected;
    };
    // The one good saved stage stays first; the table fills in the rest.
    std::vector<Stage> onlyStage2Saved = FreshStages();
    // Index 1 is stage 2. Moving it to the front gives the ids 2, 1, 3, 4 and so on; its total is
    // 0 because the JSON has no total_score.
    onlyStage2Saved.erase(onlyStage2Saved.begin() + 1);
    onlyStage2Saved.insert(onlyStage2Saved.begin(), Stage{2, 20, true, 4, 0});
    const std::vector<Case> cases = {
        {"no list at all", R"({"nSelectStage": 2})", FreshStages()},
        {"a list that is a text", R"({"arStageList": "stages"})", FreshStages()},
        {"elements that are not objects",
         R"({"arStageList": [7, "x", {"stage_id": 2, "is_open": true, "best_score": 4}]})",
         onlyStage2Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeText(kKeyStage, c.json);
        // A new object for each case, so the loaded list cannot carry over from the case before.
        StageData d(kKeyStage);
        d.LoadData();
        EXPECT_EQ(Stages(d.arStageList), c.expected);
    }
}

TEST_F(StageDataTest, AStageObjectWithoutKeysTakesTheFallbacks) {
    RefPtr<Array> saved = Array::create();
    saved->addObject(Dictionary::create());
    RefPtr<Array> list = StageData::DicToArrayForStageItem(saved);
    // A missing stage_id reads as -1, which is no table id; the other fields fall back to 0 or
    // false.
    EXPECT_EQ(Stages(list), (std::vector<Stage>{{-1, 0, false, 0, 0}}));
    // A null input gives an empty list, not a null one, so callers can iterate over the result.
    EXPECT_TRUE(RefPtr<Array>(StageData::DicToArrayForStageItem(nullptr))->empty());
}

TEST_F(StageDataTest, ScoresSurviveASaveAndAReloadExactly) {
    {
        // The inner scope destroys this object before the store is reopened, so the values checked
        // later come from storage.
        StageData d(kKeyStage);
        d.LoadData();
        auto* s5 = d.arStageList->objectAt<StageItem>(4);
        s5->bIsOpen = true;
        s5->dBestScore = 123;
        // The literal is 2^53 + 1, which a double cannot hold. It rounds to 9007199254740992 here
        // and in the check below, so an exact comparison is right.
        s5->dTotalScore = 9007199254740993.0; // beyond an int
        d.nSelectStage = 5;
        d.SaveData();
    }
    reopenStore();
    StageData again(kKeyStage);
    again.LoadData();
    const auto* s5 = again.arStageList->objectAt<StageItem>(4);
    EXPECT_EQ(again.nSelectStage, 5);
    EXPECT_TRUE(s5->bIsOpen);
    EXPECT_EQ(s5->dBestScore, 123);
    EXPECT_EQ(s5->dTotalScore, 9007199254740993.0);
    // The price was never in the saved text; 70 comes from the table.
    EXPECT_EQ(s5->nKeyPrice, 70);
}

} // namespace
} // namespace zx::game

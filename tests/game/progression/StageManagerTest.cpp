/*
 * Checks the kill records kept for each stage and the zombie roster built from the stage list.
 * SetStageRecord adds a run to its stage's total and reports whether it beat the best,
 * GetTotalZombieKill sums those totals over the stages, and GetZombieList turns the same list into
 * roster entries. The fixture loads the records before each test, and tests that need another
 * saved state store it and load again.
 */
#include "game/progression/StageManager.h"

#include <climits>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "game/progression/ZombieItem.h"
#include "game/records/RecordKeys.h"
#include "game/records/StageItem.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class StageManagerTest : public test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        stages->InitManager();
    }
    StageManager* stages = StageManager::CreateInstance();
};

TEST_F(StageManagerTest, RunsAddToTheTotalAndOnlyABetterRunIsANewRecord) {
    struct Case {
        int stage;
        double kills;
        bool record;
        double best;
        double total;
    };
    // The cases build on each other, all on stage 3, so their order matters: 12 + 12 + 0 + 5 + 20
    // = 49. An equal run of 12 adds to the total but is no record.
    const std::vector<Case> cases = {
        {3, 12, true, 12, 12}, {3, 12, false, 12, 24}, {3, 0, false, 12, 24},
        {3, 5, false, 12, 29}, {3, 20, true, 20, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " with " << c.kills);
        EXPECT_EQ(stages->SetStageRecord(c.stage, c.kills), c.record);
        const StageItem* item = stages->GetStageItem(c.stage);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->dBestScore, c.best);
        EXPECT_EQ(item->dTotalScore, c.total);
    }
    EXPECT_TRUE(stages->SetStageRecord(1, 7));
    // 49 from stage 3 and 7 from stage 1.
    EXPECT_EQ(stages->GetTotalZombieKill(), 56);
}

TEST_F(StageManagerTest, AFreshRecordHasNoKillsAndUnknownStagesChangeNothing) {
    EXPECT_EQ(stages->GetTotalZombieKill(), 0);
    EXPECT_FALSE(stages->SetStageRecord(0, 10));
    EXPECT_FALSE(stages->SetStageRecord(11, 10));
    // NaN has to be refused before it is added, because a total that once becomes NaN stays NaN.
    EXPECT_FALSE(stages->SetStageRecord(2, std::nan("")));
    EXPECT_EQ(stages->GetTotalZombieKill(), 0);
    EXPECT_EQ(stages->GetStageItem(11), nullptr);
    ASSERT_NE(stages->GetStageItem(10), nullptr);
    EXPECT_EQ(stages->GetStageItem(10)->nSecondNum, 100);
}

TEST_F(StageManagerTest, RecordsSurviveASaveAndAReload) {
    stages->SetStageRecord(2, 30);
    stages->GetStageData().SaveData();
    reopenStore();
    stages->InitManager();
    EXPECT_EQ(stages->GetStageItem(2)->dBestScore, 30);
    EXPECT_EQ(stages->GetTotalZombieKill(), 30);
}

TEST_F(StageManagerTest, TheRosterHasEveryStageButTheLastBossesFirst) {
    stages->GetStageItem(3)->bIsOpen = true;
    RefPtr<Array> roster = stages->GetZombieList();
    struct Count {
        int big = 0;
        int regular = 0;
    };
    std::map<int, Count> counts;
    for (Ref* o : *roster) {
        const auto* z = static_cast<ZombieItem*>(o);
        (z->nKind == ZombieItem::kBig ? counts[z->nStage].big : counts[z->nStage].regular)++;
        EXPECT_EQ(z->bOpen, z->nStage == 1 || z->nStage == 3) << z->strNameKey;
    }
    // Each pair is bosses, then regular zombies. Stages 7 and 8 have no boss, and stage 6 has a
    // single regular zombie.
    const std::map<int, std::pair<int, int>> expected = {{1, {2, 4}}, {2, {2, 4}}, {3, {2, 4}},
                                                         {4, {2, 4}}, {5, {2, 4}}, {6, {2, 1}},
                                                         {7, {0, 2}}, {8, {0, 8}}, {9, {2, 4}}};
    // The size is compared before the loop below, because counts[stage] would insert an empty
    // entry for a stage the roster lacks.
    ASSERT_EQ(counts.size(), expected.size()); // stage 10, the last, has none
    for (const auto& [stage, bigRegular] : expected) {
        EXPECT_EQ(counts[stage].big, bigRegular.first) << stage;
        EXPECT_EQ(counts[stage].regular, bigRegular.second) << stage;
    }
    // Stage 3 starts with its first boss, then its first regular zombie.
    std::size_t first3 = 0;
    while (roster->objectAt<ZombieItem>(first3)->nStage != 3)
        ++first3;
    const auto* boss = roster->objectAt<ZombieItem>(first3);
    EXPECT_EQ(boss->nIndex, 1);
    EXPECT_EQ(boss->strNameKey, "s3_bzombie1");
    EXPECT_EQ(boss->strPicture, "S3_Big_jombie01_1.png");
    // Stage 3 has two bosses, so its first regular zombie is two places on.
    const auto* zombie = roster->objectAt<ZombieItem>(first3 + 2);
    EXPECT_EQ(zombie->nKind, ZombieItem::kRegular);
    EXPECT_EQ(zombie->strNameKey, "s3_zombie1");
    EXPECT_EQ(zombie->strPicture, "S3_jombie01_01.png");
    // Stage 9 ends the roster with 2 + 4 = 6 entries, so the last one of stage 8 is seventh from
    // the end.
    const auto* last8 = roster->objectAt<ZombieItem>(roster->count() - 7);
    EXPECT_EQ(last8->strPicture, "S8_jombie08_01.png");
}

TEST_F(StageManagerTest, TheRosterFollowsTheSavedListOrderAndLeavesOutItsLastStage) {
    storeText(kKeyStage, R"({"arStageList": [{"stage_id": 8, "is_open": true}]})");
    stages->InitManager(); // stage 8 first, then 1..7, 9, 10 appended
    RefPtr<Array> roster = stages->GetZombieList();
    ASSERT_FALSE(roster->empty());
    EXPECT_EQ(roster->objectAt<ZombieItem>(0)->strNameKey, "s8_zombie1");
    EXPECT_TRUE(roster->objectAt<ZombieItem>(0)->bOpen);
    // The stage left out is the last in list order, here still 10, so stage 9 closes the roster.
    EXPECT_EQ(static_cast<ZombieItem*>(roster->lastObject())->nStage, 9);
}

} // namespace
} // namespace zx::game

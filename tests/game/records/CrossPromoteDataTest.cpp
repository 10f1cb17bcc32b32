/*
 * Checks that the promotion list survives a save and a reload, and that an incomplete or damaged
 * text still loads as a usable list. The text is put into the store first and then read by a new
 * CrossPromoteData, so that nothing is left over from an earlier object.
 */
#include "game/records/CrossPromoteData.h"

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "game/records/CrossPromoteItem.h"
#include "game/records/RecordKeys.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class CrossPromoteDataTest : public test::RecordsFixture {};

TEST_F(CrossPromoteDataTest, PromotionsSurviveASaveAndAReload) {
    {
        // This object ends with the block, before the store is reopened, so the second one can
        // take its items from the saved text alone.
        CrossPromoteData d(kKeyCrossPromote);
        d.LoadData();
        EXPECT_TRUE(d.arCrossList->empty());
        d.arCrossList->addObject(CrossPromoteItem::create("tower", "https://x/t", true, 3, 1));
        d.arCrossList->addObject(CrossPromoteItem::create("farm", "", false, 0, 0));
        d.SaveData();
    }
    reopenStore();
    CrossPromoteData again(kKeyCrossPromote);
    again.LoadData();
    ASSERT_EQ(again.arCrossList->count(), 2u);
    const auto* first = again.arCrossList->objectAt<CrossPromoteItem>(0);
    EXPECT_EQ(first->strCrossId, "tower");
    EXPECT_EQ(first->strUrl, "https://x/t");
    EXPECT_TRUE(first->bEnable);
    EXPECT_EQ(first->nShowCount, 3);
    EXPECT_EQ(first->nClickCount, 1);
    EXPECT_EQ(again.arCrossList->objectAt<CrossPromoteItem>(1)->strCrossId, "farm");
}

TEST_F(CrossPromoteDataTest, AMissingListOrMissingKeysGiveAnEmptyListAndTheFallbacks) {
    storeText(kKeyCrossPromote, R"({"TIME_FLAG": 3})");
    CrossPromoteData none(kKeyCrossPromote);
    none.LoadData();
    ASSERT_TRUE(none.arCrossList);
    EXPECT_TRUE(none.arCrossList->empty());

    // Of the three entries only the object becomes an item; null and "x" are skipped. Its url is a
    // number, not a text, so it loads empty, and the missing counts load as -1, which differs from
    // a saved 0.
    storeText(kKeyCrossPromote, R"({"arCrossList": [{"url": 5}, null, "x"]})");
    CrossPromoteData partial(kKeyCrossPromote);
    partial.LoadData();
    ASSERT_EQ(partial.arCrossList->count(), 1u);
    const auto* item = partial.arCrossList->objectAt<CrossPromoteItem>(0);
    EXPECT_EQ(item->strCrossId, "");
    EXPECT_EQ(item->strUrl, "");
    EXPECT_FALSE(item->bEnable);
    EXPECT_EQ(item->nShowCount, -1);
    EXPECT_EQ(item->nClickCount, -1);
    // Saving writes back a well-formed list.
    partial.SaveData();
    RefPtr<Dictionary> stored = Json::dictionaryFromString(partial.DataToString());
    ASSERT_TRUE(Commons::GetArrayFromDictionary("arCrossList", stored));
    EXPECT_EQ(Commons::GetArrayFromDictionary("arCrossList", stored)->count(), 1u);
}

} // namespace
} // namespace zx::game

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "game/records/CrossPromoteData.h"
#include "game/records/CrossPromoteItem.h"
#include "game/records/MoneyData.h"
#include "game/records/RecordKeys.h"
#include "game/records/StageData.h"
#include "game/records/StageItem.h"
#include "game/services/RecordTable.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

// Stored texts of a played game, one per record, exactly as the game wrote
// them (saved at the fixture's launch time). A change to a record or to the
// way its fields are walked must load them to the same state and store them
// back byte for byte.
std::string SavedText(const std::string& key) {
    const std::filesystem::path file = std::filesystem::path(std::getenv("ZX_SOURCE_DIR")) /
                                       "tests/game/records/fixtures/saves" / (key + ".json");
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveCompatibilityTest : public test::RecordsFixture {};

TEST_F(SaveCompatibilityTest, StoredTextsOfEveryRecordLoadAndStoreBackByteForByte) {
    for (const RecordTable::Entry& e : RecordTable::Rows()) {
        SCOPED_TRACE(e.key);
        const std::string saved = SavedText(e.key);
        ASSERT_FALSE(saved.empty()) << "every record has a stored text in the fixtures";
        storeText(e.key, saved);
        Record& record = e.record();
        record.LoadData();
        record.SaveData();
        EXPECT_EQ(record.DataToString(), saved);

        // The fields alone hold all of it: written into an empty dictionary
        // they give the same text, so nothing survived only because the
        // loaded dictionary still held it.
        record.GetDictionary()->removeAllObjects();
        record.SaveData();
        EXPECT_EQ(record.DataToString(), saved);
    }
}

TEST_F(SaveCompatibilityTest, ListElementsOfAStoredTextAreReadIntoTheirItems) {
    storeText(kKeyStage, SavedText(kKeyStage));
    StageData stages(kKeyStage);
    stages.LoadData();
    ASSERT_EQ(stages.arStageList->count(), 11u);
    const auto* third = stages.arStageList->objectAt<StageItem>(2);
    EXPECT_EQ(third->nStageId, 3);
    EXPECT_TRUE(third->bIsOpen);
    EXPECT_EQ(third->dBestScore, 0.1);
    EXPECT_EQ(third->dTotalScore, 9007199254740992.0);
    EXPECT_EQ(third->nKeyPrice, 40); // from the stage table, never saved
    EXPECT_EQ(stages.arStageList->objectAt<StageItem>(10)->nStageId, 42);

    storeText(kKeyCrossPromote, SavedText(kKeyCrossPromote));
    CrossPromoteData cross(kKeyCrossPromote);
    cross.LoadData();
    ASSERT_EQ(cross.arCrossList->count(), 2u);
    const auto* first = cross.arCrossList->objectAt<CrossPromoteItem>(0);
    EXPECT_EQ(first->strUrl, "https://example.org/tower?a=1&b=\"2\"");
    EXPECT_TRUE(first->bEnable);
    EXPECT_EQ(first->nShowCount, 14);
    EXPECT_EQ(cross.arCrossList->objectAt<CrossPromoteItem>(1)->strCrossId, "farm 농장");
    EXPECT_EQ(cross.arCrossList->objectAt<CrossPromoteItem>(1)->nClickCount, -1);
}

// A save from a later version may hold keys this one does not know; they are
// kept, so going back to the later version loses nothing. A save from an
// earlier version lacks keys; they read as their fallbacks and are stored by
// the next save.
TEST_F(SaveCompatibilityTest, KeysOfOtherVersionsAreKeptOrAdded) {
    storeText(kKeyMoney, R"({"nGem": 12, "nCoin": 7.5, "TIME_FLAG": 5})");
    MoneyData money(kKeyMoney);
    money.LoadData();
    EXPECT_EQ(money.nCoin, 7.5);
    EXPECT_EQ(money.nCash, -1);
    EXPECT_EQ(money.nKey, 0); // repaired from the fallback
    money.SaveData();
    RefPtr<Dictionary> stored = Json::dictionaryFromString(money.DataToString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->allKeys(),
              (std::vector<std::string>{"nGem", "nCoin", "TIME_FLAG", "nCash", "nKey"}));
    EXPECT_EQ(Commons::GetIntFromDictionary("nGem", stored), 12);
    EXPECT_EQ(Commons::GetIntFromDictionary("nCash", stored), -1);
}

} // namespace
} // namespace zx::game

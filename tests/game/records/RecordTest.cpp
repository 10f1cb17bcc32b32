#include "game/records/Record.h"

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "game/app/Commons.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"
#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

// A small record with one field of each kind.
class SampleData final : public Record {
public:
    SampleData() : Record("Sample") {}

    int nCount = 0;
    double nCoin = 0;
    bool bFlag = false;
    std::string strName;

protected:
    void Fields(RecordFields& f) override {
        f.Int("nCount", nCount, 7);
        f.Double("nCoin", nCoin, 0.5);
        f.Bool("bFlag", bFlag, true);
        f.Text("strName", strName, "first");
    }
};

class RecordTest : public test::GameFixture {
protected:
    std::string stored() { return UserDefault::getInstance()->getStringForKey("Sample", ""); }
};

TEST_F(RecordTest, AFreshStoreGetsTheDefaultsStoredAtOnceWithTimeFlagZero) {
    EXPECT_FALSE(GameData::CreateInstance()->IsInitData("Sample"));
    SampleData r;
    r.LoadData();
    EXPECT_EQ(r.nCount, 7);
    EXPECT_DOUBLE_EQ(r.nCoin, 0.5);
    EXPECT_TRUE(r.bFlag);
    EXPECT_EQ(r.strName, "first");
    EXPECT_TRUE(GameData::CreateInstance()->IsInitData("Sample"));
    RefPtr<Dictionary> d = Json::dictionaryFromString(r.DataToString());
    ASSERT_TRUE(d);
    EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, d), 0);
    EXPECT_EQ(Commons::GetIntFromDictionary("nCount", d), 7);
}

TEST_F(RecordTest, SaveStampsTheTimeAndAReloadReadsTheSameValues) {
    {
        SampleData r;
        r.LoadData();
        r.nCount = 42;
        r.nCoin = 600.0 / 7;
        r.strName = "두 번째";
        r.SaveData();
        RefPtr<Dictionary> d = Json::dictionaryFromString(r.DataToString());
        EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, d), static_cast<int>(kStartTime));
        EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, r.GetDictionary()),
                  static_cast<int>(kStartTime));
    }
    reopenStore();
    SampleData again;
    again.LoadData();
    EXPECT_EQ(again.nCount, 42);
    EXPECT_EQ(again.nCoin, 600.0 / 7); // exactly, not one ulp off
    EXPECT_EQ(again.strName, "두 번째");
}

TEST_F(RecordTest, ClearDataStoresTheSentinelAndTheNextLoadStartsFromDefaults) {
    SampleData r;
    r.LoadData();
    r.nCount = 3;
    r.SaveData();
    r.ClearData();
    EXPECT_FALSE(GameData::CreateInstance()->IsInitData("Sample"));
    EXPECT_EQ(r.DataToString(), kNoData);
    EXPECT_EQ(r.nCount, 3); // memory is left as it is
    SampleData next;
    next.LoadData();
    EXPECT_EQ(next.nCount, 7);
}

TEST_F(RecordTest, SetDataReplacesOnlyWhenForcedOrNewer) {
    SampleData r;
    r.LoadData();
    r.SaveData(); // TIME_FLAG = start time
    const int t = static_cast<int>(kStartTime);
    struct Case {
        const char* name;
        std::string text;
        bool force;
        int expectedCount;
    };
    auto text = [](int flag, int count) {
        return "{\"TIME_FLAG\": " + std::to_string(flag) +
               ", \"nCount\": " + std::to_string(count) + "}";
    };
    const std::vector<Case> cases = {
        {"same stamp, not forced", text(t, 1), false, 7},
        {"older, not forced", text(t - 1, 2), false, 7},
        {"no stamp, not forced", "{\"nCount\": 3}", false, 7},
        {"newer by one", text(t + 1, 4), false, 4},
        {"forced, whatever the stamp", text(0, 5), true, 5},
        {"not a JSON object, forced", "[1, 2]", true, 5},
        {"garbage, forced", "{\"nCount\": 9", true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.SetData(c.text, c.force);
        EXPECT_EQ(r.nCount, c.expectedCount);
    }
    // A replaced record takes the fallbacks for the keys the text lacked.
    EXPECT_EQ(r.strName, "");
    EXPECT_FALSE(r.bFlag);
}

TEST_F(RecordTest, UsingARecordBeforeLoadDataShowsTheErrorBoxAndChangesNothing) {
    SampleData r;
    r.SetData("{\"nCount\": 1}", true);
    r.DicToData();
    r.DataToDic();
    r.SaveData();
    const auto boxes = MessageBox::recorded();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].message, "Call LoadData before call SetData");
    EXPECT_EQ(boxes[1].message, "Call LoadData before call DicToData");
    EXPECT_EQ(boxes[2].message, "Call LoadData before call DataToDic");
    EXPECT_EQ(r.nCount, 0);
    EXPECT_EQ(stored(), "");
}

TEST_F(RecordTest, AnUnreachableHostNeverOverwritesAGoodEntry) {
    SampleData r;
    r.LoadData();
    r.nCount = 11;
    r.SaveData();
    const std::string good = stored();
    host.setUnreachable();
    r.nCount = 12;
    r.SaveData(); // the encoding comes back empty: nothing is written
    r.ClearData();
    SampleData meanwhile;
    meanwhile.LoadData(); // decodes to nothing: defaults in memory, store untouched
    EXPECT_EQ(meanwhile.nCount, 7);
    EXPECT_EQ(stored(), good);
    host.setUnreachable(false);
    reopenStore();
    SampleData later;
    later.LoadData();
    EXPECT_EQ(later.nCount, 11);
}

TEST_F(RecordTest, AStoredEntryThatIsNotAJsonObjectLoadsAsDefaultsAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string raw;
    };
    for (const Case& c : {Case{"not encoded", "garbage"}, Case{"an array", "enc:[1,2,3]"},
                          Case{"truncated", "enc:{\"nCount\": 5"}}) {
        SCOPED_TRACE(c.name);
        UserDefault::getInstance()->deleteValueForKey("Sample.unreadable");
        UserDefault::getInstance()->setStringForKey("Sample", c.raw);
        SampleData r;
        r.LoadData();
        EXPECT_EQ(r.nCount, 7);
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("Sample.unreadable", ""), c.raw);
    }
}

} // namespace
} // namespace zx::game

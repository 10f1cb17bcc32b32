/*
 * Tests the life of a saved record through SampleData, whose four fields cover the kinds a record
 * can declare here. LoadData has to come first, then SaveData, SetData or ClearData act on the
 * record, and the tests look at the fields, the decoded text from DataToString or the raw entry
 * from stored(). The fixture's host does the encoding and can be made to fail, which shows when an
 * existing save must be left alone. A new SampleData after reopenStore plays the part of the next
 * launch, so what it reads must have come from the store.
 */
#include "game/records/Record.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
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
    // The name is the key in the store and also the stem of the keys for entries kept aside, such
    // as "Sample.unreadable".
    SampleData() : Record("Sample") {}

    // The initial values differ from the defaults in Fields, so 0 here means never loaded and 7
    // means loaded with defaults.
    int nCount = 0;
    double nCoin = 0;
    bool bFlag = false;
    std::string strName;

protected:
    // The only thing a record has to supply: loading, saving and defaults all follow from this
    // list. The last argument is the value for a fresh store, not for a key missing from an
    // existing text; strName starts as "first" but reads as "" when a text lacks it.
    void Fields(RecordFields& f) override {
        f.Int("nCount", nCount, 7);
        f.Double("nCoin", nCoin, 0.5);
        f.Bool("bFlag", bFlag, true);
        f.Text("strName", strName, "first");
    }
};

class RecordTest : public test::GameFixture {
protected:
    // Returns the entry as the host encoded it, or "" if there is none, so comparing two results
    // reveals a write that DataToString might not show.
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
        // The inner scope ends this record before the store is reopened, so the values read later
        // cannot come from its memory.
        SampleData r;
        r.LoadData();
        r.nCount = 42;
        // This quotient has no exact short decimal form, so it survives only if the text carries
        // enough digits to give back the same double.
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
    // The entry is overwritten with the sentinel, which IsInitData counts as no data. The defaults
    // appear only in a record that loads afterwards, since this one keeps its fields.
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
    // The cases share one record, so their order matters. The count stays 7 until the text stamped
    // t + 1 sets 4, the forced text sets 5, and the last two cannot be read as an object and leave
    // that 5 in place. An equal stamp is not newer, and force does not help a text that fails to
    // parse.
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
    // Still the initial value, neither the 1 from the text nor the default 7, so no call got as
    // far as the fields.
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
    // Clearing is held back in the same way, so the good entry is not replaced by the sentinel
    // either.
    r.ClearData();
    SampleData meanwhile;
    meanwhile.LoadData(); // decodes to nothing: defaults in memory, store untouched
    EXPECT_EQ(meanwhile.nCount, 7);
    EXPECT_EQ(stored(), good);
    host.setUnreachable(false);
    reopenStore();
    SampleData later;
    later.LoadData();
    // The 12 was saved only while the host was unreachable and is lost; the 11 from the last
    // successful save is what remains.
    EXPECT_EQ(later.nCount, 11);
}

TEST_F(RecordTest, AStoredEntryThatIsNotAJsonObjectLoadsAsDefaultsAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string raw;
    };
    // The three entries fail at different stages: the first lacks the encoding, the second decodes
    // to valid JSON that is not an object, and the third decodes to JSON that ends too early.
    for (const Case& c : {Case{"not encoded", "garbage"}, Case{"an array", "enc:[1,2,3]"},
                          Case{"truncated", "enc:{\"nCount\": 5"}}) {
        SCOPED_TRACE(c.name);
        // Frees the key for this case. With the copy of the case before still there, the new one
        // would go under a numbered key and the check below would find the old text.
        UserDefault::getInstance()->deleteValueForKey("Sample.unreadable");
        UserDefault::getInstance()->setStringForKey("Sample", c.raw);
        SampleData r;
        r.LoadData();
        EXPECT_EQ(r.nCount, 7);
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("Sample.unreadable", ""), c.raw);
    }
}

// A host that encodes but cannot decode: every record loads its defaults, and
// saving them would write over the player's save.
TEST_F(RecordTest, AHostThatCannotDecodeNeverCostsTheSave) {
    SampleData r;
    r.LoadData();
    r.nCount = 11;
    r.SaveData();
    const std::string good = stored();

    // The second round meets the same entry again, which shows that neither the save nor the
    // number of copies changes with repeated launches.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        host.cannotDecode = true;
        reopenStore();
        SampleData broken;
        broken.LoadData(); // plays from the defaults in memory
        EXPECT_EQ(broken.nCount, 7);
        broken.nCount = 20;
        broken.SaveData();
        broken.ClearData();
        EXPECT_EQ(stored(), good);
        // The host decodes again in the same session: the entry reads, so it
        // is kept for the next launch rather than replaced by the defaults.
        host.cannotDecode = false;
        broken.SaveData();
        EXPECT_EQ(stored(), good);
    }
    // The copy is the raw encoded entry, so a host that can decode is still able to read it later.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("Sample.unreadable", ""), good);
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("Sample.unreadable.2")); // the same copy

    reopenStore();
    SampleData later;
    later.LoadData();
    // Once a load has read the entry, saving works again, and the 12 below reaches the store.
    EXPECT_EQ(later.nCount, 11);
    later.nCount = 12;
    later.SaveData();
    reopenStore();
    SampleData last;
    last.LoadData();
    EXPECT_EQ(last.nCount, 12);
}

TEST_F(RecordTest, EveryDistinctUnreadableEntryIsKeptTheNewestFive) {
    UserDefault* store = UserDefault::getInstance();
    for (int i = 1; i <= 7; ++i) {
        const std::string damaged = "enc:{\"nCount\": " + std::to_string(i);
        // That makes fourteen loads but seven distinct texts. If a repeat took a number of its
        // own, the suffixes would run past 7.
        for (int twice = 0; twice < 2; ++twice) { // the same damage is kept once
            store->setStringForKey("Sample", damaged);
            SampleData r;
            r.LoadData();
            EXPECT_EQ(r.nCount, 7);
        }
    }
    std::vector<std::string> kept;
    for (const std::string& key : store->keys())
        if (key.rfind("Sample.unreadable", 0) == 0)
            kept.push_back(key + "=" + store->getStringForKey(key));
    // The first copy has no number and the second ends in .2. These two oldest are dropped when
    // the sixth and seventh arrive, and the others keep their numbers. The list is compared in the
    // order keys() returns.
    EXPECT_EQ(kept, (std::vector<std::string>{
                        "Sample.unreadable.3=enc:{\"nCount\": 3",
                        "Sample.unreadable.4=enc:{\"nCount\": 4",
                        "Sample.unreadable.5=enc:{\"nCount\": 5",
                        "Sample.unreadable.6=enc:{\"nCount\": 6",
                        "Sample.unreadable.7=enc:{\"nCount\": 7",
                    }));
    // A damaged entry (the host decodes fine) is replaced by the next save.
    SampleData r;
    r.LoadData();
    r.nCount = 9;
    r.SaveData();
    reopenStore();
    SampleData reloaded;
    reloaded.LoadData();
    EXPECT_EQ(reloaded.nCount, 9);
}

TEST_F(RecordTest, ATextWithANumberOutOfRangeForItsFieldIsRefused) {
    SampleData r;
    r.LoadData();
    // One number out of range refuses the whole text, even when forced: the second text has a
    // valid nCount, but its stamp does not fit an int. Loading a stored entry is more lenient, as
    // the money record reads a key count of 1e20 as the largest int.
    for (const char* text :
         {R"({"nCount": 3e9, "TIME_FLAG": 5})", R"({"nCount": 1, "TIME_FLAG": -1e10})",
          R"({"nCoin": 1e999, "TIME_FLAG": 5})"}) {
        r.SetData(text, true);
        EXPECT_EQ(r.nCount, 7) << text;
        EXPECT_EQ(r.nCoin, 0.5) << text;
    }
    // The fraction is cut off before it matters: 2147483647.5 becomes 2147483647, which still
    // fits.
    r.SetData(R"({"nCount": 2147483647.5, "nCoin": 1e300, "TIME_FLAG": 5})", true);
    EXPECT_EQ(r.nCount, 2147483647);
    EXPECT_EQ(r.nCoin, 1e300);
}

// Stamps are 32-bit seconds: past January 2038 they stay at the largest one
// instead of wrapping to a date before 1970, so a stamp never goes backwards.
TEST_F(RecordTest, StampsPast2038StayAtTheLastSecondInsteadOfGoingBackwards) {
    SampleData r;
    r.LoadData();
    int previous = 0;
    for (double now : {2147483000.0, 2147483647.0, 2147483648.0, 2147490000.0, 4102444800.0}) {
        Clock::set(now);
        r.SaveData();
        const int stamp = Commons::GetIntFromDictionary(kTimeFlag, r.GetDictionary());
        EXPECT_GE(stamp, previous) << now;
        // The minimum is taken as a double before the cast, because converting a double beyond the
        // int range is undefined. For 2147483648.0 the expected stamp is 2147483647.
        EXPECT_EQ(stamp, static_cast<int>(std::min(now, 2147483647.0))) << now;
        previous = stamp;
    }
    // The newest stamp there is: a text cannot be newer.
    r.SetData(R"({"nCount": 1, "TIME_FLAG": 2147483647})", false);
    // The record already carries that largest stamp, and an equal stamp does not replace.
    EXPECT_EQ(r.nCount, 7);
}

} // namespace
} // namespace zx::game

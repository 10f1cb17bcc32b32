/*
 * Checks that a first launch stores the expected keys with their defaults and that a reload gives
 * the same values. AllRecords is the table behind it: a record key, a factory and the expected
 * value per key. The test walks the table twice, with the store reopened and the clock moved in
 * between. The first pass looks at the stored text, the second at a dictionary written back from
 * the fields. ExpectValue does the comparison and chooses it by the type held in the variant.
 */
#include <functional>
#include <memory>
#include <variant>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "game/records/AdData.h"
#include "game/records/CrossPromoteData.h"
#include "game/records/EnergyData.h"
#include "game/records/GameHelperData.h"
#include "game/records/HeroSkillData.h"
#include "game/records/HeroWeaponData.h"
#include "game/records/InvestData.h"
#include "game/records/LevelData.h"
#include "game/records/MoneyData.h"
#include "game/records/RecordKeys.h"
#include "game/records/SocialData.h"
#include "game/records/StageData.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

// A tag without a value: the key must hold an array, and the array must be empty.
struct EmptyList {};
using Expected = std::variant<int, double, bool, std::string, EmptyList>;

struct KeyCase {
    const char* key;
    // The type of the literal picks the check, so it matters as much as the value: 0 expects an
    // int, 0.0 a double and false a Bool object.
    Expected value;
};

struct RecordCase {
    const char* recordKey;
    std::function<std::shared_ptr<Record>()> make;
    std::vector<KeyCase> keys;
};

// shared_ptr keeps the concrete deleter (records are never deleted through
// their base).
template <typename T>
std::function<std::shared_ptr<Record>()> maker(const char* key) {
    // Builds a new record on each call, so the second pass cannot see values left in memory by the
    // first. The lambda keeps only the pointer, so the key text must outlive it, as the key
    // constants do.
    return [key] { return std::make_shared<T>(key); };
}

const int kLaunch = test::RecordsFixture::kLaunchSeconds;

// A row must list all stored keys of its record, because the test also compares the number of
// keys; a field added to a record needs an entry here. The level row has only nNowLevel, since the
// level list comes from the XML file and is not saved.
std::vector<RecordCase> AllRecords() {
    return {
        {kKeyEnergy,
         maker<EnergyData>(kKeyEnergy),
         {{"nEnergyMAX", 1},
          {"nNowEnergy", 0},
          {"nDelayTime", 10800},
          {"nNowTimeSec", 0},
          {"nLastPrevTime", kLaunch},
          {"nLastPrevTimeSec", 0},
          {"bAdjustTime", false},
          {"nAdjustDelayTime", 0},
          {"bRich1", false},
          {"bRich2", false},
          {"bRich3", false},
          {"bHealTimeOne", false},
          {"nMinusDelaySkill", 0}}},
        {kKeyMoney, maker<MoneyData>(kKeyMoney), {{"nCoin", 0.0}, {"nCash", 5}, {"nKey", 3}}},
        {kKeySocial,
         maker<SocialData>(kKeySocial),
         {{"bFB_Login", false},
          {"strFB_MyId", std::string()},
          {"nNowDateMMdd", 0},
          {"nTwitterInvite", 0},
          {"nTwitterPost", 0},
          {"nEmailInvite", 0},
          {"nEmailPost", 0},
          {"nFacebookInvite", 0},
          {"nFacebookPost", 0},
          {"nKaKaoInvite", 0},
          {"nKaKaoPost", 0}}},
        {kKeyLevel, maker<LevelData>(kKeyLevel), {{"nNowLevel", 1}}},
        {kKeyGameHelper,
         maker<GameHelperData>(kKeyGameHelper),
         {{"nGameCount", 0},
          {"bDailyGift", false},
          {"nDay", 0},
          {"bReview", false},
          {"nDayCount", 0},
          {"nSocialCount", 0},
          {"nScore", 0},
          {"nLastPercent", 0},
          {"bFbLike", false},
          {"bFirstSkill", true},
          {"bGuide1", false},
          {"bBuyHardcore", false},
          {"bUpdateStage", false},
          {"bSkillGuide", false},
          {"bFirstKey", false},
          {"nDogModeCnt", 1},
          {"bGodMumti", false},
          {"nWingModeCnt", 1},
          {"bLostZombie", false}}},
        {kKeyAd,
         maker<AdData>(kKeyAd),
         {{"MissionComplete", false}, {"nKorAd", 0}, {"nFull", 1}, {"nVideo", 1}}},
        {kKeyCrossPromote,
         maker<CrossPromoteData>(kKeyCrossPromote),
         {{"arCrossList", EmptyList{}}}},
        {kKeyHeroWeapon, maker<HeroWeaponData>(kKeyHeroWeapon), {{"nNowWeapon", 0}}},
        {kKeyHeroSkill,
         maker<HeroSkillData>(kKeyHeroSkill),
         {{"nNowSkill", 0}, {"nSkill1", -1}, {"nSkill2", -1}, {"nSkill3", -1}}},
        {kKeyInvest, maker<InvestData>(kKeyInvest), {{"nNowInvest", 1}}},
        {kKeyStage,
         maker<StageData>(kKeyStage),
         {{"arStageList", EmptyList{}}, {"nSelectStage", 1}}},
    };
}

// A failed ASSERT leaves only this helper, so the caller still checks the remaining keys.
void ExpectValue(const Dictionary* d, const KeyCase& k) {
    SCOPED_TRACE(k.key);
    // Presence needs its own check because the getters hide a missing key behind a fallback.
    // nSkill1, for example, is expected to be -1, which is also what a missing int reads as.
    ASSERT_NE(d->objectForKey(k.key), nullptr) << "key missing";
    if (auto* i = std::get_if<int>(&k.value)) {
        // The typed lookup checks the kind of the stored object before its value is compared. Int
        // and double share Number, while bools and texts have their own classes.
        ASSERT_NE(d->objectForKey<Number>(k.key), nullptr);
        EXPECT_EQ(Commons::GetIntFromDictionary(k.key, d), *i);
    } else if (auto* x = std::get_if<double>(&k.value)) {
        ASSERT_NE(d->objectForKey<Number>(k.key), nullptr);
        EXPECT_EQ(Commons::GetDoubleFromDictionary(k.key, d), *x);
    } else if (auto* b = std::get_if<bool>(&k.value)) {
        ASSERT_NE(d->objectForKey<Bool>(k.key), nullptr);
        EXPECT_EQ(Commons::GetBoolFromDictionary(k.key, d), *b);
    } else if (auto* s = std::get_if<std::string>(&k.value)) {
        ASSERT_NE(d->objectForKey<String>(k.key), nullptr);
        EXPECT_EQ(Commons::GetStringFromDictionary(k.key, d), *s);
    } else {
        const Array* a = Commons::GetArrayFromDictionary(k.key, d);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->empty());
    }
}

class RecordDefaultsTest : public test::RecordsFixture {};

TEST_F(RecordDefaultsTest, AFirstLaunchStoresEveryKeyWithItsDefaultAndAReloadReadsTheSame) {
    for (const RecordCase& rc : AllRecords()) {
        SCOPED_TRACE(rc.recordKey);
        std::shared_ptr<Record> fresh = rc.make();
        fresh->LoadData();
        // No SaveData was called, so the text found here was written by LoadData itself.
        RefPtr<Dictionary> stored = Json::dictionaryFromString(fresh->DataToString());
        ASSERT_TRUE(stored);
        // Exactly the record's keys and the stamp, nothing else.
        EXPECT_EQ(stored->count(), rc.keys.size() + 1);
        // Defaults carry the stamp 0 rather than the launch time, so a text with a real stamp
        // counts as newer than a record that was never saved.
        EXPECT_EQ(Commons::GetIntFromDictionary(kTimeFlag, stored), 0);
        for (const KeyCase& k : rc.keys)
            ExpectValue(stored, k);
    }
    reopenStore();
    // The row at stake is nLastPrevTime, which must still read kLaunch and not kLaunch + 5000.
    Clock::advance(5000); // a reload must not take a new launch time
    for (const RecordCase& rc : AllRecords()) {
        SCOPED_TRACE(rc.recordKey);
        std::shared_ptr<Record> again = rc.make();
        again->LoadData();
        // What the fields hold, written back into the dictionary.
        again->DataToDic();
        // These values come from the fields, so a field that LoadData failed to fill is caught
        // even if the loaded dictionary had the right value.
        for (const KeyCase& k : rc.keys) {
            // The std::string makes this a comparison of the characters; two const char pointers
            // would compare addresses.
            if (std::string(k.key) == "arStageList")
                continue; // the merge fills it from the stage table (StageDataTest)
            ExpectValue(again->GetDictionary(), k);
        }
    }
}

} // namespace
} // namespace zx::game

/*
 * Checks that the player's records survive an upload to the cloud and a later download, and that a
 * copy which cannot be used changes nothing. An upload first saves the managers' data to the store
 * and then sends the stored texts joined as one JSON object. A download is requested, polled until
 * the host has it, checked as a whole, written to the store and loaded back into the managers,
 * after which the scene starts again. Tests put the managers into a seeded state, run one of these
 * paths, and compare memory, stored records and the running scene. A launch has to come first,
 * since it fills the managers.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/CrossPromoteItem.h"
#include "game/records/GameData.h"
#include "game/records/StageItem.h"
#include "game/services/AdManager.h"
#include "game/services/CrossPromoteManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "tests/game/services/ServicesFixture.h"

namespace zx::game {
namespace {

// These names serve both as keys in the store and as member names in the cloud text. Their order
// is part of the format: the text is compared with it position by position, so a reordering here
// must match the one used for the upload.
const std::vector<std::string> kOrder = {"Energy", "Money",        "Level",      "GameHelper",
                                         "Ad",     "CrossPromote", "HeroWeapon", "HeroSkill",
                                         "Invest", "Stage",        "Social"};

SocialManager& social() {
    return *SocialManager::CreateInstance();
}

// One value of every record, set from a seed so that two states differ in
// every record.
struct PlayerState {
    // Seed 3, for example, gives a maximum energy of 5, 3000.75 coins, 13 keys and level 4. Seeds
    // start at 1 in these tests, which keeps seed - 1 from going negative.
    int seed;

    // Writes into the managers' memory and saves nothing. A caller that needs the state in the
    // store has to upload or call SaveDataAll() afterwards.
    void Apply() const {
        EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
        energy.nEnergyMAX = 2 + seed;
        energy.nMinusDelaySkill = 4 * seed;
        // The flag tells odd seeds from even ones, so seeds 3 and 5 agree on it. The counters
        // beside it are what make those two energy records differ.
        energy.bHealTimeOne = seed % 2 == 1;
        // Quarters are exact in binary, so the product can be compared with EXPECT_EQ after a trip
        // through text: 1000.25 * 3 is exactly 3000.75.
        MoneyManager::CreateInstance()->GetMoneyData().nCoin = 1000.25 * seed;
        MoneyManager::CreateInstance()->GetMoneyData().nKey = 10 + seed;
        LevelManager::CreateInstance()->GetLevelData().nNowLevel = 1 + seed;
        GameHelperData& helper = GameHelper::CreateInstance()->GetGameHelperData();
        helper.nGameCount = 20 * seed;
        helper.bFbLike = seed % 2 == 1;
        // A player the title scene has nothing to make up for: the scene a
        // restore starts leaves the records as they came down.
        helper.bUpdateStage = true;
        AdManager::CreateInstance()->GetAdData().nKorAd = seed;
        CrossPromoteData& cross = CrossPromoteManager::CreateInstance()->GetCrossPromoteData();
        // Emptying the list first keeps it at one entry when a second state is applied over the
        // first. ExpectHeld() relies on that count.
        cross.arCrossList->removeAllObjects();
        cross.arCrossList->addObject(CrossPromoteItem::create(
            "title" + std::to_string(seed), "https://example.org/" + std::to_string(seed), true,
            seed, 2 * seed));
        HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = seed;
        HeroSkillData& skills = HeroSkillManager::CreateInstance()->GetHeroSkillData();
        skills.nNowSkill = seed;
        skills.nSkill1 = seed - 1;
        InvestManager::CreateInstance()->GetInvestData().nNowInvest = 1 + seed;
        StageData& stages = StageManager::CreateInstance()->GetStageData();
        stages.nSelectStage = 1 + seed;
        // Changes an existing entry, so the stage list must already have been filled by a launch.
        stages.arStageList->objectAt<StageItem>(0)->dBestScore = 100.5 * seed;
        SocialManager::CreateInstance()->GetSocialData().nTwitterPost = 3 * seed;
    }

    // Every value Apply() sets, read back from the managers.
    void ExpectHeld() const {
        const EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
        EXPECT_EQ(energy.nEnergyMAX, 2 + seed);
        EXPECT_EQ(energy.nMinusDelaySkill, 4 * seed);
        EXPECT_EQ(energy.bHealTimeOne, seed % 2 == 1);
        EXPECT_EQ(MoneyManager::CreateInstance()->GetMoneyData().nCoin, 1000.25 * seed);
        EXPECT_EQ(MoneyManager::CreateInstance()->GetMoneyData().nKey, 10 + seed);
        EXPECT_EQ(LevelManager::CreateInstance()->GetLevelData().nNowLevel, 1 + seed);
        const GameHelperData& helper = GameHelper::CreateInstance()->GetGameHelperData();
        EXPECT_EQ(helper.nGameCount, 20 * seed);
        EXPECT_EQ(helper.bFbLike, seed % 2 == 1);
        EXPECT_EQ(AdManager::CreateInstance()->GetAdData().nKorAd, seed);
        const Array* cross =
            CrossPromoteManager::CreateInstance()->GetCrossPromoteData().arCrossList.get();
        // Entry 0 is read next, so a wrong count has to stop here. ASSERT leaves this helper but
        // not the calling test, which goes on with its later checks.
        ASSERT_EQ(cross->count(), 1u);
        EXPECT_EQ(cross->objectAt<CrossPromoteItem>(0)->strCrossId, "title" + std::to_string(seed));
        EXPECT_EQ(cross->objectAt<CrossPromoteItem>(0)->nClickCount, 2 * seed);
        EXPECT_EQ(HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon, seed);
        const HeroSkillData& skills = HeroSkillManager::CreateInstance()->GetHeroSkillData();
        EXPECT_EQ(skills.nNowSkill, seed);
        EXPECT_EQ(skills.nSkill1, seed - 1);
        EXPECT_EQ(InvestManager::CreateInstance()->GetInvestData().nNowInvest, 1 + seed);
        const StageData& stages = StageManager::CreateInstance()->GetStageData();
        EXPECT_EQ(stages.nSelectStage, 1 + seed);
        EXPECT_EQ(stages.arStageList->objectAt<StageItem>(0)->dBestScore, 100.5 * seed);
        EXPECT_EQ(SocialManager::CreateInstance()->GetSocialData().nTwitterPost, 3 * seed);
    }
};

// A stored record without the stamps that every save renews.
std::string Unstamped(std::string text) {
    RefPtr<Dictionary> dict = Json::dictionaryFromString(text);
    // Text that does not parse is returned with a marker, so a damaged record shows up as a
    // difference in the comparison instead of as a null dictionary.
    if (!dict)
        return "not a record: " + text;
    // Both members change with the time of the save. Left in, they would make two saves of the
    // same player state compare as different.
    dict->removeObjectForKey("TIME_FLAG");
    dict->removeObjectForKey("nLastPrevTime");
    return Json::stringFromDictionary(dict.get());
}

// Reads through GameData, so the result is what the store holds and not what the managers have in
// memory. The texts come in the order of kOrder, which lets two snapshots be compared as vectors.
std::vector<std::string> StoredRecords() {
    std::vector<std::string> out;
    for (const std::string& key : kOrder)
        out.push_back(Unstamped(GameData::CreateInstance()->GetDataStr(key)));
    return out;
}

class CloudRoundTripTest : public test::DesktopServicesTest {};

TEST_F(CloudRoundTripTest, ADownloadBringsBackEveryRecordAsItWasUploaded) {
    // A scene has to be running, so that its replacement after the restore can be observed.
    Director::getInstance()->runWithScene(Scene::create());
    Launch();
    const PlayerState uploaded{3};
    uploaded.Apply();
    social().SaveDataForCloud();
    ASSERT_TRUE(desktop->cloudSave().has_value());
    // Taken after the upload, because the upload itself saves the records. Before it, the store
    // would not yet hold state 3.
    const std::vector<std::string> storedAtUpload = StoredRecords();

    Clock::advance(60);
    const PlayerState later{5};
    later.Apply();
    GameApp::SaveDataAll();
    // Guards the comparison further down: if the second state had not reached the store, finding
    // the first one there would prove nothing.
    ASSERT_NE(StoredRecords(), storedAtUpload);

    // Set so that the restore has something to clear. The same holds for the loading display
    // switched on below.
    GameHelper::CreateInstance()->bGoMap = true;
    // The reference keeps the old scene alive. If it were freed, a new scene could get the same
    // address and the comparison of pointers would fail by chance.
    const RefPtr<Scene> before = Director::getInstance()->getRunningScene();
    game::Commons::ShowSystemLoadingUI();
    social().LoadDataForCloud();
    social().CheckLoadDataForCloud();
    EXPECT_TRUE(social().bCloudLoadWait); // the host is still loading
    Clock::advance(desktop->settings().cloudLoadDelay + 1);
    // The number of polls is bounded, so a restore that does not finish fails at the assertion
    // below instead of hanging the test.
    for (int poll = 0; poll < 5 && social().bCloudLoadWait; ++poll)
        social().CheckLoadDataForCloud();
    ASSERT_FALSE(social().bCloudLoadWait);

    uploaded.ExpectHeld();
    EXPECT_EQ(StoredRecords(), storedAtUpload);
    EXPECT_FALSE(desktop->isLoading());
    EXPECT_FALSE(GameHelper::CreateInstance()->bGoMap);
    // A scene change is carried out by the main loop, so one turn has to run before the running
    // scene is compared.
    Director::getInstance()->mainLoop(0);
    EXPECT_NE(Director::getInstance()->getRunningScene(), before.get()); // started again

    reopenStore(); // and the next launch finds it too
    Launch();
    uploaded.ExpectHeld();
}

TEST_F(CloudRoundTripTest, AnEmptyCloudLeavesEverythingAsItWas) {
    Director::getInstance()->runWithScene(Scene::create());
    Launch();
    const PlayerState state{2};
    state.Apply();
    GameApp::SaveDataAll();
    // The raw bytes are kept here, stamps included: an empty cloud must not cause even a save of
    // unchanged records.
    const std::string store = StoreFileBytes();
    const RefPtr<Scene> running = Director::getInstance()->getRunningScene();
    social().LoadDataForCloud();
    Clock::advance(desktop->settings().cloudLoadDelay + 1);
    social().CheckLoadDataForCloud();
    EXPECT_FALSE(social().bCloudLoadWait);
    state.ExpectHeld();
    EXPECT_EQ(StoreFileBytes(), store);
    Director::getInstance()->mainLoop(0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), running.get());
}

// The recording host, but its encoding fails for one record once armed.
class FailingEncodeHost final : public HostBridge {
public:
    // The inner host is held by reference and must outlive this object.
    explicit FailingEncodeHost(test::RecordingHost& inner) : inner_(inner) {}
    std::string failFor; // a key of the record whose text cannot be encoded

protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>& args) override {
        // The quotes around the key keep it from matching inside a longer name. An empty answer is
        // how the failed encoding is reported, and the inner host does not see that call.
        if (op.name == "Encode_data" && !failFor.empty() &&
            args[0].find("\"" + failFor + "\"") != std::string::npos)
            return std::string();
        // Everything else goes on to the recording host, so its scripted answers and its list of
        // calls work as usual.
        return inner_.call(op.name, args);
    }

private:
    test::RecordingHost& inner_;
};

class CloudTextTest : public test::ServicesTest {
protected:
    // Returns the text of the latest upload, or an empty string when none reached the host.
    // Callers that parse the result check it first or depend on a store that can be read.
    std::string Upload() {
        social().SaveDataForCloud();
        const auto calls = host.callsOf("SaveDataForCloud");
        return calls.empty() ? std::string() : calls.back().args.at(0);
    }
};

TEST_F(CloudTextTest, TheCloudTextHoldsTheStoredRecordsInTheFixedOrder) {
    Launch();
    PlayerState{1}.Apply();
    const std::string text = Upload();
    ASSERT_FALSE(text.empty());

    // Braces around, each record as "Key": and its stored text, ", " between.
    std::size_t at = 0;
    ASSERT_EQ(text.front(), '{');
    at = 1;
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        // The position moves over the text piece by piece. The first head is "Energy": with its
        // quotes and colon, 9 characters from index 1, so the stored text of that record must
        // begin at index 10.
        const std::string head = "\"" + kOrder[i] + "\":";
        ASSERT_EQ(text.compare(at, head.size(), head), 0) << "at " << kOrder[i];
        at += head.size();
        const std::string stored = GameData::CreateInstance()->GetDataStr(kOrder[i]);
        ASSERT_EQ(text.compare(at, stored.size(), stored), 0) << kOrder[i] << " as stored";
        at += stored.size();
        // The last record is followed by the closing brace instead of a comma, so the loop also
        // checks the end of the text.
        const std::string separator = i + 1 < kOrder.size() ? ", " : "}";
        ASSERT_EQ(text.compare(at, separator.size(), separator), 0) << "after " << kOrder[i];
        at += separator.size();
    }
    // Nothing may follow the closing brace.
    EXPECT_EQ(at, text.size());

    RefPtr<Dictionary> parsed = Json::dictionaryFromString(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->allKeys(), kOrder);
}

TEST_F(CloudTextTest, TheUploadSavesEveryRecordFirst) {
    Launch();
    // The amount is changed in memory alone, so it can appear in the upload only if the upload
    // saves first.
    MoneyManager::CreateInstance()->GetMoneyData().nCoin = 4321;
    const std::string text = Upload();
    RefPtr<Dictionary> parsed = Json::dictionaryFromString(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Commons::GetDoubleFromDictionary(
                  "nCoin", Commons::GetDicFromDictionary("Money", parsed.get())),
              4321);
}

TEST_F(CloudTextTest, NothingIsUploadedWhenAStoredRecordCannotBeRead) {
    Launch();
    // A damaged entry that the save before the upload cannot replace, because
    // the host fails to encode that record.
    UserDefault::getInstance()->setStringForKey("Invest", "garbage");
    FailingEncodeHost failing(host);
    failing.failFor = "nNowInvest";
    Commons::AttachHost(&failing);
    social().SaveDataForCloud();
    // The failing host is a local object, so the fixture's host is attached again before it goes
    // out of scope.
    Commons::AttachHost(&host);
    EXPECT_TRUE(host.callsOf("SaveDataForCloud").empty());
    // The other records were encoded, but a save of every record is one write:
    // all of them or none.
    EXPECT_FALSE(host.callsOf("Encode_data").empty());
}

// A copy in which one record is replaced by a value, or left out.
std::string CopyWith(const std::string& valid, const std::string& key,
                     const std::optional<std::string>& value) {
    // Takes a valid copy apart and writes it again member by member. With "Social" and "[1, 2]"
    // the result ends in "Social":[1, 2]}, while std::nullopt drops the member. The input must
    // parse, since its keys are read without a check.
    RefPtr<Dictionary> parsed = Json::dictionaryFromString(valid);
    std::string out = "{";
    for (const std::string& k : parsed->allKeys()) {
        // The replacement goes in as raw JSON, so a string value has to bring its own quotes.
        std::string member = k == key
                                 ? value.value_or("")
                                 : Json::stringFromDictionary(parsed->objectForKey<Dictionary>(k));
        if (k == key && !value)
            continue;
        // The separator depends on what has been written and not on the index, because the first
        // record may be the one left out.
        if (out.size() > 1)
            out += ", ";
        out += "\"" + k + "\":" + member;
    }
    return out + "}";
}

// The start value is fixed, so a failure can be repeated with the same text. The alphabet consists
// of characters that occur in JSON, which gets a parser further than random bytes would. Unsigned
// overflow wraps by definition, and the upper bits are used because the low bits of such a
// generator repeat quickly.
std::string Garbage(std::size_t size) {
    std::string out;
    unsigned state = 12345;
    const std::string alphabet = "{}[]\":,0123456789abcdefnulltrue \n\t\\";
    while (out.size() < size) {
        state = state * 1103515245 + 12345;
        out += alphabet[(state >> 16) % alphabet.size()];
    }
    return out;
}

TEST_F(CloudTextTest, ACopyThatIsNotWholeIsRefusedAndTheStoreIsUntouched) {
    Director::getInstance()->runWithScene(Scene::create());
    Launch();
    PlayerState{1}.Apply();
    const std::string valid = Upload();
    // The copy holds state 1 while memory and store hold state 4. A refused copy that was applied
    // even in part would therefore show.
    PlayerState{4}.Apply();
    GameApp::SaveDataAll();

    struct Case {
        const char* name;
        std::string text;
    };
    // The number cases cross their limits clearly: a double ends near 1.8e308, below 1e999, and a
    // 32-bit int at 2147483647, below 3e9 and 1e10. The rest of such a copy is valid, so one bad
    // field in one record is enough to refuse it, even inside a list entry.
    const std::vector<Case> cases = {
        {"not JSON", "this is not a save"},
        {"the host's preset", "0"},
        {"a JSON array", "[" + valid + "]"},
        {"trailing garbage", valid + "x"},
        {"Stage missing", CopyWith(valid, "Stage", std::nullopt)},
        {"Money a string", CopyWith(valid, "Money", "\"a lot\"")},
        {"Social an array", CopyWith(valid, "Social", "[1, 2]")},
        {"1 MB of garbage", Garbage(1 << 20)},
        {"1 MB of braces", std::string(1 << 20, '{')},
        // A number not finite, or out of range for its field, refuses the copy.
        {"coins beyond a double", CopyWith(valid, "Money", R"({"nCoin": 1e999, "nKey": 3})")},
        {"keys beyond an int", CopyWith(valid, "Money", R"({"nCoin": 5, "nKey": 1e10})")},
        {"a stamp beyond an int",
         CopyWith(valid, "Level", R"({"nNowLevel": 2, "TIME_FLAG": -3e9})")},
        {"a stage beyond an int",
         CopyWith(valid, "Stage", R"({"nSelectStage": 1, "arStageList": [{"stage_id": 3e9}]})")},
        {"a score beyond a double",
         CopyWith(
             valid, "Stage",
             R"({"nSelectStage": 1, "arStageList": [{"stage_id": 1, "best_score": -1e400}]})")},
        {"a count beyond an int",
         CopyWith(valid, "CrossPromote", R"({"arCrossList": [{"show_count": 1e20}]})")},
    };
    const RefPtr<Scene> running = Director::getInstance()->getRunningScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = StoreFileBytes();
        // The answer "1" tells the poll that the download is finished, and the text is then
        // fetched through the second answer. A single poll is therefore enough here.
        host.answers["CheckLoadDataForCloud"] = "1";
        host.answers["LoadDataSuccess"] = c.text;
        social().LoadDataForCloud();
        social().CheckLoadDataForCloud();
        EXPECT_FALSE(social().bCloudLoadWait);
        EXPECT_EQ(StoreFileBytes(), store);
        PlayerState{4}.ExpectHeld();
        Director::getInstance()->mainLoop(0);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), running.get());
    }
}

TEST_F(CloudTextTest, ARecordWithWrongKindsLoadsItsFallbacks) {
    Launch();
    const std::string valid = Upload();
    // The record is still an object and its values are of the wrong kind, not out of range, so the
    // copy is accepted. Each field then takes its own fallback: 0 for coins and keys, -1 for
    // nCash. The value true is not read as one key.
    const std::string text = CopyWith(
        valid, "Money", R"({"nCoin": "lots", "nCash": [1], "nKey": true, "TIME_FLAG": {}})");
    host.answers["CheckLoadDataForCloud"] = "1";
    host.answers["LoadDataSuccess"] = text;
    social().LoadDataForCloud();
    social().CheckLoadDataForCloud();
    const MoneyData& wallet = MoneyManager::CreateInstance()->GetMoneyData();
    EXPECT_EQ(wallet.nCoin, 0);
    EXPECT_EQ(wallet.nKey, 0);
    EXPECT_EQ(wallet.nCash, -1);
}

TEST_F(CloudTextTest, AStoreWriteThatFailsHalfWayPutsEveryRecordBack) {
    Director::getInstance()->runWithScene(Scene::create());
    Launch();
    PlayerState{1}.Apply();
    const std::string valid = Upload();
    PlayerState{4}.Apply();
    GameApp::SaveDataAll();
    const std::string store = StoreFileBytes();

    // Eight records come before the failing one in the copy. If they were kept, the store would
    // mix states 1 and 4, which the byte comparison below would catch.
    FailingEncodeHost failing(host);
    failing.failFor = "nNowInvest"; // the ninth record of the copy
    Commons::AttachHost(&failing);
    EXPECT_FALSE(SocialManager::ApplyCloudText(valid));
    // Disarmed before the checks, so that the failure covers the restore and nothing after it.
    failing.failFor.clear();
    EXPECT_EQ(StoreFileBytes(), store);
    PlayerState{4}.ExpectHeld();
    Commons::AttachHost(&host);
}

} // namespace
} // namespace zx::game

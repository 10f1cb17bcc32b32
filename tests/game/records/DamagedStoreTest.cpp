// A late-game save store damaged on disk: cut off at every length, bytes
// flipped, blocks zeroed, entries damaged inside a file that is otherwise
// sound. Nothing crashes, the backup is used where the main file cannot be,
// the damaged file is set aside, and records the damage did not touch keep
// their values.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/GameData.h"
#include "game/records/StageItem.h"
#include "game/services/GameHelper.h"
#include "game/services/RecordTable.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

using Records = std::map<std::string, std::string>; // key -> record text

// What every record holds now, as its dictionary writes it.
Records Loaded() {
    Records out;
    for (const RecordTable::Entry& row : RecordTable::Rows())
        out[row.key] = Json::stringFromDictionary(row.record().GetDictionary());
    return out;
}

// A player far into the game; n tells two such saves apart.
void LateGame(int n) {
    MoneyData& wallet = MoneyManager::CreateInstance()->GetMoneyData();
    wallet.nCoin = 123456789.0 + 600.0 / 7 + n;
    wallet.nKey = 40 + n;
    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 6;
    GameHelper::CreateInstance()->GetGameHelperData().nGameCount = 350 + n;
    Array* stages = StageManager::CreateInstance()->GetStageData().arStageList.get();
    for (std::size_t i = 0; i < stages->count(); ++i) {
        auto* stage = stages->objectAt<StageItem>(i);
        stage->bIsOpen = i < 8;
        stage->dBestScore = 1000.5 * static_cast<double>(i + 1) + n;
        stage->dTotalScore = 98765.25 * static_cast<double>(i + 1);
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Durability is not what is tried here, and thousands of launches should not
// wait for the disk.
struct NoSyncOps final : FileOps {
    int fsync(int) override { return 0; }
};

class DamagedStoreTest : public test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        FileOps::install(&noSync_);
        Log::setSink(nullptr); // thousands of damaged files are logged
        Log::setStderrLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
        host.answers["getDayMMdd"] = "1223";
        GameApp::InitMangerAll();
        LateGame(1);
        ASSERT_TRUE(RecordTable::SaveAll());
        previous = Loaded();
        LateGame(2);
        ASSERT_TRUE(RecordTable::SaveAll());
        latest = Loaded();
        ASSERT_NE(previous, latest);
        main = ReadFile(path(kMain));
        backup = ReadFile(path(kBackup));
    }
    void TearDown() override {
        FileOps::install(nullptr);
        Log::setStderrLevel(LogLevel::Info);
        RecordsFixture::TearDown();
    }

    std::filesystem::path path(const std::string& name) const { return folder() / name; }

    // The store files as given, then a launch.
    void Launch(const std::string& mainBytes, const std::string& backupBytes) {
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            std::filesystem::remove(entry.path());
        WriteFile(path(kMain), mainBytes);
        WriteFile(path(kBackup), backupBytes);
        reopenStore();
        GameApp::InitMangerAll();
    }

    NoSyncOps noSync_;
    const std::string kMain = UserDefault::kFileName;
    const std::string kBackup = kMain + ".bak";
    Records previous, latest;
    std::string main, backup;
};

TEST_F(DamagedStoreTest, AStoreCutOffAtAnyLengthFallsBackToTheBackup) {
    for (std::size_t length = 0; length < main.size(); ++length) {
        SCOPED_TRACE(length);
        Launch(main.substr(0, length), backup);
        ASSERT_EQ(UserDefault::getInstance()->loadedFrom(), UserDefault::Source::Backup);
        ASSERT_EQ(Loaded(), previous);
        if (length % 512 == 0) { // the first save sets the cut-off file aside
            LateGame(3);
            ASSERT_TRUE(RecordTable::SaveAll());
            ASSERT_EQ(ReadFile(path(kMain + ".damaged")), main.substr(0, length));
        }
    }
}

TEST_F(DamagedStoreTest, FlippedBytesAndZeroedBlocksFallBackToTheBackup) {
    std::mt19937 random(1224);
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        std::string damaged = main;
        const std::size_t at = random() % damaged.size();
        if (trial % 3 == 0) {
            const std::size_t length = 1 + random() % 64;
            damaged.replace(at, std::min(length, damaged.size() - at),
                            std::min(length, damaged.size() - at), '\0');
        } else {
            damaged[at] = static_cast<char>(damaged[at] ^ (1 + random() % 255));
        }
        Launch(damaged, backup);
        ASSERT_EQ(UserDefault::getInstance()->loadedFrom(), UserDefault::Source::Backup);
        ASSERT_EQ(Loaded(), previous);
    }
}

// A sound file whose entry for one record is damaged (a bad write of that
// entry, or a foreign edit): that record loads what it can or its defaults,
// and is kept aside when it does not read; every other record is untouched.
TEST_F(DamagedStoreTest, ADamagedEntryCostsOnlyItsOwnRecord) {
    std::mt19937 random(1225);
    const auto rows = RecordTable::Rows();
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        Launch(main, backup);
        const char* key = rows[random() % rows.size()].key;
        UserDefault* store = UserDefault::getInstance();
        std::string entry = store->getStringForKey(key);
        const std::size_t at = random() % entry.size();
        if (trial % 2 == 0)
            entry.resize(at);
        else
            entry[at] = static_cast<char>(entry[at] ^ (1 + random() % 255));
        store->setStringForKey(key, entry);
        ASSERT_TRUE(store->flush());

        reopenStore();
        GameApp::InitMangerAll();
        Records expected = latest;
        Records loaded = Loaded();
        expected.erase(key);
        loaded.erase(key);
        ASSERT_EQ(loaded, expected) << key;
        const bool reads =
            RefPtr<Dictionary>(Json::dictionaryFromString(Commons::Decode_data(entry))) != nullptr;
        const std::string kept = std::string(key) + ".unreadable";
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey(kept, "none"),
                  reads || entry.empty() ? "none" : entry)
            << key;
    }
}

TEST_F(DamagedStoreTest, WithBothFilesDamagedTheGameStartsFreshAndKeepsBoth) {
    const std::string cut = main.substr(0, main.size() / 2);
    std::string flipped = backup;
    flipped[flipped.size() / 3] ^= 0x20;
    Launch(cut, flipped);
    EXPECT_EQ(UserDefault::getInstance()->loadedFrom(), UserDefault::Source::Empty);
    EXPECT_EQ(MoneyManager::CreateInstance()->GetMoneyData().nKey, 3); // the first launch's
    LateGame(3);
    ASSERT_TRUE(RecordTable::SaveAll());
    ASSERT_TRUE(RecordTable::SaveAll());
    EXPECT_EQ(ReadFile(path(kMain + ".damaged")), cut);
    EXPECT_EQ(ReadFile(path(kBackup + ".damaged")), flipped);
}

} // namespace
} // namespace zx::game

// Crash consistency of the save: a child process saves every record in a loop
// (as the background save does, after changing several records together as a
// purchase does), or applies cloud copies in a loop, and is killed with
// SIGKILL at random moments. After each kill the store must open and hold one
// whole save: the last one the child finished, or the one it was writing —
// never a mix of two, never less.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileOps.h"
#include "engine/platform/UserDefault.h"
#include "game/app/GameApp.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/CrossPromoteItem.h"
#include "game/records/GameData.h"
#include "game/services/AdManager.h"
#include "game/services/CrossPromoteManager.h"
#include "game/services/GameHelper.h"
#include "game/services/RecordTable.h"
#include "game/services/SocialManager.h"
#include "tests/support/FaultyFileOps.h"
#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

constexpr int kTrials = 150; // of each kind
constexpr int kReady = -1;

// One save of the game: every record carries the save's number, and the
// wallet pays for the weapon (a purchase touches two records at once).
void ApplySave(int n) {
    EnergyManager::CreateInstance()->GetEnergyData().nMinusDelaySkill = n;
    MoneyData& wallet = MoneyManager::CreateInstance()->GetMoneyData();
    wallet.nCoin = 1e9 - 500.0 * n;
    wallet.nKey = n;
    SocialManager::CreateInstance()->GetSocialData().nTwitterPost = n;
    LevelManager::CreateInstance()->GetLevelData().nNowLevel = n;
    GameHelper::CreateInstance()->GetGameHelperData().nGameCount = n;
    AdManager::CreateInstance()->GetAdData().nKorAd = n;
    Array* cross = CrossPromoteManager::CreateInstance()->GetCrossPromoteData().arCrossList.get();
    cross->removeAllObjects();
    cross->addObject(CrossPromoteItem::create("title", "https://example.org", true, n, n));
    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = n;
    HeroSkillManager::CreateInstance()->GetHeroSkillData().nNowSkill = n;
    InvestManager::CreateInstance()->GetInvestData().nNowInvest = n;
    StageManager::CreateInstance()->GetStageData().nSelectStage = n;
}

// The save number each stored record carries (-1 for one that is missing or
// does not read), in table order.
std::vector<int> StoredSaves() {
    struct Field {
        const char* key;
        const char* field;
    };
    static const Field kFields[] = {
        {"Energy", "nMinusDelaySkill"}, {"Money", "nKey"},
        {"Social", "nTwitterPost"},     {"Level", "nNowLevel"},
        {"GameHelper", "nGameCount"},   {"Ad", "nKorAd"},
        {"CrossPromote", nullptr},      {"HeroWeapon", "nNowWeapon"},
        {"HeroSkill", "nNowSkill"},     {"Invest", "nNowInvest"},
        {"Stage", "nSelectStage"},
    };
    std::vector<int> out;
    for (const Field& f : kFields) {
        RefPtr<Dictionary> record =
            Json::dictionaryFromString(GameData::CreateInstance()->GetDataStr(f.key));
        int n = -1;
        if (record && f.field) {
            n = Commons::GetIntFromDictionary(f.field, record.get());
        } else if (record) {
            const Array* list = Commons::GetArrayFromDictionary("arCrossList", record.get());
            const auto* item = list ? list->objectAt<Dictionary>(0) : nullptr;
            n = item ? Commons::GetIntFromDictionary("show_count", item) : -1;
        }
        if (std::string(f.key) == "Money" && record &&
            Commons::GetDoubleFromDictionary("nCoin", record.get()) != 1e9 - 500.0 * n)
            n = -2; // coins from another save than the keys
        out.push_back(n);
    }
    return out;
}

class SaveCrashTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host.answers["getDayMMdd"] = "1223";
        Log::setStderrLevel(LogLevel::Error);
    }
    void TearDown() override {
        Log::setStderrLevel(LogLevel::Info);
        GameFixture::TearDown();
    }

    // Runs step(i) for i = 1, 2, ... in a child process that reports each
    // finished step, kills it at a random moment, and returns the last step
    // it reported (0 for none).
    template <typename Step>
    int RunAndKill(std::mt19937& random, Step step) {
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            Log::setStderrLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
            reopenStore();
            GameApp::InitMangerAll();
            int token = kReady;
            (void)!::write(pipeFds[1], &token, sizeof token);
            for (int i = 1;; ++i) {
                step(i);
                host.clear();
                (void)!::write(pipeFds[1], &i, sizeof i);
            }
        }
        ::close(pipeFds[1]);
        int token = 0;
        EXPECT_EQ(::read(pipeFds[0], &token, sizeof token), static_cast<ssize_t>(sizeof token));
        ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int last = 0;
        while (::read(pipeFds[0], &token, sizeof token) == sizeof token)
            last = token;
        ::close(pipeFds[0]);
        return last;
    }

    // The store as the next launch finds it: one whole save, whose number it
    // returns (or a failure).
    ::testing::AssertionResult OneWholeSave(int& save) {
        reopenStore();
        const std::vector<int> saves = StoredSaves();
        for (int n : saves)
            if (n != saves[0] || n < 0) {
                std::string all;
                for (int m : saves)
                    all += std::to_string(m) + " ";
                return ::testing::AssertionFailure() << "records from different saves: " << all;
            }
        save = saves[0];
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SaveCrashTest, AKilledSaveLeavesTheLastSaveOrTheNextWhole) {
    std::mt19937 random(20261224);
    GameApp::InitMangerAll();
    ApplySave(0);
    ASSERT_TRUE(RecordTable::SaveAll());
    int base = 0; // the save in the store when the child starts
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        const int from = base;
        const int last = RunAndKill(random, [from](int i) {
            ApplySave(from + i);
            GameApp::SaveDataAll();
        });
        int found = 0;
        ASSERT_TRUE(OneWholeSave(found));
        ASSERT_TRUE(found == from + last || found == from + last + 1)
            << "found save " << found << " after save " << from + last << " was finished";
        base = found;
    }
}

TEST_F(SaveCrashTest, AKilledRestoreLeavesOneWholeCopy) {
    std::mt19937 random(20261225);
    GameApp::InitMangerAll();
    // Two cloud copies that differ in every record, and the saved game.
    std::string copies[2];
    for (int k = 0; k < 2; ++k) {
        ApplySave(1001 + k);
        ASSERT_TRUE(RecordTable::SaveAll());
        copies[k] = SocialManager::BuildCloudText();
        ASSERT_FALSE(copies[k].empty());
    }
    ApplySave(1000);
    ASSERT_TRUE(RecordTable::SaveAll());
    int before = 1000;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        // Restore i applies copy i % 2 ... the child alternates from copy 0.
        const int last = RunAndKill(random, [&copies](int i) {
            if (!SocialManager::ApplyCloudText(copies[(i + 1) % 2]))
                std::_Exit(3);
        });
        const int finished = last == 0 ? before : 1001 + (last + 1) % 2;
        const int next = 1001 + (last + 2) % 2;
        int found = 0;
        ASSERT_TRUE(OneWholeSave(found));
        ASSERT_TRUE(found == finished || found == next)
            << "found " << found << ", last restored " << finished;
        before = found;
    }
}

// What the atomic save costs: one file written and flushed, not one per record.
TEST_F(SaveCrashTest, ASaveOfEveryRecordIsOneFlush) {
    struct CountingOps final : FileOps {
        int fsyncs = 0;
        int fsync(int fd) override {
            ++fsyncs;
            return FileOps::fsync(fd);
        }
    } ops;
    GameApp::InitMangerAll();
    ApplySave(7);
    FileOps::install(&ops);
    GameApp::SaveDataAll();
    FileOps::install(nullptr);
    EXPECT_EQ(ops.fsyncs, 2); // the new file, then its folder
    int found = 0;
    ASSERT_TRUE(OneWholeSave(found));
    EXPECT_EQ(found, 7);
}

// A disk that fills up or fails while the game saves: the save before stays
// whole, the game plays on with what it has in memory, and the first save
// that can be written again writes all of it.
TEST_F(SaveCrashTest, AFailingDiskKeepsTheLastSaveAndTheNextSaveWritesEverything) {
    using Op = test::FaultyFileOps::Op;
    GameApp::InitMangerAll();
    int save = 0;
    for (Op op : {Op::Open, Op::Write, Op::Fsync, Op::Close, Op::Rename})
        for (int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(static_cast<int>(op) * 100 + error);
            ApplySave(++save);
            ASSERT_TRUE(RecordTable::SaveAll());
            ApplySave(++save);
            {
                test::FaultyFileOps faults;
                faults.arm(op, 1, true, error);
                EXPECT_FALSE(RecordTable::SaveAll());
                EXPECT_FALSE(RecordTable::SaveAll()); // still failing
            }
            EXPECT_EQ(MoneyManager::CreateInstance()->GetMoneyData().nKey, save);
            int found = 0;
            UserDefault::resetInstance(folder().string()); // as a crash now would leave it
            ASSERT_TRUE(OneWholeSave(found));
            EXPECT_EQ(found, save - 1);
            ASSERT_TRUE(RecordTable::SaveAll()); // the records in memory, all of them
            ASSERT_TRUE(OneWholeSave(found));
            EXPECT_EQ(found, save);
        }
}

} // namespace
} // namespace zx::game

// A downloaded cloud-save text applied to a saved game. The restore is all or
// nothing: either every record takes the copy, or the store file on disk is
// exactly what it was.
//
// Every record of the saved game carries a mark (a number no input can
// guess), so a record that still holds it after a restore that reported
// success was left out of it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/Commons.h"
#include "game/app/GameApp.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/MoneyManager.h"
#include "game/records/GameData.h"
#include "game/services/RecordTable.h"
#include "game/services/SocialManager.h"

namespace zx::fuzz {
namespace {

constexpr const char* kMark = "fuzzMark";
constexpr double kRestoreTime = kNow + 60;

StoreHost gHost;
double gMark = 0;
std::string gSavedGame; // the store file of the saved game
// The saved game once opened: its store file, and every record in memory as
// it writes itself.
std::string gOpenedStore;
std::vector<std::string> gSavedRecords;
bool gReopen = true;

std::string StoreFolder() {
    return ScratchFolder() + "/store";
}

std::string StorePath() {
    return StoreFolder() + "/" + UserDefault::kFileName;
}

void OpenSavedGame() {
    EmptyFolder(StoreFolder());
    WriteFile(StorePath(), gSavedGame);
    UserDefault::resetInstance(StoreFolder());
    Clock::set(kNow);
    game::GameApp::InitMangerAll();
}

std::vector<std::string> RecordsInMemory() {
    std::vector<std::string> out;
    for (const game::RecordTable::Entry& row : game::RecordTable::Rows())
        out.push_back(Json::stringFromDictionary(row.record().GetDictionary()));
    return out;
}

bool HoldsMark(const std::string& key) {
    RefPtr<Dictionary> stored =
        Json::dictionaryFromString(game::GameData::CreateInstance()->GetDataStr(key));
    const Number* mark = stored ? stored->objectForKey<Number>(kMark) : nullptr;
    return mark && mark->doubleValue() == gMark;
}

} // namespace
} // namespace zx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace zx;
    using namespace zx::fuzz;
    QuietLog();
    Clock::useVirtual(kNow);
    game::Commons::AttachHost(&gHost);
    const std::string resources = ScratchFolder() + "/res";
    WriteFile(resources + "/data/level.xml",
              "<corvelinde><items><item><level_id>1</level_id><price>0</price>"
              "<hp>100</hp></item></items></corvelinde>");
    FileUtils::getInstance()->setResourceRoot(resources);
    FileUtils::getInstance()->setSearchPaths({});

    std::random_device device;
    gMark = std::uniform_real_distribution<double>(1, 2)(device) * 1e6;
    EmptyFolder(StoreFolder());
    UserDefault::resetInstance(StoreFolder());
    game::GameApp::InitMangerAll();
    game::MoneyManager::CreateInstance()->GetMoneyData().nCoin = 12345.5;
    game::HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 3;
    for (const game::RecordTable::Entry& row : game::RecordTable::Rows())
        row.record().GetDictionary()->setObject(Number::createWithDouble(gMark), kMark);
    game::GameApp::SaveDataAll();
    gSavedGame = ReadFile(StorePath()).value_or("");
    AutoreleasePool::instance().drain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx;
    using namespace zx::fuzz;
    // Opening the saved game (reading the store, loading every record) costs
    // twice what a restore does; most copies are refused before they touch
    // anything, so the game is opened again only after a run that changed it
    // on disk or in memory. Every run still starts from the same game.
    if (gReopen) {
        OpenSavedGame();
        gOpenedStore = ReadFile(StorePath()).value_or("");
        gSavedRecords = RecordsInMemory();
        gReopen = false;
    }
    Clock::set(kRestoreTime);
    const bool applied = game::SocialManager::ApplyCloudText(std::string(AsText(data, size)));
    const bool storeKept = ReadFile(StorePath()).value_or("") == gOpenedStore;
    if (applied) {
        for (const game::RecordTable::Entry& row : game::RecordTable::Rows())
            if (HoldsMark(row.key))
                Finding("a restore that succeeded left a record out", row.key);
    } else if (!storeKept) {
        Finding("a restore that failed changed the store file");
    }
    gReopen = applied || !storeKept || RecordsInMemory() != gSavedRecords;
    MessageBox::clearRecorded();
    AutoreleasePool::instance().drain();
    return 0;
}

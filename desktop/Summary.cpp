#include "desktop/Summary.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/services/GameHelper.h"

namespace zx::desktop {
namespace {

using namespace zx::game;

int openStages() {
    int open = 0;
    if (const Array* stages = StageManager::CreateInstance()->GetStageData().arStageList)
        for (const RefPtr<Ref>& item : *stages)
            if (const auto* stage = dynamic_cast<const StageItem*>(item.get());
                stage && stage->bIsOpen)
                ++open;
    return open;
}

// Times to the millisecond: a frame sum such as 29.999999999999996 reads 30.
double milliseconds(double seconds) {
    return std::round(seconds * 1000) / 1000;
}

// The wallet gathers fractions of a coin that no counter shows; to the cent
// they read as a player would write them (38677.89, not 38677.890000000014).
double cents(double coins) {
    return std::round(coins * 100) / 100;
}

} // namespace

std::string summaryLine(const RunFigures& run) {
    const MoneyData& wallet = MoneyManager::CreateInstance()->GetMoneyData();
    const std::vector<std::pair<const char*, double>> values = {
        {"runs", GameHelper::CreateInstance()->nRunsEnded},
        {"kills", StageManager::CreateInstance()->GetTotalZombieKill()},
        // A run under way is recorded only when it ends; its kills so far.
        {"run_kills", GameLogicManager::CreateInstance()->GetScore()},
        {"coins", cents(wallet.nCoin)},
        {"keys", wallet.nKey},
        {"weapon", HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon},
        {"skill", HeroSkillManager::CreateInstance()->GetHeroSkillData().nNowSkill},
        {"invest", InvestManager::CreateInstance()->GetInvestData().nNowInvest},
        {"stages_open", openStages()},
        {"game_seconds", milliseconds(run.gameSeconds)},
        {"wall_seconds", milliseconds(run.wallSeconds)},
        {"frames", static_cast<double>(run.frames)},
        {"blank_fallbacks", Commons::GetBlankFallbackCount()},
        {"missing_text_keys", static_cast<double>(run.missingTextKeys)},
        {"log_errors", static_cast<double>(Log::errorCount())},
    };
    std::string line = "{";
    for (const auto& [key, value] : values) {
        if (line.size() > 1)
            line += ',';
        line += '"';
        line += key;
        line += "\":";
        // A damaged record could hold anything; JSON has no NaN or infinity.
        line += std::isfinite(value) ? Json::numberText(value) : "null";
    }
    line += '}';
    return line;
}

} // namespace zx::desktop

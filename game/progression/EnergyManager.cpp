#include "game/progression/EnergyManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/progression/SafeInt.h"
#include "game/records/RecordKeys.h"

namespace zx::game {
namespace {

constexpr int kDefaultDelayTime = 10800;
constexpr int kFullSkillTime = 28;

std::string TwoDigits(std::int64_t value) {
    const std::string text = std::to_string(value);
    return value <= 9 ? "0" + text : text;
}

} // namespace

EnergyManager* EnergyManager::CreateInstance() {
    static EnergyManager* instance = new EnergyManager();
    return instance;
}

EnergyManager::EnergyManager() : data_(std::make_unique<EnergyData>(kKeyEnergy)) {}

void EnergyManager::InitManager() {
    data_ = std::make_unique<EnergyData>(kKeyEnergy);
    warnedDelay_ = false;
    data_->LoadData();
    AdjustEnergy();
}

int EnergyManager::DelayTime() const {
    if (data_->nDelayTime > 0)
        return data_->nDelayTime;
    if (!warnedDelay_) {
        ZX_LOGW("Energy: period %d is not positive; counting %d s", data_->nDelayTime,
                kDefaultDelayTime);
        warnedDelay_ = true;
    }
    return kDefaultDelayTime;
}

int EnergyManager::GetNowPeriod() const {
    // A shortened period is always positive when the game sets it; one that
    // is not came from a damaged text and counts as the normal period.
    if (data_->bAdjustTime && data_->nAdjustDelayTime > 0)
        return data_->nAdjustDelayTime;
    return DelayTime();
}

int EnergyManager::GetReminderDelay() const {
    return ClampToInt(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(GetNowPeriod()) - data_->nNowTimeSec));
}

int EnergyManager::AdjustEnergy() {
    EnergyData& d = *data_;
    const std::int64_t now = Record::NowSeconds();
    const std::int64_t elapsed = now - d.nLastPrevTime;
    // Both lines carry the seconds since the last save (negative when the
    // clock went back); their texts are kept as the game has always logged
    // them, for whoever reads the logs.
    ZX_LOGI("PrevSec Energy : %d", ClampToInt(elapsed));
    ZX_LOGI("this1 %d", ClampToInt(elapsed));
    const std::int64_t delay = DelayTime();

    if (elapsed < 0) {
        // The clock went back: the next unit comes after the time it lost,
        // but never later than a full charge from empty would take.
        const std::int64_t fullCharge = delay * std::max(d.nEnergyMAX, 1);
        d.bAdjustTime = true;
        d.nAdjustDelayTime = ClampToInt(std::min(-elapsed, fullCharge));
        return ClampToInt(elapsed);
    }
    // No time away (a return within the same second: a notification shade, a
    // quick switch of apps) counts as zero seconds of the normal step below,
    // which keeps what the last save had counted towards the next unit.
    // Clearing the counter here, as the first version of this rule did, threw
    // that away while a return one second later kept it.
    if (d.nNowEnergy >= d.nEnergyMAX) {
        d.nNowTimeSec = 0;
        return ClampToInt(elapsed);
    }
    // The credit always counts whole normal periods, even while a shortened
    // one is in force.
    const std::int64_t t = elapsed + std::max(d.nLastPrevTimeSec, 0);
    d.nNowTimeSec = static_cast<int>(t % delay);
    const std::int64_t units = t / delay;
    if (units > 0) {
        const std::int64_t energy = static_cast<std::int64_t>(d.nNowEnergy) + units;
        if (energy > d.nEnergyMAX) {
            d.nNowEnergy = d.nEnergyMAX;
            d.nNowTimeSec = 0;
        } else {
            d.nNowEnergy = static_cast<int>(energy);
        }
    }
    return ClampToInt(t);
}

bool EnergyManager::ControllEnergy(float) {
    EnergyData& d = *data_;
    if (d.nNowEnergy >= d.nEnergyMAX)
        return false;
    const int period = GetNowPeriod();
    d.nNowTimeSec = d.nNowTimeSec < period ? d.nNowTimeSec + 1 : 1;
    if (d.nNowTimeSec != period)
        return false;
    d.nNowEnergy = std::min(d.nNowEnergy + 1, d.nEnergyMAX);
    if (d.bAdjustTime) {
        d.bAdjustTime = false;
        d.nAdjustDelayTime = d.nDelayTime;
    }
    return true;
}

bool EnergyManager::UseEnergy(int n) {
    EnergyData& d = *data_;
    if (n < 0 || n > d.nNowEnergy)
        return false;
    d.nNowEnergy -= n;
    return true;
}

std::string EnergyManager::GetRemainTime() const {
    const EnergyData& d = *data_;
    if (d.nNowEnergy > d.nEnergyMAX)
        return "+" + std::to_string(static_cast<std::int64_t>(d.nNowEnergy) - d.nEnergyMAX);
    if (d.nNowEnergy == d.nEnergyMAX)
        return "MAX";
    std::int64_t remain = static_cast<std::int64_t>(GetNowPeriod()) - d.nNowTimeSec;
    if (remain == 0)
        remain = DelayTime();
    // Counted past a shortened period: the unit is due at the next tick.
    remain = std::max<std::int64_t>(remain, 0);
    return TwoDigits(remain / 60) + ":" + TwoDigits(remain % 60);
}

int EnergyManager::GetNowSkillTime() {
    if (data_->nMinusDelaySkill < 0)
        data_->nMinusDelaySkill = 0;
    return kFullSkillTime - data_->nMinusDelaySkill;
}

std::string EnergyManager::GetNowNextSkillTime() {
    const int delay = GetNowSkillTime();
    return Commons::FormatLocalized(
        "skill_delay", "%s -> %s",
        {Commons::IntToString(delay / 2), Commons::IntToString(delay / 2 - 2)});
}

int EnergyManager::GetPriceSkillTime() {
    switch (GetNowSkillTime()) {
    case 28:
        return 100;
    case 24:
        return 200;
    case 20:
        return 400;
    case 16:
        return 800;
    default:
        return 100;
    }
}

} // namespace zx::game

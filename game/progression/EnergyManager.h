#pragma once

#include <memory>
#include <string>

#include "game/records/EnergyData.h"

namespace zx::game {

// The treasure energy: one unit regenerates every nDelayTime seconds of real
// time up to nEnergyMAX, including time away from the game. The top bar ticks
// it once per second; launch and each return to the foreground credit the
// time away, measured from the stamp of the last save. A clock set back gives
// one shortened period instead of free or lost energy. Also derives the
// god-skill delay and the price of shortening it.
//
// A period that is not positive can only come from a damaged or restored
// text; it is counted as the default three hours (and logged) so the
// arithmetic never divides by zero.
class EnergyManager final {
public:
    static EnergyManager* CreateInstance();

    // A fresh record with key "Energy", loaded, then the time away credited.
    void InitManager();
    // The record the other parts read (the bought upgrades and counters).
    // Before InitManager it is an unloaded record.
    EnergyData& GetEnergyData() const { return *data_; }

    // Credits the time since the last save; returns the seconds counted.
    int AdjustEnergy();
    // One tick of the top bar's heartbeat; true when a unit was added.
    bool ControllEnergy(float dt);
    // False (and nothing spent) when n exceeds the energy or is negative.
    bool UseEnergy(int n);
    // "mm:ss" to the next unit, "MAX" when full, "+n" for a surplus.
    std::string GetRemainTime() const;

    // The length of the period being counted now: the shortened one while it
    // is in force, else nDelayTime.
    int GetNowPeriod() const;
    // Seconds until the next unit as the treasure reminder counts them: the
    // period less the seconds already counted in it (never negative).
    int GetReminderDelay() const;

    // God-skill delay in gauge steps: 28 less the bought steps.
    int GetNowSkillTime();
    // The shop text of the delay upgrade: the current and the next delay.
    std::string GetNowNextSkillTime();
    // Keys the next delay upgrade costs.
    int GetPriceSkillTime();

    EnergyManager(const EnergyManager&) = delete;
    EnergyManager& operator=(const EnergyManager&) = delete;

private:
    EnergyManager();
    int DelayTime() const;

    std::unique_ptr<EnergyData> data_;
    mutable bool warnedDelay_ = false;
};

} // namespace zx::game

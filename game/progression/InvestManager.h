#pragma once

#include <memory>
#include <string>

#include "game/records/InvestData.h"

namespace zx::game {

class InvestItem;

// The investments (the humans' guns), the hit points they give the run, and
// the length of heal mode.
class InvestManager final {
public:
    static InvestManager* CreateInstance();

    // A fresh record with key "Invest", loaded; hit points and heal count 0.
    void InitManager();
    // Before InitManager an unloaded record.
    InvestData& GetInvestData() const { return *data_; }

    Array* GetInvestList() const { return data_->arInvestList; }
    std::string GetInvestImgStr(int id) const;
    std::string GetInvestImgStr2(int id) const;
    std::string GetInvestTitle(int id) const;
    int GetInvestStatus(int id) const;
    // The first item with that id, or null.
    InvestItem* GetInvestItem(int id) const;
    // 0 for an id that is not in the catalogue.
    int GetInvestPrice(int id) const;
    int GetInvestEffect(int id) const;
    // The effect in the shop's words; returning players (more than one play
    // day) read the "double" wording.
    std::string GetInvestDesc(int id) const;

    // --- hit points ------------------------------------------------------------
    float GetHpMax() const;
    float InitHP();
    float GetHp() const { return fHp; }
    // 1 when the hit points ran out (held at 0), 2 when they reached the
    // maximum (held there), else 0. A delta that is not a number changes
    // nothing.
    int ChangeHp(float delta);
    float HpVsMax() const;

    // --- heal mode -------------------------------------------------------------
    void InitHeal();
    int IncreateHealTime();
    // Seconds of heal mode: 1 with the heal-time upgrade, else 10 less the
    // weapon level.
    int HealTime() const;

    // One investment more, and its achievement.
    void ChangeInvest();

    float fHp = 0;
    int nHealSec = 0;

    InvestManager(const InvestManager&) = delete;
    InvestManager& operator=(const InvestManager&) = delete;

private:
    InvestManager();
    std::unique_ptr<InvestData> data_;
};

} // namespace zx::game

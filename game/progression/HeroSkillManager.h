#pragma once

#include <memory>
#include <string>

#include "game/records/HeroSkillData.h"

namespace zx::game {

class HeroSkillItem;

// The god skills: which are learnt, the direction-command entry that
// prepares one, and the three prepared-skill slots (skill balls). The skill
// gauge and command window drive the entry and the gauge state below.
//
// A command holds one decimal digit per direction in an int, so an entry
// takes at most nine directions: a tenth (or a direction that is not a
// digit) ends the entry's chance to match, and the confirm finds nothing.
class HeroSkillManager final {
public:
    static HeroSkillManager* CreateInstance();

    // A fresh record with key "HeroSkill", loaded; entry closed, gauge
    // cleared, bBallFull from the saved slots.
    void InitManager();
    // Before InitManager an unloaded record.
    HeroSkillData& GetHeroSkillData() const { return *data_; }

    Array* GetHeroSkillList() const { return data_->arSkillList; }
    std::string GetHeroSkillBookImg(int id) const;
    std::string GetHeroSkillName(int id) const;
    int GetSkillStatus(int id) const;
    // The first item with that id, or null.
    HeroSkillItem* GetSkillItem(int id) const;
    // The id arrives as a double and is truncated; 0 for an unknown id.
    double GetSkillPrice(double id) const;
    int GetSkillCommand(int id) const;

    // --- command entry ---------------------------------------------------------
    // Opens an empty entry unless one is open.
    void InitCommand();
    // Appends one direction digit to an open entry.
    void MakeCommand(int direction);
    // The lowest learnt skill whose command is the entry, or -1.
    int GetSkillCommandRight() const;

    // --- skill slots -----------------------------------------------------------
    // The first empty slot takes id; with all three full the third is
    // replaced.
    void MakeSkill(int id);
    bool IsFullSkill() const;
    bool IsEmptySkill() const;
    // The oldest prepared skill (or -1); the others move up one slot.
    int UseSkill();
    // "Magic_Ball_<id + 1>.png" for slot 1..3, "blank.png" when empty.
    std::string GetSkillBallImg(int slot) const;

    // One skill more, and its achievement.
    void ChangeHeroSkill();

    // --- state of the entry and the skill gauge --------------------------------
    int nCommand = 0;
    bool bCommandInput = false;
    int nSkillGauge = 0;
    bool bSkillReady = false;
    bool bBallFull = false;
    bool bSkillRunning = false;

    HeroSkillManager(const HeroSkillManager&) = delete;
    HeroSkillManager& operator=(const HeroSkillManager&) = delete;

private:
    HeroSkillManager();
    std::unique_ptr<HeroSkillData> data_;
    bool commandOverlong_ = false;
};

} // namespace zx::game

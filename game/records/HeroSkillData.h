#pragma once

#include <string>

#include "game/records/Record.h"

namespace zx::game {

// The highest god skill owned, the three prepared-skill slots (skill balls,
// kept across runs; -1 = empty) and the fixed skill catalogue, built anew at
// every load. Owned by HeroSkillManager.
class HeroSkillData final : public Record {
public:
    explicit HeroSkillData(std::string key);

    int nNowSkill = 0;
    int nSkill1 = -1;
    int nSkill2 = -1;
    int nSkill3 = -1;
    RefPtr<Array> arSkillList; // HeroSkillItem objects by id; never null

    // The fixed skill table, in id order (the name is not used).
    static Array* LoadDataFromXML(const std::string& name);

protected:
    void Fields(RecordFields& f) override;
    void AfterLoad() override;
};

} // namespace zx::game

/*
 * Saves the owned skill and the three slots, and rebuilds the skill catalogue after each load. The
 * catalogue is absent from Fields, so changing the table needs no change to existing saves.
 */
#include "game/records/HeroSkillData.h"

#include "game/records/HeroSkillItem.h"

namespace zx::game {

HeroSkillData::HeroSkillData(std::string key)
    : Record(std::move(key)), arSkillList(Array::create()) {}

void HeroSkillData::Fields(RecordFields& f) {
    f.Int("nNowSkill", nNowSkill, 0);
    // Zero is a skill id in the catalogue, so an empty slot needs -1.
    f.Int("nSkill1", nSkill1, -1);
    f.Int("nSkill2", nSkill2, -1);
    f.Int("nSkill3", nSkill3, -1);
}

void HeroSkillData::AfterLoad() {
    arSkillList = LoadDataFromXML("Skill");
}

Array* HeroSkillData::LoadDataFromXML(const std::string&) {
    struct Row {
        int id;
        double price;
        int command;
    };
    // Ids run from 0 to 10 in row order, so an item's position in the list equals its id; new rows
    // should keep that.
    static constexpr Row kSkills[] = {
        {0, 0, 24},           {1, 100, 13},          {2, 1000, 143},          {3, 5000, 123},
        {4, 10000, 1313},     {5, 50000, 1432},      {6, 100000, 1331},       {7, 1000000, 2424},
        {8, 10000000, 13134}, {9, 100000000, 21344}, {10, 500000000, 132431},
    };
    Array* list = Array::create();
    for (const Row& r : kSkills)
        list->addObject(HeroSkillItem::create(r.id, r.price, r.command));
    return list;
}

} // namespace zx::game

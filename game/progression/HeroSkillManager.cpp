/*
 * Matches entered direction digits against the learnt skills and queues up to three prepared ones.
 * An entry runs InitCommand, one MakeCommand per direction, then GetSkillCommandRight, whose id
 * MakeSkill can put in a slot; UseSkill takes ids out from the front. The entry and gauge state
 * lives in this object, while the slots and nNowSkill live in the record, which InitManager
 * replaces.
 */
#include "game/progression/HeroSkillManager.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "game/app/Commons.h"
#include "game/progression/SafeInt.h"
#include "game/records/CatalogueLookup.h"
#include "game/records/HeroSkillItem.h"
#include "game/records/RecordKeys.h"
#include "game/services/SocialManager.h"

namespace zx::game {
namespace {

// The largest entry that still takes one more digit without leaving an int.
constexpr int kLongestOpenCommand = 99'999'999;

// Widened before adding, so the largest int gives 2147483648 instead of overflowing.
std::string PlusOne(int id) {
    return std::to_string(static_cast<std::int64_t>(id) + 1);
}

} // namespace

HeroSkillManager* HeroSkillManager::CreateInstance() {
    static HeroSkillManager* instance = new HeroSkillManager();
    return instance;
}

HeroSkillManager::HeroSkillManager() : data_(std::make_unique<HeroSkillData>(kKeyHeroSkill)) {}

void HeroSkillManager::InitManager() {
    // Destroys the previous record, so references from GetHeroSkillData must be fetched again.
    data_ = std::make_unique<HeroSkillData>(kKeyHeroSkill);
    data_->LoadData();
    bCommandInput = false;
    nSkillGauge = 0;
    bSkillReady = false;
    bSkillRunning = false;
    // Has to follow LoadData, because it reads the slots just loaded.
    bBallFull = IsFullSkill();
}

std::string HeroSkillManager::GetHeroSkillBookImg(int id) const {
    return "Magic_Skill_" + PlusOne(id) + ".png";
}

std::string HeroSkillManager::GetHeroSkillName(int id) const {
    const std::string key = "skill" + Commons::IntToString(id);
    return Commons::GetStringFromKey(key, key);
}

// Zero for the newest learnt skill, negative for earlier ones, positive for those not learnt: with
// nNowSkill 2, id 4 gives 2.
int HeroSkillManager::GetSkillStatus(int id) const {
    return SaturatingSub(id, data_->nNowSkill);
}

HeroSkillItem* HeroSkillManager::GetSkillItem(int id) const {
    return FindCatalogueItem(*data_->arSkillList, &HeroSkillItem::nId, id);
}

double HeroSkillManager::GetSkillPrice(double id) const {
    const HeroSkillItem* item = GetSkillItem(Number::truncate(id));
    return item ? item->dPrice : 0;
}

int HeroSkillManager::GetSkillCommand(int id) const {
    const HeroSkillItem* item = GetSkillItem(id);
    return item ? item->nCommand : 0;
}

void HeroSkillManager::InitCommand() {
    if (bCommandInput)
        return;
    nCommand = 0;
    bCommandInput = true;
    commandOverlong_ = false;
}

void HeroSkillManager::MakeCommand(int direction) {
    if (!bCommandInput || commandOverlong_)
        return;
    // At the limit, 99,999,999 becomes at most 999,999,999, which fits an int; another digit could
    // overflow. The flag then blocks further digits until InitCommand opens a new entry.
    if (direction < 0 || direction > 9 || nCommand < 0 || nCommand > kLongestOpenCommand) {
        ZX_LOGW("Skill command %d + %d is too long or not a direction; it matches nothing",
                nCommand, direction);
        commandOverlong_ = true;
        return;
    }
    // Directions 1, 2, 3 build 1, 12, 123.
    nCommand = nCommand * 10 + direction;
}

int HeroSkillManager::GetSkillCommandRight() const {
    if (commandOverlong_)
        return -1;
    // The first match in list order wins when two learnt skills share a command.
    for (Ref* object : *data_->arSkillList) {
        const auto* item = static_cast<HeroSkillItem*>(object);
        if (item->nId <= data_->nNowSkill && item->nCommand == nCommand)
            return item->nId;
    }
    return -1;
}

void HeroSkillManager::MakeSkill(int id) {
    HeroSkillData& d = *data_;
    if (d.nSkill1 == -1)
        d.nSkill1 = id;
    else if (d.nSkill2 == -1)
        d.nSkill2 = id;
    else
        d.nSkill3 = id;
}

bool HeroSkillManager::IsFullSkill() const {
    return data_->nSkill1 != -1 && data_->nSkill2 != -1 && data_->nSkill3 != -1;
}

bool HeroSkillManager::IsEmptySkill() const {
    return data_->nSkill1 == -1 && data_->nSkill2 == -1 && data_->nSkill3 == -1;
}

// Slots 5, 7, -1 return 5 and become 7, -1, -1, so filled slots stay at the front. bBallFull is
// not updated here.
int HeroSkillManager::UseSkill() {
    HeroSkillData& d = *data_;
    const int oldest = d.nSkill1;
    d.nSkill1 = d.nSkill2;
    d.nSkill2 = d.nSkill3;
    d.nSkill3 = -1;
    return oldest;
}

std::string HeroSkillManager::GetSkillBallImg(int slot) const {
    int skill = -1;
    switch (slot) {
    case 1:
        skill = data_->nSkill1;
        break;
    case 2:
        skill = data_->nSkill2;
        break;
    case 3:
        skill = data_->nSkill3;
        break;
    default:
        break;
    }
    // An empty slot and a slot number outside 1 to 3 both arrive here as -1.
    if (skill == -1)
        return Commons::kBlankPicture;
    return "Magic_Ball_" + PlusOne(skill) + ".png";
}

void HeroSkillManager::ChangeHeroSkill() {
    data_->nNowSkill = SaturatingAdd(data_->nNowSkill, 1);
    // The achievement id is the raised nNowSkill plus 15: going from 1 to 2 reports "17".
    SocialManager::CreateInstance()->AchievementsClear(
        std::to_string(static_cast<std::int64_t>(data_->nNowSkill) + 15));
}

} // namespace zx::game

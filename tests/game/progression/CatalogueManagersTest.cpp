/*
 * Runs the weapon, skill and investment managers on the records fixture and pins down their
 * tables, level arithmetic, skill commands and slots, hit points, healing time and purchases. The
 * managers are shared instances, so a test sets a level through the record reference a manager
 * hands out and then reads the result from its getters or public fields. A skill command needs
 * InitCommand, then MakeCommand for each direction, then GetSkillCommandRight. Localised texts and
 * achievement calls pass through the fixture's host, which tests fill or clear first.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/records/HeroSkillItem.h"
#include "game/records/RecordKeys.h"
#include "game/services/GameHelper.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class CatalogueManagersTest : public test::RecordsFixture {
protected:
    void SetUp() override {
        // The base goes first because InitManager below reads stored records, as the test that
        // stores a skill record and initialises again relies on.
        RecordsFixture::SetUp();
        EnergyManager::CreateInstance()->InitManager();
        GameHelper::CreateInstance()->InitManager();
        weapons->InitManager();
        skills->InitManager();
        invest->InitManager();
    }
    // Lists the first argument of each recorded AchievementsClear call. A call without arguments
    // shows as "?", so it fails the comparison instead of indexing an empty list.
    std::vector<std::string> achievements() const {
        std::vector<std::string> ids;
        for (const auto& call : host.callsOf("AchievementsClear"))
            ids.push_back(call.args.empty() ? "?" : call.args[0]);
        return ids;
    }
    void enter(const std::vector<int>& directions) {
        // Closing the entry first matters: InitCommand leaves an open entry as it is, so a second
        // call within one test would add its digits to the old ones.
        skills->bCommandInput = false;
        skills->InitCommand();
        for (int d : directions)
            skills->MakeCommand(d);
    }

    // Fetched when the fixture object is built, which is before SetUp uses them.
    HeroWeaponManager* weapons = HeroWeaponManager::CreateInstance();
    HeroSkillManager* skills = HeroSkillManager::CreateInstance();
    InvestManager* invest = InvestManager::CreateInstance();
};

// A status of 0 is the level now owned, a negative one lies below it and a positive one is still
// to be reached. With weapon 3 owned, id 0 gives -3 and id 7 gives 4.
TEST_F(CatalogueManagersTest, StatusIsTheIdLessTheOwnedLevel) {
    weapons->GetHeroWeaponData().nNowWeapon = 3;
    skills->GetHeroSkillData().nNowSkill = 0;
    invest->GetInvestData().nNowInvest = 1;
    const std::vector<std::pair<int, int>> weaponCases = {{0, -3}, {3, 0}, {4, 1}, {7, 4}};
    for (auto [id, status] : weaponCases)
        EXPECT_EQ(weapons->GetWeaponStatus(id), status) << id;
    EXPECT_EQ(skills->GetSkillStatus(1), 1);
    EXPECT_EQ(invest->GetInvestStatus(1), 0);
    EXPECT_EQ(invest->GetInvestStatus(3), 2);
    // A restored level at the edge of the int range saturates.
    weapons->GetHeroWeaponData().nNowWeapon = INT_MIN;
    // 1 less INT_MIN is 2147483649, two more than an int can hold.
    EXPECT_EQ(weapons->GetWeaponStatus(1), INT_MAX);
}

TEST_F(CatalogueManagersTest, PricesEffectsAndTheirFallbacksForUnknownIds) {
    EXPECT_EQ(weapons->GetWeaponPrice(7), 100000000);
    EXPECT_EQ(weapons->GetWeaponEffect(5), 50);
    EXPECT_EQ(weapons->GetWeaponPrice(8), 0);
    EXPECT_EQ(weapons->GetWeaponEffect(-1), 0);
    EXPECT_EQ(weapons->GetWeaponItem(8), nullptr);
    EXPECT_EQ(skills->GetSkillPrice(10), 500000000.0);
    EXPECT_EQ(skills->GetSkillPrice(2.9), 1000.0); // the id is truncated
    EXPECT_EQ(skills->GetSkillPrice(11), 0.0);
    // Skill ids arrive as doubles, and converting 1e300 straight to int would be undefined, so the
    // range has to be checked before truncating.
    EXPECT_EQ(skills->GetSkillPrice(1e300), 0.0);
    // A command is its directions written as decimal digits: 1, 4, 3 make 143.
    EXPECT_EQ(skills->GetSkillCommand(2), 143);
    EXPECT_EQ(skills->GetSkillCommand(42), 0);
    EXPECT_EQ(invest->GetInvestPrice(7), 200000000);
    EXPECT_EQ(invest->GetInvestEffect(2), 4);
    // Investment levels start at 1, so 0 is an unknown id here.
    EXPECT_EQ(invest->GetInvestPrice(0), 0);
    EXPECT_EQ(invest->GetInvestItem(0), nullptr);
}

TEST_F(CatalogueManagersTest, PictureNamesAndTitles) {
    EXPECT_EQ(weapons->GetHeroWeaponImgStr(0), "stick_01.png");
    EXPECT_EQ(weapons->GetHeroWeaponImgStr(7), "stick_08.png");
    // The number is the id plus one, worked out wider than int. The 0 before it is a fixed part of
    // the name, not padding, so it stays in front of ten digits too.
    EXPECT_EQ(weapons->GetHeroWeaponImgStr(INT_MAX), "stick_02147483648.png");
    EXPECT_EQ(skills->GetHeroSkillBookImg(2), "Magic_Skill_3.png");
    // With no text in the host, the key itself comes back as the name.
    EXPECT_EQ(skills->GetHeroSkillName(4), "skill4");
    host.texts["skill4"] = "Meteor";
    EXPECT_EQ(skills->GetHeroSkillName(4), "Meteor");
    EXPECT_EQ(invest->GetInvestImgStr(3), "gun3.png");
    EXPECT_EQ(invest->GetInvestImgStr2(3), "Weapon_3.png");
    EXPECT_EQ(invest->GetInvestTitle(2), "invest2_title");
}

TEST_F(CatalogueManagersTest, DescriptionsFillTheLocalisedFormatsWithTheEffect) {
    host.texts["weapon_effect_double"] = "Coins worth %d x2";
    EXPECT_EQ(weapons->GetWeaponDesc(3), "Coins worth 20 x2");
    host.texts["weapon_effect_double"] = "Coins worth %s"; // would read an int as a text
    // A format that does not take an int is dropped whole, and the plain effect, 20, followed by
    // x2 is shown instead.
    EXPECT_EQ(weapons->GetWeaponDesc(3), "20 x2");

    host.texts["invest_effect"] = "Fires every %d s";
    host.texts["invest_effect_double"] = "Double speed! Rate %d";
    GameHelperData& helper = GameHelper::CreateInstance()->GetGameHelperData();
    struct Case {
        int dayCount;
        const char* desc;
    };
    // Of these day counts only 2 selects the double text; 1 is the edge just below it. The effect
    // filled in stays 3 either way.
    for (const Case& c : {Case{0, "Fires every 3 s"}, Case{1, "Fires every 3 s"},
                          Case{2, "Double speed! Rate 3"}, Case{-1, "Fires every 3 s"}}) {
        helper.nDayCount = c.dayCount;
        EXPECT_EQ(invest->GetInvestDesc(3), c.desc) << c.dayCount;
    }
}

TEST_F(CatalogueManagersTest, ACommandCastsOnlyALearntSkillAndTheLowestMatchingIdWins) {
    struct Case {
        const char* name;
        int nowSkill;
        std::vector<int> directions;
        int expected;
    };
    // A skill matches when the whole number is equal and its id is no higher than nNowSkill: 143
    // finds skill 2 at level 2 but nothing at level 1. The prefix 14 finds nothing, and an empty
    // entry, which is 0, must not match either.
    const std::vector<Case> cases = {
        {"Left Down Right with skill 2 learnt", 2, {1, 4, 3}, 2},
        {"the same before skill 2 is learnt", 1, {1, 4, 3}, -1},
        {"the first skill", 0, {2, 4}, 0},
        {"a longer command", 10, {1, 3, 1, 3}, 4},
        {"the longest in the table", 10, {1, 3, 2, 4, 3, 1}, 10},
        {"no direction at all", 10, {}, -1},
        {"a prefix of a command", 10, {1, 4}, -1},
        {"nine directions", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skills->GetHeroSkillData().nNowSkill = c.nowSkill;
        enter(c.directions);
        EXPECT_EQ(skills->GetSkillCommandRight(), c.expected);
    }
    // Two skills with the same command: list order decides, unowned never count.
    Array* list = skills->GetHeroSkillList();
    // Skill 12 now stands first in the list but lies above level 11, so it is passed over. Skill 2
    // comes before the appended 11 and wins.
    list->insertObject(HeroSkillItem::create(12, 0, 143), 0);
    list->addObject(HeroSkillItem::create(11, 0, 143));
    skills->GetHeroSkillData().nNowSkill = 11;
    enter({1, 4, 3});
    EXPECT_EQ(skills->GetSkillCommandRight(), 2);
}

TEST_F(CatalogueManagersTest, CommandEntryOpensOnceAndAnOverlongEntryMatchesNothing) {
    skills->GetHeroSkillData().nNowSkill = 10;
    skills->nCommand = 7;
    skills->MakeCommand(2); // entry not open
    EXPECT_EQ(skills->nCommand, 7);
    skills->InitCommand();
    EXPECT_EQ(skills->nCommand, 0);
    skills->MakeCommand(1);
    skills->InitCommand(); // already open: keeps the entry
    skills->MakeCommand(3);
    // 1, then 1 * 10 + 3; a second InitCommand that cleared the entry would have left 3.
    EXPECT_EQ(skills->nCommand, 13);
    EXPECT_EQ(skills->GetSkillCommandRight(), 1);

    // Nine directions fit in the int; the tenth ends the entry's chance.
    enter({2, 4, 2, 4, 2, 4, 2, 4, 2});
    EXPECT_EQ(skills->nCommand, 242424242);
    // Another digit would make 2424242424, beyond INT_MAX, so the value stays and the entry is
    // marked as spoilt.
    skills->MakeCommand(4);
    skills->MakeCommand(4);
    EXPECT_EQ(skills->nCommand, 242424242);
    EXPECT_EQ(skills->GetSkillCommandRight(), -1);
    // Even when what is left happens to look like a command.
    skills->nCommand = 2424;
    // 2424 is the command of skill 7, which is owned here, so the mark has to be kept apart from
    // nCommand. Judging by the number alone would cast the skill.
    EXPECT_EQ(skills->GetSkillCommandRight(), -1);
    // A new entry starts clean.
    enter({2, 4, 2, 4});
    EXPECT_EQ(skills->GetSkillCommandRight(), 7);
    // A value set from outside beyond the int range never overflows.
    enter({});
    skills->nCommand = INT_MAX;
    skills->MakeCommand(1);
    EXPECT_EQ(skills->nCommand, INT_MAX);
    enter({});
    skills->nCommand = INT_MIN;
    skills->MakeCommand(1);
    EXPECT_EQ(skills->nCommand, INT_MIN);
    enter({1, 12});
    EXPECT_EQ(skills->GetSkillCommandRight(), -1); // not a direction
}

// An empty slot holds -1, since 0 is a real skill id. MakeSkill takes the first empty slot, or
// overwrites the third when there is none; UseSkill returns the first slot and moves the others
// up.
TEST_F(CatalogueManagersTest, SlotsFillInOrderTheThirdIsReplacedWhenFullAndUseShifts) {
    HeroSkillData& d = skills->GetHeroSkillData();
    EXPECT_TRUE(skills->IsEmptySkill());
    EXPECT_EQ(skills->UseSkill(), -1);
    EXPECT_TRUE(skills->IsEmptySkill());
    skills->MakeSkill(4);
    skills->MakeSkill(0);
    EXPECT_FALSE(skills->IsFullSkill());
    skills->MakeSkill(2);
    EXPECT_TRUE(skills->IsFullSkill());
    skills->MakeSkill(9);
    EXPECT_EQ(std::vector<int>({d.nSkill1, d.nSkill2, d.nSkill3}), std::vector<int>({4, 0, 9}));
    // Slots count from 1 and the picture number is the skill id plus one, so slot 1 holding skill
    // 4 shows ball 5. Slots outside 1 to 3 are blank.
    const std::vector<std::pair<int, std::string>> balls = {
        {0, "blank.png"},         {1, "Magic_Ball_5.png"}, {2, "Magic_Ball_1.png"},
        {3, "Magic_Ball_10.png"}, {4, "blank.png"},        {-1, "blank.png"}};
    for (const auto& [slot, picture] : balls)
        EXPECT_EQ(skills->GetSkillBallImg(slot), picture) << slot;
    EXPECT_EQ(skills->UseSkill(), 4);
    // 4, 0, 9 becomes 0, 9, -1: the freed place at the end must be marked empty.
    EXPECT_EQ(std::vector<int>({d.nSkill1, d.nSkill2, d.nSkill3}), std::vector<int>({0, 9, -1}));
    EXPECT_EQ(skills->GetSkillBallImg(3), "blank.png");
    // A hole in the middle is filled first.
    d.nSkill2 = -1;
    skills->MakeSkill(6);
    EXPECT_EQ(d.nSkill2, 6);
}

TEST_F(CatalogueManagersTest, InitManagerClosesTheEntryClearsTheGaugeAndReadsFullSlots) {
    // Skill 0 in the second slot counts as filled. The later record leaves out two slots, which
    // read as empty, so bBallFull has to be worked out again on each InitManager.
    storeText(kKeyHeroSkill, R"({"nNowSkill": 3, "nSkill1": 1, "nSkill2": 0, "nSkill3": 2})");
    skills->bCommandInput = true;
    skills->nSkillGauge = 20;
    skills->bSkillReady = true;
    skills->bSkillRunning = true;
    skills->InitManager();
    EXPECT_FALSE(skills->bCommandInput);
    EXPECT_EQ(skills->nSkillGauge, 0);
    EXPECT_FALSE(skills->bSkillReady);
    EXPECT_FALSE(skills->bSkillRunning);
    EXPECT_TRUE(skills->bBallFull);
    storeText(kKeyHeroSkill, R"({"nNowSkill": 3, "nSkill1": 1})");
    skills->InitManager();
    EXPECT_FALSE(skills->bBallFull);
}

TEST_F(CatalogueManagersTest, HitPointsByInvestmentLevel) {
    // Levels outside 1 to 7 fall back to the 100 points of level 1.
    const std::vector<std::pair<int, float>> cases = {{1, 100}, {2, 115},  {3, 130},      {4, 150},
                                                      {5, 170}, {6, 185},  {7, 200},      {8, 100},
                                                      {0, 100}, {-1, 100}, {INT_MAX, 100}};
    for (auto [level, hp] : cases) {
        invest->GetInvestData().nNowInvest = level;
        EXPECT_EQ(invest->GetHpMax(), hp) << level;
    }
}

TEST_F(CatalogueManagersTest, ChangeHpReportsRunningOutAndReachingTheMaximum) {
    struct Case {
        int level;
        float start;
        float delta;
        int result;
        float after;
    };
    // The result is 1 when the points run out, 2 when they reach the maximum and 0 in between,
    // with the value held within those ends. At level 1, 90 + 50 stops at 100 and gives 2; at
    // level 7 the maximum is 200, so 150 + 20 gives 0.
    const std::vector<Case> cases = {
        {1, 100, -500, 1, 0}, {1, 90, 50, 2, 100},  {1, 90, -10, 0, 80},  {1, 10, -10, 1, 0},
        {1, 90, 10, 2, 100},  {7, 150, 20, 0, 170}, {7, 190, 10, 2, 200}, {1, 50, 0.5f, 0, 50.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta);
        invest->GetInvestData().nNowInvest = c.level;
        invest->fHp = c.start;
        EXPECT_EQ(invest->ChangeHp(c.delta), c.result);
        EXPECT_EQ(invest->GetHp(), c.after);
    }
    invest->GetInvestData().nNowInvest = 3;
    EXPECT_EQ(invest->InitHP(), 130);
    invest->ChangeHp(-65);
    EXPECT_FLOAT_EQ(invest->HpVsMax(), 0.5f);
    // Comparisons with NaN are false, so it would slip past the limits and stay in the hit points;
    // the change must be ignored.
    EXPECT_EQ(invest->ChangeHp(std::nanf("")), 0);
    EXPECT_EQ(invest->GetHp(), 65);
}

TEST_F(CatalogueManagersTest, HealModeLastsTenSecondsLessTheWeaponOrOneWithTheUpgrade) {
    EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
    struct Case {
        int weapon;
        bool upgrade;
        int seconds;
    };
    // Weapon 7 leaves 10 - 7 = 3 seconds, while the upgrade gives 1 whatever the weapon. 10 less
    // INT_MIN is 2147483658, which is held at INT_MAX.
    for (const Case& c : {Case{0, false, 10}, Case{7, false, 3}, Case{7, true, 1}, Case{0, true, 1},
                          Case{INT_MIN, false, INT_MAX}}) {
        weapons->GetHeroWeaponData().nNowWeapon = c.weapon;
        energy.bHealTimeOne = c.upgrade;
        EXPECT_EQ(invest->HealTime(), c.seconds) << c.weapon << " " << c.upgrade;
    }
    invest->InitHeal();
    EXPECT_EQ(invest->IncreateHealTime(), 1);
    EXPECT_EQ(invest->IncreateHealTime(), 2);
    invest->InitHeal();
    EXPECT_EQ(invest->nHealSec, 0);
}

TEST_F(CatalogueManagersTest, EachPurchaseRaisesTheLevelAndSendsItsAchievement) {
    // Drops the calls recorded so far, so that achievements() lists just the purchases that
    // follow.
    host.clear();
    for (int i = 0; i < 7; ++i)
        weapons->ChangeHeroWeapon();
    EXPECT_EQ(weapons->GetHeroWeaponData().nNowWeapon, 7);
    EXPECT_EQ(achievements(), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8"}));
    host.clear();
    for (int i = 0; i < 6; ++i)
        invest->ChangeInvest();
    EXPECT_EQ(invest->GetInvestData().nNowInvest, 7);
    // Each group has its own offset from the new level: weapons add 1, investments 7 and skills
    // 15. Investments start at level 1, so six purchases reach 7 and send 9 to 14.
    EXPECT_EQ(achievements(), (std::vector<std::string>{"9", "10", "11", "12", "13", "14"}));
    host.clear();
    for (int i = 0; i < 10; ++i)
        skills->ChangeHeroSkill();
    EXPECT_EQ(skills->GetHeroSkillData().nNowSkill, 10);
    EXPECT_EQ(achievements(), (std::vector<std::string>{"16", "17", "18", "19", "20", "21", "22",
                                                        "23", "24", "25"}));
    // A level at the top of the int range stays there.
    host.clear();
    skills->GetHeroSkillData().nNowSkill = INT_MAX;
    skills->ChangeHeroSkill();
    EXPECT_EQ(skills->GetHeroSkillData().nNowSkill, INT_MAX);
    // The achievement is still sent although the level cannot rise: 2147483647 + 15, added in a
    // type wider than int.
    EXPECT_EQ(achievements(), (std::vector<std::string>{"2147483662"}));
}

TEST_F(CatalogueManagersTest, InvestInitManagerResetsTheRunState) {
    invest->fHp = 42;
    invest->nHealSec = 3;
    invest->InitManager();
    // Hit points stay at 0 after InitManager; InitHP is the call that fills them to the level's
    // maximum.
    EXPECT_EQ(invest->GetHp(), 0);
    EXPECT_EQ(invest->nHealSec, 0);
    EXPECT_EQ(invest->GetInvestData().nNowInvest, 1);
}

} // namespace
} // namespace zx::game

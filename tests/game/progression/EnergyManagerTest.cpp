/*
 * Checks how energy units build up, from one-second ticks while playing and from the clock after
 * time away, and how they are spent and shown. Most tests write counters straight into the record
 * through data() and then call the manager. The two time sources are separate: tick() moves the
 * counter without touching Clock, while AdjustEnergy compares Clock with the stamp of the last
 * SaveData. A test of time away therefore saves first, then moves Clock, then adjusts. The last
 * test takes the same path through GameApp.
 */
#include "game/progression/EnergyManager.h"

#include <climits>

#include <gtest/gtest.h>

#include "game/app/GameApp.h"
#include "game/records/RecordKeys.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

class EnergyManagerTest : public test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        energy = EnergyManager::CreateInstance();
        energy->InitManager();
    }
    EnergyData& data() { return energy->GetEnergyData(); }
    // n ticks of the top bar's heartbeat; how many of them added a unit.
    int tick(int n) {
        // Each call stands for one second and adds at most one here. Clock stands still, so
        // AdjustEnergy does not see these seconds as time away.
        int units = 0;
        for (int i = 0; i < n; ++i)
            units += energy->ControllEnergy(1.0f) ? 1 : 0;
        return units;
    }

    EnergyManager* energy = nullptr;
};

TEST_F(EnergyManagerTest, AFirstLaunchStartsEmptyWithAFullPeriodToGo) {
    EXPECT_EQ(data().nNowEnergy, 0);
    EXPECT_EQ(data().nEnergyMAX, 1);
    EXPECT_EQ(data().nLastPrevTime, kLaunchSeconds);
    EXPECT_EQ(energy->GetRemainTime(), "180:00");
    EXPECT_EQ(energy->GetReminderDelay(), 10800);
}

TEST_F(EnergyManagerTest, TimeAwayIsCreditedFromTheLastSave) {
    struct Case {
        const char* name;
        int energyBefore;
        int countedAtSave; // nNowTimeSec when the record was saved
        int away;
        int energyAfter;
        int counted;  // nNowTimeSec afterwards
        int returned; // what AdjustEnergy reports
    };
    // Seconds counted at the save and seconds away are added, then divided by the 10800 s period:
    // 10000 + 1000 = 11000 gives one unit, leaves 200 and returns the whole sum. Just reaching the
    // capacity keeps the remainder (11400 leaves 600), but a sum worth more units than fit drops
    // it: 22000 is two periods and 400, yet the counter ends at 0.
    const std::vector<Case> cases = {
        {"one unit, reaching the capacity keeps the rest", 0, 0, 11400, 1, 600, 11400},
        {"two units, more than the capacity", 0, 0, 22000, 1, 0, 22000},
        {"less than a period", 0, 0, 5000, 0, 5000, 5000},
        {"the seconds counted before the save count too", 0, 10000, 1000, 1, 200, 11000},
        {"exactly one period", 0, 100, 10700, 1, 0, 10800},
        // A return within the same second keeps what was counted, as one a
        // second later does.
        {"no time at all keeps the seconds counted", 0, 300, 0, 0, 300, 300},
        {"one second keeps them too", 0, 300, 1, 0, 301, 301},
        {"no time at all while full", 1, 0, 0, 1, 0, 0},
        {"already full", 1, 0, 50000, 1, 0, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().nNowEnergy = c.energyBefore;
        data().nNowTimeSec = c.countedAtSave;
        // Saving stamps the record with the current Clock. Without it the time moved by the
        // earlier cases would be credited again.
        data().SaveData();
        Clock::advance(c.away);
        EXPECT_EQ(energy->AdjustEnergy(), c.returned);
        EXPECT_EQ(data().nNowEnergy, c.energyAfter);
        EXPECT_EQ(data().nNowTimeSec, c.counted);
    }
}

TEST_F(EnergyManagerTest, TheReminderAfterOneUnitCreditedIsTheRestOfThePeriod) {
    Clock::advance(11400);
    energy->AdjustEnergy();
    // The 600 s left over from 11400 already count towards the next period, although the energy is
    // full: 10800 - 600 = 10200.
    EXPECT_EQ(energy->GetReminderDelay(), 10200);
}

TEST_F(EnergyManagerTest, TheLastTickOfAPeriodAddsTheUnit) {
    data().nNowTimeSec = 10798;
    EXPECT_EQ(energy->GetRemainTime(), "00:02");
    EXPECT_EQ(tick(1), 0);
    EXPECT_EQ(energy->GetRemainTime(), "00:01");
    EXPECT_TRUE(energy->ControllEnergy(1.0f));
    EXPECT_EQ(data().nNowEnergy, 1);
    EXPECT_EQ(energy->GetRemainTime(), "MAX");
    EXPECT_EQ(tick(5), 0); // nothing counts while full
    // Adding the unit in a tick leaves the counter at the end of the period instead of clearing
    // it, unlike a credit in AdjustEnergy, which leaves the remainder.
    EXPECT_EQ(data().nNowTimeSec, 10800);
}

TEST_F(EnergyManagerTest, AClockSetBackGivesOneShortPeriodThenTheNormalOneAgain) {
    struct Case {
        const char* name;
        int countedBefore;
        int ticksToUnit;
    };
    // Clock goes back 100 s, so the short period is 100 s. With 50 counted, 50 ticks remain; with
    // 500 counted, the first tick sets the counter to 1 and the hundredth reaches 100.
    for (const Case& c : {Case{"counted less than the short period", 50, 50},
                          Case{"counted past it: restarts at 1", 500, 100}}) {
        SCOPED_TRACE(c.name);
        energy->InitManager();
        data().nNowEnergy = 0;
        data().nNowTimeSec = c.countedBefore;
        data().SaveData();
        Clock::set(Clock::now() - 100);
        energy->AdjustEnergy();
        EXPECT_TRUE(data().bAdjustTime);
        EXPECT_EQ(data().nAdjustDelayTime, 100);
        EXPECT_EQ(data().nNowTimeSec, c.countedBefore); // unchanged
        EXPECT_EQ(data().nNowEnergy, 0);
        EXPECT_EQ(energy->GetReminderDelay(), std::max(100 - c.countedBefore, 0));
        EXPECT_EQ(tick(c.ticksToUnit - 1), 0);
        EXPECT_EQ(tick(1), 1);
        EXPECT_FALSE(data().bAdjustTime);
        EXPECT_EQ(data().nAdjustDelayTime, 10800);
        // Afterwards the normal period counts on from where the short one ended.
        EXPECT_EQ(energy->GetNowPeriod(), 10800);
        data().nNowEnergy = 0;
        // The counter stands at 100, so the unit comes after 10800 - 100 = 10700 ticks.
        EXPECT_EQ(tick(10699), 0);
        EXPECT_EQ(tick(1), 1);
    }
}

TEST_F(EnergyManagerTest, AClockSetBackFurtherThanAFullChargeIsCappedAtAFullCharge) {
    data().nEnergyMAX = 2;
    data().SaveData();
    Clock::set(Clock::now() - 30000);
    energy->AdjustEnergy();
    EXPECT_TRUE(data().bAdjustTime);
    // A full charge is the capacity times the period, 2 * 10800 = 21600, which is less than the
    // 30000 s the clock went back.
    EXPECT_EQ(data().nAdjustDelayTime, 21600);
}

TEST_F(EnergyManagerTest, UseEnergySpendsOnlyWhatThereIs) {
    struct Case {
        int energy;
        int n;
        bool ok;
        int left;
    };
    // A use succeeds when n is not negative and does not exceed the energy; a refusal leaves the
    // energy as it was. That is why using 0 works at 0 energy but fails at -1.
    const std::vector<Case> cases = {
        {1, 2, false, 1}, {1, 1, true, 0},   {0, 0, true, 0},
        {3, 2, true, 1},  {2, -1, false, 2}, {-1, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << " use " << c.n);
        data().nNowEnergy = c.energy;
        EXPECT_EQ(energy->UseEnergy(c.n), c.ok);
        EXPECT_EQ(data().nNowEnergy, c.left);
    }
}

TEST_F(EnergyManagerTest, RemainTimeShowsMinutesAndSecondsFullOrTheSurplus) {
    struct Case {
        int energy;
        int max;
        int counted;
        const char* text;
    };
    // The time left is the period minus the counted seconds: 10800 - 10740 = 60 gives 01:00. A
    // counter already at 10800 shows a whole new period, not 00:00. The surplus in the last case,
    // INT_MAX - INT_MIN = 4294967295, does not fit a 32-bit int and needs a wider type.
    const std::vector<Case> cases = {
        {0, 1, 10800 - 307, "05:07"},
        {0, 1, 0, "180:00"},
        {0, 1, 10800, "180:00"},
        {0, 1, 10740, "01:00"},
        {0, 1, 10791, "00:09"},
        {1, 1, 0, "MAX"},
        {3, 1, 0, "+2"},
        {INT_MAX, INT_MIN, 0, "+4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        data().nNowEnergy = c.energy;
        data().nEnergyMAX = c.max;
        data().nNowTimeSec = c.counted;
        EXPECT_EQ(energy->GetRemainTime(), c.text);
    }
}

TEST_F(EnergyManagerTest, SkillDelayPriceAndDescriptionFollowTheBoughtSteps) {
    struct Case {
        int minus;
        int delay;
        int price;
        const char* desc;
    };
    // The delay is 28 - minus, and the text shows half of it, then 2 less: a minus of 8 gives 20,
    // shown as 10 -> 8. The price doubles with each full 4 steps up to 800 and is back at 100 at
    // 16. A minus of -5 gives the same as 0.
    const std::vector<Case> cases = {
        {0, 28, 100, "14 -> 12"}, {4, 24, 200, "12 -> 10"}, {8, 20, 400, "10 -> 8"},
        {12, 16, 800, "8 -> 6"},  {16, 12, 100, "6 -> 4"},  {-5, 28, 100, "14 -> 12"},
        {2, 26, 100, "13 -> 11"},
    };
    host.texts["skill_delay"] = "%s -> %s";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minus);
        data().nMinusDelaySkill = c.minus;
        EXPECT_EQ(energy->GetNowSkillTime(), c.delay);
        EXPECT_EQ(energy->GetPriceSkillTime(), c.price);
        EXPECT_EQ(energy->GetNowNextSkillTime(), c.desc);
    }
    EXPECT_EQ(data().nMinusDelaySkill, 2);
    data().nMinusDelaySkill = -5;
    energy->GetNowSkillTime();
    EXPECT_EQ(data().nMinusDelaySkill, 0); // a negative count is repaired
}

TEST_F(EnergyManagerTest, TheSkillDescriptionUsesTheLocalisedFormatWhenItFits) {
    data().nMinusDelaySkill = 8;
    host.texts["skill_delay"] = "Skill wait %ss → %ss";
    EXPECT_EQ(energy->GetNowNextSkillTime(), "Skill wait 10s → 8s");
    host.texts["skill_delay"] = "%d then %d"; // would read texts as numbers
    EXPECT_EQ(energy->GetNowNextSkillTime(), "10 -> 8");
}

TEST_F(EnergyManagerTest, ANonPositivePeriodFromADamagedTextCountsAsThreeHours) {
    for (int delay : {0, -5, INT_MIN}) {
        SCOPED_TRACE(delay);
        // The stamp lies 11400 s back, so with a period of 10800 InitManager credits one unit and
        // keeps 600.
        storeText(kKeyEnergy, R"({"nEnergyMAX": 1, "nNowEnergy": 0, "nDelayTime": )" +
                                  std::to_string(delay) + R"(, "nLastPrevTime": )" +
                                  std::to_string(static_cast<int>(Clock::now()) - 11400) +
                                  R"(, "nLastPrevTimeSec": 0, "nNowTimeSec": 0})");
        logLines.clear();
        energy->InitManager();
        EXPECT_EQ(data().nNowEnergy, 1);
        EXPECT_EQ(data().nNowTimeSec, 600);
        EXPECT_EQ(data().nDelayTime, delay); // the saved value is left as it is
        EXPECT_TRUE(logged("Energy: period " + std::to_string(delay) +
                           " is not positive; counting 10800 s"));
        // At the capacity of 1 the text would be MAX and ticks would not count, so the unit is
        // taken away first; 10800 - 600 = 10200 s is 170:00.
        data().nNowEnergy = 0;
        EXPECT_EQ(energy->GetRemainTime(), "170:00");
        EXPECT_EQ(tick(10199), 0);
        EXPECT_EQ(tick(1), 1);
    }
}

TEST_F(EnergyManagerTest, ExtremeCountersFromARestoredTextNeverOverflow) {
    struct Case {
        const char* name;
        const char* json;
        int energyAfterCredit;
    };
    // The texts put counters at the ends of int, where a plain int sum or difference would
    // overflow. In the first case a single unit already reaches INT_MAX, so the credit has to stop
    // there. In the last case the text given for the energy loads as -1 and no unit is added to
    // it.
    const std::vector<Case> cases = {
        {"stamp at the lowest int: capped at the capacity",
         R"({"nEnergyMAX": 2147483647, "nNowEnergy": 2147483646, "nDelayTime": 1,
             "nLastPrevTime": -2147483648, "nLastPrevTimeSec": 2147483647})",
         INT_MAX},
        {"stamp far in the future: a short period, no energy",
         R"({"nEnergyMAX": 2147483647, "nDelayTime": 2147483647, "nNowEnergy": -2147483648,
             "nLastPrevTime": 2147483647, "nNowTimeSec": -2147483648})",
         INT_MIN},
        {"negative counters: as full as the capacity",
         R"({"nEnergyMAX": -2147483648, "nNowEnergy": -2147483648, "nDelayTime": 7,
             "nLastPrevTime": 0, "nLastPrevTimeSec": -2147483648,
             "bAdjustTime": true, "nAdjustDelayTime": -3})",
         INT_MIN},
        {"huge numbers saturate", R"({"nEnergyMAX": 1e30, "nNowEnergy": -1e30, "nDelayTime": 1e30,
             "nLastPrevTime": -1e30, "nNowTimeSec": 1e30, "nMinusDelaySkill": 1e30})",
         INT_MIN + 1},
        {"texts where numbers belong", R"({"nEnergyMAX": "1", "nNowEnergy": "x"})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeText(kKeyEnergy, c.json);
        energy->InitManager(); // credits the time away
        EXPECT_EQ(data().nNowEnergy, c.energyAfterCredit);
        energy->AdjustEnergy();
        tick(3);
        EXPECT_FALSE(energy->GetRemainTime().empty());
        EXPECT_GE(energy->GetReminderDelay(), 0);
        energy->GetNowNextSkillTime();
        energy->GetPriceSkillTime();
        energy->UseEnergy(1);
    }
}

TEST_F(EnergyManagerTest, ABackgroundAndForegroundCycleCreditsExactlyTheTimeAway) {
    GameApp app(host);
    GameApp::InitMangerAll();
    EnergyData& e = EnergyManager::CreateInstance()->GetEnergyData();
    // Playing for a while first: those seconds are counted by the ticks.
    for (int i = 0; i < 100; ++i) {
        // Clock and ticks have to be moved together here, because ControllEnergy does not advance
        // Clock.
        Clock::advance(1);
        EnergyManager::CreateInstance()->ControllEnergy(1.0f);
    }
    host.texts["tresure_push"] = "Open me";
    host.clear();
    app.applicationDidEnterBackground();
    const auto pushes = host.callsOf("localpush");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].args, (std::vector<std::string>{"10700", "Open me"}));
    Clock::advance(5000);
    app.applicationWillEnterForeground();
    EXPECT_EQ(e.nNowEnergy, 0);
    // 5100 is 100 played plus 5000 away. Entering the background has to stamp the record again:
    // measured from the launch, the 100 s would be credited twice, giving 5200.
    EXPECT_EQ(e.nNowTimeSec, 5100);
    // A second cycle that completes the period.
    app.applicationDidEnterBackground();
    Clock::advance(5700);
    app.applicationWillEnterForeground();
    EXPECT_EQ(e.nNowEnergy, 1);
    EXPECT_EQ(e.nNowTimeSec, 0);
    // Full: the reminder is still scheduled, for a whole period.
    host.clear();
    app.applicationDidEnterBackground();
    ASSERT_EQ(host.callsOf("localpush").size(), 1u);
    EXPECT_EQ(host.callsOf("localpush")[0].args[0], "10800");
}

} // namespace
} // namespace zx::game

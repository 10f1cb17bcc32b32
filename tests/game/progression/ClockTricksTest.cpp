// The clock moved behind the game's back: set back or forward by a minute, a
// day and a year, to 0 and past 2038, between two launches and while the game
// runs. Energy stays within 0 .. its capacity and keeps regenerating, no
// remaining time is negative, the day counter only ever counts on, and record
// stamps follow the clock within their 32-bit range.
#include "engine/base/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "game/app/GameApp.h"
#include "game/progression/EnergyManager.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"
#include "game/services/GameHelper.h"
#include "host/desktop/DesktopHost.h"
#include "tests/game/records/RecordsFixture.h"

namespace zx::game {
namespace {

constexpr double kDay = 86400;

class ClockTricksTest : public test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        const char* resources = std::getenv("ZX_RESOURCES");
        // The desktop host tells the calendar day from the same clock.
        desktop = std::make_unique<DesktopHost>((folder() / "desktop").string(),
                                                resources ? resources : "", "en");
        Commons::AttachHost(desktop.get());
    }
    void TearDown() override {
        Commons::AttachHost(nullptr);
        desktop.reset();
        RecordsFixture::TearDown();
    }

    EnergyManager& energy() { return *EnergyManager::CreateInstance(); }

    void Check(const char* when) {
        SCOPED_TRACE(when);
        const EnergyData& d = energy().GetEnergyData();
        ASSERT_GE(d.nNowEnergy, 0);
        ASSERT_LE(d.nNowEnergy, d.nEnergyMAX);
        ASSERT_GE(d.nNowTimeSec, 0);
        ASSERT_GT(energy().GetNowPeriod(), 0);
        ASSERT_GE(energy().GetReminderDelay(), 0);
        ASSERT_EQ(energy().GetRemainTime().find('-'), std::string::npos);
        const int days = GameHelper::CreateInstance()->GetGameHelperData().nDayCount;
        ASSERT_GE(days, dayCount);
        ASSERT_LE(days, dayCount + 1); // one check, at most one new day
        dayCount = days;
    }

    // A return to the foreground, as the app callback does it.
    void Foreground(const char* when) {
        energy().AdjustEnergy();
        GameHelper::CreateInstance()->SetDailyGiftFlag();
        Check(when);
    }

    // Seconds of play with the top bar's heartbeat, checked at every tick.
    void Play(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            Clock::advance(1);
            energy().ControllEnergy(1.0f);
            Check("ticking");
            if (HasFatalFailure())
                return;
        }
    }

    int StoredStamp(const char* key) {
        RefPtr<Dictionary> stored =
            Json::dictionaryFromString(GameData::CreateInstance()->GetDataStr(key));
        return Commons::GetIntFromDictionary(kTimeFlag, stored.get());
    }

    std::unique_ptr<DesktopHost> desktop;
    int dayCount = 0;
};

TEST_F(ClockTricksTest, EnergyTimersAndDaysSurviveEveryClockTrick) {
    struct Trick {
        const char* name;
        double by; // seconds to move the clock by
        double to; // or a time to set it to (when by is 0)
    };
    const Trick tricks[] = {
        {"back a minute", -60, 0},
        {"forward a minute", 60, 0},
        {"back a day", -kDay, 0},
        {"forward a day", kDay, 0},
        {"back a year", -365 * kDay, 0},
        {"forward a year", 365 * kDay, 0},
        {"to 0", 0, 0},
        {"past 2038", 0, 2147483648.0 + 5000},
    };
    int round = 0;
    for (const Trick& trick : tricks)
        for (bool betweenLaunches : {true, false}) {
            SCOPED_TRACE(std::string(trick.name) +
                         (betweenLaunches ? ", between launches" : ", while running"));
            const std::string store = (folder() / ("store" + std::to_string(round++))).string();
            UserDefault::resetInstance(store);
            Clock::set(kStartTime);
            dayCount = 0;
            GameApp::InitMangerAll();
            GameHelper::CreateInstance()->SetDailyGiftFlag();
            Check("at launch");
            Play(5000); // part of the first period counted
            ASSERT_FALSE(HasFatalFailure());
            GameApp::SaveDataAll();

            const double now = trick.by != 0 ? Clock::now() + trick.by : trick.to;
            Clock::set(now);
            if (betweenLaunches) {
                UserDefault::resetInstance(store); // as the next process reads it
                GameApp::InitMangerAll();          // credits the time away
                GameHelper::CreateInstance()->SetDailyGiftFlag();
                Check("relaunched");
            } else {
                Foreground("back in the foreground");
            }
            ASSERT_FALSE(HasFatalFailure());

            // Whatever the trick, a unit comes within a full period and some.
            Play(2 * 10800 + 1);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(energy().GetEnergyData().nNowEnergy, 1);

            // Stamps follow the clock within 32 bits, never wrapping.
            GameApp::SaveDataAll();
            const double stampTime = std::floor(Clock::now());
            EXPECT_EQ(StoredStamp(kKeyEnergy),
                      static_cast<int>(std::clamp(stampTime, 0.0, static_cast<double>(INT_MAX))));
            EXPECT_EQ(StoredStamp(kKeyMoney), StoredStamp(kKeyEnergy));

            // And back again, where it was.
            Clock::set(kStartTime + 5000);
            Foreground("the clock put right");
            ASSERT_FALSE(HasFatalFailure());
        }
}

} // namespace
} // namespace zx::game

// The real program from its first frame: a new player taps through the logo,
// the notice, the title menu, the stage map and the introduction into a run,
// plays it for a minute, leaves it through the pause panel and lands back on
// the map; a second launch finds the run in the store.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace zx::test {
namespace {

// Design units, origin bottom left.
constexpr const char* kTitleToRun =
    "at 9 tap 160 150\n"    // the title menu's start button (after logo 3 s, notice 5 s)
    "at 11 tap 60 260\n"    // the first card
    "at 12 tap 83 236\n"    // its START button
    "at 15.5 tap 160 102\n" // introduction page 1: NEXT
    "at 19.5 tap 160 102\n" // page 2: NEXT
    "at 23.5 tap 160 102\n" // page 3: START, the run
    "at 28 tap 160 102\n"   // the god's story
    "at 36 tap 160 102\n";  // the heal guide
constexpr const char* kLeaveRun = "at 99 back\n"          // the pause panel
                                  "at 101 tap 86 290\n"   // Leave
                                  "at 111 tap 160 102\n"; // the end-of-run page's OK

double storedBestScoreOfStage1(const std::string& dataDir) {
    const JsonPtr stages = storedRecord(dataDir, "Stage");
    const cJSON* list =
        stages ? cJSON_GetObjectItemCaseSensitive(stages.get(), "arStageList") : nullptr;
    const cJSON* first = cJSON_IsArray(list) ? cJSON_GetArrayItem(list, 0) : nullptr;
    return first ? numberOf(first, "best_score").value_or(-1) : -1;
}

TEST(TitleRunTest, ANewPlayerTapsFromTheLogoIntoARunAndBackToTheMap) {
    TempFolder data("zx-e2e-title");
    // A minute of play: the skill gauge's page and command windows as they
    // come, taps along the lanes between them.
    const SkillTaps skills{47, {49, 66, 83}};
    std::string script = kTitleToRun + skills.script() + skills.laneTaps(37, 60);
    script += kLeaveRun;
    const std::string scriptPath = data / "taps.txt";
    writeFile(scriptPath, script);
    const std::string shot = data / "map.png";
    const RunOutput run = runGame({"--headless", "--lang", "en", "--input", scriptPath, "--seconds",
                                   "120", "--summary", "--screenshot", shot, "--data-dir",
                                   data.path(), "--start-time", kStartTimeText});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonPtr summary = parseJson(run.lastOutLine());
    ASSERT_TRUE(summary) << run.lastOutLine();
    EXPECT_EQ(numberOf(summary.get(), "runs"), 1) << run.lastOutLine();
    const double kills = numberOf(summary.get(), "kills").value_or(0);
    EXPECT_GT(kills, 0) << run.lastOutLine();
    EXPECT_EQ(numberOf(summary.get(), "log_errors"), 0) << run.err;
    EXPECT_EQ(numberOf(summary.get(), "blank_fallbacks"), 0);
    int titles = 0;
    for (const std::string& line : run.errLines())
        titles += line.starts_with("[info] HHMM : ");
    EXPECT_EQ(titles, 2) << "the run's end comes back to the title";

    EXPECT_EQ(storedNumber(data.path(), "GameHelper", "nGameCount"), 1);
    EXPECT_EQ(storedBestScoreOfStage1(data.path()), kills);
    const RunOutput second = runGame({"--headless", "--seconds", "2", "--summary", "--data-dir",
                                      data.path(), "--start-time", kStartTimeText});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const JsonPtr again = parseJson(second.lastOutLine());
    ASSERT_TRUE(again) << second.lastOutLine();
    EXPECT_EQ(numberOf(again.get(), "kills"), kills) << "the second launch reads the run";
    EXPECT_EQ(numberOf(again.get(), "coins"), numberOf(summary.get(), "coins"));
    EXPECT_EQ(storedNumber(data.path(), "GameHelper", "nGameCount"), 1);
}

} // namespace
} // namespace zx::test

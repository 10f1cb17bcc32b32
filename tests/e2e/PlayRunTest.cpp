// The real program started straight in a run: a player taps through the
// first pages and then at the lanes for two minutes of stage 4.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace zx::test {
namespace {

TEST(PlayRunTest, TwoMinutesOfStageFourThroughTheRealProgram) {
    TempFolder data("zx-e2e-play");
    // A new player: the god's story first (its button at the page's foot),
    // then the heal guide; the skill gauge's page and command windows as
    // they come, and taps along the lanes between them.
    const SkillTaps skills{23, {25, 42, 59}};
    const std::string script =
        "at 4 tap 160 102\nat 12 tap 160 102\n" + skills.script() + skills.laneTaps(13, 105);
    const std::string scriptPath = data / "taps.txt";
    writeFile(scriptPath, script);
    const std::string shot = data / "s.png";
    const RunOutput run = runGame({"--headless", "--start-stage", "4", "--input", scriptPath,
                                   "--seconds", "120", "--summary", "--screenshot", shot,
                                   "--data-dir", data.path(), "--start-time", kStartTimeText});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonPtr summary = parseJson(run.lastOutLine());
    ASSERT_TRUE(summary) << run.lastOutLine();
    // The first fall heals for free, so the run is still on: its kills are
    // counted, not yet recorded.
    EXPECT_GT(numberOf(summary.get(), "run_kills").value_or(0), 0) << run.lastOutLine();
    EXPECT_GT(numberOf(summary.get(), "coins").value_or(0), 0) << run.lastOutLine();
    EXPECT_EQ(numberOf(summary.get(), "blank_fallbacks").value_or(-1), 0);
    EXPECT_EQ(numberOf(summary.get(), "log_errors").value_or(-1), 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// Leaving through the pause panel ends the run: its kills join the record.
TEST(PlayRunTest, LeavingThroughThePausePanelRecordsTheRunsKills) {
    TempFolder data("zx-e2e-play");
    // The god's story, the heal guide, the first full gauge's page and one
    // command, taps along the lanes between them.
    const SkillTaps skills{23, {25}};
    std::string script =
        "at 4 tap 160 102\nat 12 tap 160 102\n" + skills.script() + skills.laneTaps(13, 15);
    // The back key opens the pause panel; its leave button is on the left.
    script += "at 29 back\nat 30 tap 86 289\n";
    const std::string scriptPath = data / "taps.txt";
    writeFile(scriptPath, script);
    const RunOutput run =
        runGame({"--headless", "--start-stage", "4", "--input", scriptPath, "--seconds", "32",
                 "--summary", "--data-dir", data.path(), "--start-time", kStartTimeText});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonPtr summary = parseJson(run.lastOutLine());
    ASSERT_TRUE(summary) << run.lastOutLine();
    EXPECT_EQ(numberOf(summary.get(), "runs").value_or(-1), 1) << run.lastOutLine();
    const double kills = numberOf(summary.get(), "run_kills").value_or(0);
    EXPECT_GT(kills, 0) << run.lastOutLine();
    EXPECT_EQ(numberOf(summary.get(), "kills").value_or(-1), kills) << run.lastOutLine();
}

TEST(PlayRunTest, StartOptionsAreChecked) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {{{"--start-stage", "0"}, false},
                          {{"--start-stage", "10"}, false}, // the next-update card
                          {{"--start-stage", "2.5"}, false},
                          {{"--hard-core"}, false},
                          {{"--start-stage", "9", "--hard-core"}, true}};
    for (const Case& c : cases) {
        TempFolder data("zx-e2e-play");
        std::vector<std::string> args = {"--headless", "--seconds", "1", "--data-dir", data.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunOutput run = runGame(args);
        EXPECT_EQ(run.exitCode == 0, c.accepted) << c.args.front() << ": " << run.err;
    }
}

} // namespace
} // namespace zx::test

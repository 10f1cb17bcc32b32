// The real program, headless: its summary, its saves across runs, input
// scripts, screenshots, damaged files in the data folder and stop signals.

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The order here is part of the check: summaryOf compares the whole vector, so a key the program
// adds, drops or moves in its summary needs the same change in this list.
const std::vector<std::string> kSummaryKeys = {"runs",
                                               "kills",
                                               "run_kills",
                                               "coins",
                                               "keys",
                                               "weapon",
                                               "skill",
                                               "invest",
                                               "stages_open",
                                               "game_seconds",
                                               "wall_seconds",
                                               "frames",
                                               "blank_fallbacks",
                                               "missing_text_keys",
                                               "log_errors"};

// The summary on the run's last line, after checking it holds exactly its
// keys, in their order, each a number.
JsonPtr summaryOf(const RunOutput& run) {
    // parseJson accepts nothing after the JSON value, so stray text at the end of the last line
    // gives null here, just as broken JSON does.
    JsonPtr summary = parseJson(run.lastOutLine());
    EXPECT_TRUE(summary && cJSON_IsObject(summary.get())) << run.lastOutLine();
    // EXPECT lets the function go on, and gtest's ASSERT cannot be used in a function that returns
    // a value, so a null summary has to leave here before its members are walked.
    if (!summary)
        return nullptr;
    std::vector<std::string> keys;
    for (const cJSON* item = summary->child; item; item = item->next) {
        keys.emplace_back(item->string);
        EXPECT_TRUE(cJSON_IsNumber(item)) << item->string;
    }
    EXPECT_EQ(keys, kSummaryKeys);
    return summary;
}

// A null summary, a missing key and a member that is not a number all come back as -1. A test can
// therefore go on after summaryOf has failed, and its checks for counts of zero or more fail
// instead of dereferencing null.
double member(const JsonPtr& summary, const char* key) {
    return summary ? numberOf(summary.get(), key).value_or(-1) : -1;
}

// Only lines that begin with the tag count; the same text further along a line does not. The
// damaged files test holds this count against the summary's log_errors.
int errorLines(const RunOutput& run) {
    int count = 0;
    for (const std::string& line : run.errLines())
        if (line.starts_with("[error]"))
            ++count;
    return count;
}

// The arguments shared by most runs here; tests append their own options at the end. The fixed
// start time is what lets them predict the stored TIME_FLAG values exactly.
std::vector<std::string> headless(const std::string& dataDir, const std::string& seconds) {
    return {"--headless", "--seconds", seconds,        "--summary",
            "--data-dir", dataDir,     "--start-time", kStartTimeText};
}

// Returns the path to hand to --input. The file name is fixed, so use one script per folder.
std::string scriptFile(const TempFolder& folder, const std::string& text) {
    const std::string path = folder / "script.txt";
    writeFile(path, text);
    return path;
}

TEST(HeadlessRunTest, ARunEndsWithItsSummaryAndLeavesTheStore) {
    TempFolder data("zx-e2e-data");
    const RunOutput run = runGame(headless(data.path(), "30"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonPtr summary = summaryOf(run);
    // Game time runs at 60 frames a second: 30 s × 60 = 1800. Both figures are exact however fast
    // the machine is, while wall_seconds below can only be checked to be above zero.
    EXPECT_EQ(member(summary, "frames"), 1800);
    EXPECT_EQ(member(summary, "game_seconds"), 30);
    EXPECT_GT(member(summary, "wall_seconds"), 0);
    EXPECT_EQ(member(summary, "runs"), 0);
    EXPECT_GE(member(summary, "stages_open"), 1);
    EXPECT_EQ(member(summary, "blank_fallbacks"), 0);
    EXPECT_EQ(member(summary, "log_errors"), 0) << run.err;
    // Ties the two outputs together: the number printed in the summary has to be the one the run
    // left in the Money record.
    EXPECT_EQ(member(summary, "keys"), storedNumber(data.path(), "Money", "nKey").value_or(-1));
    for (const std::string& key : kRecordKeys)
        EXPECT_TRUE(storedRecord(data.path(), key)) << key << " is not in the store";
}

// A long play's cost, minute by minute: the rows a soak run is judged by.
TEST(HeadlessRunTest, FrameStatsGiveOneRowPerMinuteOfGameTime) {
    TempFolder data("zx-e2e-stats");
    const std::string stats = data / "stats.csv";
    std::vector<std::string> args = headless(data.path(), "150");
    args.insert(args.end(), {"--frame-stats", stats});
    const RunOutput run = runGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> rows;
    std::istringstream text(readFile(stats));
    for (std::string row; std::getline(text, row);)
        rows.push_back(row);
    // The header and two full minutes: of the 150 s played, the last 30 s do not fill a minute and
    // get no row.
    ASSERT_EQ(rows.size(), 3u) << readFile(stats);
    EXPECT_EQ(rows[0], "game_seconds,frames,step_median_us,step_p99_us,step_max_us,rss_kib,nodes");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        double seconds = 0, median = 0, p99 = 0, longest = 0;
        unsigned long frames = 0;
        long rss = 0;
        unsigned long nodes = 0;
        // sscanf returns how many fields it converted, so 7 means that every column was read. The
        // formats follow the header's order, and a changed column needs both changed.
        ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf,%lu,%lf,%lf,%lf,%ld,%lu", &seconds, &frames,
                              &median, &p99, &longest, &rss, &nodes),
                  7)
            << rows[i];
        // The first column is the game time at the end of the minute, so row 1 has 60 and row 2
        // has 120. The frames column counts that minute alone, 60 × 60 = 3600 in both rows, and
        // does not add up.
        EXPECT_EQ(seconds, 60.0 * static_cast<double>(i)) << rows[i];
        EXPECT_EQ(frames, 3600u) << rows[i];
        EXPECT_TRUE(median > 0 && median <= p99 && p99 <= longest) << rows[i];
        EXPECT_GT(rss, 1024) << rows[i];
        EXPECT_GT(nodes, 10u) << rows[i] << ": the title has more than that";
    }
    // A file that cannot be written stops the program before it plays.
    std::vector<std::string> nowhere = headless(data.path(), "1");
    nowhere.insert(nowhere.end(), {"--frame-stats", data / "missing/folder/stats.csv"});
    const RunOutput refused = runGame(nowhere);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--frame-stats: cannot write"), std::string::npos) << refused.err;
}

TEST(HeadlessRunTest, ASecondRunReadsWhatTheFirstStored) {
    TempFolder data("zx-e2e-data");
    // Coming back to the game counts the day; the save at the end keeps it.
    const std::string script = scriptFile(data, "at 1 background\nat 2 foreground\n");
    std::vector<std::string> first = headless(data.path(), "5");
    first.insert(first.end(), {"--input", script});
    ASSERT_EQ(runGame(first).exitCode, 0);
    // This has to hold before the second run starts, or the same check after it would say nothing
    // about what was carried over.
    ASSERT_EQ(storedNumber(data.path(), "GameHelper", "nDayCount"), 1);

    // No script this time: without a background and foreground step the day is not counted again,
    // so the 1 expected below has to come from the store.
    const RunOutput second = runGame(headless(data.path(), "5"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(storedNumber(data.path(), "GameHelper", "nDayCount"), 1)
        << "the second run started from defaults instead of the store";
    // The clock comes from --start-time in both runs and does not carry on from the store: the
    // second run ends at 1798027200 + 5, not at + 10.
    EXPECT_EQ(storedNumber(data.path(), "Energy", "TIME_FLAG"), kStartTime + 5);
}

TEST(HeadlessRunTest, AScriptedRunIsSavedAtItsBackgroundStep) {
    TempFolder data("zx-e2e-data");
    // Away at 20 s until the end: the end finds the game already saved, so
    // what the store holds is what the background step at 20 s wrote.
    const std::string script = scriptFile(data, "# tap, leave, come back, leave\n"
                                                "at 1 tap 160 267\n"
                                                "at 2 background\n"
                                                "at 3 foreground\n"
                                                "at 20 background\n");
    std::vector<std::string> args = headless(data.path(), "30");
    args.insert(args.end(), {"--input", script});
    const RunOutput run = runGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The 10 s spent in the background at the end still count as frames: 30 × 60 = 1800.
    EXPECT_EQ(member(summaryOf(run), "frames"), 1800);
    // Each record must carry the stamp of the second background step. Start + 2 would mean that
    // step did not save, and start + 30 that the end saved over it.
    for (const std::string& key : kRecordKeys)
        EXPECT_EQ(storedNumber(data.path(), key, "TIME_FLAG"), kStartTime + 20) << key;
    EXPECT_EQ(storedNumber(data.path(), "GameHelper", "nDayCount"), 1)
        << "the foreground at 3 s checks the day";
}

// Opaque, not black: what the player sees, not an empty frame.
double litFraction(SDL_Surface* picture) {
    // RGBA32 names the byte order in memory, so p[0] to p[3] below are red, green, blue and alpha
    // on any machine, whatever format the file was loaded in. The copy is freed here; the picture
    // stays the caller's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return 0;
    std::size_t lit = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, the length of a row in bytes, which may include padding
        // beyond 4 × w.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + 4 * x;
            if (p[3] > 0 && (p[0] | p[1] | p[2]) != 0)
                ++lit;
        }
    }
    const double fraction = static_cast<double>(lit) / (rgba->w * rgba->h);
    SDL_FreeSurface(rgba);
    return fraction;
}

TEST(HeadlessRunTest, ScreenshotsArePicturesOfTheWholeScreen) {
    TempFolder data("zx-e2e-data");
    TempFolder shots("zx-e2e-shots");
    // A relative name in a script goes into the data folder.
    const std::string script = scriptFile(data, "at 1 screenshot during.png\n");
    std::vector<std::string> args = headless(data.path(), "3");
    // The two pictures take different routes: exit.png comes from the option with a full path,
    // during.png from the script step at 1 s.
    args.insert(args.end(), {"--input", script, "--screenshot", shots / "exit.png"});
    const RunOutput run = runGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& path : {shots / "exit.png", data / "during.png"}) {
        SDL_Surface* picture = IMG_Load(path.c_str());
        // ASSERT, because the lines below dereference the picture.
        ASSERT_NE(picture, nullptr) << path << ": " << IMG_GetError();
        EXPECT_EQ(picture->w, 640) << path;
        EXPECT_EQ(picture->h, 1068) << path;
        // Of 640 × 1068 = 683520 pixels, more than 615168 must be lit. A failed conversion counts
        // as 0 and fails here too.
        EXPECT_GT(litFraction(picture), 0.9) << path << " is (nearly) blank";
        SDL_FreeSurface(picture);
    }
}

TEST(HeadlessRunTest, DamagedFilesInTheDataFolderAreSetAsideAndCounted) {
    struct Case {
        const char* file; // in the data folder
    };
    const Case cases[] = {{"UserDefault.store"}, {"host/cloud.json"}, {"host/game_service.json"}};
    for (const Case& c : cases) {
        TempFolder data("zx-e2e-data");
        // The data folder is new and no run has made its host folder yet, so it has to exist
        // before two of the cases can write their file.
        fs::create_directories(data / "host");
        const std::string damaged = "ZXSTORE 1\n{\"half\": a file cut sho";
        writeFile(data / c.file, damaged);
        const RunOutput run = runGame(headless(data.path(), "1"));
        ASSERT_EQ(run.exitCode, 0) << c.file << "\n" << run.err;
        // The copy is compared byte for byte, so the program may neither repair nor shorten what
        // it sets aside.
        EXPECT_EQ(readFile(data / (std::string(c.file) + ".damaged")), damaged)
            << c.file << " was not kept aside";
        // The damage has to be reported at least once, and the summary's count has to match the
        // [error] lines on stderr. A summary without the key gives -1 and fails the first check.
        const double counted = member(summaryOf(run), "log_errors");
        EXPECT_GE(counted, 1) << c.file;
        EXPECT_EQ(counted, errorLines(run)) << c.file << "\n" << run.err;
    }
}

TEST(HeadlessRunTest, AStopSignalSavesEverythingAndExitsZero) {
    for (int signal : {SIGTERM, SIGINT}) {
        TempFolder data("zx-e2e-data");
        TempFolder output("zx-e2e-out");
        // runGame waits for the program's end, so this test starts the child itself to be able to
        // signal it, and reads its output back from files afterwards.
        ChildSpec spec;
        // No end of its own: it runs until it is told to stop.
        spec.argv = {programPath(), "--headless",   "--summary",   "--data-dir",
                     data.path(),   "--start-time", kStartTimeText};
        spec.stdoutPath = output / "out";
        spec.stderrPath = output / "err";
        ChildProcess game;
        ASSERT_TRUE(game.start(spec));
        // Running once the launch has written the store (only looked at, never
        // opened, while the game may be writing it).
        for (int i = 0; i < 400 && !fs::exists(data / "UserDefault.store"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_FALSE(game.finished()) << readFile(spec.stderrPath);
        game.signal(signal);
        ASSERT_TRUE(game.waitFor(seconds(30))) << "signal " << signal;
        EXPECT_EQ(game.exitCode(), 0) << "signal " << signal;
        RunOutput run;
        run.out = readFile(spec.stdoutPath);
        const JsonPtr summary = summaryOf(run);
        const double played = member(summary, "game_seconds");
        EXPECT_GE(played, 0);
        // Saved at the stop, stamped with the time the run had reached (the
        // launch stamped its defaults 0).
        const double saved = storedNumber(data.path(), "Money", "TIME_FLAG").value_or(0);
        // The stamp may differ from the summary's time by about a second. With 2.4 s played it
        // must lie between start + 1 and start + 3.4, so a store still holding the launch's 0
        // fails.
        EXPECT_GE(saved, kStartTime + std::floor(played) - 1) << "signal " << signal;
        EXPECT_LE(saved, kStartTime + played + 1) << "signal " << signal;
    }
}

TEST(HeadlessRunTest, WithoutAHostEveryHostCallIsSkipped) {
    TempFolder data("zx-e2e-data");
    std::vector<std::string> args = headless(data.path(), "5");
    args.insert(args.end(), {"--host", "unreachable"});
    const RunOutput run = runGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonPtr summary = summaryOf(run);
    // The game plays on at its usual pace without a host, 5 × 60 = 300 frames, and a host that
    // cannot be reached is not logged as an error.
    EXPECT_EQ(member(summary, "frames"), 300);
    EXPECT_EQ(member(summary, "log_errors"), 0) << run.err;
    EXPECT_FALSE(fs::exists(data / "host")) << "the desktop host was made after all";
}

TEST(HeadlessRunTest, TheDefaultDataFolderFollowsXdgDataHome) {
    TempFolder home("zx-e2e-xdg");
    // No --data-dir here, which is why headless() is not used. HOME names a folder that does not
    // exist, so a default taken from HOME could not put the store where the test looks.
    const RunOutput run = runGame({"--headless", "--seconds", "1"},
                                  {"XDG_DATA_HOME=" + home.path(), "HOME=/nonexistent"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(home / "zumbrelix/UserDefault.store"));
}

TEST(HeadlessRunTest, HelpNamesEveryOptionAndVersionSaysWhichProgram) {
    const RunOutput help = runGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Each option is searched for together with its argument's name, so rewording the help text
    // can fail this as well as dropping an option. A new option is checked once it is added here.
    for (const char* option :
         {"--headless", "--seconds N", "--data-dir DIR", "--resources DIR", "--lang CODE",
          "--scale N", "--fps N", "--start-time EPOCH", "--host desktop|unreachable",
          "--input FILE", "--screenshot FILE", "--summary", "--log FILE", "--bot", "--seed N",
          "--run-log FILE", "--frame-stats FILE", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const RunOutput version = runGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("zumbrelix ")) << version.out;
}

} // namespace
} // namespace zx::test

// The autoplay player through the real program, headless: long plays from an
// empty save and their continuation, every stage played to the end of a
// run, kills at random moments, and a host that cannot be reached.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The sanitizers make the program several times slower: there the long plays
// are left to the normal build, which plays the same code (the player's own
// tests run under the sanitizers, and so do the kills and the unreachable
// host here).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::vector<std::string> botPlay(const std::string& dataDir, int seconds, int seed,
                                 double startTime = kStartTime) {
    std::ostringstream start;
    start.precision(17);
    start << startTime;
    return {"--headless",
            "--bot",
            "--seconds",
            std::to_string(seconds),
            "--summary",
            "--data-dir",
            dataDir,
            "--start-time",
            start.str(),
            "--seed",
            std::to_string(seed)};
}

double member(const JsonPtr& summary, const char* key) {
    return summary ? numberOf(summary.get(), key).value_or(-1) : -1;
}

int errorLines(const RunOutput& run) {
    const std::vector<std::string> lines = run.errLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("[error]"); }));
}

// The run log's rows, each a map from the header's names to the texts.
std::vector<std::map<std::string, std::string>> runRows(const std::string& path) {
    std::istringstream text(readFile(path));
    std::string line;
    std::vector<std::string> names;
    std::vector<std::map<std::string, std::string>> rows;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        std::stringstream cells_in(l);
        std::string cell;
        while (std::getline(cells_in, cell, ','))
            cells.push_back(cell);
        return cells;
    };
    if (std::getline(text, line))
        names = split(line);
    while (std::getline(text, line)) {
        const std::vector<std::string> cells = split(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
            row[names[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

double cell(const std::map<std::string, std::string>& row, const std::string& name) {
    const auto found = row.find(name);
    return found == row.end() || found->second.empty() ? -1 : std::stod(found->second);
}

// What the store says of a play's progress; none of it may go back.
struct Progress {
    double kills = 0;
    double weapon = 0, skill = 0, invest = 0, stagesOpen = 0;
};
Progress progressOf(const JsonPtr& summary) {
    return {member(summary, "kills"), member(summary, "weapon"), member(summary, "skill"),
            member(summary, "invest"), member(summary, "stages_open")};
}

TEST(BotPlayTest, HalfAnHourFromAnEmptySaveAndTenMinutesMoreFromWhereItStopped) {
    if (kSanitized)
        GTEST_SKIP() << "the normal build plays the half hour; here it would take too long";
    TempFolder data("zx-e2e-bot");
    std::vector<std::string> first = botPlay(data.path(), 1800, 7);
    first.insert(first.end(), {"--run-log", data / "runs.csv"});
    const RunOutput run = runGame(first, {}, seconds(600));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonPtr summary = parseJson(run.lastOutLine());
    ASSERT_TRUE(summary) << run.lastOutLine();
    std::cout << "half an hour of bot play: " << run.lastOutLine() << "\n";
    testing::Test::RecordProperty("wall_seconds", std::to_string(member(summary, "wall_seconds")));

    EXPECT_GE(member(summary, "runs"), 5);
    EXPECT_GE(member(summary, "stages_open"), 3) << "fewer than two stages bought";
    EXPECT_GE(member(summary, "weapon"), 1) << "the weapon was never upgraded";
    EXPECT_GE(member(summary, "skill"), 1) << "no skill was bought";
    EXPECT_EQ(member(summary, "blank_fallbacks"), 0);
    EXPECT_EQ(member(summary, "missing_text_keys"), 0);
    EXPECT_EQ(member(summary, "log_errors"), 0) << run.err;
    // Every run it ended killed and earned something, and the totals grew.
    const auto rows = runRows(data / "runs.csv");
    ASSERT_GE(rows.size(), 5u);
    double earned = 0;
    for (const auto& row : rows) {
        // (An event run shows its kills nowhere: its cell is empty.)
        if (cell(row, "event") != 1) {
            EXPECT_GT(cell(row, "kills"), 0) << "a run at " << row.at("time") << " killed nothing";
        }
        earned += std::max(0.0, cell(row, "coins_earned"));
    }
    EXPECT_GT(earned, 1000);
    EXPECT_GT(member(summary, "kills"), 0);

    // The second launch goes on from the save: nothing it had goes back.
    const Progress before = progressOf(summary);
    const double coinsBefore = member(summary, "coins");
    const RunOutput again =
        runGame(botPlay(data.path(), 600, 8, kStartTime + 4000), {}, seconds(300));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const JsonPtr later = parseJson(again.lastOutLine());
    ASSERT_TRUE(later) << again.lastOutLine();
    std::cout << "ten minutes more: " << again.lastOutLine() << "\n";
    const Progress after = progressOf(later);
    EXPECT_GT(after.kills, before.kills);
    EXPECT_GE(after.weapon, before.weapon);
    EXPECT_GE(after.skill, before.skill);
    EXPECT_GE(after.invest, before.invest);
    EXPECT_GE(after.stagesOpen, before.stagesOpen);
    const bool bought = after.weapon > before.weapon || after.skill > before.skill ||
                        after.invest > before.invest || after.stagesOpen > before.stagesOpen;
    if (!bought) {
        EXPECT_GE(member(later, "coins"), coinsBefore) << "coins went back with nothing bought";
    }
    EXPECT_EQ(member(later, "log_errors"), 0) << again.err;
}

// The summary without its one figure that is not the game's: wall time.
std::string gameFiguresOf(const std::string& summaryLine) {
    JsonPtr summary = parseJson(summaryLine);
    if (!summary)
        return "not a summary: " + summaryLine;
    cJSON_DeleteItemFromObjectCaseSensitive(summary.get(), "wall_seconds");
    char* text = cJSON_PrintUnformatted(summary.get());
    std::string figures = text ? text : "";
    cJSON_free(text);
    return figures;
}

// Two plays with the same options play alike, to the last run; another seed
// plays otherwise.
TEST(BotPlayTest, TheSameOptionsPlayTheSameGame) {
    if (kSanitized)
        GTEST_SKIP() << "long plays are left to the normal build";
    struct Play {
        explicit Play(int s) : seed(s) {}
        int seed;
        TempFolder data{"zx-e2e-same"};
        std::future<RunOutput> output;
    };
    Play plays[] = {Play(5), Play(5), Play(6)};
    for (Play& play : plays) {
        std::vector<std::string> args = botPlay(play.data.path(), 900, play.seed);
        args.insert(args.end(), {"--run-log", play.data / "runs.csv"});
        play.output = std::async(std::launch::async, [args] {
            return runGame(args, {}, seconds(kSanitized ? 600 : 120));
        });
    }
    std::string figures[3], runs[3];
    for (int i = 0; i < 3; ++i) {
        const RunOutput run = plays[i].output.get();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        figures[i] = gameFiguresOf(run.lastOutLine());
        runs[i] = readFile(plays[i].data / "runs.csv");
    }
    // The header and at least two runs.
    ASSERT_GE(std::count(runs[0].begin(), runs[0].end(), '\n'), 3) << "too few runs to compare";
    EXPECT_EQ(figures[0], figures[1]);
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]) << "the seed changes nothing";
}

// Each stage's run, started straight from the command line, played by the
// player to its end; the play then goes on from the map.
TEST(BotPlayTest, EveryStageIsPlayedToTheEndOfARun) {
    if (kSanitized)
        GTEST_SKIP() << "long plays are left to the normal build";
    struct Play {
        int stage;
        TempFolder data{"zx-e2e-stage"};
        std::future<RunOutput> output;
    };
    std::vector<std::unique_ptr<Play>> plays;
    for (int stage = 1; stage <= 9; ++stage) {
        auto play = std::make_unique<Play>();
        play->stage = stage;
        std::vector<std::string> args = botPlay(play->data.path(), 400, stage);
        args.insert(args.end(),
                    {"--start-stage", std::to_string(stage), "--run-log", play->data / "runs.csv"});
        play->output = std::async(std::launch::async, [args] {
            return runGame(args, {}, seconds(kSanitized ? 900 : 120));
        });
        plays.push_back(std::move(play));
    }
    for (const auto& play : plays) {
        SCOPED_TRACE(testing::Message() << "stage " << play->stage);
        const RunOutput run = play->output.get();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const JsonPtr summary = parseJson(run.lastOutLine());
        EXPECT_EQ(member(summary, "log_errors"), 0) << run.err;
        EXPECT_EQ(member(summary, "blank_fallbacks"), 0);
        const auto rows = runRows(play->data / "runs.csv");
        ASSERT_FALSE(rows.empty()) << "no run ended\n" << run.err;
        EXPECT_EQ(cell(rows.front(), "stage"), play->stage);
        EXPECT_GT(cell(rows.front(), "kills"), 0);
        const std::string reason = rows.front().at("end_reason");
        EXPECT_TRUE(reason == "fell" || reason == "declined" || reason == "left") << reason;
    }
}

// The records in the store, each as the text the game stored.
std::map<std::string, std::string> storedTexts(const std::string& dataDir) {
    std::map<std::string, std::string> texts;
    const UserDefault store(dataDir);
    for (const std::string& key : kRecordKeys)
        texts[key] = store.getStringForKey(key);
    return texts;
}

// What tells a new save of the store file from the last one: a flush
// replaces the file, so its inode, size or modification time change. Read
// from the file's status only, so a play that is writing it is left alone.
struct StoreFileState {
    ino_t inode = 0;
    off_t size = -1;
    long long modified = 0;
    bool operator==(const StoreFileState&) const = default;
};

StoreFileState storeFileState(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Killed without warning at random moments of its play, again and again: the
// next launch always finds every record, says what it set aside, and no
// record is older than the one the killed play started from.
TEST(BotPlayTest, KilledAtRandomMomentsItAlwaysComesBackWithEverySave) {
    TempFolder data("zx-e2e-kill");
    // Saves come often: the player's play goes to the background now and then.
    std::string script;
    for (int at = 10; at < 3000; at += 10)
        script += "at " + std::to_string(at) + " background\nat " + std::to_string(at) +
                  ".1 foreground\n";
    writeFile(data / "saves.txt", script);
    std::mt19937 random(20261224);
    // A save with runs in it to begin from, whatever the machine's speed;
    // its wall time per second of game time is this machine's pace.
    const auto firstBegan = std::chrono::steady_clock::now();
    const RunOutput first = runGame(botPlay(data.path(), 600, 99, kStartTime - 4000), {},
                                    seconds(kSanitized ? 600 : 120));
    const std::chrono::duration<double> perGameSecond =
        (std::chrono::steady_clock::now() - firstBegan) / 600.0;
    ASSERT_EQ(first.exitCode, 0) << first.err;
    double kills = member(parseJson(first.lastOutLine()), "kills");
    ASSERT_GT(kills, 0) << first.err;
    // Most kills come after the play's first save, at a moment in game time
    // up to a few runs in (the first run ends after about three minutes), so
    // a slow or loaded machine is killed at the same points of the play as a
    // fast one; every fourth comes earlier, in the launch or before that
    // save, at a share of the time the last play took to its first save.
    std::uniform_real_distribution<double> moment(0, 990);
    std::uniform_real_distribution<double> share(0, 1);
    std::chrono::duration<double> toFirstSave{0};
    const fs::path storeFile = data / UserDefault::kFileName;
    std::map<std::string, double> stamps;
    for (const std::string& key : kRecordKeys)
        if (const JsonPtr record = storedRecord(data.path(), key))
            stamps[key] = numberOf(record.get(), "TIME_FLAG").value_or(-1);
    int advanced = 0; // kills after which the store held a later save
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round);
        ChildSpec spec;
        spec.argv = {programPath()};
        for (const std::string& arg : botPlay(data.path(), 3000, round, kStartTime + round * 4000))
            spec.argv.push_back(arg);
        spec.argv.insert(spec.argv.end(), {"--input", data / "saves.txt"});
        spec.stdoutPath = data / "out";
        spec.stderrPath = data / "err";
        const StoreFileState before = storeFileState(storeFile);
        ChildProcess game;
        ASSERT_TRUE(game.start(spec));
        const auto launched = std::chrono::steady_clock::now();
        if (round % 4 == 3) {
            std::this_thread::sleep_for(share(random) * toFirstSave);
        } else {
            // The first save, however long the machine takes to it now.
            const auto deadline = launched + seconds(kSanitized ? 600 : 120);
            while (storeFileState(storeFile) == before && !game.finished() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            toFirstSave = std::chrono::steady_clock::now() - launched;
            EXPECT_FALSE(storeFileState(storeFile) == before) << "the play never saved";
            std::this_thread::sleep_for(moment(random) * perGameSecond);
        }
        game.signal(SIGKILL);
        ASSERT_TRUE(game.waitFor(seconds(10)));

        // What the killed play left: every record, none older than before.
        bool later = false;
        for (const std::string& key : kRecordKeys) {
            const JsonPtr record = storedRecord(data.path(), key);
            ASSERT_TRUE(record) << key << " is gone";
            const double stamp = numberOf(record.get(), "TIME_FLAG").value_or(-1);
            EXPECT_GE(stamp, stamps[key]) << key << " went back to an older save";
            later = later || stamp > stamps[key];
        }
        advanced += later;

        // The next launch, as a player coming back: it loads everything, says
        // what it set aside, and nothing of the play goes back.
        const RunOutput back = runGame(
            {"--headless", "--seconds", "1", "--summary", "--data-dir", data.path(), "--start-time",
             std::to_string(static_cast<long long>(kStartTime) + round * 4000 + 3500)},
            {}, seconds(kSanitized ? 600 : 120));
        ASSERT_EQ(back.exitCode, 0) << back.err;
        const JsonPtr summary = parseJson(back.lastOutLine());
        ASSERT_TRUE(summary) << back.lastOutLine();
        EXPECT_EQ(member(summary, "log_errors"), errorLines(back)) << back.err;
        for (const std::string& line : back.errLines())
            if (line.starts_with("[error]")) {
                EXPECT_NE(line.find('"'), std::string::npos) << "it names nothing: " << line;
            }
        EXPECT_GE(member(summary, "kills"), kills) << "kills went back";
        kills = member(summary, "kills");
        for (const std::string& key : kRecordKeys)
            if (const JsonPtr record = storedRecord(data.path(), key))
                stamps[key] = numberOf(record.get(), "TIME_FLAG").value_or(-1);
    }
    // Most killed plays had saved something of their own first.
    EXPECT_GE(advanced, 10);
}

// With no host every encoding fails: the play goes on from the presets and
// saves nothing over what the store holds; the next launch with the host
// finds the store as it was.
TEST(BotPlayTest, WithTheHostUnreachableItPlaysAndOverwritesNothing) {
    TempFolder data("zx-e2e-nohost");
    // Ten minutes each: a run with its free heal mode takes four or five.
    const RunOutput first =
        runGame(botPlay(data.path(), 600, 3), {}, seconds(kSanitized ? 600 : 120));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const double kills = member(parseJson(first.lastOutLine()), "kills");
    ASSERT_GT(kills, 0) << first.err;
    const auto stored = storedTexts(data.path());

    std::vector<std::string> args = botPlay(data.path(), 600, 4, kStartTime + 1000);
    args.insert(args.end(), {"--host", "unreachable"});
    const RunOutput alone = runGame(args, {}, seconds(kSanitized ? 600 : 120));
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    const JsonPtr summary = parseJson(alone.lastOutLine());
    ASSERT_TRUE(summary) << alone.lastOutLine();
    EXPECT_GE(member(summary, "runs"), 1) << "it did not play";
    EXPECT_EQ(member(summary, "log_errors"), 0) << alone.err;
    EXPECT_EQ(storedTexts(data.path()), stored) << "a record was overwritten";

    const RunOutput back =
        runGame({"--headless", "--seconds", "1", "--summary", "--data-dir", data.path(),
                 "--start-time", std::to_string(static_cast<long long>(kStartTime) + 5000)});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(member(parseJson(back.lastOutLine()), "kills"), kills);
}

} // namespace
} // namespace zx::test

// The real program in a window of a virtual X server that the test starts and
// stops itself: the window shows the game, the program's keys work, and
// closing the window or a stop signal saves everything and exits 0.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"
#include "tests/support/Xvfb.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = XvfbServer::missingTool();
        ASSERT_TRUE(missing.empty()) << missing << " is missing (scripts/setup installs it)";
        ASSERT_TRUE(server_.start(work_ / "xvfb.log"))
            << "no display would start: " << readFile(work_ / "xvfb.log");
    }

    // The game in a window at twice the design size; the window's id.
    std::string startGame() {
        ChildSpec spec;
        spec.argv = {programPath(), "--data-dir", data_.path(), "--scale", "2", "--summary"};
        // Under the sanitizers a window leaves allocations of the system
        // libraries it loads (D-Bus, the GL driver, unloaded by then) that the
        // leak check cannot tell from ours; the headless runs, the same
        // program without the window, keep the check.
        spec.env = {server_.displayVariable(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                    "ASAN_OPTIONS=detect_leaks=0"};
        spec.stdoutPath = work_ / "out";
        spec.stderrPath = work_ / "err";
        if (!game_.start(spec))
            return {};
        return server_.findWindow("Zumbrelix");
    }

    // The window as it is on screen, once it shows more than an empty frame
    // (the first frames may not be up yet); the last dump when it never does.
    Picture windowPicture(const std::string& window) {
        Picture shot;
        const std::string dump = work_ / "window.xwd";
        const auto deadline = std::chrono::steady_clock::now() + seconds(20);
        do {
            std::string why;
            if (dumpWindow(server_, window, dump) && readXwd(dump, shot, why) &&
                shot.litFraction() > 0.9)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < deadline);
        return shot;
    }

    std::string log() { return readFile(work_ / "err"); }

    TempFolder work_{"zx-e2e-window"};
    TempFolder data_{"zx-e2e-data"};
    XvfbServer server_;
    ChildProcess game_;
};

TEST_F(WindowTest, TheWindowShowsTheGameAndClosingItSavesEverything) {
    const std::string window = startGame();
    ASSERT_FALSE(window.empty()) << log();
    const Picture shot = windowPicture(window);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 1068);
    // Kept for a person to look at.
    savePng(shot, (fs::read_symlink("/proc/self/exe").parent_path() / "e2e_window.png").string());
    EXPECT_GT(shot.litFraction(), 0.9) << "the window is (nearly) black";

    // M is the sound switch; the close saves what it changed.
    ASSERT_TRUE(server_.pressKey(window, "m"));
    for (int i = 0; i < 400 && log().find("sound off") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double beforeClose = static_cast<double>(std::time(nullptr));
    ASSERT_TRUE(server_.requestClose(window));
    ASSERT_TRUE(game_.waitFor(seconds(30))) << log();
    EXPECT_EQ(game_.exitCode(), 0) << log();
    EXPECT_GE(storedNumber(data_.path(), "Money", "TIME_FLAG").value_or(0), beforeClose - 1)
        << "the close did not save";
    const JsonPtr helper = storedRecord(data_.path(), "GameHelper");
    ASSERT_TRUE(helper);
    EXPECT_TRUE(cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(helper.get(), "bFbLike")))
        << "the sound switch was not saved";
    RunOutput run;
    run.out = readFile(work_ / "out");
    const JsonPtr summary = parseJson(run.lastOutLine());
    ASSERT_TRUE(summary) << run.out;
    EXPECT_GT(numberOf(summary.get(), "frames").value_or(0), 0);
}

TEST_F(WindowTest, AStopSignalClosesTheWindowTheSameWay) {
    const std::string window = startGame();
    ASSERT_FALSE(window.empty()) << log();
    const double beforeStop = static_cast<double>(std::time(nullptr));
    game_.signal(SIGTERM);
    ASSERT_TRUE(game_.waitFor(seconds(30))) << log();
    EXPECT_EQ(game_.exitCode(), 0) << log();
    EXPECT_GE(storedNumber(data_.path(), "Money", "TIME_FLAG").value_or(0), beforeStop - 1)
        << "the stop did not save";
}

// A point of the screen a player recognises a page by, in design units (y
// up), and the colour it shows there.
struct Mark {
    int x, y;
    std::uint32_t rgb;
};
struct Page {
    const char* name;
    std::vector<Mark> marks;
};
const Page kTitle{"the title's Start button", {{160, 150, 0xF0A43A}}};
const Page kMap{"the map's first card", {{82, 260, 0x80C361}, {82, 235, 0xE3C98F}}};
const Page kStart{"the first card's START", {{82, 235, 0x68C372}}};
const Page kPageButton{"a page's button", {{160, 103, 0xF1AA46}}};
const Page kField{"the field (the house's roof, the fence)",
                  {{160, 339, 0xD36A4B}, {160, 134, 0x2B2133}}};
const Page kPause{
    "the pause panel",
    {{75, 280, 0x5FC06A}, {270, 279, 0x5FC06A}, {50, 420, 0xFFF4DA}, {280, 420, 0xFFF4DA}}};
const Page kEndPage{"the end-of-run page", {{160, 103, 0xF1AA46}, {160, 134, 0xFFF3D6}}};

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 40)
            return false;
    return true;
}

bool shows(const Picture& shot, const Page& page) {
    if (shot.width != 640 || shot.height != 1068)
        return false;
    for (const Mark& m : page.marks)
        if (!near(shot.at(2 * m.x, 1067 - 2 * m.y), m.rgb))
            return false;
    return true;
}

// A player's first visit with the mouse as the finger: through the logo and
// the notice to the title, the map, the first stage's START, the pages of
// the introduction, a run with taps along the lane, Escape for the pause
// panel, Leave, the end-of-run page, and the window closed on the map. The
// player looks before each click, as a person would, so a slow machine only
// makes it wait. Each step's picture is kept beside the test binary and must
// show something new.
TEST_F(WindowTest, APlayerClicksThroughToARunAndBack) {
#if defined(__SANITIZE_ADDRESS__)
    // A minute of real time; the window's code runs under the sanitizers in
    // the tests above.
    GTEST_SKIP() << "the walk through the game is left to the normal build";
#endif
    const std::string window = startGame();
    ASSERT_FALSE(window.empty()) << log();
    const fs::path shots = fs::read_symlink("/proc/self/exe").parent_path() / "e2e_walk";
    fs::create_directories(shots);
    // Design units (320 x 534, y up) to the window's pixels at scale 2.
    auto click = [&](int x, int y) {
        return server_.xdotool("mousemove --window " + window + " " + std::to_string(2 * x) + " " +
                               std::to_string(1068 - 2 * y) + " click 1");
    };
    const std::string dump = work_ / "look.xwd";
    auto look = [&] {
        Picture shot;
        std::string why;
        if (!dumpWindow(server_, window, dump) || !readXwd(dump, shot, why))
            shot = Picture{};
        return shot;
    };
    auto waitFor = [&](const Page& page) {
        const auto deadline = std::chrono::steady_clock::now() + seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (shows(look(), page))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    };
    Picture previous;
    auto step = [&](const char* name) {
        const Picture shot = windowPicture(window);
        savePng(shot, (shots / (std::string(name) + ".png")).string());
        EXPECT_GT(shot.litFraction(), 0.9) << name << " is (nearly) black";
        if (!previous.rgb.empty() && previous.rgb.size() == shot.rgb.size()) {
            std::size_t changed = 0;
            for (std::size_t i = 0; i < shot.rgb.size(); ++i)
                changed += shot.rgb[i] != previous.rgb[i];
            EXPECT_GT(static_cast<double>(changed) / static_cast<double>(shot.rgb.size()), 0.02)
                << name << " looks like the step before it";
        }
        previous = shot;
    };

    step("1-logo");
    ASSERT_TRUE(waitFor(kTitle)) << kTitle.name << " never showed\n" << log();
    step("2-title");
    ASSERT_EQ(click(160, 150), 0);
    ASSERT_TRUE(waitFor(kMap)) << kMap.name << " never showed\n" << log();
    step("3-map");
    ASSERT_EQ(click(82, 260), 0);
    ASSERT_TRUE(waitFor(kStart)) << kStart.name << " never showed\n" << log();
    step("4-card");
    ASSERT_EQ(click(82, 235), 0);
    ASSERT_TRUE(waitFor(kPageButton)) << "the introduction never showed\n" << log();
    step("5-introduction");
    // NEXT until the run begins.
    const auto pagesEnd = std::chrono::steady_clock::now() + seconds(60);
    for (Picture now = look(); !shows(now, kField); now = look()) {
        ASSERT_LT(std::chrono::steady_clock::now(), pagesEnd) << "the run never began\n" << log();
        if (shows(now, kPageButton)) {
            ASSERT_EQ(click(160, 103), 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    step("6-run");
    // Taps along the lane (the god's missile falls a little below the
    // touch); a page that opens on the way is closed by its button.
    for (int i = 0; i < 40; ++i) {
        if (shows(look(), kPageButton)) {
            ASSERT_EQ(click(160, 103), 0);
        }
        ASSERT_EQ(click(40 + (i * 37) % 240, 290 + (i * 13) % 40), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    step("7-taps");
    // Escape opens the pause panel; a page that opened meanwhile takes the
    // key first and is closed, and Escape is pressed again.
    const auto pauseEnd = std::chrono::steady_clock::now() + seconds(60);
    for (Picture now = look(); !shows(now, kPause); now = look()) {
        ASSERT_LT(std::chrono::steady_clock::now(), pauseEnd) << kPause.name << " never showed\n"
                                                              << log();
        if (shows(now, kPageButton)) {
            ASSERT_EQ(click(160, 103), 0);
        } else {
            ASSERT_TRUE(server_.pressKey(window, "Escape"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    step("8-pause");
    ASSERT_EQ(click(86, 290), 0); // Leave
    ASSERT_TRUE(waitFor(kEndPage)) << kEndPage.name << " never showed\n" << log();
    step("9-end-of-run");
    ASSERT_EQ(click(160, 103), 0); // OK
    ASSERT_TRUE(waitFor(kMap)) << "the map did not come back\n" << log();
    step("10-map");

    ASSERT_TRUE(server_.requestClose(window));
    ASSERT_TRUE(game_.waitFor(seconds(30))) << log();
    EXPECT_EQ(game_.exitCode(), 0) << log();
    double kills = 0;
    if (const JsonPtr stages = storedRecord(data_.path(), "Stage"))
        if (const cJSON* list = cJSON_GetObjectItemCaseSensitive(stages.get(), "arStageList"))
            for (const cJSON* stage = list->child; stage; stage = stage->next)
                kills += numberOf(stage, "total_score").value_or(0);
    EXPECT_GT(kills, 0) << "the store holds no kills of the run\n" << log();
}

} // namespace
} // namespace zx::test

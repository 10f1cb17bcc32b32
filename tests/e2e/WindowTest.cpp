// The real program in a window of a virtual X server that the test starts and
// stops itself: the window shows the game, the program's keys work, and
// closing the window or a stop signal saves everything and exits 0.

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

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
    ASSERT_EQ(server_.xdotool("key --window " + window + " m"), 0);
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

} // namespace
} // namespace zx::test

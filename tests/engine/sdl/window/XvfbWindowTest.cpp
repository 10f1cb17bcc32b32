// The window runner in a real X server: the test starts Xvfb on a free
// display, runs the probe program in it, clicks into the window with xdotool,
// checks the touches arrived at the right design coordinates, takes a
// screenshot with xwd and checks it shows the probe's scene, then sends the
// back key (the probe quits through its background hook). Xvfb and the probe
// are stopped at the end whatever happens.

#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zx::test::ChildProcess;
using zx::test::ChildSpec;
using zx::test::Picture;
using zx::test::readFile;

// Polls until the file holds the line (bounded: the probe is either up in a
// few seconds or broken).
bool waitForLine(const std::string& path, const std::string& line, int seconds = 20) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        std::istringstream in(readFile(path));
        for (std::string l; std::getline(in, l);)
            if (l == line)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool near(std::uint32_t rgb, int r, int g, int b) {
    const int pr = (rgb >> 16) & 0xff, pg = (rgb >> 8) & 0xff, pb = rgb & 0xff;
    return std::abs(pr - r) <= 12 && std::abs(pg - g) <= 12 && std::abs(pb - b) <= 12;
}

std::string probePath() {
    if (const char* p = std::getenv("ZX_WINDOW_PROBE"))
        return p;
    return (fs::read_symlink("/proc/self/exe").parent_path() / "zx_window_probe").string();
}

class XvfbWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = zx::test::XvfbServer::missingTool();
        ASSERT_TRUE(missing.empty()) << missing << " is missing (scripts/setup installs it)";
        ASSERT_TRUE(fs::exists(probePath())) << probePath();
        work_ = fs::temp_directory_path() / ("zx_xvfb_" + std::to_string(getpid()));
        fs::create_directories(work_);
        ASSERT_TRUE(server_.start((work_ / "xvfb.log").string()))
            << "no display would start: " << readFile((work_ / "xvfb.log").string());
    }
    void TearDown() override {
        probe_.stop();
        std::error_code ignored;
        fs::remove_all(work_, ignored);
    }

    int x(const std::string& args, std::string* out = nullptr) {
        return server_.xdotool(args, out);
    }

    fs::path work_;
    zx::test::XvfbServer server_;
    ChildProcess probe_;
};

TEST_F(XvfbWindowTest, ClicksArriveInDesignUnitsAndTheWindowShowsTheScene) {
    const std::string log = (work_ / "probe.log").string();
    const std::string title = "zx-window-probe-" + std::to_string(getpid());
    ChildSpec spec;
    // The probe's own bound only ends a probe the test lost; it counts from
    // the launch, so it lies well beyond what the steps below may wait on a
    // busy machine (the window must still be there for the back key).
    spec.argv = {probePath(), title, "900"};
    spec.env = {server_.displayVariable(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    spec.stdoutPath = log;
    ASSERT_TRUE(probe_.start(spec));
    const std::string window = server_.findWindow(title);
    ASSERT_FALSE(window.empty()) << readFile(log);
    ASSERT_TRUE(waitForLine(log, "ready 640x1068")) << readFile(log);

    // Window pixels to design units: x / 2, 534 - y / 2.
    struct Click {
        int x, y;
        const char* design;
    };
    for (const Click& c : {Click{200, 300, "100.0 384.0"}, Click{600, 1000, "300.0 34.0"},
                           Click{1, 1067, "0.5 0.5"}}) {
        ASSERT_EQ(x("mousemove --window " + window + " " + std::to_string(c.x) + " " +
                    std::to_string(c.y) + " click 1"),
                  0);
        EXPECT_TRUE(waitForLine(log, std::string("touch began 0 ") + c.design)) << readFile(log);
        EXPECT_TRUE(waitForLine(log, std::string("touch ended 0 ") + c.design)) << readFile(log);
    }

    const std::string xwd = (work_ / "window.xwd").string();
    ASSERT_TRUE(zx::test::dumpWindow(server_, window, xwd));
    Picture shot;
    std::string why;
    ASSERT_TRUE(zx::test::readXwd(xwd, shot, why)) << why;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 1068);
    // Kept for a person to look at.
    const fs::path png = fs::read_symlink("/proc/self/exe").parent_path() / "xvfb_window_probe.png";
    EXPECT_TRUE(zx::test::savePng(shot, png.string()));
    EXPECT_TRUE(near(shot.at(320, 200), 20, 40, 160)) << std::hex << shot.at(320, 200);
    EXPECT_TRUE(near(shot.at(200, 300), 230, 30, 30)) << std::hex << shot.at(200, 300);
    EXPECT_TRUE(near(shot.at(320, 1050), 30, 200, 60)) << std::hex << shot.at(320, 1050);

    // The back key makes the probe quit, through the background hook.
    ASSERT_EQ(x("mousemove --window " + window + " 320 500"), 0) << readFile(log);
    ASSERT_TRUE(server_.pressKey(window, "Escape")) << readFile(log);
    EXPECT_TRUE(waitForLine(log, "back")) << readFile(log);
    EXPECT_TRUE(waitForLine(log, "exit 0")) << readFile(log);
    EXPECT_TRUE(waitForLine(log, "background")) << readFile(log);
}

} // namespace

// The window runner in a real X server: the test starts Xvfb on a free
// display, runs the probe program in it, clicks into the window with xdotool,
// checks the touches arrived at the right design coordinates, takes a
// screenshot with xwd and checks it shows the probe's scene, then sends the
// back key (the probe quits through its background hook). Xvfb and the probe
// are stopped at the end whatever happens.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A child process, killed and reaped when this goes out of scope.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& outputPath) {
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            // Never outlive the test, even if it is killed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (const auto& e : env)
                putenv(const_cast<char*>(e.c_str()));
            const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }

    // Exit code once it has ended (-1 while it runs or when killed).
    bool finished(int* code = nullptr) {
        if (pid_ <= 0)
            return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code)
            *code = exitCode_;
        return true;
    }
    void stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && !finished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    int exitCode() const { return exitCode_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// Runs a shell command; returns its exit status and what it printed.
int shell(const std::string& command, std::string* output = nullptr) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p)
        return -1;
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    const int status = pclose(p);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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

// A screenshot read from the X window dump format (ZPixmap, 24 or 32 bits).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

int shiftOf(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

bool readXwd(const std::string& path, Picture& out, std::string& why) {
    const std::string data = readFile(path);
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() < 100) {
        why = "file too short";
        return false;
    }
    auto field = [&](int i) { return be32(d + 4 * i); };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4),
                        height = field(5), byteOrder = field(7), bpp = field(11),
                        bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                        blueMask = field(16), colours = field(19);
    if (field(1) != 7 || format != 2 || (bpp != 32 && bpp != 24)) {
        why = "not a 24/32-bit ZPixmap dump";
        return false;
    }
    const std::size_t pixels = headerSize + std::size_t(colours) * 12;
    if (data.size() < pixels + std::size_t(bytesPerLine) * height) {
        why = "pixel data cut short";
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgb.resize(std::size_t(width) * height);
    const unsigned bytes = bpp / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = d + pixels + std::size_t(y) * bytesPerLine + x * bytes;
            std::uint32_t v = 0;
            for (unsigned b = 0; b < bytes; ++b)
                v |= std::uint32_t(p[b]) << (byteOrder == 0 ? 8 * b : 8 * (bytes - 1 - b));
            const std::uint32_t r = (v & redMask) >> shiftOf(redMask);
            const std::uint32_t g = (v & greenMask) >> shiftOf(greenMask);
            const std::uint32_t b = (v & blueMask) >> shiftOf(blueMask);
            out.rgb[std::size_t(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return true;
}

bool savePng(const Picture& pic, const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!s)
        return false;
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch, &pic.rgb[y * pic.width],
                    static_cast<std::size_t>(pic.width) * 4);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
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
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            ASSERT_EQ(shell(std::string("command -v ") + tool), 0)
                << tool << " is missing (scripts/setup installs it)";
        ASSERT_TRUE(fs::exists(probePath())) << probePath();
        work_ = fs::temp_directory_path() / ("zx_xvfb_" + std::to_string(getpid()));
        fs::create_directories(work_);
        ASSERT_TRUE(startServer()) << "no display from :90 upward would start";
    }
    void TearDown() override {
        probe_.stop();
        server_.stop();
        std::error_code ignored;
        fs::remove_all(work_, ignored);
    }

    // The first display number whose server starts and answers.
    bool startServer() {
        for (int n = 90; n < 130; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            display_ = ":" + std::to_string(n);
            if (!server_.start(
                    {"Xvfb", display_, "-screen", "0", "800x1200x24", "-nolisten", "tcp"}, {},
                    (work_ / "xvfb.log").string()))
                return false;
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < deadline && !server_.finished()) {
                if (x("getdisplaygeometry") == 0)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            server_.stop(); // taken by a server we could not see, or it died: next one
        }
        return false;
    }

    int x(const std::string& args, std::string* out = nullptr) {
        return shell("DISPLAY=" + display_ + " timeout 20 xdotool " + args, out);
    }

    fs::path work_;
    std::string display_;
    Child server_;
    Child probe_;
};

TEST_F(XvfbWindowTest, ClicksArriveInDesignUnitsAndTheWindowShowsTheScene) {
    const std::string log = (work_ / "probe.log").string();
    const std::string title = "zx-window-probe-" + std::to_string(getpid());
    ASSERT_TRUE(
        probe_.start({probePath(), title, "60"},
                     {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, log));
    std::string found;
    ASSERT_EQ(x("search --sync --name " + title, &found), 0) << readFile(log);
    const std::string window = found.substr(0, found.find('\n'));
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
    ASSERT_EQ(
        shell("DISPLAY=" + display_ + " timeout 20 xwd -silent -id " + window + " -out " + xwd), 0);
    Picture shot;
    std::string why;
    ASSERT_TRUE(readXwd(xwd, shot, why)) << why;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 1068);
    // Kept for a person to look at.
    const fs::path png = fs::read_symlink("/proc/self/exe").parent_path() / "xvfb_window_probe.png";
    EXPECT_TRUE(savePng(shot, png.string()));
    EXPECT_TRUE(near(shot.at(320, 200), 20, 40, 160)) << std::hex << shot.at(320, 200);
    EXPECT_TRUE(near(shot.at(200, 300), 230, 30, 30)) << std::hex << shot.at(200, 300);
    EXPECT_TRUE(near(shot.at(320, 1050), 30, 200, 60)) << std::hex << shot.at(320, 1050);

    // The back key makes the probe quit, through the background hook.
    x("mousemove --window " + window + " 320 500");
    ASSERT_EQ(x("key --window " + window + " Escape"), 0);
    EXPECT_TRUE(waitForLine(log, "back")) << readFile(log);
    EXPECT_TRUE(waitForLine(log, "exit 0")) << readFile(log);
    EXPECT_TRUE(waitForLine(log, "background")) << readFile(log);
}

} // namespace

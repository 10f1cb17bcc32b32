#include "desktop/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "desktop/EngineHands.h"
#include "desktop/FrameStats.h"
#include "desktop/InputScript.h"
#include "desktop/StopSignal.h"
#include "desktop/Summary.h"
#include "desktop/bot/AutoPlayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/display/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/HeadlessRunner.h"
#include "engine/sdl/SdlRunner.h"
#include "game/app/GameApp.h"
#include "game/play/Game.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"
#include "host/UnreachableHost.h"
#include "host/desktop/DesktopHost.h"

namespace zx::desktop {
namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

void complain(const std::string& message) {
    std::fprintf(stderr, "zumbrelix: %s\n", message.c_str());
}

// Why the folder cannot hold the game's saves, or nothing when it can: it is
// made when missing, and a file is really created in it (permission bits say
// nothing for root, a read-only mount or a full disk).
std::optional<std::string> unusableDataFolder(const fs::path& folder) {
    std::error_code ignored;
    if (fs::exists(folder, ignored) && !fs::is_directory(folder, ignored))
        return std::string("is not a folder");
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, ignored))
        return "cannot be created (" + error.message() + ")";
    const fs::path probe = folder / (".zumbrelix-write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::string("cannot be written (") + std::strerror(errno) + ")";
    const bool written = ::write(fd, "z", 1) == 1;
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written)
        return std::string("cannot be written (") + std::strerror(writeError) + ")";
    return std::nullopt;
}

// The build tree's res/ beside bin/, else the installed share/zumbrelix/res.
fs::path defaultResources() {
    std::error_code error;
    const fs::path bin = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path built = bin.parent_path() / "res";
    if (fs::is_directory(built / "hd", error))
        return built;
    return bin.parent_path() / "share" / "zumbrelix" / "res";
}

bool holdsResources(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "hd", error) && fs::is_directory(folder / "data", error);
}

// What both kinds of run share: the options, the script being played and
// the reasons to stop early.
struct Session {
    const Options& options;
    ScriptPlayer player;
    std::function<bool()> hostAsksToQuit;
    RunFigures figures;
    std::unique_ptr<bot::AutoPlayer> bot; // with --bot

    // Before each frame: the script's steps and the player's look and touches.
    void act(double now, ScriptTarget& target) {
        player.play(now, target);
        if (bot)
            bot->frame(now, target);
    }

    bool stopAsked() const { return StopSignal::requested() || hostAsksToQuit(); }
    // The exit screenshot, taken before the background hook pauses the game.
    bool finalScreenshot() const {
        return options.screenshot.empty() || EngineHands::saveScreenshot(options.screenshot);
    }
};

// --start-stage: the launch ran the first scene; a run of the stage takes
// its place before the first frame is drawn.
bool startRun(const Options& options) {
    if (!options.startStage)
        return true;
    game::StageManager::CreateInstance()->GetStageData().nSelectStage = *options.startStage;
    if (options.hardCore)
        game::MoneyManager::CreateInstance()->GetMoneyData().nCash = 5000;
    Scene* run = game::Game::scene();
    if (!run) {
        complain("the play scene could not be made (see the log above)");
        return false;
    }
    Director::getInstance()->replaceScene(run);
    Director::getInstance()->mainLoop(0);
    return true;
}

int runHeadless(Session& session) {
    const Options& options = session.options;
    HeadlessRunner::Options headless;
    if (options.startTime)
        headless.startTime = *options.startTime;
    HeadlessRunner runner(headless);
    // Nothing is drawn headless but a screenshot: pictures are decoded only
    // when one needs them.
    Texture2D::setDecodeOnDemand(true);
    if (!runner.launch()) {
        complain("the game did not start (see the log above)");
        return 1;
    }
    if (!startRun(options))
        return 1;
    // The game sets its own frame interval at launch; the virtual clock's
    // frame rate is ours to choose.
    Director::getInstance()->setAnimationInterval(1.0 / options.fps);
    EngineHands target([&runner] { runner.enterBackground(); },
                       [&runner] { runner.enterForeground(); });
    // Counted in whole frames so that no rounding adds or drops one.
    const auto lastFrame =
        options.seconds
            ? static_cast<unsigned long long>(std::llround(*options.seconds * options.fps))
            : ~0ULL;
    FrameStats stats;
    auto sceneNodes = [] {
        std::size_t n = 0;
        std::function<void(const Node*)> count = [&](const Node* node) {
            ++n;
            for (const auto& child : node->getChildren())
                count(child.get());
        };
        if (const Scene* scene = Director::getInstance()->getRunningScene())
            count(scene);
        return n;
    };
    if (!options.frameStats.empty() && !stats.open(options.frameStats, sceneNodes)) {
        complain("--frame-stats: cannot write \"" + options.frameStats + "\"");
        return 1;
    }
    for (;;) {
        const double now = static_cast<double>(runner.getFrameCount()) / options.fps;
        session.act(now, target);
        if (runner.getFrameCount() >= lastFrame || session.stopAsked())
            break;
        stats.startStep();
        runner.stepFrame();
        stats.endStep(static_cast<double>(runner.getFrameCount()) / options.fps);
    }
    session.figures.frames = runner.getFrameCount();
    session.figures.gameSeconds = static_cast<double>(runner.getFrameCount()) / options.fps;
    const bool shot = session.finalScreenshot();
    runner.finish();
    return shot ? 0 : 1;
}

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The program's own keys in the window: F11 full screen, M the sound switch.
bool programKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN)
        return false;
    const SDL_Keycode key = event.key.keysym.sym;
    if (key != SDLK_F11 && key != SDLK_m)
        return false;
    if (event.key.repeat)
        return true;
    if (key == SDLK_F11) {
        if (SDL_Window* window = SDL_GetWindowFromID(event.key.windowID)) {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            // The resize that follows fits the design area to the new size.
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        const bool on = game::GameHelper::CreateInstance()->SwitchSound();
        ZX_LOGI("sound %s", on ? "on" : "off");
    }
    return true;
}

int runWindow(Session& session) {
    const Options& options = session.options;
    // Signals are ours: SDL would turn them into a quit event we might never
    // poll while waiting in the background.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With no display SDL would quietly open an invisible window; unless a
    // video driver was asked for, a game nobody can see is not started.
    if (!environmentSet("SDL_VIDEODRIVER") && !environmentSet("DISPLAY") &&
        !environmentSet("WAYLAND_DISPLAY")) {
        complain("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "--headless runs without one");
        return 1;
    }
    SdlRunner::Options window;
    window.title = "Zumbrelix";
    window.scale = options.scale;
    window.seconds = options.seconds.value_or(0);
    window.eventHook = programKey;
    SdlRunner runner(window);
    if (!runner.open()) {
        complain("cannot open the game window (see the log above; --headless runs without one)");
        return 1;
    }
    if (!runner.launch()) {
        complain("the game did not start (see the log above)");
        return 1;
    }
    if (!startRun(options))
        return 1;
    EngineHands target([&runner] { runner.enterBackground(); },
                       [&runner] { runner.enterForeground(); });
    for (;;) {
        session.act(runner.getGameTime(), target);
        if (session.stopAsked())
            break;
        const double before = runner.getGameTime();
        const bool more = runner.step();
        if (runner.getGameTime() > before)
            ++session.figures.frames;
        if (!more)
            break;
    }
    session.figures.gameSeconds = runner.getGameTime();
    const bool shot = session.finalScreenshot();
    runner.close(); // the background hook, unless the window is already there
    return shot ? 0 : 1;
}

} // namespace

int runProgram(const Options& options) {
    // A script that cannot be used stops the program before anything runs.
    ScriptPlayer player;
    if (!options.inputFile.empty()) {
        ParsedScript script = readScript(options.inputFile);
        if (!script.readable) {
            complain("--input: " + script.error);
            return 2;
        }
        if (!script.error.empty()) {
            std::fprintf(stderr, "%s\n", script.error.c_str()); // FILE:LINE: message
            return 2;
        }
        player = ScriptPlayer(std::move(script.commands));
    }
    StopSignal::install();

    FileUtils* files = FileUtils::getInstance();
    const fs::path dataDir = fs::absolute(
        options.dataDir.empty() ? fs::path(files->getWritablePath()) : fs::path(options.dataDir));
    if (std::optional<std::string> why = unusableDataFolder(dataDir)) {
        complain("the data folder \"" + dataDir.string() + "\" " + *why);
        return 1;
    }
    const fs::path resources =
        fs::absolute(options.resources.empty() ? defaultResources() : fs::path(options.resources));
    if (!holdsResources(resources)) {
        complain("no game resources in \"" + resources.string() +
                 "\" (its hd/ and data/ folders; see --resources)");
        return 1;
    }
    if (!options.logFile.empty() && !Log::setFile(options.logFile)) {
        complain("cannot write the log file \"" + options.logFile + "\"");
        return 1;
    }

    if (options.headless) {
        // Nothing may reach a display or a sound card.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AudioEngine::setDeviceEnabled(false);
        MessageBox::setInteractive(false);
    }
    if (!options.inputFile.empty())
        MessageBox::setInteractive(false); // a scripted run never waits on a box
    files->setResourceRoot(resources.string());
    files->setWritablePath(dataDir.string());

    const std::string language =
        options.language.empty() ? DesktopHost::languageFromEnvironment() : options.language;
    std::unique_ptr<DesktopHost> desktopHost;
    std::unique_ptr<HostBridge> host;
    if (options.host == HostKind::Desktop) {
        desktopHost = std::make_unique<DesktopHost>(dataDir.string(), resources.string(), language);
    } else {
        host = std::make_unique<UnreachableHost>();
    }
    HostBridge& bridge = desktopHost ? static_cast<HostBridge&>(*desktopHost) : *host;
    ZX_LOGI("zumbrelix: data in %s, resources in %s, language %s, %s host", dataDir.c_str(),
            resources.c_str(), language.c_str(), desktopHost ? "desktop" : "unreachable");

    int code = 0;
    {
        Session session{options,
                        std::move(player),
                        [&desktopHost] { return desktopHost && desktopHost->quitRequested(); },
                        {},
                        nullptr};
        if (options.bot) {
            bot::BotOptions botOptions;
            botOptions.seed = options.seed.value_or(1);
            botOptions.startTime = options.startTime.value_or(0);
            botOptions.runLog = options.runLog;
            session.bot = std::make_unique<bot::AutoPlayer>(botOptions);
            if (!session.bot->ready()) {
                complain("--run-log: cannot write \"" + options.runLog + "\"");
                return 1;
            }
        }
        if (options.seconds)
            for (const ScriptCommand& late : session.player.startingAfter(*options.seconds))
                ZX_LOGW("%s:%d: at %g s, after the run's end; it will not run",
                        options.inputFile.c_str(), late.line, late.at);
        game::GameApp app(bridge);
        const WallClock::time_point start = WallClock::now();
        code = options.headless ? runHeadless(session) : runWindow(session);
        session.figures.wallSeconds =
            std::chrono::duration<double>(WallClock::now() - start).count();
        if (session.bot)
            session.bot->finish(session.figures.gameSeconds);
        if (StopSignal::requested())
            ZX_LOGI("zumbrelix: stopped by signal %d; everything saved",
                    StopSignal::signalNumber());
        session.figures.missingTextKeys = desktopHost ? desktopHost->missingTextKeys().size() : 0;
        if (options.summary) {
            // The last line of the output, after everything else was said.
            std::fflush(stderr);
            std::printf("%s\n", summaryLine(session.figures).c_str());
            std::fflush(stdout);
        }
    }
    AudioEngine::end();
    SDL_Quit();
    return code;
}

} // namespace zx::desktop

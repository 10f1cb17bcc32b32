#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zx::desktop {

// Which host backend the game talks to.
enum class HostKind { Desktop, Unreachable };

// What the command line asked for. Unset texts mean "the default", worked out
// where the run starts (data folder, resources, language).
struct Options {
    bool headless = false;
    std::optional<double> seconds; // game time until the run stops
    std::string dataDir;
    std::string resources;
    std::string language;
    float scale = 0; // 0: fit the screen
    int fps = 60;
    std::optional<double> startTime;
    HostKind host = HostKind::Desktop;
    std::string inputFile;
    std::string screenshot;
    bool summary = false;
    std::string logFile;
    bool bot = false;
    // A test and benchmark start: this stage's run instead of the first
    // scene, in hard-core mode when asked.
    std::optional<int> startStage;
    bool hardCore = false;
    std::optional<std::uint64_t> seed; // the autoplay player's random numbers
    std::string runLog;                // the autoplay player's CSV of runs
    std::string frameStats;            // headless: a CSV row per minute of game time
    bool help = false;
    bool version = false;
};

// One command-line option: GNU style "--name VALUE" or "--name=VALUE" when it
// takes a value, "--name" alone when it does not. Adding an option is adding
// one entry to the table in Options.cpp.
struct OptionSpec {
    const char* name;     // without the leading "--"
    char shortName;       // '\0' for none
    const char* argument; // what --help calls the value; null for a flag
    const char* help;     // one line for --help
    // Checks and stores the value (empty for a flag); an error text when the
    // value cannot be used.
    std::optional<std::string> (*apply)(Options& options, const std::string& value);
};

std::span<const OptionSpec> optionTable();

// The options of a command line (without the program name), or the one line
// that says what is wrong with it. Every option may be given once.
struct ParsedOptions {
    Options options;
    std::string error;
};
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The text --help prints: a usage line, then one line per option.
std::string helpText(std::string_view program);

} // namespace zx::desktop

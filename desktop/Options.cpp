/*
 * Turns command-line arguments into Options by way of one table, kOptions, which also produces the
 * help text. For each argument parseOptions finds the table entry, settles whether it has a value
 * and calls the entry's apply, which checks the value and stores it. The first error ends the
 * parsing and is returned as text. Rules between options are checked once all arguments have been
 * read.
 */
#include "desktop/Options.h"

#include <cmath>
#include <set>

#include "engine/base/Locale.h"
#include "engine/base/NumberText.h"

namespace zx::desktop {
namespace {

using Result = std::optional<std::string>;

// The latest clock start accepted: 2100-01-01 00:00:00 UTC.
constexpr double kLatestStartTime = 4102444800.0;
// A year of game time; more is a typing slip.
constexpr double kMostSeconds = 365.0 * 24 * 3600;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A number within [low, high]; range says which numbers are meant.
Result decimalIn(const std::string& value, double low, double high, const char* range,
                 double& into) {
    const std::optional<double> number = parseFiniteNumber(value);
    if (!number)
        return quoted(value) + " is not a number";
    // Both ends are accepted. On failure into is left unchanged.
    if (*number < low || *number > high)
        return quoted(value) + " is out of range (" + range + ")";
    into = *number;
    return std::nullopt;
}

// A flag: given means on.
template <bool Options::*Flag>
Result setFlag(Options& options, const std::string&) {
    options.*Flag = true;
    return std::nullopt;
}

// A file or folder name: any text but an empty one.
template <std::string Options::*Field>
Result setName(Options& options, const std::string& value) {
    // An empty value can arrive as "--log=". It must fail here, because parseOptions reads an
    // empty runLog or frameStats as an option that was not given.
    if (value.empty())
        return std::string("needs a non-empty value");
    options.*Field = value;
    return std::nullopt;
}

// Each entry holds the long name, the short name or '\0', the name of the argument, the help and
// the function that applies it. A null argument name makes the option a flag, and parseOptions
// then refuses a value. The help lists the entries in this order.
constexpr OptionSpec kOptions[] = {
    {"headless", '\0', nullptr,
     "no window, no audio device, no message box; the virtual clock runs one frame step per "
     "frame, as fast as the CPU allows",
     setFlag<&Options::headless>},
    {"seconds", '\0', "N",
     "stop after N seconds of game time (everything is saved first), then exit 0",
     [](Options& o, const std::string& v) -> Result {
         const std::optional<double> seconds = parseFiniteNumber(v);
         if (!seconds)
             return quoted(v) + " is not a number";
         // Checked by hand because zero is excluded, while decimalIn accepts both of its bounds.
         if (*seconds <= 0 || *seconds > kMostSeconds)
             return quoted(v) + " is out of range (more than 0, at most a year)";
         o.seconds = *seconds;
         return std::nullopt;
     }},
    {"data-dir", '\0', "DIR",
     "the writable folder for the save store, host state and screenshots (default "
     "$XDG_DATA_HOME/zumbrelix, else ~/.local/share/zumbrelix; created if missing)",
     setName<&Options::dataDir>},
    {"resources", '\0', "DIR",
     "where pictures, sounds, texts and data are read (default: the build's res/, else the "
     "installed share/zumbrelix/res)",
     setName<&Options::resources>},
    {"lang", '\0', "CODE",
     "the language the host reports, e.g. en, ko, ko_KR (default: from the environment)",
     [](Options& o, const std::string& v) -> Result {
         const std::string code = languageOfLocale(v);
         if (code.empty())
             return quoted(v) + " is not a language code (two letters, e.g. en or ko)";
         // Stores the code that languageOfLocale found, not the text as typed.
         o.language = code;
         return std::nullopt;
     }},
    {"scale", '\0', "N", "window pixels per design unit, 0.25 to 4 (default: fit the screen)",
     [](Options& o, const std::string& v) -> Result {
         double scale = 0;
         if (Result error = decimalIn(v, 0.25, 4, "0.25 to 4", scale))
             return error;
         o.scale = static_cast<float>(scale);
         return std::nullopt;
     }},
    {"fps", '\0', "N", "frames per second of the headless virtual clock, 1 to 1000 (default 60)",
     [](Options& o, const std::string& v) -> Result {
         double fps = 0;
         if (Result error = decimalIn(v, 1, 1000, "1 to 1000", fps))
             return error;
         // Refuses a rate such as 59.94, which the cast below would cut to 59.
         if (fps != std::floor(fps))
             return quoted(v) + " is not a whole number of frames per second";
         o.fps = static_cast<int>(fps);
         return std::nullopt;
     }},
    {"start-time", '\0', "EPOCH",
     "where the headless clock starts, in seconds since 1970 (default: the real time)",
     [](Options& o, const std::string& v) -> Result {
         double start = 0;
         if (Result error =
                 decimalIn(v, 0, kLatestStartTime, "1970 to 2100: 0 to 4102444800", start))
             return error;
         o.startTime = start;
         return std::nullopt;
     }},
    {"host", '\0', "desktop|unreachable",
     "the host backend: the desktop host, or none at all (every host call skipped)",
     [](Options& o, const std::string& v) -> Result {
         if (v == "desktop")
             o.host = HostKind::Desktop;
         else if (v == "unreachable")
             o.host = HostKind::Unreachable;
         else
             return quoted(v) + " is not a host (desktop or unreachable)";
         return std::nullopt;
     }},
    {"input", '\0', "FILE",
     "play an input script: lines of \"at SECONDS tap X Y\", \"drag X1 Y1 X2 Y2 DURATION\", "
     "\"back\", \"background\", \"foreground\", \"screenshot FILE\"",
     setName<&Options::inputFile>},
    {"screenshot", '\0', "FILE",
     "at exit, save the last frame as a PNG (a relative FILE goes into the data folder)",
     setName<&Options::screenshot>},
    {"summary", '\0', nullptr,
     "at exit, print one JSON object with the run's figures as the last line of output",
     setFlag<&Options::summary>},
    {"log", '\0', "FILE", "write the log to FILE as well as to the standard error",
     setName<&Options::logFile>},
    {"start-stage", '\0', "N",
     "start in a run of stage N (1 to 9) instead of the first scene (tests, benchmarks)",
     // Stage 10 is the map's next-update card: it is never played and has no
     // enemies of its own to show.
     [](Options& o, const std::string& v) -> Result {
         double stage = 0;
         if (Result error = decimalIn(v, 1, 9, "1 to 9", stage))
             return error;
         // 2.5 lies within the range, so whole numbers need this test of their own.
         if (stage != std::floor(stage))
             return quoted(v) + " is not a stage number";
         o.startStage = static_cast<int>(stage);
         return std::nullopt;
     }},
    {"hard-core", '\0', nullptr, "with --start-stage: play the run in hard-core mode",
     setFlag<&Options::hardCore>},
    {"bot", '\0', nullptr,
     "let the autoplay player play: it sees the screen and touches it as a player does",
     setFlag<&Options::bot>},
    {"seed", '\0', "N",
     "with --bot: the seed of the player's choices, 0 to 2^53 (default 1); the same options "
     "give the same play",
     [](Options& o, const std::string& v) -> Result {
         double seed = 0;
         // A double holds every whole number up to 2^53 exactly, so the cast to an integer loses
         // nothing.
         if (Result error = decimalIn(v, 0, 9007199254740992.0, "0 to 2^53", seed))
             return error;
         if (seed != std::floor(seed))
             return quoted(v) + " is not a whole number";
         o.seed = static_cast<std::uint64_t>(seed);
         return std::nullopt;
     }},
    {"run-log", '\0', "FILE",
     "with --bot: write one CSV row per run the player ended (stage, kills, coins, ...)",
     setName<&Options::runLog>},
    {"frame-stats", '\0', "FILE",
     "with --headless: write each minute of game time's frame steps (median, p99, longest) and "
     "resident memory as a CSV row",
     setName<&Options::frameStats>},
    {"help", 'h', nullptr, "show this help and exit", setFlag<&Options::help>},
    {"version", '\0', nullptr, "show the version and exit", setFlag<&Options::version>},
};

// Only the full name matches; a shortened one such as "--head" is unknown. The pointer leads into
// the static table, so it stays valid and can identify the option.
const OptionSpec* findLong(std::string_view name) {
    for (const OptionSpec& spec : kOptions)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

const OptionSpec* findShort(char name) {
    // '\0' marks an entry without a short name. Without the first test, looking up '\0' would
    // match such an entry.
    for (const OptionSpec& spec : kOptions)
        if (spec.shortName != '\0' && spec.shortName == name)
            return &spec;
    return nullptr;
}

} // namespace

std::span<const OptionSpec> optionTable() {
    return kOptions;
}

// When error is set, options may already hold the values of earlier arguments, so look at error
// first.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    std::set<const OptionSpec*> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionSpec* spec = nullptr;
        std::optional<std::string> inlineValue;
        // A lone "--" or "-" matches neither form and ends up as an unexpected argument.
        if (arg.starts_with("--") && arg.size() > 2) {
            // The first '=' splits name from value, so a value may contain more of them:
            // "--log=a=b" names the file "a=b". For "--fps=30" equals is 5, and the name is the 3
            // characters from index 2.
            const std::size_t equals = arg.find('=');
            const std::string name =
                arg.substr(2, equals == std::string::npos ? arg.npos : equals - 2);
            if (equals != std::string::npos)
                inlineValue = arg.substr(equals + 1);
            spec = findLong(name);
            if (!spec) {
                parsed.error = "unknown option " + quoted("--" + name) + " (see --help)";
                return parsed;
            }
        } else if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            // Just a dash and one letter get here, so short options can be neither joined together
            // nor given a value with '='.
            spec = findShort(arg[1]);
            if (!spec) {
                parsed.error = "unknown option " + quoted(arg) + " (see --help)";
                return parsed;
            }
        } else {
            parsed.error = "unexpected argument " + quoted(arg) + " (see --help)";
            return parsed;
        }
        const std::string label = std::string("--") + spec->name;
        // The set holds table entries, not spellings, so "-h --help" counts as a repeat too.
        if (!seen.insert(spec).second) {
            parsed.error = label + " is given more than once";
            return parsed;
        }
        std::string value;
        if (spec->argument) {
            // This asks whether there was an '=', not whether text follows it: "--log=" passes on
            // an empty value instead of taking the next argument.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--log --bot" logs to a
                // file named "--bot". The increment keeps the loop from reading it again as an
                // option.
                value = args[++i];
            } else {
                parsed.error = label + " needs a value (" + spec->argument + ")";
                return parsed;
            }
        } else if (inlineValue) {
            // "--headless=0" is an error; otherwise it would switch the flag on.
            parsed.error = label + " takes no value";
            return parsed;
        }
        // Flags arrive here with an empty value, which setFlag ignores.
        if (std::optional<std::string> error = spec->apply(parsed.options, value)) {
            parsed.error = label + ": " + *error;
            return parsed;
        }
    }
    // These rules wait until the loop is done because options may come in either order:
    // "--hard-core --start-stage 3" is as good as the reverse. Only the first broken rule is
    // reported.
    if (parsed.options.hardCore && !parsed.options.startStage)
        parsed.error = "--hard-core needs --start-stage";
    else if (!parsed.options.frameStats.empty() && !parsed.options.headless)
        parsed.error = "--frame-stats is for headless runs (add --headless)";
    else if (!parsed.options.bot && (parsed.options.seed || !parsed.options.runLog.empty()))
        parsed.error = std::string(parsed.options.seed ? "--seed" : "--run-log") +
                       " is for the autoplay player (add --bot)";
    return parsed;
}

std::string helpText(std::string_view program) {
    std::string text = "usage: " + std::string(program) + " [OPTION]...\n";
    text += "Zumbrelix, the zombie-defence game: in a window (the mouse is the finger), or\n"
            "headless for demos and tests.\n\n";
    for (const OptionSpec& spec : kOptions) {
        // Four blanks stand in for "-h, ", so the long names line up.
        std::string left =
            spec.shortName != '\0' ? std::string("-") + spec.shortName + ", " : std::string("    ");
        left += std::string("--") + spec.name;
        if (spec.argument)
            left += std::string(" ") + spec.argument;
        text += "  " + left;
        // Pads the left part to 28 characters: "    --scale N" has 13 and gets 15 blanks. The
        // entry for --host has 30, so it gets two blanks and its help starts further right.
        // Without the comparison, 28 - left.size() would wrap to a huge count.
        text += left.size() < 28 ? std::string(28 - left.size(), ' ') : std::string("  ");
        text += spec.help;
        text += '\n';
    }
    text += "\nKeys in the window: Escape or Backspace is the back key, F11 switches full\n"
            "screen, M switches the sound. Closing the window saves the game.\n";
    return text;
}

} // namespace zx::desktop

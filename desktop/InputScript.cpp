/*
 * Reads an input script into commands and plays them against game time. parseScript cuts the text
 * into lines, drops comments, splits the words and lets parseLine check and fill one command per
 * line, stopping at the first error. ScriptPlayer sorts the commands by time, and each play call
 * first advances the drags under way, then starts whatever has come due.
 */
#include "desktop/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/NumberText.h"

namespace zx::desktop {
namespace {

using Kind = ScriptCommand::Kind;

constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 534;
// Times within this of each other are the same moment (frame times are sums
// of a fraction that is not exact in binary).
constexpr double kSameMoment = 1e-9;

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i > start)
            out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// The line without its comment: '#' at the start or after a blank.
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

struct Verb {
    const char* name;
    Kind kind;
    const char* arguments; // as the message about a wrong count names them
    std::size_t count;
};

constexpr Verb kVerbs[] = {
    {"tap", Kind::Tap, "X Y", 2},
    {"drag", Kind::Drag, "X1 Y1 X2 Y2 DURATION", 5},
    {"back", Kind::Back, "nothing", 0},
    {"background", Kind::Background, "nothing", 0},
    {"foreground", Kind::Foreground, "nothing", 0},
    {"screenshot", Kind::Screenshot, "FILE", 1},
};

// One line's command, or why it is not one.
std::optional<std::string> parseLine(const std::vector<std::string>& w, ScriptCommand& c) {
    // The caller skips lines without words, so w[0] exists here.
    if (w[0] != "at" || w.size() < 3)
        return "expected \"at SECONDS COMMAND ...\"";
    const std::optional<double> at = parseFiniteNumber(w[1]);
    if (!at || *at < 0)
        return "\"" + w[1] + "\" is not a time in seconds (0 or more)";
    c.at = *at;
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (w[2] == v.name)
            verb = &v;
    if (!verb)
        return "unknown command \"" + w[2] +
               "\" (tap, drag, back, background, foreground or screenshot)";
    c.kind = verb->kind;
    // The three leading words are "at", the time and the command. Every fixed index below, such as
    // w[3] or values[4], relies on this count.
    if (w.size() - 3 != verb->count)
        return std::string(verb->name) + " takes " + verb->arguments;
    if (c.kind == Kind::Screenshot) {
        c.file = w[3];
        return std::nullopt;
    }
    std::vector<double> values;
    for (std::size_t i = 3; i < w.size(); ++i) {
        const std::optional<double> v = parseFiniteNumber(w[i]);
        if (!v)
            return "\"" + w[i] + "\" is not a number";
        values.push_back(*v);
    }
    // Points must lie on the screen.
    for (std::size_t i = 0; i + 1 < values.size() && i < 4; i += 2) {
        // Checks one x, y pair a pass: one for a tap, two for a drag, none for commands without
        // numbers. The drag's duration, values[4], is not part of a pair. At i = 2 the message
        // quotes w[5] and w[6]. Points exactly on the edge are accepted.
        if (values[i] < 0 || values[i] > kDesignWidth || values[i + 1] < 0 ||
            values[i + 1] > kDesignHeight)
            return "(" + w[3 + i] + ", " + w[4 + i] + ") is off the 320 x 534 screen";
    }
    if (c.kind == Kind::Tap || c.kind == Kind::Drag)
        c.from = {static_cast<float>(values[0]), static_cast<float>(values[1])};
    if (c.kind == Kind::Drag) {
        c.to = {static_cast<float>(values[2]), static_cast<float>(values[3])};
        // play divides by the duration, so zero must not get through.
        if (!(values[4] > 0))
            return "a drag lasts more than 0 seconds";
        c.duration = values[4];
    }
    return std::nullopt;
}

} // namespace

ParsedScript parseScript(std::string_view text, const std::string& fileName) {
    ParsedScript parsed;
    int lineNumber = 0;
    std::size_t start = 0;
    // With <=, an empty text or one ending in a newline gives a last empty line, which is skipped.
    // At the end of the text start becomes size() + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = withoutComment(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        const std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (std::optional<std::string> error = parseLine(w, command)) {
            // A script with an error yields no commands, not the ones before the bad line.
            parsed.commands.clear();
            parsed.error = fileName + ":" + std::to_string(lineNumber) + ": " + *error;
            return parsed;
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

ParsedScript readScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParsedScript failed;
        failed.readable = false;
        failed.error = "cannot read \"" + path + "\": " + std::strerror(errno);
        return failed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), path);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {
    // play walks the list once from the front, so it must be in time order; the stable sort keeps
    // lines of equal time in file order.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
}

// With ids 0 and 2 held by drags, this gives 1.
int ScriptPlayer::freeTouchId() const {
    int id = 0;
    while (std::any_of(drags_.begin(), drags_.end(), [id](const Drag& d) { return d.id == id; }))
        ++id;
    return id;
}

// Expects times that do not go back: next_ only moves forward, and a started command is not played
// again.
void ScriptPlayer::play(double now, ScriptTarget& target) {
    // Drags under way move on (or end) before anything new starts.
    for (auto it = drags_.begin(); it != drags_.end();) {
        const ScriptCommand& c = it->command;
        // The fraction of the drag that has passed: one that starts at 2 and lasts 0.5 is at 0.5
        // when now is 2.25.
        const double t = (now - c.at) / c.duration;
        if (t >= 1 - kSameMoment) {
            // A frame can fall past the end of the drag, so the last move goes to the exact end
            // point before the touch is lifted.
            target.touchMove(it->id, c.to);
            target.touchUp(it->id, c.to);
            // c refers into the erased element, so it must not be used after this.
            it = drags_.erase(it);
        } else {
            target.touchMove(it->id, c.from + (c.to - c.from) * static_cast<float>(t));
            ++it;
        }
    }
    // Drags that ended above have already freed their ids for these commands. A drag started here
    // gets its first move in the next call, even if it is shorter than a frame.
    for (; next_ < commands_.size() && commands_[next_].at <= now + kSameMoment; ++next_) {
        const ScriptCommand& c = commands_[next_];
        switch (c.kind) {
        case Kind::Tap: {
            // The tap is over before the next command, so its id is not recorded and several taps
            // in one frame can share it.
            const int id = freeTouchId();
            target.touchDown(id, c.from);
            target.touchUp(id, c.from);
            break;
        }
        case Kind::Drag: {
            const int id = freeTouchId();
            target.touchDown(id, c.from);
            drags_.push_back({c, id});
            break;
        }
        case Kind::Back:
            target.backKey();
            break;
        case Kind::Background:
            target.enterBackground();
            break;
        case Kind::Foreground:
            target.enterForeground();
            break;
        case Kind::Screenshot:
            target.screenshot(c.file);
            break;
        }
    }
}

std::vector<ScriptCommand> ScriptPlayer::startingAfter(double seconds) const {
    std::vector<ScriptCommand> late;
    // The same tolerance as in play: for a run of 5 seconds, a command at 5 is not listed as late.
    for (const ScriptCommand& c : commands_)
        if (c.at > seconds + kSameMoment)
            late.push_back(c);
    return late;
}

} // namespace zx::desktop

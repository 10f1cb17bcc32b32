#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace zx::desktop {

// One line of an input script: what happens at a moment of game time.
// Coordinates are design units (320 x 534, origin bottom left).
struct ScriptCommand {
    enum class Kind { Tap, Drag, Back, Background, Foreground, Screenshot };

    double at = 0; // seconds of game time
    Kind kind = Kind::Tap;
    Point from;          // tap, drag
    Point to;            // drag
    double duration = 0; // drag
    std::string file;    // screenshot
    int line = 0;        // in the script, for messages
};

// A script read whole, or the first thing wrong with it as
// "FILE:LINE: message" (a file that cannot be read says so, without a line). Lines are "at SECONDS
// COMMAND ARGS", blank lines and text after '#' are ignored:
//   at 1.5 tap X Y
//   at 2 drag X1 Y1 X2 Y2 DURATION
//   at 3 back | background | foreground
//   at 4 screenshot FILE
struct ParsedScript {
    std::vector<ScriptCommand> commands; // in the order of the file
    std::string error;
    bool readable = true; // false: the file could not be read at all
};
ParsedScript parseScript(std::string_view text, const std::string& fileName);
ParsedScript readScript(const std::string& path);

// What a script acts on: the running game's touches, back key, lifecycle and
// screenshots.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touchDown(int id, Point at) = 0;
    virtual void touchMove(int id, Point at) = 0;
    virtual void touchUp(int id, Point at) = 0;
    virtual void backKey() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void screenshot(const std::string& file) = 0;
};

// Plays a script against the game time of a run: before each frame the
// runner hands it the time, and everything due by then happens, in time
// order (lines of the same time in file order). A tap is a touch down and up
// before the frame; a drag goes down at its start, moves once a frame along
// the straight line and goes up at its end. Each gesture holds its own touch
// id, the lowest not held by a drag still under way.
class ScriptPlayer final {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);

    void play(double now, ScriptTarget& target);
    // Nothing left to start and no drag under way.
    bool isDone() const { return next_ == commands_.size() && drags_.empty(); }
    // The commands that start after the given time (they will not run in a
    // run of that length).
    std::vector<ScriptCommand> startingAfter(double seconds) const;

private:
    struct Drag {
        ScriptCommand command;
        int id;
    };
    int freeTouchId() const;

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::vector<Drag> drags_;
};

} // namespace zx::desktop

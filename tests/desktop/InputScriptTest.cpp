/*
 * Checks the path from script text to touches and keys. The parser turns the text into commands or
 * into one error naming the file and line, and a ScriptPlayer then hands those due at a given time
 * to a ScriptTarget. Here the target is a recorder that writes each call down as a short string,
 * so a test can compare what happened, where and in which order. The tests pass the frame times in
 * themselves, rising from call to call, so nothing depends on a real clock.
 */
#include "desktop/InputScript.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zx::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// Writes down what a script did, one word a step.
class Recorder final : public ScriptTarget {
public:
    void touchDown(int id, Point at) override { say("down", id, at); }
    void touchMove(int id, Point at) override { say("move", id, at); }
    void touchUp(int id, Point at) override { say("up", id, at); }
    void backKey() override { steps.push_back("back"); }
    void enterBackground() override { steps.push_back("background"); }
    void enterForeground() override { steps.push_back("foreground"); }
    void screenshot(const std::string& file) override { steps.push_back("shot " + file); }

    std::vector<std::string> steps;

private:
    // Whole coordinates print without decimals and others as they are, so the expected steps read
    // "down 0 10,10" or "move 1 37.5,30".
    void say(const char* what, int id, Point at) {
        std::ostringstream s;
        s << what << ' ' << id << ' ' << at.x << ',' << at.y;
        steps.push_back(s.str());
    }
};

// For scripts that should be valid. A parse error is recorded as a failure, and the caller goes on
// with whatever commands came back.
std::vector<ScriptCommand> parsed(const std::string& text) {
    ParsedScript script = parseScript(text, "s.txt");
    EXPECT_EQ(script.error, "") << text;
    return script.commands;
}

TEST(InputScriptTest, ReadsEveryCommandWithCommentsAndBlankLines) {
    const auto commands = parsed("# a script\n"
                                 "\n"
                                 "at 0 tap 160 267\n"
                                 "  at 1.5   drag 10 20 300 500 0.25   # up the screen\n"
                                 "at 2 back\n"
                                 "at 3 background\n"
                                 "at 4 foreground\n"
                                 "at 5 screenshot shots/a#1.png\n");
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].kind, Kind::Tap);
    EXPECT_EQ(commands[0].from, Point(160, 267));
    // The comment and the blank line above it count too, so the number matches what an editor
    // shows.
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].kind, Kind::Drag);
    EXPECT_DOUBLE_EQ(commands[1].at, 1.5);
    EXPECT_EQ(commands[1].to, Point(300, 500));
    EXPECT_DOUBLE_EQ(commands[1].duration, 0.25);
    EXPECT_EQ(commands[4].kind, Kind::Foreground);
    EXPECT_EQ(commands[5].file, "shots/a#1.png") << "a '#' inside a word is not a comment";
}

// The whole message is compared, so a change of wording in the parser must be repeated here.
TEST(InputScriptTest, ABadLineIsNamedWithItsFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first case has a good line before the bad one, and still no command may come back: a
    // script is taken whole or not at all. The edges of the screen are tried just outside, at 321,
    // -0.5 and 535.
    const Case cases[] = {
        {"at 1 tap 1 2\ntap 1 2", "s.txt:2: expected \"at SECONDS COMMAND ...\""},
        {"at 1", "s.txt:1: expected \"at SECONDS COMMAND ...\""},
        {"at soon tap 1 2", "s.txt:1: \"soon\" is not a time in seconds (0 or more)"},
        {"at -1 tap 1 2", "s.txt:1: \"-1\" is not a time in seconds (0 or more)"},
        {"at nan back", "s.txt:1: \"nan\" is not a time in seconds (0 or more)"},
        {"at 1 poke 1 2",
         "s.txt:1: unknown command \"poke\" (tap, drag, back, background, foreground or "
         "screenshot)"},
        {"at 1 tap 1", "s.txt:1: tap takes X Y"},
        {"at 1 tap 1 2 3", "s.txt:1: tap takes X Y"},
        {"at 1 back now", "s.txt:1: back takes nothing"},
        {"at 1 drag 1 2 3 4", "s.txt:1: drag takes X1 Y1 X2 Y2 DURATION"},
        {"at 1 screenshot", "s.txt:1: screenshot takes FILE"},
        {"at 1 tap x 2", "s.txt:1: \"x\" is not a number"},
        {"at 1 tap 321 2", "s.txt:1: (321, 2) is off the 320 x 534 screen"},
        {"at 1 tap 0 -0.5", "s.txt:1: (0, -0.5) is off the 320 x 534 screen"},
        {"at 1 drag 1 2 3 535 1", "s.txt:1: (3, 535) is off the 320 x 534 screen"},
        {"at 1 drag 1 2 3 4 0", "s.txt:1: a drag lasts more than 0 seconds"},
    };
    for (const Case& c : cases) {
        const ParsedScript script = parseScript(c.text, "s.txt");
        EXPECT_EQ(script.error, c.error) << c.text;
        EXPECT_TRUE(script.commands.empty()) << c.text;
    }
}

// The readable flag lets a caller tell a file that could not be opened from one with a mistake in
// it.
TEST(InputScriptTest, AMissingFileSaysSoWithoutALine) {
    const ParsedScript script = readScript("/nonexistent/zx-script.txt");
    EXPECT_FALSE(script.readable);
    EXPECT_EQ(script.error,
              "cannot read \"/nonexistent/zx-script.txt\": No such file or directory");
}

TEST(InputScriptTest, CommandsRunWhenTheirTimeComesInTimeThenFileOrder) {
    // The lines are out of time order on purpose. The two at 2 seconds must keep their order in
    // the file, foreground before back.
    ScriptPlayer player(parsed("at 2 foreground\n"
                               "at 1 background\n"
                               "at 2 back\n"
                               "at 0 screenshot first.png\n"));
    Recorder r;
    player.play(0, r);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"shot first.png"}));
    // Nothing is due between 0 and 1, so the list must not grow. It also shows that the allowance
    // for early frames is smaller than 0.01 seconds.
    player.play(0.99, r);
    EXPECT_EQ(r.steps.size(), 1u);
    // Frame times are sums of 1/60: 1 second may arrive a hair early.
    player.play(1.0 - 1e-12, r);
    EXPECT_EQ(r.steps.back(), "background");
    EXPECT_FALSE(player.isDone());
    player.play(5, r); // a long frame: everything due, in order
    EXPECT_EQ(r.steps,
              (std::vector<std::string>{"shot first.png", "background", "foreground", "back"}));
    EXPECT_TRUE(player.isDone());
}

TEST(InputScriptTest, ADragMovesOnceAFrameAlongItsLineAndEndsAtItsEnd) {
    // Half of the 0.5 seconds has passed at 1.25, which puts the touch halfway, at 50,150. The
    // frame at 1.5 makes the last move and lifts the finger, and the one at 1.75 adds nothing.
    ScriptPlayer player(parsed("at 1 drag 0 100 100 200 0.5\n"));
    Recorder r;
    for (double t : {1.0, 1.25, 1.5, 1.75})
        player.play(t, r);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"down 0 0,100", "move 0 50,150", "move 0 100,200",
                                                 "up 0 100,200"}));
    EXPECT_TRUE(player.isDone());
}

TEST(InputScriptTest, GesturesUnderWayKeepTheirOwnTouches) {
    ScriptPlayer player(parsed("at 0 drag 10 10 20 10 1\n"
                               "at 0.5 tap 5 5\n"
                               "at 0.5 drag 30 30 40 30 1\n"
                               "at 1.25 tap 7 7\n"));
    Recorder r;
    for (double t : {0.0, 0.5, 1.0, 1.25})
        player.play(t, r);
    // Touches already down move before new commands start. At 0.5 the first drag holds 0, so the
    // tap takes 1 and gives it back at once, and the second drag takes 1 again. At 1.25 that drag
    // is three quarters along, at 37.5, and the tap gets 0, which the first drag released at 1.
    EXPECT_EQ(r.steps, (std::vector<std::string>{
                           "down 0 10,10", "move 0 15,10", "down 1 5,5", "up 1 5,5", "down 1 30,30",
                           "move 0 20,10", "up 0 20,10", "move 1 35,30", "move 1 37.5,30",
                           "down 0 7,7", "up 0 7,7", // 0 is free again
                       }));
}

TEST(InputScriptTest, CommandsAfterTheEndOfARunAreNamed) {
    const ScriptPlayer player(parsed("at 1 back\nat 30 back\nat 30.5 back\nat 99 background\n"));
    // The limit itself is not late: the command at 30 is left out, and those at 30.5 and 99 are
    // returned. Their line numbers let a message point at them.
    const std::vector<ScriptCommand> late = player.startingAfter(30);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].line, 3);
    EXPECT_EQ(late[1].line, 4);
}

} // namespace
} // namespace zx::desktop

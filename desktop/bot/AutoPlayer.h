#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/bot/Look.h"
#include "desktop/bot/RunLog.h"
#include "desktop/bot/Screen.h"

namespace zx::desktop {
class ScriptTarget;
}

namespace zx::bot {

struct BotOptions {
    std::uint64_t seed = 1;
    // Mixed into the seed, so plays that start their clocks apart differ.
    double startTime = 0;
    // The CSV of the runs played; empty for none.
    std::string runLog;
    // A player's reaction time: the screen is looked at this often.
    double lookEvery = 0.1;
    // A run is left through the pause panel after this much play.
    double longestRun = 300;
    // With no progress for this long the player goes back to the title.
    double stuckAfter = 120;
};

// The autoplay player. Before each frame the runner hands it the game time;
// now and then it looks at the running scene as drawn (Screen), works out
// where it is (Look) and acts as a player would, through touches and the back
// key given to the same hands an input script uses. It never reads the game's
// own state: what it knows of coins, keys, prices, commands and stages it
// read off the screen, and what it remembers it saw there itself.
//
// It plays from the logo through the map and runs: buys the next weapon,
// investment and skill and new stages between runs, opens the chest when
// energy is full, watches a reward video, starts runs on the open stages,
// taps the nearest enemies and the boss, enters its best skill's command and
// casts when enough enemies stand, takes heal mode and pays for the
// stopwatch when it can, calls in angels, closes every page and popup, and
// leaves a run through the pause panel after at most five minutes.
//
// Decisions depend only on what it sees and on its seeded random numbers, so
// two plays with the same options play alike.
class AutoPlayer final {
public:
    explicit AutoPlayer(BotOptions options);
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void frame(double now, desktop::ScriptTarget& hands);
    // The play is over: a line in the log of what the player did.
    void finish(double now);

    // False when the run log was asked for and cannot be written.
    bool ready() const { return ready_; }
    int runsEnded() const { return runsEnded_; }
    int taps() const { return taps_; }

private:
    // --- what it remembers (AutoPlayer.cpp) ------------------------------------------
    struct Memory {
        double coins = -1; // last read off a counter
        double keys = -1;
        std::vector<int> command; // its best skill's directions, in order
        int skill = -1;           // the number of its best skill; -1 unread
        bool skillsRead = false;
        int stagesOpen = 0;
        int cheapestLockedStage = 0; // keys, 0 when none is known
        std::vector<int> openSeen;   // the open stages it last saw on the map
        int newestStage = 0;         // the stage that opened last (0: none seen open)
    };
    // Errands of one visit to the map, each done at most so often.
    struct MapVisit {
        int windowsOpened = 0;
        bool weaponTried = false, investTried = false, skillTried = false;
        bool treasureTried = false, chestTried = false, videoTried = false;
        bool stagesTried = false;
        int chosenStage = 0;
        double startTappedAt = -1;
        int startTaps = 0;
    };
    // An enemy followed from look to look.
    struct Track {
        Point at;
        double seenAt = 0;
        Point velocity;
        bool known = false; // seen in two looks: its velocity is measured
        double shotAt = -100;
    };
    struct Run {
        bool active = false;
        RunRecord record;
        bool leaving = false;
        bool declined = false;
        bool frozen = false;    // the circle burst: heal mode or the end
        bool healing = false;   // the stopwatch of heal mode is up
        bool skillShow = false; // a skill darkens the field
        double hpFraction = 1;
        double lastAttack = -100;
        double lastPauseAsk = -100;
        bool treasureTried = false;
        bool healAngelBought = false, attackAngelBought = false;
        bool skillsLookedUp = false;
        double frozenSince = -1;
        double lastCast = -100;
        std::unordered_map<const Node*, Track> tracks;
    };

    // --- the frame loop, hands and the watchdog (AutoPlayer.cpp) ----------------------
    void look(double now);
    void tap(Point at);
    void tap(const Seen& node) { tap(node.centre()); }
    // Taps it when it can be tapped, scrolls its list when it is scrolled out
    // of view; false when it can do neither now.
    bool reach(const Screen& screen, const Seen& node);
    void drag(Point from, Point to);
    void backKey();
    void watchProgress(double now, const Screen& screen, const Look& look);
    void readCounters(const Screen& screen);
    bool steady(const Seen* anchor);
    double random01();
    int randomBelow(int n);

    // --- panels (AutoPlayer.cpp) ------------------------------------------------------
    void onPanel(double now, const Screen& screen, const Look& look);
    void onStopwatch(double now, const Screen& screen, const Seen& offer);
    void onEndPage(double now, const Screen& screen, const Seen& page);
    void onCommandWindow(const Screen& screen, const Seen& window);
    void unknownScreen(double now, const Screen& screen);

    // --- title, map and windows (AutoPlayerMap.cpp) ----------------------------------
    void onMap(double now, const Screen& screen);
    void onWindow(double now, const Screen& screen, const Look& look);
    bool buyFromWindow(const Screen& screen, const Seen& window, const std::string& what);
    void readSkills(const Screen& screen, const Seen& window);
    bool treasureErrands(const Screen& screen, const Seen& window);
    bool openDeckWindow(const Screen& screen, const char* button);
    bool buyStage(const Screen& screen);
    void startRun(double now, const Screen& screen);
    void closeWindow(const Screen& screen, const Seen& window);

    // --- runs (AutoPlayerRun.cpp) ------------------------------------------------------
    void onRun(double now, const Screen& screen, const Seen& field);
    void beginRun(double now, const Screen& screen);
    void endRun(double now, const std::string& reason);
    void watchField(const Screen& screen, const Seen& field);
    std::vector<const Seen*> enemiesOn(const Screen& screen, const Seen& field) const;
    void attack(double now, const Screen& screen, const Seen& field);
    bool callAngel(const Screen& screen);
    bool castSkill(const Screen& screen, const Seen& field);
    bool runErrands(double now, const Screen& screen);

    BotOptions options_;
    std::mt19937_64 random_;
    RunLog log_;
    bool ready_ = true;
    desktop::ScriptTarget* hands_ = nullptr;

    double now_ = 0;
    double nextLook_ = 0;
    // The steps of a drag, one a frame.
    struct Step {
        enum Kind { Down, Move, Up } kind;
        Point at;
    };
    std::deque<Step> gesture_;
    double lastBack_ = -100;

    Screen screen_; // read at each look; kept for its storage
    Memory memory_;
    MapVisit visit_;
    Run run_;
    Place lastPlace_ = Place::Nothing;
    Panel lastPanel_ = Panel::None;
    // The anchor of the last look's panel and where it stood.
    const Node* steadyNode_ = nullptr;
    Rect steadyBox_;
    double panelSince_ = 0;
    double nothingSince_ = -1;
    std::size_t commandStep_ = 0;

    // The watchdog: what counted as progress, and since when it has not changed.
    std::string progressMark_;
    double progressAt_ = 0;
    bool recovering_ = false;

    int runsEnded_ = 0;
    int taps_ = 0;
    int stuckCount_ = 0;
    int unknownCount_ = 0;
};

} // namespace zx::bot

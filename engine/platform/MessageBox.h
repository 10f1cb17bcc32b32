#pragma once

#include <string>
#include <vector>

namespace zx {

// A one-button message to the player, for errors the game cannot recover from
// on its own ("Error" / "Can't load xml data"). With a real window on screen
// it is the system's modal box; without one (headless runs, tests, the
// offscreen and dummy video drivers) it never blocks: the box is logged and
// recorded so tests can see it.
class MessageBox final {
public:
    struct Shown {
        std::string title;
        std::string message;
    };

    static void show(const std::string& message, const std::string& title);

    // False keeps boxes off the screen even with a real window (a program
    // driven by a script or the autoplay bot must never stop on a modal box).
    static void setInteractive(bool interactive);

    // Every box asked for since the last clear (the oldest are dropped past a
    // few hundred), whether or not it went to the screen.
    static std::vector<Shown> recorded();
    static void clearRecorded();
};

// The classic spelling.
inline void messageBox(const std::string& message, const std::string& title) {
    MessageBox::show(message, title);
}

} // namespace zx

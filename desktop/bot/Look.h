#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/bot/Screen.h"

namespace zx::bot {

// The screen under everything else.
enum class Place {
    Nothing,   // nothing the player knows yet
    Logo,      // the logo splash
    Notice,    // the notice page after it
    TitleMenu, // the title with its Start button
    Map,       // the stage map
    Run,       // a run on the field
};

// The topmost panel over the place, the one a tap or the back key meets first.
enum class Panel {
    None,
    Pause,         // the pause panel
    Story,         // a story page
    EndPage,       // the end-of-run page
    Message,       // a one-button message popup
    Stopwatch,     // the stopwatch offer of a later fall
    Question,      // another two-button dialog (the review prompt)
    ServiceMenu,   // the game-service or cloud menu
    Window,        // a window of the main button deck
    CommandWindow, // the skill command window
};

const char* nameOf(Place place);
const char* nameOf(Panel panel);

// What the player makes of one screen: where they are and what is on top.
struct Look {
    Place place = Place::Nothing;
    const Seen* placeAnchor = nullptr;
    Panel panel = Panel::None;
    const Seen* panelAnchor = nullptr;
    // The open deck window's background picture ("weapon_bg.png", ...).
    std::string window;
};

Look recognise(const Screen& screen);

// The stage a run is played on, told by its background pictures (the stage
// map's cards name theirs); 0 when none is recognised.
int stageOfField(const Screen& screen);

// --- reading texts -------------------------------------------------------------------
// The number written in a text such as "1,234", "1,234G" or "x 12": its digits
// with the group commas dropped; nothing when the text holds no digit.
std::optional<double> numberIn(std::string_view text);
// A counter's number: the text is nothing but digits and group commas
// ("1,234"); a note such as "Gold x3!" is not one.
std::optional<double> counterNumber(std::string_view text);
// The number that follows a picture name's prefix: "Map_Stage7.png" with
// "Map_Stage" gives 7, "God03_stand01.png" with "God0" gives 3.
std::optional<int> numberAfter(std::string_view picture, std::string_view prefix);

} // namespace zx::bot

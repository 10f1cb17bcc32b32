/*
 * Turns one reading of the screen into what the player acts on: the place underneath, the topmost
 * panel over it, and the numbers written in labels and picture names. recognise settles the place
 * by the first picture that matches, then passes the visible panels it knows through consider,
 * which keeps the one drawn last. The anchors in the resulting Look point into the Screen's own
 * entries, so they hold only while that Screen lives and is not updated. The number readers share
 * no state and report a failed reading as an empty optional.
 */
#include "desktop/bot/Look.h"

#include <array>
#include <cctype>
#include <utility>

namespace zx::bot {
namespace {

// The windows of the main button deck, by their backgrounds.
constexpr std::array<std::string_view, 5> kWindowBackgrounds = {
    "weapon_bg.png", "masic_bg.png", "invest_bg.png", "treasure_bg.png", "zombie_bg.png"};

// Each stage's field, by the picture its background is built on.
constexpr std::array<std::pair<std::string_view, int>, 9> kFieldBackgrounds = {{
    {"Bg_Sky.png", 1},
    {"Bg_DarkSky.png", 2},
    {"Bg_New1_1.png", 3},
    {"BG_5.png", 4},
    {"BG_5_Up.png", 5},
    {"Stage6_Bg.png", 6},
    {"Stage7_bg.png", 7},
    {"S8_Bg_Middle.png", 8},
    {"Stage9_Bg.png", 9},
}};

// The topmost panel found so far. The anchor is never null, since consider drops null ones, and
// window is filled only for a deck window.
struct Candidate {
    Panel panel;
    const Seen* anchor;
    std::string window;
};

// A dialog tells what it asks by what it carries.
Panel dialogKind(const Screen& screen, const Seen& dialog) {
    // Looked for first, because the button count alone would file this offer under Message or
    // Question.
    if (screen.presentUnder(dialog, "Stopwatch.png"))
        return Panel::Stopwatch;
    int buttons = 0;
    // Disabled buttons count too, since only visibility is checked; a dialog with no button at all
    // also ends up as a Message.
    for (const Seen* node : screen.under(dialog))
        if (node->button && node->visible)
            ++buttons;
    return buttons <= 1 ? Panel::Message : Panel::Question;
}

void consider(std::optional<Candidate>& top, Panel panel, const Seen* anchor, const Screen& screen,
              std::string window = {}) {
    if (!anchor)
        return;
    // indexOf follows the draw order, so a higher index lies on top: after an anchor at 40, one at
    // 25 changes nothing and one at 60 replaces it.
    if (!top || screen.indexOf(*anchor) > screen.indexOf(*top->anchor))
        top = Candidate{panel, anchor, std::move(window)};
}

} // namespace

const char* nameOf(Place place) {
    switch (place) {
    case Place::Nothing:
        return "nothing";
    case Place::Logo:
        return "logo";
    case Place::Notice:
        return "notice";
    case Place::TitleMenu:
        return "title";
    case Place::Map:
        return "map";
    case Place::Run:
        return "run";
    }
    return "?";
}

const char* nameOf(Panel panel) {
    switch (panel) {
    case Panel::None:
        return "none";
    case Panel::Pause:
        return "pause panel";
    case Panel::Story:
        return "story page";
    case Panel::EndPage:
        return "end-of-run page";
    case Panel::Message:
        return "message";
    case Panel::Stopwatch:
        return "stopwatch offer";
    case Panel::Question:
        return "question";
    case Panel::ServiceMenu:
        return "service menu";
    case Panel::Window:
        return "window";
    case Panel::CommandWindow:
        return "command window";
    }
    return "?";
}

Look recognise(const Screen& screen) {
    Look look;
    // The order of these tests is their priority: with both the map and a Start button visible,
    // the place is Map.
    if (const Seen* map = screen.present("Map_Bg.png")) {
        look.place = Place::Map;
        look.placeAnchor = map;
    } else if (const Seen* field = screen.present("Bg_Blank.png")) {
        look.place = Place::Run;
        look.placeAnchor = field;
    } else if (const Seen* start = screen.button("Start_Bt.png")) {
        look.place = Place::TitleMenu;
        look.placeAnchor = start;
    } else if (const Seen* notice = screen.present("zombieBig.png")) {
        look.place = Place::Notice;
        look.placeAnchor = notice;
    } else if (const Seen* logo = screen.present("Logo.png")) {
        look.place = Place::Logo;
        look.placeAnchor = logo;
    }

    // The order of the searches below does not matter, as consider compares draw positions and not
    // the order of the calls.
    std::optional<Candidate> top;
    for (const Seen* panel : screen.allPresent("tilte_Popup_Black2.png"))
        consider(top, Panel::Pause, panel, screen);
    for (const Seen* page : screen.allPresent("StoryPopupBg.png"))
        consider(top,
                 screen.presentUnder(*page, "story_guide2.png") ? Panel::EndPage : Panel::Story,
                 page, screen);
    for (const Seen* dialog : screen.allPresent("PopupBg.png"))
        consider(top, dialogKind(screen, *dialog), dialog, screen);
    for (const Seen* menu : screen.allPresent("tilte_Popup_Black.png"))
        consider(top, Panel::ServiceMenu, menu, screen);
    for (const Seen* command : screen.allPresent("Cmd_bg.png"))
        consider(top, Panel::CommandWindow, command, screen);
    // A deck background counts as an open window only with a visible close button beneath it; its
    // picture name is kept to tell which window it is.
    for (std::string_view background : kWindowBackgrounds)
        for (const Seen* window : screen.allPresent(background))
            if (screen.presentUnder(*window, "Close_btn.png"))
                consider(top, Panel::Window, window, screen, std::string(background));
    if (top) {
        look.panel = top->panel;
        look.panelAnchor = top->anchor;
        look.window = top->window;
    }
    return look;
}

int stageOfField(const Screen& screen) {
    // The first table entry with a visible picture decides, so the table's order matters if two
    // are shown at once.
    for (const auto& [picture, stage] : kFieldBackgrounds)
        if (screen.present(picture))
            return stage;
    return 0;
}

std::optional<double> numberIn(std::string_view text) {
    double value = 0;
    bool digits = false;
    // Skips everything before the first digit and stops at the first other character after it,
    // group commas aside: "x 1,234G" gives 1234. Signs and decimal points are not understood, so
    // "1.5" gives 1.
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c == ',' && digits) {
            continue;
        } else if (digits) {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    return value;
}

std::optional<double> counterNumber(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789,") != std::string_view::npos)
        return std::nullopt;
    // A text of commas alone passes the check above, but numberIn finds no digit in it and returns
    // nothing.
    return numberIn(text);
}

std::optional<int> numberAfter(std::string_view picture, std::string_view prefix) {
    if (!picture.starts_with(prefix))
        return std::nullopt;
    int value = 0;
    bool digits = false;
    for (std::size_t i = prefix.size(); i < picture.size(); ++i) {
        const char c = picture[i];
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // Checked before multiplying, so value never exceeds 1000009 and cannot overflow an int; a
        // longer number gives nothing.
        if (value > 100000)
            return std::nullopt;
        value = value * 10 + (c - '0');
        digits = true;
    }
    if (!digits)
        return std::nullopt;
    return value;
}

} // namespace zx::bot

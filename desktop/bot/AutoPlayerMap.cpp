// AutoPlayer: the stage map between runs and the windows of the main button
// deck.
#include "desktop/bot/AutoPlayer.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace zx::bot {
namespace {

// Opening windows costs a player nothing but time; past this many in one visit
// to the map something keeps them from being useful.
constexpr int kMostWindowsPerVisit = 8;
// A tap on START that changed nothing is tried again after this long.
constexpr double kStartRetry = 2;

// Compares the area of `box` with that of `fullBox` and asks for at least nine tenths. A node of
// 100 by 200 (20000) needs 18000 of it in `box`, so 100 by 180 just passes. A node without area
// gives false, which also keeps an empty box from passing as 0 >= 0.
bool mostlyInView(const Seen& node) {
    const float full = node.fullBox.size.width * node.fullBox.size.height;
    return full > 0 && node.box.size.width * node.box.size.height >= 0.9f * full;
}

// A null button counts as no badge, so callers can hand over the result of a lookup unchecked. The
// errand is then not wanted, and its tried flag stays clear for a later look in the same visit.
bool badgeOn(const Screen& screen, const Seen* button) {
    return button && screen.presentUnder(*button, "Noti_icon.png");
}

// Rows are recognised by their background picture, which the skill and treasure windows share. The
// pointers come from the screen of this look and must not be kept for the next one, when the
// screen is read again.
std::vector<const Seen*> rowsOf(const Screen& screen, const Seen& window) {
    std::vector<const Seen*> rows;
    for (const Seen* node : screen.under(window))
        if (node->visible && node->shows("weapon_item_bg.png"))
            rows.push_back(node);
    return rows;
}

// The direction an arrow of a skill's command stands for: 1 left, 2 up,
// 3 right, 4 down; 0 for anything else.
int directionOf(const Seen& node) {
    static constexpr const char* kArrows[] = {"Cmd_Left.png", "Cmd_Up.png", "Cmd_Right.png",
                                              "Cmd_Down.png"};
    // The order of kArrows sets the codes: "Cmd_Right.png" at index 2 gives 3. Reordering the
    // array would change what is stored in memory_.command and has to go with kNames in
    // commandText.
    for (int i = 0; i < 4; ++i)
        if (node.shows(kArrows[i]))
            return i + 1;
    return 0;
}

// For the log only: {1, 3} becomes "left right". A code outside 1 to 4 is mapped to index 0 and
// printed as "?", so the array is never read out of bounds.
std::string commandText(const std::vector<int>& command) {
    static constexpr const char* kNames[] = {"?", "left", "up", "right", "down"};
    std::string text;
    for (const int d : command)
        text += std::string(text.empty() ? "" : " ") + kNames[d >= 1 && d <= 4 ? d : 0];
    return text;
}

} // namespace

// Does at most one thing a look: opens a window, else buys a stage, else moves towards starting a
// run. Each step that acts returns, because the screen it was given is out of date after a tap.
// The lock price gathered first is needed later by treasureErrands, which sees the treasure window
// and not the map.
void AutoPlayer::onMap(double now, const Screen& screen) {
    recovering_ = false; // back at the title
    // What the strip of cards shows: open stages and the cheapest lock.
    int open = 0;
    // 0 stands for no lock with a readable price, hence the test for 0 before the comparison
    // below. Locks reading 8, 5 and 6 leave 5.
    int cheapest = 0;
    for (const Seen* card : screen.allPresentPrefix("Map_Stage")) {
        if (!card->button)
            continue;
        if (screen.presentUnder(*card, "Map_Picture_Update.png"))
            continue;
        if (!screen.presentUnder(*card, "Map_Picture_Black.png"))
            ++open;
    }
    for (const Seen* lock : screen.buttons("Map_Lock.png"))
        if (const Seen* label = screen.labelUnder(*lock))
            if (const auto price = numberIn(label->text))
                if (cheapest == 0 || *price < cheapest)
                    cheapest = static_cast<int>(*price);
    memory_.stagesOpen = open;
    memory_.cheapestLockedStage = cheapest;

    if (visit_.windowsOpened < kMostWindowsPerVisit) {
        // `tried` points at the flag in visit_, so marking an errand lasts over later looks. The
        // table order is the priority. The skill window stands in it twice with one shared flag:
        // first because the command is still unread, later because of its badge, so the first
        // entry to be tried rules out the other.
        struct Errand {
            bool* tried;
            const char* button;
            bool wanted;
        };
        const Seen* weapon = screen.button("Main_Btn_weapon.png");
        const Seen* skill = screen.button("Main_Btn_magic.png");
        const Seen* invest = screen.button("Main_Btn_invest.png");
        const Errand errands[] = {
            {&visit_.skillTried, "Main_Btn_magic.png", !memory_.skillsRead},
            {&visit_.weaponTried, "Main_Btn_weapon.png", badgeOn(screen, weapon)},
            {&visit_.investTried, "Main_Btn_invest.png", badgeOn(screen, invest)},
            {&visit_.skillTried, "Main_Btn_magic.png", badgeOn(screen, skill)},
            {&visit_.treasureTried, "Main_Btn_tresure.png", true},
        };
        for (const Errand& errand : errands)
            if (errand.wanted && !*errand.tried) {
                // A deck that is not there (or covered) is no reason to wait.
                *errand.tried = true;
                // When the window cannot be opened the loop goes on to the next errand in the same
                // look, and the failed one is not tried again while its flag stands.
                if (openDeckWindow(screen, errand.button)) {
                    ++visit_.windowsOpened;
                    return;
                }
            }
    }
    // buyStage returns true as long as it has a lock to go for, so runs wait until no lock is
    // affordable. It then sets stagesTried itself and this look goes straight on to startRun.
    if (!visit_.stagesTried && buyStage(screen))
        return;
    startRun(now, screen);
}

// Only taps and never scrolls, unlike reach. False means that nothing was done to the screen, so
// the caller may still act in this look.
bool AutoPlayer::openDeckWindow(const Screen& screen, const char* button) {
    const Seen* found = screen.button(button);
    if (!found || !screen.canTap(*found))
        return false;
    tap(*found);
    return true;
}

// Picks the cheapest lock the keys will pay for; on equal prices the first one found stays. With 6
// keys and locks at 8, 5 and 6 it goes for 5. While the keys are unread (-1), no price of 0 or
// more passes.
bool AutoPlayer::buyStage(const Screen& screen) {
    const Seen* best = nullptr;
    double bestPrice = 0;
    for (const Seen* lock : screen.buttons("Map_Lock.png")) {
        const Seen* label = screen.labelUnder(*lock);
        const auto price = label ? numberIn(label->text) : std::nullopt;
        if (!price || *price > memory_.keys)
            continue;
        if (!best || *price < bestPrice) {
            best = lock;
            bestPrice = *price;
        }
    }
    if (!best) {
        visit_.stagesTried = true;
        return false;
    }
    // reach may only scroll the strip, so the purchase is logged only when the lock can be tapped.
    // The result is true either way: a scroll also uses up this look, and the next one finds the
    // lock again.
    if (reach(screen, *best) && screen.canTap(*best))
        ZX_LOGI("bot: buying a stage for %.0f keys (%.0f held)", bestPrice, memory_.keys);
    return true;
}

// Spread over several looks: choose a stage, bring its card up, then tap its start button. Nodes
// belong to one look, so the choice is remembered as a stage number in visit_ and its card is
// searched for anew each time.
void AutoPlayer::startRun(double now, const Screen& screen) {
    struct Card {
        const Seen* node;
        int stage;
        bool event;
    };
    std::vector<Card> open;
    for (const Seen* card : screen.allPresentPrefix("Map_Stage")) {
        if (!card->button || screen.presentUnder(*card, "Map_Picture_Update.png") ||
            screen.presentUnder(*card, "Map_Picture_Black.png"))
            continue;
        // A card whose picture carries no stage number is left out, since it could not be found
        // again by number.
        if (const auto stage = numberAfter(card->picture, "Map_Stage"))
            open.push_back({card, *stage, screen.presentUnder(*card, "EventNew.png") != nullptr});
    }
    if (open.empty())
        return;
    if (visit_.chosenStage == 0) {
        // The newest stage is the one it saw open last (stages are not
        // bought in the order of their numbers), else the highest.
        std::vector<int> ids;
        // The ids are sorted because they become openSeen, which the binary search needs in order.
        // With openSeen {1, 2, 3} and ids {1, 2, 3, 5, 7}, both 5 and 7 are new and the last, 7,
        // becomes newestStage. An empty openSeen means there is nothing to compare with, so no
        // stage counts as new the first time.
        for (const Card& c : open)
            ids.push_back(c.stage);
        std::sort(ids.begin(), ids.end());
        for (const int id : ids)
            if (!memory_.openSeen.empty() &&
                !std::binary_search(memory_.openSeen.begin(), memory_.openSeen.end(), id))
                memory_.newestStage = id;
        memory_.openSeen = ids;
        auto newest = std::find_if(open.begin(), open.end(),
                                   [&](const Card& c) { return c.stage == memory_.newestStage; });
        if (newest == open.end())
            newest = std::max_element(open.begin(), open.end(), [](const Card& a, const Card& b) {
                return a.stage < b.stage;
            });
        // Half the time the newest stage, else any open one; an event stage
        // on offer is taken one time in three.
        const auto event =
            std::find_if(open.begin(), open.end(), [](const Card& c) { return c.event; });
        // With an event card each of the three branches has a chance of one third. Without one, no
        // number is drawn here and the split is one half each; the last branch can also hit the
        // newest stage, so with four open stages that one comes up 5 times in 8.
        if (event != open.end() && random01() < 1.0 / 3)
            visit_.chosenStage = event->stage;
        else if (random01() < 0.5)
            visit_.chosenStage = newest->stage;
        else
            visit_.chosenStage =
                open[static_cast<std::size_t>(randomBelow(static_cast<int>(open.size())))].stage;
    }
    const auto chosen = std::find_if(open.begin(), open.end(),
                                     [&](const Card& c) { return c.stage == visit_.chosenStage; });
    // The chosen stage is no longer among the open cards. Setting 0 makes the next look choose
    // afresh.
    if (chosen == open.end()) {
        visit_.chosenStage = 0;
        return;
    }
    // A negative startTappedAt means no tap yet. After a tap at 10.0 nothing more is done here
    // until 12.0, which gives the screen time to change and avoids a second tap on START.
    if (visit_.startTappedAt >= 0 && now - visit_.startTappedAt < kStartRetry)
        return;
    if (const Seen* startButton = screen.buttonUnder(*chosen->node, "Map_Start_Bt.png")) {
        // Only a real tap starts the retry clock. A look that merely scrolls the button into view
        // leaves it alone, so the tap can follow at the next look.
        if (screen.canTap(*startButton)) {
            ZX_LOGI("bot: starting a run on stage %d", chosen->stage);
            visit_.startTappedAt = now;
            ++visit_.startTaps;
        }
        reach(screen, *startButton); // scrolled into view first when it is not
        return;
    }
    // No start button under the chosen card yet, so the card itself is tapped or scrolled to and
    // the button is looked for again at the next look.
    reach(screen, *chosen->node);
}

// --- windows -------------------------------------------------------------------------

void AutoPlayer::onWindow(double now, const Screen& screen, const Look& look) {
    (void)now;
    // The look must carry a panelAnchor; it is used here unchecked. Each return before closeWindow
    // leaves the window open, so the next look comes back to it and can buy again; it is closed
    // once a look finds nothing more to do.
    const Seen& window = *look.panelAnchor;
    // Still sliding in, or resting out of sight before the slide.
    if (!steady(&window) || !mostlyInView(window))
        return;
    const bool shopping = look.place == Place::Map; // coins are spent between runs
    // The command is read before any buying and also during a run, where `shopping` is false and
    // the window is closed right after.
    if (look.window == "masic_bg.png") {
        readSkills(screen, window);
        if (shopping && buyFromWindow(screen, window, "skill"))
            return;
    } else if (look.window == "weapon_bg.png" || look.window == "invest_bg.png") {
        if (shopping &&
            buyFromWindow(screen, window, look.window == "weapon_bg.png" ? "weapon" : "investment"))
            return;
    } else if (look.window == "treasure_bg.png") {
        if (treasureErrands(screen, window))
            return;
    }
    closeWindow(screen, window);
}

// The close button must lie under this window, as another panel may show the same picture. The
// back key is the way out when there is none or none can be reached.
void AutoPlayer::closeWindow(const Screen& screen, const Seen& window) {
    for (const Seen* button : screen.buttons("Close_btn.png"))
        if (screen.isUnder(*button, window) && reach(screen, *button))
            return;
    backKey();
}

bool AutoPlayer::buyFromWindow(const Screen& screen, const Seen& window, const std::string& what) {
    for (const Seen* button : screen.buttons("buy_btn.png")) {
        if (!screen.isUnder(*button, window))
            continue;
        const Seen* label = screen.labelUnder(*button);
        // Coin prices end in G; other big buttons (invite) carry no price.
        if (!label || label->text.empty() || label->text.back() != 'G')
            continue;
        const auto price = numberIn(label->text);
        // The first button with a coin price decides for the whole window. Coins must exceed the
        // price: 500 coins do not buy at 500. Unread coins (-1) fail as well, and false lets
        // onWindow close the window.
        if (!price || memory_.coins <= *price)
            return false;
        if (screen.canTap(*button))
            ZX_LOGI("bot: buying the next %s for %.0f coins (%.0f held)", what.c_str(), *price,
                    memory_.coins);
        if (!reach(screen, *button))
            return false;
        if (what == "skill")
            memory_.skillsRead = false; // the new skill's command is read next
        return true;
    }
    return false;
}

// Rows with arrows of their own count as owned skills; arrows that sit under a buy button are
// passed over. The skill number counts from 0, so three owned rows give 2. When no row qualifies,
// memory_ keeps what it had and skillsRead is not set.
void AutoPlayer::readSkills(const Screen& screen, const Seen& window) {
    const Seen* bestRow = nullptr;
    std::vector<const Seen*> bestArrows;
    int owned = 0;
    for (const Seen* row : rowsOf(screen, window)) {
        std::vector<const Seen*> arrows;
        for (const Seen* node : screen.under(*row))
            if (node->visible && !node->button && directionOf(*node) != 0 &&
                !screen.ancestorShowing(*node, "buy_btn.png"))
                arrows.push_back(node);
        if (arrows.empty())
            continue;
        ++owned;
        // The catalogue is listed from the last skill at the bottom: the
        // lowest owned row is the best skill.
        if (!bestRow || row->fullBox.getMinY() < bestRow->fullBox.getMinY()) {
            // A smaller y is lower on the screen. The arrows are kept along with the row so that
            // they need not be gathered again.
            bestRow = row;
            bestArrows = arrows;
        }
    }
    if (!bestRow)
        return;
    // The command is entered in the order it is read, left to right, so the arrows are sorted by x
    // instead of relying on the order in which the nodes were listed.
    std::sort(bestArrows.begin(), bestArrows.end(), [](const Seen* a, const Seen* b) {
        return a->fullBox.getMinX() < b->fullBox.getMinX();
    });
    std::vector<int> command;
    for (const Seen* arrow : bestArrows)
        command.push_back(directionOf(*arrow));
    if (command != memory_.command || owned - 1 != memory_.skill)
        ZX_LOGI("bot: its best skill (number %d) is cast with %s", owned - 1,
                commandText(command).c_str());
    memory_.command = std::move(command);
    memory_.skill = owned - 1;
    memory_.skillsRead = true;
}

// Acts on the first row that offers something and returns true, which keeps the window open for
// another look. The chest and the video are open to it on the map and in a run, the angels only in
// a run.
bool AutoPlayer::treasureErrands(const Screen& screen, const Seen& window) {
    // With the cheapest lock at 6 the reserve is 10, so an angel for 2 keys needs 12 held. With no
    // lock known it is 4.
    const bool inRun = run_.active;
    // Keys kept for the cheapest stage still locked and two later stopwatches.
    const double reserve = memory_.cheapestLockedStage + 4;
    for (const Seen* row : rowsOf(screen, window)) {
        const std::vector<const Seen*> inside = screen.under(*row);
        auto has = [&](auto&& test) {
            return std::any_of(inside.begin(), inside.end(),
                               [&](const Seen* n) { return n->visible && test(*n); });
        };
        auto buttonIn = [&](const char* picture) -> const Seen* {
            for (const Seen* n : inside)
                if (n->button && n->visible && n->shows(picture))
                    return n;
            return nullptr;
        };
        if (has([](const Seen& n) { return n.showsPrefix("treasure_0"); })) {
            const Seen* open = buttonIn("treasure_btn.png");
            if (open && !visit_.chestTried && reach(screen, *open)) {
                ZX_LOGI("bot: opening the chest");
                visit_.chestTried = true;
                return true;
            }
            continue;
        }
        const Seen* small = buttonIn("buy_btn_s.png");
        if (!small)
            continue;
        const Seen* caption = screen.labelUnder(*small);
        const bool heal = has([](const Seen& n) { return n.showsPrefix("Angel") && !n.button; }) &&
                          !has([](const Seen& n) { return n.shows("Angel_Blank.png"); });
        // "BlackAngel" does not begin with "Angel", so such a picture never passes the prefix test
        // for `heal` above.
        const bool attack = has([](const Seen& n) { return n.showsPrefix("BlackAngel"); });
        if (caption && caption->text == "FREE") {
            if (!visit_.videoTried && reach(screen, *small)) {
                ZX_LOGI("bot: watching a reward video");
                visit_.videoTried = true;
                return true;
            }
            continue;
        }
        // `heal` picks which flag in run_ is checked and later set, so buying one kind leaves the
        // other available. A caption without a number gives no price and the row is passed over.
        if (inRun && (heal || attack) && !(heal ? run_.healAngelBought : run_.attackAngelBought)) {
            const auto price = caption ? numberIn(caption->text) : std::nullopt;
            if (price && memory_.keys >= *price + reserve && reach(screen, *small)) {
                ZX_LOGI("bot: buying the %s angel for %.0f keys", heal ? "heal" : "attack", *price);
                (heal ? run_.healAngelBought : run_.attackAngelBought) = true;
                return true;
            }
        }
    }
    return false;
}

} // namespace zx::bot

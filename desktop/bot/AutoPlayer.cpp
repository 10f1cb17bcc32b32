// AutoPlayer: the frame loop, its hands, the watchdog and the panels that
// stand over every screen.
#include "desktop/bot/AutoPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "desktop/InputScript.h"
#include "engine/base/Log.h"
#include "engine/scene/Sight.h"

namespace zx::bot {
namespace {

// The player's own finger, apart from any an input script uses.
constexpr int kFinger = 9;
// Steps of a scroll: a drag in even moves, then still moves so the list stops
// where the finger lifts instead of flying on.
constexpr int kDragMoves = 8;
constexpr int kDragRests = 3;
// The longest a list is dragged at once.
constexpr float kLongestDrag = 220;
// How long a page shows before the player is sure its bonus has been counted.
constexpr double kEndPageRead = 2.5;
// The stopwatch offer ignores taps for a moment after it opens.
constexpr double kStopwatchWait = 1.7;
// The least time between two presses of the back key.
constexpr double kBackPatience = 0.6;
// Nothing it knows for this long: the back key.
constexpr double kUnknownPatience = 3;

std::uint64_t mixSeed(std::uint64_t seed, double startTime) {
    // splitmix64 of the seed and the clock's start, so either changes the play.
    std::uint64_t z = seed ^ std::bit_cast<std::uint64_t>(startTime) ^ 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::string textOf(const Seen* label) {
    return label ? label->text : std::string();
}

// The panel's message: its largest label (the one laid out in the text box).
const Seen* messageLabel(const Screen& screen, const Seen& panel) {
    const Seen* best = nullptr;
    for (const Seen* node : screen.under(panel))
        if (node->visible && !node->text.empty() &&
            (!best || node->size.width * node->size.height > best->size.width * best->size.height))
            best = node;
    return best;
}

} // namespace

AutoPlayer::AutoPlayer(BotOptions options)
    : options_(std::move(options)), random_(mixSeed(options_.seed, options_.startTime)) {
    ready_ = log_.open(options_.runLog);
    ZX_LOGI("bot: playing with seed %llu", static_cast<unsigned long long>(options_.seed));
}

void AutoPlayer::frame(double now, desktop::ScriptTarget& hands) {
    hands_ = &hands;
    now_ = now;
    if (!gesture_.empty()) {
        const Step step = gesture_.front();
        gesture_.pop_front();
        switch (step.kind) {
        case Step::Down:
            hands.touchDown(kFinger, step.at);
            break;
        case Step::Move:
            hands.touchMove(kFinger, step.at);
            break;
        case Step::Up:
            hands.touchUp(kFinger, step.at);
            break;
        }
        return;
    }
    if (now + 1e-9 < nextLook_)
        return;
    nextLook_ = now + options_.lookEvery;
    look(now);
}

void AutoPlayer::finish(double now) {
    ZX_LOGI("bot: stopped after %.0f s of game time: %d runs ended, %d taps, %d times stuck, %d "
            "unknown screens",
            now, runsEnded_, taps_, stuckCount_, unknownCount_);
}

// --- the look ------------------------------------------------------------------------

void AutoPlayer::look(double now) {
    screen_.update();
    const Screen& screen = screen_;
    const Look seen = recognise(screen);
    readCounters(screen);
    watchProgress(now, screen, seen);
    if (seen.panel != lastPanel_)
        panelSince_ = now;
    if (seen.panel != Panel::CommandWindow)
        commandStep_ = 0;
    if (seen.place == Place::Map && lastPlace_ != Place::Map)
        visit_ = MapVisit{};
    if (seen.place != Place::Run && run_.active)
        endRun(now, "lost"); // the field went without an end-of-run page

    if (seen.place == Place::Nothing && seen.panel == Panel::None) {
        unknownScreen(now, screen);
    } else {
        nothingSince_ = -1;
        if (seen.panel != Panel::None) {
            onPanel(now, screen, seen);
        } else {
            switch (seen.place) {
            case Place::Nothing:
            case Place::Logo:
            case Place::Notice:
                break; // they go on by themselves
            case Place::TitleMenu:
                if (screen.canTap(*seen.placeAnchor))
                    tap(*seen.placeAnchor);
                break;
            case Place::Map:
                onMap(now, screen);
                break;
            case Place::Run:
                onRun(now, screen, *seen.placeAnchor);
                break;
            }
        }
    }
    lastPlace_ = seen.place;
    lastPanel_ = seen.panel;
}

void AutoPlayer::readCounters(const Screen& screen) {
    if (const Seen* bar = screen.present("Wt_GoldBar.png"))
        if (const auto coins = numberIn(textOf(screen.labelUnder(*bar))))
            memory_.coins = *coins;
    if (const Seen* bar = screen.present("Wt_Key_Bar.png"))
        if (const auto keys = numberIn(textOf(screen.labelUnder(*bar))))
            memory_.keys = *keys;
}

// Progress is anything a player would notice moving on: another screen or
// panel, coins, keys or kills changing, a run ending.
void AutoPlayer::watchProgress(double now, const Screen& screen, const Look& look) {
    std::string mark = std::string(nameOf(look.place)) + "|" + nameOf(look.panel) + "|" +
                       look.window + "|" + std::to_string(memory_.coins) + "|" +
                       std::to_string(memory_.keys) + "|" + std::to_string(runsEnded_);
    if (const Seen* bar = screen.present("Wt_Zombie_Bar.png"); bar && look.place == Place::Run)
        mark += "|" + textOf(screen.labelUnder(*bar));
    if (mark != progressMark_) {
        progressMark_ = std::move(mark);
        progressAt_ = now;
        return;
    }
    if (now - progressAt_ < options_.stuckAfter)
        return;
    ++stuckCount_;
    ZX_LOGW("bot: no progress for %.0f s of game time (%s, %s); going back to the title",
            now - progressAt_, nameOf(look.place), nameOf(look.panel));
    progressAt_ = now;
    recovering_ = true;
    visit_ = MapVisit{};
    if (run_.active) {
        run_.leaving = true;
        run_.record.endReason = "stuck";
    }
    backKey();
}

bool AutoPlayer::steady(const Seen* anchor) {
    const bool still = anchor && anchor->node == steadyNode_ && anchor->box == steadyBox_;
    steadyNode_ = anchor ? anchor->node : nullptr;
    steadyBox_ = anchor ? anchor->box : Rect();
    return still;
}

double AutoPlayer::random01() {
    return std::uniform_real_distribution<double>(0, 1)(random_);
}

int AutoPlayer::randomBelow(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_);
}

// --- hands ---------------------------------------------------------------------------

void AutoPlayer::tap(Point at) {
    ++taps_;
    hands_->touchDown(kFinger, at);
    hands_->touchUp(kFinger, at);
}

void AutoPlayer::backKey() {
    // The screen answers a back key with a slide or a new panel: pressed
    // again before it does, the key would close what the first one opened.
    if (!hands_ || now_ - lastBack_ < kBackPatience)
        return;
    lastBack_ = now_;
    hands_->backKey();
}

void AutoPlayer::drag(Point from, Point to) {
    gesture_.push_back({Step::Down, from});
    for (int i = 1; i <= kDragMoves; ++i)
        gesture_.push_back({Step::Move, from + (to - from) * (static_cast<float>(i) / kDragMoves)});
    for (int i = 0; i < kDragRests; ++i)
        gesture_.push_back({Step::Move, to});
    gesture_.push_back({Step::Up, to});
}

bool AutoPlayer::reach(const Screen& screen, const Seen& node) {
    if (screen.canTap(node)) {
        tap(node);
        return true;
    }
    // Covered or switched off while all of it shows: nothing to scroll.
    if (node.scroll < 0 || !node.visible || node.opacity == 0 || node.box == node.fullBox)
        return false;
    // Scrolled out of its list, or only its edge in view: drag the list until
    // it comes into view.
    const Seen& list = screen.all()[static_cast<std::size_t>(node.scroll)];
    const Rect view = list.box;
    if (isEmptyRect(view))
        return false;
    const Point centre(view.getMidX(), view.getMidY());
    const Point target(node.fullBox.getMidX(), node.fullBox.getMidY());
    Point shift = centre - target;
    shift.x = std::clamp(shift.x, -kLongestDrag, kLongestDrag);
    shift.y = std::clamp(shift.y, -kLongestDrag, kLongestDrag);
    if (view.size.width > view.size.height)
        shift.y = 0;
    else
        shift.x = 0;
    const Point from = centre - shift * 0.5f;
    drag(from, from + shift);
    return true;
}

// --- panels --------------------------------------------------------------------------

void AutoPlayer::onPanel(double now, const Screen& screen, const Look& look) {
    const Seen& panel = *look.panelAnchor;
    switch (look.panel) {
    case Panel::None:
        return;
    case Panel::Pause: {
        std::vector<const Seen*> pair = screen.buttons("Pu_Green_Bt.png");
        std::erase_if(pair, [&](const Seen* b) { return !screen.isUnder(*b, panel); });
        if (pair.size() < 2) {
            backKey();
            return;
        }
        std::sort(pair.begin(), pair.end(),
                  [](const Seen* a, const Seen* b) { return a->box.getMinX() < b->box.getMinX(); });
        // Left leaves the run (on the title it would close the game); right resumes.
        const bool leave = look.place == Place::Run && run_.active && run_.leaving;
        reach(screen, *(leave ? pair.front() : pair.back()));
        return;
    }
    case Panel::Story:
        if (const Seen* button = screen.buttonUnder(panel, "Pu_Bt.png"))
            reach(screen, *button);
        return;
    case Panel::EndPage:
        onEndPage(now, screen, panel);
        return;
    case Panel::Message:
        if (now == panelSince_)
            ZX_LOGI("bot: message \"%s\"", textOf(messageLabel(screen, panel)).c_str());
        for (const Seen* button : screen.buttons("Pink_Btn.png"))
            if (screen.isUnder(*button, panel) && reach(screen, *button))
                return;
        return;
    case Panel::Stopwatch:
        onStopwatch(now, screen, panel);
        return;
    case Panel::Question:
        for (const Seen* button : screen.buttons("Yellow_Btn.png"))
            if (screen.isUnder(*button, panel) && reach(screen, *button))
                return;
        backKey();
        return;
    case Panel::ServiceMenu:
        for (const Seen* button : screen.buttons("Popup_X.png"))
            if (screen.isUnder(*button, panel) && reach(screen, *button))
                return;
        backKey();
        return;
    case Panel::Window:
        onWindow(now, screen, look);
        return;
    case Panel::CommandWindow:
        onCommandWindow(screen, panel);
        return;
    }
}

void AutoPlayer::onStopwatch(double now, const Screen& screen, const Seen& offer) {
    if (now - panelSince_ < kStopwatchWait)
        return;
    const std::optional<double> price = numberIn(textOf(messageLabel(screen, offer)));
    // Keys buy stages for good and the stopwatch for one run: it is paid
    // only with what is left over after the cheapest locked stage.
    const bool pay = price && memory_.keys >= *price + memory_.cheapestLockedStage;
    for (const Seen* button : screen.buttons(pay ? "Pink_Btn.png" : "Yellow_Btn.png"))
        if (screen.isUnder(*button, offer) && reach(screen, *button)) {
            if (!pay)
                run_.declined = true;
            ZX_LOGI("bot: %s the stopwatch (%s keys, %.0f held)", pay ? "pays for" : "declines",
                    price ? std::to_string(static_cast<int>(*price)).c_str() : "?", memory_.keys);
            return;
        }
}

void AutoPlayer::onEndPage(double now, const Screen& screen, const Seen& page) {
    // The kills stand beside the zombie king.
    if (const Seen* king = screen.presentUnder(page, "ZombieKing.png"))
        for (const Seen* node : screen.under(page))
            if (!node->text.empty() && node->box.getMinX() >= king->box.getMinX() &&
                std::abs(node->fullBox.getMinY() - king->fullBox.getMinY()) < 2)
                if (const auto kills = numberIn(node->text)) {
                    // The page and the field's counter say the same; the
                    // larger is kept should a text be cut short.
                    run_.record.kills = std::max(run_.record.kills, *kills);
                    break;
                }
    if (now - panelSince_ < kEndPageRead)
        return;
    const Seen* item = screen.buttonUnder(page, "Pu_Bt.png");
    if (!item || !screen.canTap(*item))
        return;
    if (run_.active) {
        std::string reason = run_.record.endReason;
        if (reason.empty())
            reason = run_.leaving ? "left" : run_.declined ? "declined" : "fell";
        endRun(now, reason);
    }
    tap(*item);
}

void AutoPlayer::onCommandWindow(const Screen& screen, const Seen& window) {
    if (!steady(&window))
        return;
    static constexpr const char* kArrows[] = {nullptr, "Cmd_Left.png", "Cmd_Up.png",
                                              "Cmd_Right.png", "Cmd_Down.png"};
    const std::vector<int>& command = memory_.command;
    const char* picture = "Cmd_Do.png";
    if (commandStep_ < command.size()) {
        const int direction = command[commandStep_];
        if (direction >= 1 && direction <= 4)
            picture = kArrows[direction];
    }
    for (const Seen* button : screen.buttons(picture))
        if (screen.isUnder(*button, window) && screen.canTap(*button)) {
            tap(*button);
            if (commandStep_ < command.size()) {
                ++commandStep_;
            } else {
                commandStep_ = 0;
                if (command.empty())
                    memory_.skillsRead = false; // look the command up at the next chance
            }
            return;
        }
}

void AutoPlayer::unknownScreen(double now, const Screen& screen) {
    if (nothingSince_ < 0) {
        nothingSince_ = now;
        return;
    }
    if (now - nothingSince_ < kUnknownPatience)
        return;
    nothingSince_ = now;
    ++unknownCount_;
    // What the player sees most of, to say what it was.
    std::vector<const Seen*> big;
    for (const Seen& node : screen.all())
        if (node.seen() && node.draws && !node.picture.empty())
            big.push_back(&node);
    std::sort(big.begin(), big.end(), [](const Seen* a, const Seen* b) {
        return a->box.size.width * a->box.size.height > b->box.size.width * b->box.size.height;
    });
    std::string pictures;
    for (std::size_t i = 0; i < big.size() && i < 3; ++i)
        pictures += (i ? ", " : "") + big[i]->picture;
    ZX_LOGW("bot: a screen it does not know (%s); pressing the back key",
            pictures.empty() ? "nothing drawn" : pictures.c_str());
    backKey();
}

} // namespace zx::bot

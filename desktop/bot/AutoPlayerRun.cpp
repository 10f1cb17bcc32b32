// AutoPlayer: a run on the field.
#include "desktop/bot/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"

namespace zx::bot {
namespace {

enum class Foe { None, Walker, Boss, Missile };

// What a picture on the field is to the player: zombies, dogs and plants
// walk at the house, the boss stands and takes many hits, arrows, snowballs
// and beans fly at the house; the slower of them can be shot down.
Foe foeOf(const Seen& node) {
    const std::string& p = node.picture;
    if (p.starts_with("Jombie_Dog"))
        return Foe::Walker;
    if (p.size() > 2 && p[0] == 'S' && std::isdigit(static_cast<unsigned char>(p[1]))) {
        if (p.find("_Big_jombie") != std::string::npos)
            return Foe::Boss;
        if (p.find("_jombie") != std::string::npos)
            return Foe::Walker;
    }
    // Arrows fly faster than any missile: no use shooting at them.
    if (p == "Snowball.png" || p == "Bean.png" || p == "Bean2.png")
        return Foe::Missile;
    return Foe::None;
}

// Between two touch attacks the god needs a moment (less with a better
// weapon); a tap sooner is lost.
double attackPause(int weapon) {
    return 0.25 - 0.015 * weapon + 0.02;
}
// A missile's flight to where the finger touched.
double missileFlight(int weapon) {
    return std::max(0.3, 1.0 - 0.05 * weapon);
}
// The missile lands 100 below the touch, by its lower-left corner.
constexpr float kMissileDrop = 100;
constexpr float kMissileHalf = 14;
constexpr float kAimWobble = 4;
// An enemy shot at is left alone this long: the missile is on its way.
constexpr double kShotPatience = 1.2;
// Beyond this distance from the house the boss matters more than a walker.
constexpr float kBossBeforeFarther = 160;
constexpr int kBossWeaponOnRageStages = 4;
// How much nearer than it stands a walker standing still counts.
constexpr float kStandingFirst = 120;
// The field frozen this long without heal mode: the run cannot go on.
constexpr double kFrozenPatience = 25;
constexpr double kPauseRetry = 1.5;
constexpr double kCastRetry = 2;

} // namespace

void AutoPlayer::onRun(double now, const Screen& screen, const Seen& field) {
    if (!run_.active)
        beginRun(now, screen);
    watchField(screen, field);
    if (run_.frozen && !run_.healing && run_.frozenSince >= 0 &&
        now - run_.frozenSince > kFrozenPatience && !run_.leaving) {
        ZX_LOGI("bot: the field stays frozen; leaving the run");
        run_.leaving = true;
    }
    if (!run_.leaving && now - run_.record.startedAt >= options_.longestRun) {
        ZX_LOGI("bot: %.0f s played; leaving the run to spend what it earned",
                now - run_.record.startedAt);
        run_.leaving = true;
    }
    if (run_.leaving) {
        if (now - run_.lastPauseAsk < kPauseRetry)
            return;
        run_.lastPauseAsk = now;
        const Seen* pause = screen.button("Pause_bt.png");
        if (pause && screen.canTap(*pause))
            tap(*pause);
        else
            backKey(); // the back key opens the pause panel too
        return;
    }
    if (run_.frozen || run_.healing)
        return;
    if (callAngel(screen) || castSkill(screen, field) || runErrands(now, screen))
        return;
    attack(now, screen, field);
}

void AutoPlayer::beginRun(double now, const Screen& screen) {
    run_ = Run{};
    run_.active = true;
    RunRecord& r = run_.record;
    r.startedAt = now;
    r.stage = stageOfField(screen);
    r.coinsAtStart = memory_.coins;
    r.stagesOpen = memory_.stagesOpen;
    r.skill = std::max(memory_.skill, 0);
    if (const Seen* bar = screen.present("Wt_Zombie_Bar.png"))
        if (const Seen* label = screen.labelUnder(*bar))
            r.event = !counterNumber(label->text).has_value(); // it shows the triple-coin note
    if (r.event)
        r.kills = -1;
    ZX_LOGI("bot: a run on stage %d begins%s", r.stage, r.event ? " (the event stage)" : "");
}

void AutoPlayer::endRun(double now, const std::string& reason) {
    RunRecord& r = run_.record;
    r.endedAt = now;
    r.coinsAtEnd = memory_.coins;
    r.keys = static_cast<int>(std::max(memory_.keys, 0.0));
    r.endReason = reason;
    r.stagesOpen = std::max(r.stagesOpen, memory_.stagesOpen);
    log_.write(r);
    ++runsEnded_;
    ZX_LOGI("bot: run %d on stage %d ended (%s) after %.0f s: %.0f kills, %.0f coins earned",
            runsEnded_, r.stage, reason.c_str(), r.duration(), r.kills, r.coinsEarned());
    run_.active = false;
}

// What the field says about the run: the god and the guns, the hit-point bar,
// heal mode, a skill's show, the kills.
void AutoPlayer::watchField(const Screen& screen, const Seen& field) {
    RunRecord& r = run_.record;
    const int layer = field.parent;
    int gods = 0;
    const Seen* god = nullptr;
    for (const Seen* node : screen.allPresentPrefix("God0")) {
        if (node->parent != layer)
            continue;
        ++gods;
        // The god stands highest; the jewel gods of hard-core mode lower, beside it.
        if (!god || node->fullBox.getMinY() > god->fullBox.getMinY())
            god = node;
    }
    if (god)
        if (const auto number = numberAfter(god->picture, "God0"))
            r.weapon = *number - 1;
    r.hardCore = r.hardCore || gods >= 3;
    for (const Seen* gun : screen.allPresentPrefix("gun"))
        if (const auto number = numberAfter(gun->picture, "gun"))
            r.invest = *number;

    const bool circle = !screen.allPresentPrefix("Magic_circle_0").empty();
    const bool wasFrozen = run_.frozen;
    run_.frozen = !circle;
    if (run_.frozen && !wasFrozen) {
        // The circle burst: what was left of the bar is lost too.
        r.hpLost += run_.hpFraction * 100;
        run_.hpFraction = 1;
        run_.frozenSince = now_;
    }
    if (!run_.frozen)
        run_.frozenSince = -1;

    bool healing = false;
    for (const Seen* watch : screen.allPresent("Stopwatch.png"))
        if (!screen.ancestorShowing(*watch, "PopupBg.png"))
            healing = true;
    if (healing && !run_.healing)
        ++r.healModes;
    run_.healing = healing;

    const bool show = screen.present("Skill_black_bg.png") || screen.present("Dragon_Bg.png");
    if (show && !run_.skillShow)
        ++r.skillsCast;
    run_.skillShow = show;

    if (!run_.frozen) {
        double fraction = 1;
        const std::vector<const Seen*> bars = screen.allPresentPrefix("Hp_bar");
        const std::vector<const Seen*> frames = screen.allPresentPrefix("Hp_Max");
        if (!bars.empty() && !frames.empty() && frames.front()->fullBox.size.width > 0)
            fraction = std::clamp(
                bars.front()->fullBox.size.width / frames.front()->fullBox.size.width, 0.0f, 1.0f);
        if (fraction < run_.hpFraction)
            r.hpLost += (run_.hpFraction - fraction) * 100;
        run_.hpFraction = fraction;
    }

    if (const Seen* bar = screen.present("Wt_Zombie_Bar.png"))
        if (const Seen* label = screen.labelUnder(*bar))
            if (const auto kills = counterNumber(label->text))
                r.kills = *kills;
}

std::vector<const Seen*> AutoPlayer::enemiesOn(const Screen& screen, const Seen& field) const {
    std::vector<const Seen*> enemies;
    for (const Seen& node : screen.all()) {
        if (node.parent != field.parent || !node.seen() || foeOf(node) == Foe::None)
            continue;
        // A puff on it: it is dying.
        if (screen.presentUnder(node, "destroy_ani1.png") ||
            screen.presentUnder(node, "destroy_ani2.png"))
            continue;
        enemies.push_back(&node);
    }
    return enemies;
}

void AutoPlayer::attack(double now, const Screen& screen, const Seen& field) {
    const int weapon = run_.record.weapon;
    const std::vector<const Seen*> enemies = enemiesOn(screen, field);
    // Follow each enemy from the last look to this one, by where it really
    // stands (the part of it inside the screen says little while it enters).
    std::unordered_map<const Node*, Track> tracks;
    for (const Seen* enemy : enemies) {
        Track track;
        track.at = enemy->fullBox.origin;
        track.seenAt = now;
        if (const auto old = run_.tracks.find(enemy->node); old != run_.tracks.end()) {
            const double dt = now - old->second.seenAt;
            const Point moved = track.at - old->second.at;
            track.shotAt = old->second.shotAt;
            if (dt > 0 && dt < 0.5 && std::abs(moved.x) < 80 && std::abs(moved.y) < 80) {
                track.velocity = moved * static_cast<float>(1 / dt);
                track.known = true;
            }
        }
        tracks.emplace(enemy->node, track);
    }
    run_.tracks = std::move(tracks);
    if (now - run_.lastAttack < attackPause(weapon))
        return;

    float houseX = 160;
    if (const auto circles = screen.allPresentPrefix("Magic_circle_0"); !circles.empty())
        houseX = circles.front()->fullBox.getMidX();
    // Walkers stop to strike at lines a player soon learns: 70 from the left,
    // 200 from the right (130 when all come from the right and the house
    // stands at the left edge).
    const bool oneSided = houseX < 120;
    const float leftStop = 70;
    const float rightStop = oneSided ? 130 : 200;
    // On the stages where the boss charges the house when hit, it is left
    // alone until the weapon fells it in a few hits.
    const bool rage = oneSided && run_.record.stage != 7 && !run_.record.event;
    const bool bossWorthIt = !rage || weapon >= kBossWeaponOnRageStages;
    const double flight = missileFlight(weapon);
    const Seen* best = nullptr;
    Point aim;
    float bestScore = 0;
    for (const Seen* enemy : enemies) {
        Track& track = run_.tracks[enemy->node];
        const Foe foe = foeOf(*enemy);
        if (foe != Foe::Boss && now - track.shotAt < kShotPatience)
            continue;
        // Just coming in: where it goes is not known yet.
        if (!track.known && enemy->box != enemy->fullBox)
            continue;
        const Size size = enemy->fullBox.size;
        Point corner = track.at + track.velocity * static_cast<float>(flight);
        if (foe == Foe::Walker) {
            if (track.velocity.x > 0 && track.at.x < leftStop)
                corner.x = std::min(corner.x, leftStop);
            if (track.velocity.x < 0 && track.at.x > rightStop)
                corner.x = std::max(corner.x, rightStop);
        }
        Point predicted(corner.x + size.width / 2, corner.y + size.height / 2);
        predicted.x = std::clamp(predicted.x, 0.0f, 320.0f);
        const float distance = std::abs(predicted.x - houseX);
        const bool leaving = (track.velocity.x > 5 && predicted.x > houseX) ||
                             (track.velocity.x < -5 && predicted.x < houseX);
        // Walkers standing still are striking the house or shooting at it,
        // and the easiest to hit.
        const bool standing = foe == Foe::Walker && std::abs(track.velocity.x) < 3 &&
                              std::abs(track.velocity.y) < 3 && enemy->box == enemy->fullBox;
        float score = distance + (leaving ? 150.0f : 0.0f) + (foe == Foe::Missile ? 60.0f : 0.0f) -
                      (standing ? kStandingFirst : 0.0f);
        if (foe == Foe::Boss) {
            if (!bossWorthIt)
                continue;
            score = kBossBeforeFarther;
        }
        if (!best || score < bestScore) {
            best = enemy;
            bestScore = score;
            aim = predicted;
        }
    }
    if (!best)
        return;
    // A finger is never exact: a few units either way, as the seed has it.
    const auto wobble = [this] { return static_cast<float>((random01() - 0.5) * 2 * kAimWobble); };
    const Point touch(std::clamp(aim.x - kMissileHalf + wobble(), 1.0f, 319.0f),
                      std::clamp(aim.y + kMissileDrop - kMissileHalf + wobble(), 1.0f, 450.0f));
    tap(touch);
    run_.lastAttack = now;
    run_.tracks[best->node].shotAt = now;
}

bool AutoPlayer::callAngel(const Screen& screen) {
    for (const Seen* button : screen.buttons("angel_btn.png")) {
        if (!screen.canTap(*button))
            continue;
        const Seen* angel = screen.ancestorShowing(*button, "Angel_Blank.png");
        if (!angel)
            continue;
        const bool attacker = [&] {
            for (const Seen* node : screen.under(*angel))
                if (node->showsPrefix("BlackAngel"))
                    return true;
            return false;
        }();
        const bool wanted = attacker ? true : run_.hpFraction < 0.6;
        if (wanted) {
            ZX_LOGI("bot: calling the %s angel", attacker ? "attack" : "heal");
            tap(*button);
            return true;
        }
    }
    return false;
}

bool AutoPlayer::castSkill(const Screen& screen, const Seen& field) {
    if (now_ - run_.lastCast < kCastRetry || run_.skillShow)
        return false;
    const Seen* centre = screen.button("Main_Sb_Bt_Red.png");
    if (!centre || !screen.canTap(*centre))
        return false;
    bool ball = false;
    for (const Seen* node : screen.under(*centre))
        if (node->visible && node->showsPrefix("Magic_Ball_"))
            ball = true;
    if (!ball)
        return false;
    int walkers = 0;
    for (const Seen* enemy : enemiesOn(screen, field))
        if (foeOf(*enemy) != Foe::Missile)
            ++walkers;
    // Enough enemies must stand for the skill to be worth it (on stage 7 its
    // plants come two or three at a time).
    if (walkers < (run_.record.stage == 7 ? 3 : 5))
        return false;
    ZX_LOGI("bot: casting a skill on %d enemies", walkers);
    run_.lastCast = now_;
    tap(*centre);
    return true;
}

bool AutoPlayer::runErrands(double now, const Screen& screen) {
    if (!memory_.skillsRead && !run_.skillsLookedUp) {
        if (openDeckWindow(screen, "Main_Btn_magic.png"))
            run_.skillsLookedUp = true;
        return run_.skillsLookedUp;
    }
    // Angels are bought once the run is under way, with keys to spare.
    const double reserve = memory_.cheapestLockedStage + 4;
    if (!run_.treasureTried && now - run_.record.startedAt > 20 && memory_.keys >= 1 + reserve) {
        if (openDeckWindow(screen, "Main_Btn_tresure.png")) {
            run_.treasureTried = true;
            return true;
        }
    }
    return false;
}

} // namespace zx::bot

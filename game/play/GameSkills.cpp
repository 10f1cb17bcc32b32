// God skills cast from the main button deck: the show around a cast and the
// objects of each of the eleven skills.
#include "game/play/Game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/display/ParticleRain.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextureCache.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/play/PlayParticles.h"
#include "game/progression/HeroSkillManager.h"
#include "game/ui/MainBtnLayer.h"

namespace zx::game {
namespace {

// Valid skill numbers are 0 to 10. SkillShow checks against this count, and LaunchSkill sends the
// last number to its default branch, so raising the count without adding a case would cast the
// black hole for the new number.
constexpr int kSkillCount = 11;
// The objects fly above the enemies. The darkening falls on the sky and the
// ground only: the god, the house and the enemies stay in full colour.
constexpr int kSkillObjectZ = 7;
constexpr int kSkillOverlayZ = 0;
constexpr int kGlowZ = 1;
constexpr int kRainZ = 8;
// Enemies crawl during a show.
constexpr float kShowSpeed = 0.1f;
// The release writes this constant instead of a remembered speed, so it has to match the start
// value that InitManager gives fZombieSpeed.
constexpr float kNormalSpeed = 1.0f;

// "prefix1.png", "prefix2.png", ... for the given frame numbers.
std::vector<std::string> Pictures(const std::string& prefix, std::initializer_list<int> frames) {
    std::vector<std::string> pictures;
    // Order and repeats are kept, so a list such as {1, 2, 1} shapes the rhythm of the animation:
    // "Dragon" gives Dragon1.png, Dragon2.png, Dragon1.png.
    for (int n : frames)
        pictures.push_back(prefix + Commons::IntToString(n) + ".png");
    return pictures;
}

ActionInterval* Eased(ActionInterval* motion, float rate) {
    // The easing bends the clock of the whole motion, not of each step: the elapsed fraction is
    // raised to the given rate. With rate 3, half the time has played only an eighth of the
    // sequence, so early steps stretch and late ones rush while the total length stays the same.
    // Rate 1 changes nothing.
    return EaseIn::create(motion, rate);
}

// Back and forth by (dx, dy) forever, each way over the given time.
ActionInterval* ToAndFro(Point delta, float each) {
    // The two moves cancel out, so the wobble adds no lasting drift however long it runs.
    return RepeatForever::create(Sequence::create(MoveBy::create(each, delta),
                                                  MoveBy::create(each, Point(-delta.x, -delta.y))));
}

// Between two points forever, each way over the given time.
ActionInterval* Sweep(Point from, Point to, float each) {
    // The targets are absolute and the first leg heads for "to", so the node should already stand
    // at "from" when this starts; otherwise the first pass has a different length and speed.
    return RepeatForever::create(
        Sequence::create(MoveTo::create(each, to), MoveTo::create(each, from)));
}

// A particle effect that lives with its node.
void Carry(Node* node, const std::string& file, float scale, Point at) {
    ParticleSystem* particle = Burst(file);
    // A missing effect is dropped quietly and the skill object flies without it.
    if (!particle)
        return;
    particle->setScale(scale);
    // The point is in the node's own coordinates, so the effect moves along with its carrier.
    particle->setPosition(at);
    node->addChild(particle);
}

Point CentreOf(const Node* node) {
    const Size size = node->getContentSize();
    // Measured from the node's own lower left corner, which suits children of the node.
    // TargetPoint below works in the parent's coordinates instead, so the two are not
    // interchangeable.
    return {size.width / 2, size.height / 2};
}

// Where a skill object strikes a target: the middle of its width, at its feet.
Point TargetPoint(const Node* target) {
    return {target->getPositionX() + target->getContentSize().width / 2, target->getPositionY()};
}

} // namespace

// --- the show ---------------------------------------------------------------------

void Game::SkillShow(int skill) {
    // A cast that reaches the field after it stopped (the house fell in the
    // half second the deck's ball flies), or a number no skill has, shows
    // nothing; the deck gets its control back either way.
    if (skill < 0 || skill >= kSkillCount || bGameOver || !pGod) {
        HandSkillBack();
        return;
    }

    God_Skill_Zombie_Stop();
    // This has to be set before LaunchSkill runs. When nothing is launched, ObjctSkillFinished is
    // called at once, and with the flag still false it would return early and leave the enemies
    // slow and the deck locked.
    bSkillOn = true;
    nKillStyle = skill;

    const int weapon = WeaponNumber();
    // Weapon numbers start at 0 and picture numbers at 1: weapon 0 gives the frames God01_Up01.png
    // and God01_Up02.png.
    const std::string up = "God0" + Commons::IntToString(weapon + 1) + "_Up0";
    // Earlier moves and frame loops must go first, or they would compete with the rise and the new
    // animation started here.
    pGod->stopAllActions();
    pGod->runAction(MoveTo::create(0.5f, Point(160 - pGod->getContentSize().width / 2, 432)));
    pGod->runAction(Frames(Pictures(up, {1, 2}), 0.3f, true));

    // A glow left by an earlier cast is removed so that one glow at most carries the tag, since
    // the end of the show removes by tag.
    removeChildByTag(kTagGodGlow);
    Sprite* glow = Commons::CreateSprite("God_Bright.png");
    glow->setPosition(160, 480);
    glow->setTag(kTagGodGlow);
    glow->setOpacity(0);
    // Both branches last 2 seconds (0.6 + 0.8 + 0.6), so the turn and the pulse stay in step and
    // each round starts and ends invisible.
    glow->runAction(RepeatForever::create(Spawn::create(
        RotateBy::create(2, 360),
        Sequence::create(FadeIn::create(0.6f), DelayTime::create(0.8f), FadeOut::create(0.6f)))));
    addChild(glow, kGlowZ);

    // A show with nothing to launch (every enemy left the field between the
    // deck's check and the cast) ends at once, as one whose objects have all
    // finished: otherwise the gauge and the touch attack stay locked.
    if (LaunchSkill(skill) == 0)
        ObjctSkillFinished(nullptr);
}

// Starts sound, overlay and objects, and returns a count that SkillShow only compares with zero.
// Thunder, fire, water and swords launch one object per target and can return 0 on an empty field;
// the other skills launch fixed objects and always return at least 1.
int Game::LaunchSkill(int skill) {
    switch (skill) {
    case 0:
        PlaySound("thunder.wav");
        ShowSkillOverlay("Skill_black_bg.png", 1, 2, 1);
        return CastThunder();
    case 1:
        PlaySound("fire.wav");
        ShowSkillOverlay("Skill_black_bg.png", 2, 3, 2);
        return CastFire();
    case 2:
        PlaySound("ice.wav");
        ShowSkillOverlay("Skill_black_bg.png", 2, 3, 1);
        return CastIce();
    case 3:
        PlaySound("water.mp3");
        ShowSkillOverlay("Skill_black_bg.png", 2, 3, 2);
        return CastWater();
    case 4:
        PlaySound("wind.wav");
        ShowSkillOverlay("Skill_black_bg.png", 1, 2, 1);
        return CastWind();
    case 5:
        PlaySound("fire.mp3");
        ShowSkillOverlay("Skill_black_bg.png", 2, 3, 2);
        return CastSun();
    case 6:
        PlaySound("death.mp3");
        ShowSkillOverlay("Skill_black_bg.png", 1, 2, 1);
        return CastMoons();
    case 7:
        PlaySound("bigsword.wav");
        ShowSkillOverlay("Skill_black_bg.png", 2, 3, 2);
        return CastSwords();
    case 8:
        PlaySound("big_man.mp3");
        ShowSkillOverlay("Skill_black_bg.png", 1, 2, 1);
        return CastGiants();
    case 9:
        PlaySound("dragon2.mp3");
        // The sky burns for as long as the dragon is over the field.
        ShowSkillOverlay("Dragon_Bg.png", 1, 5, 1);
        return CastDragon();
    default:
        PlaySound("blackhole.wav");
        PlaySound("void_scream.mp3");
        ShowSkillOverlay("Skill_black_bg.png", 1, 3, 1);
        return CastBlackHole();
    }
}

void Game::ShowSkillOverlay(const std::string& picture, float fadeIn, float hold, float fadeOut) {
    Sprite* overlay = MakeSprite(picture);
    overlay->setPosition(0, 0);
    overlay->setOpacity(0);
    // The overlay runs on its own clock and does not wait for the show to end. For thunder it
    // lasts 1 + 2 + 1 = 4 seconds, while the bolts are done after 2.6.
    overlay->runAction(Sequence::create(FadeIn::create(fadeIn), DelayTime::create(hold),
                                        FadeOut::create(fadeOut), Call(&Game::ObjctMoveFinished)));
    addChild(overlay, kSkillOverlayZ);
    KeepForRun(overlay->getTexture());
}

// Holds a counted reference so that the texture survives the sprite that showed it. The list is
// searched by pointer first, so casting the same skill again does not make it grow; null is
// ignored.
void Game::KeepForRun(Texture2D* picture) {
    if (picture &&
        std::none_of(runPictures_.begin(), runPictures_.end(),
                     [picture](const RefPtr<Ref>& kept) { return kept.get() == picture; }))
        runPictures_.emplace_back(picture);
}

std::vector<Node*> Game::SkillTargets() const {
    // A snapshot of raw pointers without ownership, meant to be used up within the cast that asked
    // for it. The boss comes last and only while it is on the field. Casts read each target's
    // position once, at launch, so objects fly to where the enemy stood then.
    std::vector<Node*> targets;
    targets.reserve(arZombie.size() + 1);
    for (const auto& enemy : arZombie)
        targets.push_back(enemy.get());
    if (bBossOn && pBoss)
        targets.push_back(pBoss.get());
    return targets;
}

// Puts an object on the field, lists it in arShot and chains its ending behind the flight. The
// flight must be finite: a RepeatForever would never reach the closing calls, so loops such as
// frames and wobbles are run as separate actions beside it. With endsShow false the object leaves
// without touching the show.
void Game::LaunchSkillObject(Sprite* object, FiniteTimeAction* flight, bool endsShow) {
    object->setTag(kTagSkillObject);
    std::vector<FiniteTimeAction*> steps = {flight};
    if (endsShow)
        steps.push_back(Call(&Game::ObjctSkillFinished));
    steps.push_back(Call(&Game::ObjctMoveFinished));
    object->runAction(Sequence::createWithArray(steps));
    addChild(object, kSkillObjectZ);
    arShot.emplace_back(object);
    KeepForRun(object->getTexture());
}

// --- the eleven skills ------------------------------------------------------------------

int Game::CastThunder() {
    int launched = 0;
    for (Node* target : SkillTargets()) {
        Sprite* bolt = MakeSprite("God_Skill_thunder1.png");
        const float w = bolt->getContentSize().width;
        // Each call draws a new height, so the point a bolt returns to between its strikes can
        // differ from the one it started at.
        auto above = [w] {
            return Point(160 - w / 2, 400 + static_cast<float>(Commons::GetRandom(true, 10)));
        };
        const Point strike = TargetPoint(target);
        bolt->setPosition(above());
        bolt->setOpacity(0);
        bolt->runAction(Frames(Pictures("God_Skill_thunder", {1, 2, 3}), 0.2f, true));
        // The four steps trace a small square and sum to zero, so the shaking brings the bolt back
        // to its path every 0.8 seconds.
        bolt->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.2f, Point(5, 0)), MoveBy::create(0.2f, Point(0, -5)),
            MoveBy::create(0.2f, Point(-5, 0)), MoveBy::create(0.2f, Point(0, 5)))));
        // Each bolt strikes twice within 2.6 seconds. The first strike sits 0.6 seconds into the
        // plain sequence, but with rate 3 it lands at about 1.6 seconds, since the cube root of
        // 0.6 / 2.6 is about 0.61. The second comes just before the end.
        LaunchSkillObject(bolt, Eased(Sequence::createWithArray(
                                          {FadeIn::create(0.3f), MoveTo::create(0.3f, strike),
                                           DelayTime::create(1), MoveTo::create(0.3f, above()),
                                           DelayTime::create(0.3f), MoveTo::create(0.3f, strike),
                                           FadeOut::create(0.1f)}),
                                      3));
        ++launched;
    }
    return launched;
}

int Game::CastFire() {
    const std::vector<Node*> targets = SkillTargets();
    int launched = 0;
    for (Node* target : targets) {
        Sprite* flame = MakeSprite("God_Skill_fire1.png");
        flame->setPosition(160 - flame->getContentSize().width / 2, 400);
        flame->setOpacity(0);
        flame->runAction(Frames(Pictures("God_Skill_fire", {1, 2, 3}), 0.2f, true));
        // Counted before the test, so the first flame is number 1. On wave 1 the divisor is 3 and
        // flames 3, 6 and 9 carry a sun; higher waves get fewer suns per flame.
        ++launched;
        // A sun burns in every (wave + 2)-th flame, and in the boss's.
        if (launched % (nWave + 2) == 0 || target == pBoss.get())
            Carry(flame, "SmallSun.plist", 1, CentreOf(flame));
        LaunchSkillObject(
            flame,
            Eased(Sequence::create(FadeIn::create(0.2f), MoveTo::create(0.4f, TargetPoint(target)),
                                   DelayTime::create(2), MoveBy::create(1.5f, Point(0, 500))),
                  3));
    }
    return launched;
}

int Game::CastIce() {
    Sprite* wave = MakeSprite("L_wave1.png");
    const float w = wave->getContentSize().width;
    wave->setPosition(-w - 150, 100);
    wave->runAction(Frames(Pictures("L_wave", {1, 2, 3, 1, 2, 3, 1, 2, 3, 2}), 0.15f, true));
    // The push ends with x at -240 whatever the picture's width, because -w - 150 + w - 90 cancels
    // w. The slower return goes back to the starting x, 50 higher. One wave serves the whole
    // field, so no targets are looked up.
    LaunchSkillObject(wave, Eased(Sequence::create(DelayTime::create(0.1f),
                                                   MoveBy::create(0.9f, Point(w - 90, 0)),
                                                   MoveTo::create(3.5f, Point(-w - 150, 150))),
                                  3));
    return 1;
}

int Game::CastWater() {
    int launched = 0;
    for (Node* target : SkillTargets()) {
        Sprite* drop = MakeSprite("water.png");
        const Point strike = TargetPoint(target);
        // Each drop starts straight above its own target, unlike bolts and flames, which all start
        // from the middle.
        drop->setPosition(strike.x, 400);
        drop->setOpacity(0);
        drop->runAction(ToAndFro(Point(-5, 0), 0.3f));
        drop->runAction(ToAndFro(Point(0, 3), 0.5f));
        LaunchSkillObject(drop,
                          Eased(Sequence::create(FadeIn::create(0.3f), MoveTo::create(1, strike),
                                                 DelayTime::create(0.5f), FadeOut::create(0.5f)),
                                1));
        ++launched;
    }
    // The rain starts even when no drop was launched. SkillShow then ends the show right away, and
    // ObjctSkillFinished takes the rain down again by its tag.
    RainEffect();
    return launched;
}

int Game::CastWind() {
    auto whirlwind = [this](bool fromLeft, float frameDelay) {
        Sprite* wind = MakeSprite("Skill4_wind1.png");
        const float w = wind->getContentSize().width;
        // The two whirlwinds sweep in from opposite sides. With a picture 160 wide, the left one
        // swings between x -160 and 0 and the right one between 320 and 160, so each covers its
        // own half.
        const Point start = fromLeft ? Point(-w, 160) : Point(w + 160, 160);
        const Point turn = fromLeft ? Point(160 - w, 160) : Point(320 - w, 160);
        wind->setPosition(start);
        wind->setOpacity(0);
        wind->runAction(Frames(Pictures("Skill4_wind", {1, 2, 3}), frameDelay, true));
        wind->runAction(Sweep(start, turn, 0.5f));
        LaunchSkillObject(wind, Eased(Sequence::create(FadeIn::create(0.1f), DelayTime::create(2),
                                                       MoveBy::create(1, Point(0, 400))),
                                      3));
    };
    // The different frame delays keep the two from spinning in step. Their flights are equally
    // long, so whichever finishes first ends the show and the other finds it already over.
    whirlwind(true, 0.15f);
    whirlwind(false, 0.12f);
    return 2;
}

int Game::CastSun() {
    Sprite* sun = Commons::CreateSprite("Skill0_fire1.png");
    // The centre anchor makes the sun spin and grow around its middle instead of a corner.
    sun->setAnchorPoint(Point(0.5f, 0.5f));
    // The x depends on the picture's width: 200 wide gives 160 - 100 + 100 = 160, the middle, and
    // any other width shifts the sun sideways.
    sun->setPosition(160 - sun->getContentSize().width / 2 + 100, 210);
    sun->runAction(Frames(Pictures("Skill0_fire", {1, 2}), 0.1f, true));
    sun->runAction(RepeatForever::create(RotateBy::create(0.1f, 360)));
    // The plain steps add up to 5 seconds, but growth begins only 0.2 seconds into them. Under
    // rate 3 that point is reached after about 1.7 seconds, so the sun stays small for the first
    // third of the show.
    LaunchSkillObject(
        sun, Eased(Sequence::createWithArray({ScaleTo::create(0.1f, 0.1f), DelayTime::create(0.1f),
                                              ScaleTo::create(1, 4), ScaleTo::create(0.5f, 2),
                                              ScaleTo::create(2, 3), ScaleTo::create(0.8f, 0.1f),
                                              FadeOut::create(0.5f)}),
                   3));
    return 1;
}

int Game::CastMoons() {
    // The two crescents cross the field and vanish; the full moon that rises
    // after them ends the show.
    auto crescent = [this](std::initializer_list<int> phases, bool fromLeft) {
        // The first phase also names the starting picture, so the list must not be empty.
        Sprite* moon = MakeSprite("moon_" + Commons::IntToString(*phases.begin()) + ".png");
        const float w = moon->getContentSize().width;
        moon->setPosition(fromLeft ? Point(-w, 160) : Point(w + 320, 160));
        moon->setOpacity(0);
        moon->runAction(Frames(Pictures("moon_", phases), 0.25f, true));
        // The stops mirror each other around x 160: the left moon's right edge halts at 260 and
        // the right moon's left edge at 60.
        const Point to = fromLeft ? Point(160 - w + 100, 160) : Point(60, 160);
        // The crescents are done after 3.1 seconds and the full moon after 6. Without the false,
        // the first crescent to finish would release the enemies and the deck before the full moon
        // had grown.
        LaunchSkillObject(moon,
                          Eased(Sequence::create(FadeIn::create(0.1f), MoveTo::create(2, to),
                                                 DelayTime::create(1)),
                                1),
                          false);
    };
    crescent({1, 2, 3, 4}, true);
    crescent({9, 8, 7, 6}, false);

    Sprite* full = Commons::CreateSprite("moon_5.png");
    full->setAnchorPoint(Point(0.5f, 0.5f));
    full->setPosition(160 - full->getContentSize().width / 2 + 108, 220);
    full->setScale(0.1f);
    full->setOpacity(0);
    // The opening delay of 3 seconds covers the crescents' crossing. This sequence is not eased,
    // so its times can be compared directly with theirs.
    LaunchSkillObject(
        full,
        Sequence::createWithArray(
            {DelayTime::create(3), Spawn::create(FadeIn::create(0.5f), ScaleTo::create(0.5f, 1)),
             ScaleTo::create(0.5f, 3), ScaleTo::create(0.5f, 1), ScaleTo::create(0.5f, 3),
             Spawn::create(ScaleTo::create(1, 0.1f),
                           Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.5f)))}));
    return 1;
}

int Game::CastSwords() {
    int launched = 0;
    for (Node* target : SkillTargets()) {
        // The nine swords take turns.
        const int number = launched % 9 + 1;
        // The count is still the number of earlier swords here, so the first takes Sword1.png and
        // the tenth starts again at Sword1.png.
        Sprite* sword = MakeSprite("Sword" + Commons::IntToString(number) + ".png");
        const Point strike = TargetPoint(target);
        sword->setPosition(strike.x, 800);
        sword->runAction(ToAndFro(Point(0, 3), 0.5f));
        // Raised before the test below: on wave 2 the divisor is 3, so swords 3, 6 and 9 get the
        // boiling ground.
        ++launched;
        // The ground boils under every (wave + 1)-th sword, and the boss's.
        if (launched % (nWave + 1) == 0 || target == pBoss.get())
            Carry(sword, "GroundBoiling.plist", 0.3f, Point(sword->getContentSize().width / 2, 0));
        // The fall has two speeds, so no easing is added: 400 units in 0.4 seconds, then the rest
        // in 0.1. The sword then settles, lifts a little and sinks away, 2.9 seconds in all.
        LaunchSkillObject(
            sword, Sequence::createWithArray(
                       {MoveTo::create(0.4f, Point(strike.x, 400)), MoveTo::create(0.1f, strike),
                        MoveBy::create(1.1f, Point(0, -5)), MoveBy::create(0.8f, Point(0, 10)),
                        MoveBy::create(0.5f, Point(0, -400))}));
    }
    return launched;
}

int Game::CastGiants() {
    auto giant = [this](const std::string& picture, float centreX,
                        std::initializer_list<int> frames) {
        Sprite* man = MakeSprite(picture);
        const Size size = man->getContentSize();
        // The caller gives the centre, while x is the left edge. Centres 80 and 240 are the
        // middles of the two halves of a field 320 wide.
        man->setPosition(centreX - size.width / 2, 160);
        man->setOpacity(0);
        man->runAction(Frames(Pictures("bigman", frames), 0.2f, true));
        Carry(man, "GroundBoiling.plist", 1.5f, Point(size.width / 2, 0));
        LaunchSkillObject(man, Eased(Sequence::create(FadeIn::create(0.5f), DelayTime::create(3.5f),
                                                      FadeOut::create(1)),
                                     3));
    };
    giant("bigman1.png", 80, {1, 2, 3});
    // The same three frames in a rotated order keep the giants from stepping in unison.
    giant("bigman3.png", 240, {2, 3, 1});
    return 2;
}

int Game::CastDragon() {
    Sprite* dragon = MakeSprite("Dragon1.png");
    const Size size = dragon->getContentSize();
    dragon->setPosition(160 - size.width / 2, 534);
    dragon->runAction(Frames(Pictures("Dragon", {1, 2, 1}), 0.2f, true));
    dragon->runAction(ToAndFro(Point(0, 5), 1));
    // The dive ends at y 539 - height, which puts the dragon's top edge at 539 for any picture
    // size. After 5 seconds it climbs to 559, higher than it started. The flight takes 7 seconds,
    // as long as the burning sky.
    dragon->runAction(Sequence::create(
        MoveBy::create(1, Point(0, 5 - size.height)), DelayTime::create(5),
        MoveBy::create(1, Point(0, size.height + 20)), Call(&Game::ObjctMoveFinished)));
    // The body is added directly instead of through LaunchSkillObject, so it is not in arShot and
    // its departure does not end the show.
    addChild(dragon, kSkillObjectZ);

    // Its breath hangs under it; what burns the lanes is the fire that falls
    // to the ground with the breath.
    Sprite* breath = MakeSprite("fire1.png");
    breath->setPosition(0, -breath->getContentSize().height);
    breath->setOpacity(0);
    breath->runAction(Frames(Pictures("fire", {1, 2}), 0.2f, true));
    // The breath reaches full strength at 1.3 seconds, just as the fire below lands, and is gone
    // by 5.9, before the dragon starts to climb at 6.
    breath->runAction(Sequence::create(DelayTime::create(1.2f), FadeIn::create(0.1f),
                                       DelayTime::create(4.5f), FadeOut::create(0.1f)));
    dragon->addChild(breath, -1);

    Sprite* fire = MakeSprite("dragon_fire_real.png");
    const float x = 160 - fire->getContentSize().width / 2;
    fire->setPosition(x, 534);
    // The fire alone ends the show, after 1.2 + 0.1 + 5.1 = 6.4 seconds, while the dragon is still
    // on its way out.
    LaunchSkillObject(fire,
                      Sequence::create(DelayTime::create(1.2f), MoveTo::create(0.1f, Point(x, 150)),
                                       DelayTime::create(5.1f)));
    return 1;
}

int Game::CastBlackHole() {
    Sprite* hole = MakeSprite("blackholl1.png");
    hole->setPosition(160 - hole->getContentSize().width / 2, 140);
    hole->setOpacity(0);
    hole->runAction(Frames(Pictures("blackholl", {1, 2}), 0.2f, true));
    Carry(hole, "Phoenix.plist", 1, CentreOf(hole));
    // The closing call sits outside the easing, so it follows the whole 7.7 seconds of fading and
    // waiting. The hole is only a picture: the show has ended by then, at 7 seconds, with the ice.
    hole->runAction(Sequence::create(
        Eased(Sequence::create(FadeIn::create(0.2f), DelayTime::create(7), FadeOut::create(0.5f)),
              3),
        Call(&Game::ObjctMoveFinished)));
    addChild(hole, kSkillObjectZ);

    Sprite* ice = MakeSprite("Skill2_ice_real.png");
    ice->setPosition(0, 180);
    ice->runAction(Sweep(Point(0, 180), Point(320 - ice->getContentSize().width, 180), 0.5f));
    // The flight is a bare delay because the endless sweep does the moving; the delay sets how
    // long the ice stays and when the show ends.
    LaunchSkillObject(ice, DelayTime::create(7));
    return 1;
}

// --- the end of a show -------------------------------------------------------------------

void Game::ObjctSkillFinished(Node*) {
    // Every object of a show ends here; the first to end gives the field and
    // the deck back, and the others only re-arm the boss (a sword storm ends
    // a hundred objects in one frame, and each release walks the whole
    // field).
    if (!bSkillOn) {
        if (bBossOn && pBoss)
            pBoss->setTag(kTagBoss);
        return;
    }
    removeChildByTag(kTagRain);
    // Cleared on the first finish, so later objects of the show take the short branch above and
    // the release runs once.
    bSkillOn = false;
    God_Skill_Zombie_Release();
    HandSkillBack();
    // While heal mode holds the god at the circle it stays there; BackGod
    // gives it its idle back.
    removeChildByTag(kTagGodGlow);
    // After the game is over the god is not sent walking again, though the speed and the deck are
    // still given back.
    if (!bGameOver)
        HeroWalk(false);
    if (bBossOn && pBoss)
        pBoss->setTag(kTagBoss);
}

void Game::HandSkillBack() {
    // The deck also takes its flying ball away; without a deck the flags are
    // all there is to clear.
    if (auto* deck = dynamic_cast<MainBtnLayer*>(getChildByTag(kTagMainBtnLayer))) {
        deck->AfterSkill2();
        return;
    }
    // Reached when no child has the deck's tag or when the child is of another type, since the
    // cast gives null for both.
    HeroSkillManager* skills = HeroSkillManager::CreateInstance();
    skills->bCommandInput = false;
    skills->bSkillReady = false;
    skills->bSkillRunning = false;
}

void Game::God_Skill_Zombie_Stop() {
    // Stored before the call because ChangeGameSpeed reads it from there.
    pLogic->fZombieSpeed = kShowSpeed;
    ChangeGameSpeed();
}

void Game::God_Skill_Zombie_Release() {
    pLogic->fZombieSpeed = kNormalSpeed;
    ChangeGameSpeed();
}

void Game::ChangeGameSpeed() {
    // Sets the speed outright instead of scaling it, so repeated calls do not add up. Enemies
    // without a walk action, or whose action is not a Speed, are passed over, and the boss is not
    // touched through pBoss.
    for (const auto& enemy : arZombie)
        if (auto* walk = dynamic_cast<Speed*>(enemy->getActionByTag(kActionWalk)))
            walk->setSpeed(pLogic->fZombieSpeed);
}

void Game::RainEffect() {
    // Removing the old rain first keeps a second one from piling up under the same tag, where a
    // removal by tag could leave one behind.
    removeChildByTag(kTagRain);
    ParticleRain* rain = ParticleRain::create();
    rain->setLife(4);
    rain->setSpeed(300);
    // If the picture cannot be loaded, the rain keeps whatever texture it was created with.
    if (Texture2D* texture = TextureCache::getInstance()->addImage("fire.png"))
        rain->setTexture(texture);
    rain->setPosition(320.0f / 2, 534);
    addChild(rain, kRainZ, kTagRain);
}

} // namespace zx::game

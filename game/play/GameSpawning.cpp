// Enemies and waves: regular zombies in three lanes, guests from other stages,
// dogs, the plants and plant boss of stage 7, the big boss, rush mode and dog
// attack mode.
#include "game/play/Game.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextureCache.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/play/RunRandom.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"

namespace zx::game {
namespace {

// Screen width in points; enemies start and leave beyond it, and its half, 160, is where the wave
// label is centred.
constexpr float kScreenWidth = 320;

// Lanes 1, 2 and 3 stand at 160, 195 and 220; a number outside 2 and 3 falls back to lane 1's
// height. Walks keep the y set here all the way.
float LaneY(int lane) {
    switch (lane) {
    case 2:
        return 195;
    case 3:
        return 220;
    default:
        return 160;
    }
}

// Lane 1 is drawn in front.
int LaneZ(int lane) {
    // Lane 1 gets 4, lane 2 gets 3 and lane 3 gets 2. Bosses are added at 3, level with lane 2, so
    // changing this also changes who covers a boss.
    return 5 - lane;
}

std::string Digit(int n) {
    return Commons::IntToString(n);
}

// The regular zombie picture of a stage and kind, frame f (1..5).
std::string ZombiePicture(int stage, int kind, int frame) {
    // Stage 2, kind 1, frame 3 gives S2_jombie01_03.png. The zeros are fixed text, so the pattern
    // holds for one-digit kinds and frames.
    return "S" + Digit(stage) + "_jombie0" + Digit(kind) + "_0" + Digit(frame) + ".png";
}

std::string BossPicture(int stage, int kind, int frame) {
    // Unlike the regular pictures, the frame number has no zero before it: S2_Big_jombie01_3.png.
    return "S" + Digit(stage) + "_Big_jombie0" + Digit(kind) + "_" + Digit(frame) + ".png";
}

// A walk of rate 1 is an even walk: no easing to compute.
// The walk frames of a regular zombie: 1, 2, 3, 2.
std::vector<std::string> WalkerFrames(int stage, int kind) {
    return {ZombiePicture(stage, kind, 1), ZombiePicture(stage, kind, 2),
            ZombiePicture(stage, kind, 3), ZombiePicture(stage, kind, 2)};
}

std::vector<std::string> BossFrames(int stage, int kind) {
    // Stage 7 bosses have two pictures. The others have three and come back through the second, so
    // the loop does not jump from 3 to 1.
    if (stage == 7)
        return {BossPicture(7, kind, 1), BossPicture(7, kind, 2)};
    return {BossPicture(stage, kind, 1), BossPicture(stage, kind, 2), BossPicture(stage, kind, 3),
            BossPicture(stage, kind, 2)};
}

std::vector<std::string> DogFrames(int kind) {
    const std::string prefix = "Jombie_Dog0" + Digit(kind) + "_";
    std::vector<std::string> frames = {prefix + "1.png", prefix + "2.png"};
    // Dog kinds 3 and 4 have a third picture; asking for one for kinds 1 and 2 would name a
    // picture outside their set.
    if (kind >= 3)
        frames.push_back(prefix + "3.png");
    return frames;
}

// The kinds of regular zombie a stage can show.
int KindsOfStage(int stage) {
    // Used for preloading. The guest branch in MakeMonsters draws from the same counts, so a stage
    // that gains a kind needs both places changed.
    return stage == 6 ? 1 : stage == 7 ? 2 : stage == 8 ? 8 : 4;
}

ActionInterval* EaseOutMove(float duration, Point to, float rate = 1) {
    if (rate == 1)
        return MoveTo::create(duration, to);
    return EaseOut::create(MoveTo::create(duration, to), rate);
}

ActionInterval* EaseInMove(float duration, Point to, float rate) {
    return EaseIn::create(MoveTo::create(duration, to), rate);
}

} // namespace

// --- timer callbacks ---------------------------------------------------------------

void Game::MakeMonster(float) {
    // Each spawn timer makes this test first, so a tick that arrives after the run has ended adds
    // no enemy.
    if (bGameOver)
        return;
    MakeMonsters(1);
    MakeMonsters(3);
}

void Game::MakeMonster2(float) {
    if (bGameOver)
        return;
    MakeMonsters(2);
}

void Game::MakeMonster3(float) {
    if (bGameOver)
        return;
    MakeMonsters(3);
    MakeMonsters(2);
}

void Game::MakeMonster4(float) {
    if (bGameOver)
        return;
    // In a rush, each tick fills all three lanes and leaves the tick counter untouched, so the
    // slower rhythm resumes where it stopped.
    if (bRushMode) {
        MakeMonsters(3);
        MakeMonsters(2);
        MakeMonsters(1);
        return;
    }
    // The counter restarts after 9000000, which is itself a multiple of four, so the next extra
    // zombies still come four ticks later.
    if (nExtraMonsterTick > 8999999)
        nExtraMonsterTick = 0;
    ++nExtraMonsterTick;
    if (nExtraMonsterTick % 4 != 0)
        return;
    // The number opens lanes one by one: 4 or less adds nothing, 5 fills lane 3, 6 adds lane 2,
    // and 7 or more adds lane 1.
    const int invest = InvestNumber();
    if (invest > 4)
        MakeMonsters(3);
    if (invest > 5)
        MakeMonsters(2);
    if (invest > 6)
        MakeMonsters(1);
}

void Game::MakeDog(float) {
    if (bGameOver)
        return;
    DogSound();
    MakeDog();
}

void Game::MakeDog2(float) {
    // Shares the threshold of the extra zombies in MakeMonster4: these dogs start at 5.
    if (bGameOver || InvestNumber() <= 4)
        return;
    DogSound();
    MakeDog();
}

void Game::MakeBoss(float) {
    // One boss at a time: bBossOn blocks a second one while it is set. Stage 8 has no boss, which
    // is also why PreloadRunPictures skips boss pictures there.
    if (SelectedStage() == 8 || bGameOver || bBossOn)
        return;
    // Both hit counters restart before the boss is created, so hits on an earlier boss do not
    // count against the new one.
    nBossShotHits = 0;
    bBossOn = true;
    dBossSkillHits = 0;
    CreateBoss();
}

void Game::SetRushMode(float) {
    if (bGameOver)
        return;
    if (IsEventRun())
        DogSound();
    else
        ZombieSound();
    bRushMode = true;
    PlaySound("rush_alarm.mp3");
    // The wave number rises only with a rush. It also sets how often plants and their boss throw
    // and how fast throwers step closer, so moving this line changes the difficulty.
    ++nWave;
    pWaveLabel->setString("WAVE " + Commons::IntToString(nWave));
    // The width must be read after the new text is set, since it changes with the number. A label
    // 100 wide goes to x 110.
    pWaveLabel->setPosition(160 - pWaveLabel->getContentSize().width / 2, 385);
    // Ends a blink left from the previous wave, which would otherwise fight with the new one over
    // the opacity.
    pWaveLabel->stopAllActions();
    pWaveLabel->runAction(Repeat::create(
        Sequence::create(FadeIn::create(0.3f), DelayTime::create(0.7f), FadeOut::create(0.3f)), 2));
    // The rush lasts ten seconds and is ended by this single callback.
    scheduleOnce(&Game::SetDisableRushMode, 10);
    // From wave 3 on, outside event runs, coins are doubled. The end of the rush does not take
    // this back.
    if (nWave > 2 && !IsEventRun()) {
        bDoubleCoin = true;
        // The badge blinks for the rest of the run; later rushes keep the one.
        if (!goldDouble_) {
            goldDouble_ = MakeSprite("GoldDouble.png");
            goldDouble_->setPosition(2, 465);
            // Starts invisible so that the first fade in does not begin with a flash.
            goldDouble_->setOpacity(0);
            goldDouble_->runAction(RepeatForever::create(Sequence::create(
                FadeIn::create(0.5f), DelayTime::create(1.5f), FadeOut::create(0.5f))));
            addChild(goldDouble_, 8);
        }
    }
}

void Game::SetDisableRushMode(float) {
    bRushMode = false;
}

void Game::SetDogMode(float) {
    if (bGameOver)
        return;
    DogSound();
    // While this is set, MakeMonsters turns each request into a dog, whatever the stage or lane.
    // It lasts five seconds.
    bDogAttack = true;
    scheduleOnce(&Game::SetDisableDogMode, 5);
}

void Game::SetDisableDogMode(float) {
    DogSound();
    bDogAttack = false;
}

void Game::BossRun(float) {
    // Runs four seconds after CreateBoss, and the boss may have been killed or be dying by then.
    if (!pBoss || !bBossOn || bBossDying)
        return;
    pBoss->runAction(Sway(10, 0, 0.5f));
}

// --- sides and walks ------------------------------------------------------------------

bool Game::EnterFromLeft(int lane) const {
    if (bRightOnly)
        return false;
    // One draw settles all lanes: 4 or less sends lanes 1 and 2 from the left and lane 3 from the
    // right, a higher draw the reverse. Right-only runs skip the draw.
    const bool lowLanesLeft = TimeRandomMod(10) <= 4;
    return lane == 3 ? !lowLanesLeft : lowLanesLeft;
}

FiniteTimeAction* Game::Strike(bool facingRight) {
    // The damage call, red tint and 15-point recoil start together, so HpCrash fires as the blow
    // begins, not when it ends. The recoil goes back the way the enemy came, and the second tint
    // restores its colours.
    return Sequence::create(
        Spawn::create(TintTo::create(0.2f, 200, 0, 0), Call(&Game::HpCrash),
                      JumpBy::create(0.2f, Point(facingRight ? -15.0f : 15.0f, 0), 10, 1)),
        TintTo::create(0.2f, 255, 255, 255));
}

FiniteTimeAction* Game::WalkOff(Node* enemy, bool leaveLeft, float duration, float easeInRate,
                                bool pictureFacesRight) {
    const float w = enemy->getContentSize().width;
    // The target is fixed when the walk is built, not when this step runs, so the enemy must
    // already be placed in its lane. At a width of 60 the exits are x -380 and 380.
    const Point to(leaveLeft ? -(w + kScreenWidth) : kScreenWidth + w, enemy->getPositionY());
    // Mirrored when the way out is not the way the picture faces.
    const bool flip = leaveLeft == pictureFacesRight;
    // A rate of 0 stands for an even walk; a positive one makes the enemy speed up as it leaves.
    ActionInterval* move =
        easeInRate > 0 ? EaseInMove(duration, to, easeInRate) : EaseOutMove(duration, to);
    return Sequence::create(FlipX::create(flip), move);
}

void Game::RunWalk(Node* enemy, std::vector<FiniteTimeAction*> steps) {
    // Each walk ends with this call, so callers must not add it themselves.
    steps.push_back(Call(&Game::ObjctMoveFinished));
    // An enemy that appears while the skill is on starts at 0.7 of normal speed. The wrapper
    // covers only the walk; the picture frames run as a separate action under their own tag.
    Speed* walk = Speed::create(Sequence::createWithArray(steps), bSkillOn ? 0.7f : 1.0f);
    walk->setTag(kActionWalk);
    enemy->runAction(walk);
}

int Game::PickGuestStage() const {
    const int stage = SelectedStage();
    const int count =
        static_cast<int>(StageManager::CreateInstance()->GetStageData().arStageList->count());
    const int last = count - 1; // guests come from stages 1..N-1
    // With fewer than two stages in the list there is nobody to invite, and 0 tells the caller to
    // use a home zombie. It also keeps the draw below from a modulo of 0.
    if (last < 1)
        return 0;
    // Stage 7 is refused along with the current stage because its plants rise in place and do not
    // walk a lane.
    auto acceptable = [stage](int g) { return g != stage && g != 7; };
    int g = 1 + TimeRandomMod(last);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (acceptable(g))
            return g;
        // A refused draw first tries its neighbour: in stage 3, a 3 becomes 4. In stage 6, a 6
        // fails, and so does 7, so a new number is drawn. After three failed rounds no guest
        // comes.
        if (g < last && acceptable(g + 1))
            return g + 1;
        g = Commons::GetRandom(false, last);
    }
    return 0;
}

// --- regular zombies ---------------------------------------------------------------------

void Game::MakeMonsters(int lane) {
    const int stage = SelectedStage();
    // Tested before the stage, so dog attacks and event runs also replace the plants of stage 7.
    // The lane is dropped here, as MakeDog draws its own.
    if (bDogAttack || IsEventRun()) {
        MakeDog();
        return;
    }
    if (stage == 7) {
        MakePlants(lane);
        return;
    }
    // Only regular zombies are counted, since dogs and plants have returned by now. The count goes
    // back to 1 before it can overflow.
    nMonsterCount = nMonsterCount >= 2147483647 - 1 ? 1 : nMonsterCount + 1;

    GameHelperData& record = GameHelper::CreateInstance()->GetGameHelperData();
    int guestStage = 0;
    // With nGuestEvery at 10, zombies 10, 20 and 30 are guests. The test for a positive value must
    // come before the modulo, which would divide by zero.
    if (record.nGameCount > 1 && nGuestEvery > 0 && nMonsterCount % nGuestEvery == 0)
        guestStage = PickGuestStage();

    int kind = pLogic->GetMonsterType();
    // In Korean, kinds 6 to 8 of stage 8 are replaced during a rush by one from the first five.
    if (stage == 8 && bRushMode && kind > 5 && Commons::GetLanguage() == "ko")
        kind = Commons::GetRandom(false, 5);

    int pictureStage = stage;
    if (guestStage) {
        // The story is shown for the first guest only. The flag is written through the reference,
        // into the helper's own record.
        if (!record.bLostZombie) {
            record.bLostZombie = true;
            CreateStory("guide", 5);
        }
        pictureStage = guestStage;
        // The kind drawn for the home stage is thrown away, because the guest's stage may have
        // fewer kinds: a kind 3 has no picture in stage 6.
        if (guestStage == 6)
            kind = 1;
        else if (guestStage == 7)
            kind = Commons::GetRandom(false, 2);
        else if (guestStage == 8)
            kind = Commons::GetRandom(false, 8);
        else
            kind = Commons::GetRandom(false, 4);
    }

    Sprite* zombie = MakeSprite(ZombiePicture(pictureStage, kind, 1));
    const bool fromLeft = EnterFromLeft(lane);
    const float w = zombie->getContentSize().width;
    zombie->setPosition(fromLeft ? -w : kScreenWidth + w, LaneY(lane));
    // Zombie pictures face left, so one that enters from the left is mirrored.
    zombie->setFlipX(fromLeft);
    ActionInterval* frames =
        Frames({ZombiePicture(pictureStage, kind, 1), ZombiePicture(pictureStage, kind, 2),
                ZombiePicture(pictureStage, kind, 3), ZombiePicture(pictureStage, kind, 2)},
               0.2f, true);
    frames->setTag(kActionFrames);
    zombie->runAction(frames);
    zombie->setTag(guestStage ? kTagZombieGuest : kTagZombie);
    addChild(zombie, LaneZ(lane));
    // Must follow setPosition, because the walk takes its height from the sprite.
    StartZombieWalk(zombie, fromLeft, guestStage != 0, kind);
    arZombie.emplace_back(zombie);
}

void Game::StartZombieWalk(Sprite* zombie, bool fromLeft, bool guest, int kind) {
    // The walk follows the stage being played, not the one a guest comes from. Guests in stages 6
    // and 9 just do not throw or shoot.
    const int stage = SelectedStage();
    const float y = zombie->getPositionY();
    // One draw times the whole walk, so a zombie that comes slowly also leaves slowly. In the
    // default walk a 4 means six seconds in and seven out.
    const int t = TimeRandomMod(6);
    const float tf = static_cast<float>(t);
    // Throwers and archers step closer as the waves grow.
    const float approach = std::max(1.0f - 0.1f * static_cast<float>(nWave), 0.5f);
    std::vector<FiniteTimeAction*> walk;
    auto to = [&](float x, float duration) { walk.push_back(EaseOutMove(duration, {x, y})); };
    auto strike = [&] { walk.push_back(Strike(fromLeft)); };
    auto off = [&](float duration, float easeInRate = 0) {
        walk.push_back(WalkOff(zombie, fromLeft, duration, easeInRate, false));
    };
    const float side = fromLeft ? -1.0f : 1.0f; // "back" is away from the house

    switch (stage) {
    case 2:
        walk.push_back(EaseInMove(tf + 1, {fromLeft ? 70.0f : 200.0f, y}, 2));
        strike();
        off(tf + 3, 2);
        break;
    case 3:
        if (TimeRandomMod(10) < 5) {
            to(fromLeft ? 70 : 125, tf + 2);
            strike();
            off(tf + 3);
        } else {
            // A feint: from the left it walks to 30, backs off to -20 and rushes to 70; from the
            // right it goes to 160, back to 200, then to 125. The divisions are whole-number ones,
            // so a draw of 5 gives 3 seconds and then 1.5.
            to(fromLeft ? 30 : 160, static_cast<float>(t / 2) + 1);
            walk.push_back(MoveBy::create(static_cast<float>(t / 3) + 0.5f,
                                          Point(side * (fromLeft ? 50.0f : 40.0f), 0)));
            if (fromLeft)
                walk.push_back(EaseInMove(0.5f, {70, y}, 3));
            else
                walk.push_back(EaseOutMove(0.5f, {125, y}, 3));
            strike();
            off(tf + 3);
        }
        break;
    case 4:
        to(fromLeft ? 70 : 200, tf + 2);
        strike();
        // Backs off 40 and returns for a second strike. These moves are relative, so the recoils
        // add up: from the left it goes 70, 55, 15, 55 and ends at 40.
        walk.push_back(EaseOut::create(MoveBy::create(0.5f, Point(side * 40, 0)), 3));
        walk.push_back(EaseIn::create(MoveBy::create(0.5f, Point(-side * 40, 0)), 3));
        strike();
        off(tf + 3, 2);
        break;
    case 6:
        if (!fromLeft && !guest) {
            to(200 + static_cast<float>(Commons::GetRandom(true, 60)),
               static_cast<float>(t / 2) + 1);
            // The throw fires at once, while the delay running beside it holds the next step for
            // 0.8 seconds.
            walk.push_back(Spawn::create(Call(&Game::ThrowBall), DelayTime::create(0.8f)));
            walk.push_back(Call(&Game::AfterThrowBall));
            to(130, approach);
            strike();
            off(tf + 3);
        } else {
            to(fromLeft ? 70 : 130, tf + 2);
            strike();
            off(tf + 3);
        }
        break;
    case 9:
        // Only home zombies of kinds 1 and 2 coming from the right shoot: twice from afar and once
        // from 140. They leave without a strike, so their arrows are their whole attack.
        if (!fromLeft && !guest && (kind == 1 || kind == 2)) {
            auto shot = [&] {
                walk.push_back(Spawn::create(Call(&Game::ShotBow), DelayTime::create(0.8f)));
            };
            to(200 + static_cast<float>(Commons::GetRandom(true, 60)),
               static_cast<float>(t / 2) + 0.7f);
            shot();
            shot();
            walk.push_back(Call(&Game::AfterShotBow));
            to(140, approach);
            shot();
            walk.push_back(Call(&Game::AfterShotBow));
            off(tf + 2);
        } else if (!fromLeft) {
            to(130, guest ? tf + 2 : tf + 1);
            strike();
            off(guest ? tf + 3 : tf + 2);
        } else {
            to(70, tf + 2);
            strike();
            off(tf + 3);
        }
        break;
    default:
        // A right-only run brings zombies from the right in to 130, where bosses stop as well,
        // instead of 200.
        to(fromLeft ? 70 : (bRightOnly ? 130 : 200), tf + 2);
        strike();
        off(tf + 3);
        break;
    }
    RunWalk(zombie, std::move(walk));
}

// --- plants of stage 7 ---------------------------------------------------------------------

ActionInterval* Game::Vanish() {
    return Spawn::create(FadeOut::create(0.3f), ScaleTo::create(0.3f, 0.1f));
}

void Game::AddSand(float centreX, float dx, float y, int z) {
    Sprite* sand = MakeSprite("Sand_1.png");
    // Placed by its left edge, hence the half width, while the plants it surrounds are placed by
    // their middle.
    sand->setPosition(centreX - sand->getContentSize().width / 2 + dx, y);
    sand->runAction(Frames({"Sand_1.png", "Sand_2.png"}, 0.2f, true));
    sand->runAction(Sequence::create(
        EaseIn::create(Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.7f),
                                        DelayTime::create(0.6f), FadeIn::create(0.7f),
                                        DelayTime::create(0.3f)),
                       1.5f),
        Call(&Game::ObjctMoveFinished)));
    addChild(sand, z);
}

void Game::MakePlants(int lane) {
    // While the boss is out, requests falling on every fourth second are dropped, which thins the
    // plants around it.
    if (bBossOn && pLogic->nPlaySec % 4 == 0)
        return;
    const int kind = pLogic->GetMonsterType();
    const float y = LaneY(lane);
    const float x = bBossOn ? 190.0f + static_cast<float>(TimeRandomMod(120))
                            : 170.0f + static_cast<float>(TimeRandomMod(140));
    Sprite* plant = Commons::CreateSprite(ZombiePicture(7, kind, 1));
    // Anchored at the bottom middle, the plant grows up out of the ground from scale 0 instead of
    // swelling around its centre.
    plant->setAnchorPoint(Point(0.5f, 0));
    plant->setPosition(x, y);
    plant->setTag(kTagZombie);
    plant->setOpacity(0);
    plant->setScale(0);
    ActionInterval* frames =
        Frames({ZombiePicture(7, kind, 1), ZombiePicture(7, kind, 2)}, 0.3f, true);
    frames->setTag(kActionFrames);
    plant->runAction(frames);

    AddSand(x, -3, y - 12, LaneZ(lane));

    // The waits of a plant between its throws, by wave: later waves throw
    // more and faster. A throw follows every wait but the last; a last wait of
    // 0 means the plant vanishes straight after its last throw.
    static const std::vector<float> kWaits[] = {
        {1, 1},                            // waves 0..2
        {0.7f, 0.7f, 0.6f},                // wave 3
        {0.6f, 0.6f, 0.8f, 0},             // waves 4, 5
        {0.5f, 0.5f, 0.4f, 0.6f, 0},       // waves 6, 7
        {0.5f, 0.5f, 0.4f, 0.3f, 0.3f, 0}, // wave 8 and later
    };
    // The waits in each row add up to 2 seconds, which with 0.3 to appear and 0.3 to vanish makes
    // 2.6. Keep that sum when changing a row, or the plant will outlive its sand or go before it.
    const std::vector<float>& waits = kWaits[nWave <= 2   ? 0
                                             : nWave == 3 ? 1
                                             : nWave <= 5 ? 2
                                             : nWave <= 7 ? 3
                                                          : 4];
    std::vector<FiniteTimeAction*> body;
    body.push_back(Spawn::create(FadeIn::create(0.3f), ScaleTo::create(0.3f, 1)));
    // Wave 3 becomes wait, throw, wait, throw, wait. In waves 4 and 5 the final 0 adds no delay,
    // so the third throw runs straight into the vanishing.
    for (std::size_t i = 0; i < waits.size(); ++i) {
        if (waits[i] > 0)
            body.push_back(DelayTime::create(waits[i]));
        if (i + 1 < waits.size())
            body.push_back(Call(&Game::ThrowBean));
    }
    body.push_back(Vanish());
    addChild(plant, LaneZ(lane));
    // The easing spans the whole life, so the early waits are stretched and the late ones
    // shortened; the table values are shares of the total rather than exact seconds.
    RunWalk(plant, {EaseIn::create(Sequence::createWithArray(body), 1.5f)});
    arZombie.emplace_back(plant);
}

// --- dogs --------------------------------------------------------------------------------------

void Game::MakeDog() {
    const int kind = Commons::GetRandom(false, 4);
    const int lane = Commons::GetRandom(false, 3);
    const std::vector<std::string> frames = DogFrames(kind);
    Sprite* dog = MakeSprite(frames.front());
    const bool fromLeft = EnterFromLeft(lane);
    const float w = dog->getContentSize().width;
    const float y = LaneY(lane);
    dog->setPosition(fromLeft ? -w : kScreenWidth + w, y);
    // Dog pictures face right.
    dog->setFlipX(!fromLeft);
    ActionInterval* run = Frames(frames, 0.2f, true);
    run->setTag(kActionFrames);
    dog->runAction(run);
    dog->setTag(kTagZombie);
    addChild(dog, LaneZ(lane));

    const float t = static_cast<float>(TimeRandomMod(3));
    // From the right, dogs stop at 120 or 200. They take a second less than ordinary zombies for
    // the same draw.
    const float stop = fromLeft ? 70.0f : (bRightOnly ? 120.0f : 200.0f);
    RunWalk(dog, {EaseOutMove(t + 1, {stop, y}), Strike(fromLeft),
                  WalkOff(dog, fromLeft, t + 3, 0, true)});
    arZombie.emplace_back(dog);
}

// --- bosses -----------------------------------------------------------------------------------

void Game::CreateBoss() {
    const int stage = SelectedStage();
    if (stage == 7) {
        MakePlantsBoss();
        return;
    }
    // A dead boss keeps whichever tag its last hit gave it.
    removeChildByTag(kTagBoss);
    removeChildByTag(kTagBossStruck);
    const int kind = pLogic->nBossKind;
    pBoss = MakeSprite(BossPicture(stage, kind, 1));
    const float w = pBoss->getContentSize().width;
    const bool fromLeft = !bRightOnly && TimeRandomMod(10) > 4;
    pBoss->setPosition(fromLeft ? -w : kScreenWidth + w, 190);
    pBoss->setFlipX(fromLeft);
    pBoss->setTag(kTagBoss);
    addChild(pBoss, 3);
    ActionInterval* frames = Frames(BossFrames(stage, kind), 0.2f, true);
    frames->setTag(kActionFrames);
    pBoss->runAction(frames);

    ActionInterval* walk = nullptr;
    if (!bRightOnly) {
        // Without the right-only rule the boss halts 20 points inside the edge it came from; one
        // 80 wide stops at x 220 on the right.
        walk = MoveTo::create(4, Point(fromLeft ? 20.0f : kScreenWidth - w - 20, 190));
    } else if (bBossRage) {
        // A raging boss hits as soon as it arrives, because the call is chained to the end of its
        // walk. In stage 9 it gets there a second sooner.
        walk = Sequence::create(MoveTo::create(stage == 9 ? 3.0f : 4.0f, Point(130, 190)),
                                Call(&Game::HpBossCrash));
    } else {
        walk = MoveTo::create(4, Point(130, 190));
    }
    Speed* wrapped = Speed::create(walk, bSkillOn ? 0.7f : 1.0f);
    wrapped->setTag(kActionWalk);
    pBoss->runAction(wrapped);

    ZombieSound();
    // Four seconds is the length of the plain walk at normal speed, so the swaying follows the
    // arrival.
    scheduleOnce(&Game::BossRun, 4);
}

void Game::MakePlantsBoss() {
    removeChildByTag(kTagBoss);
    removeChildByTag(kTagBossStruck);
    const int kind = pLogic->nBossKind;
    pBoss = Commons::CreateSprite(BossPicture(7, kind, 1));
    pBoss->setAnchorPoint(Point(0.5f, 0));
    const float x = 270.0f + static_cast<float>(TimeRandomMod(30));
    const float y = 190;
    pBoss->setPosition(x, y);
    pBoss->setTag(kTagBoss);
    pBoss->setOpacity(0);
    pBoss->setScale(0);
    addChild(pBoss, 3);
    ActionInterval* frames = Frames({BossPicture(7, kind, 1), BossPicture(7, kind, 2)}, 0.2f, true);
    frames->setTag(kActionFrames);
    pBoss->runAction(frames);

    // Two heaps, 10 points to each side, drawn behind the boss, which stands at 3.
    AddSand(x, -10, y - 12, 2);
    AddSand(x, 10, y - 12, 2);

    Speed* rise = Speed::create(
        EaseIn::create(Spawn::create(FadeIn::create(0.5f), ScaleTo::create(0.5f, 1)), 1.5f),
        bSkillOn ? 0.7f : 1.0f);
    rise->setTag(kActionWalk);
    pBoss->runAction(rise);

    // Three seconds up to wave 2, two for waves 3 and 4, one from wave 5. It is read once, when
    // the boss appears, so a wave that starts later does not speed up this boss.
    const float every = nWave < 3 ? 3.0f : nWave < 5 ? 2.0f : 1.0f;
    schedule(&Game::ThrowBossBean, every);
    ZombieSound();
}

// --- set-up ----------------------------------------------------------------------------------

void Game::PreloadRunPictures() {
    const int stage = SelectedStage();
    if (stage == 7) {
        // Frame lists and delays here are the ones the spawn methods use; a change there needs the
        // same change here.
        for (int kind = 1; kind <= 2; ++kind)
            CachedAnimation({ZombiePicture(7, kind, 1), ZombiePicture(7, kind, 2)}, 0.3f);
    } else {
        for (int kind = 1; kind <= KindsOfStage(stage); ++kind)
            CachedAnimation(WalkerFrames(stage, kind), 0.2f);
    }
    if (stage != 8)
        for (int kind = 1; kind <= 2; ++kind)
            CachedAnimation(BossFrames(stage, kind), 0.2f);
    for (int kind = 1; kind <= 4; ++kind)
        CachedAnimation(DogFrames(kind), 0.2f);
    // Guests: every other stage but 7, once a player has runs behind them.
    if (GameHelper::CreateInstance()->GetGameHelperData().nGameCount > 1) {
        const int count =
            static_cast<int>(StageManager::CreateInstance()->GetStageData().arStageList->count());
        for (int g = 1; g < count; ++g)
            if (g != stage && g != 7)
                for (int kind = 1; kind <= KindsOfStage(g); ++kind)
                    CachedAnimation(WalkerFrames(g, kind), 0.2f);
    }
    const int value = HeroWeaponManager::CreateInstance()->GetWeaponEffect(WeaponNumber());
    // Weapon numbers start at 0 but pictures at 1: weapon 0 uses misile1_1.png and misile1_2.png.
    const std::string missile = "misile" + Digit(WeaponNumber() + 1);
    for (const std::string& picture :
         {"coin_" + Digit(value) + ".png", std::string("Key_Bubble.png"), std::string("bullet.png"),
          missile + "_1.png", missile + "_2.png", std::string("destroy_ani1.png"),
          std::string("destroy_ani2.png"), std::string("Bean.png"), std::string("Bean2.png"),
          std::string("Bow.png"), std::string("Snowball.png"), std::string("Sand_1.png"),
          std::string("Sand_2.png")})
        if (Texture2D* texture = TextureCache::getInstance()->addImage(picture))
            runPictures_.emplace_back(texture);
}

// --- sounds ---------------------------------------------------------------------------------

void Game::ZombieSound() {
    if (!SoundOn())
        return;
    // Stage 3 picks from three animal sounds, the other stages from five zombie ones; the 1 is
    // added because the files are numbered from 1.
    if (SelectedStage() == 3)
        PlaySound("animal" + Digit(TimeRandomMod(3) + 1) + ".mp3");
    else
        PlaySound("zombie" + Digit(TimeRandomMod(5) + 1) + ".mp3");
}

void Game::DogSound() {
    if (!SoundOn())
        return;
    PlaySound("dog" + Digit(TimeRandomMod(2) + 1) + ".mp3");
}

} // namespace zx::game

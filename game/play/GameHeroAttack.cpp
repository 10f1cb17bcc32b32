// The player's side: the god and its touch attack, the two humans with their
// guns behind the magic circle, the hit-point bar, the damage the house takes
// and the enemies' projectiles.
#include "game/play/Game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/input/Touch.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/InvestManager.h"
#include "game/services/GameHelper.h"

namespace zx::game {
namespace {

// Builds the player's figures and runs the exchange of fire with the enemies. A touch goes through
// GodAttack to LaunchMissile and a gun tick through ShootGun to FireBullet; both put a sprite on
// the field and in arShot. Enemy throws meet in LaunchEnemyProjectile, which lists the sprite in
// arZombie, where shots can hit it, and damages the house when its flight ends. That damage
// reaches TakeDamage, which can set bGameOver and so silence guns, god and further hits.
// ObjctMoveFinished picks the list to clear by a sprite's tag, so tag and list must agree.
std::string GodPicture(int weapon, const std::string& pose) {
    return "God0" + Commons::IntToString(weapon + 1) + "_" + pose + ".png";
}

// A particle burst from a file, removed when its last particle dies; null
// (logged by the loader) when the file cannot load.
ParticleSystem* Burst(const std::string& file) {
    ParticleSystem* particle = ParticleSystem::create(file);
    if (particle)
        particle->setAutoRemoveOnFinish(true);
    return particle;
}

} // namespace

// --- the god ---------------------------------------------------------------------------

void Game::MakeHero() {
    removeChildByTag(kTagQuiet);
    const int weapon = WeaponNumber();
    pGod = MakeSprite(GodPicture(weapon, "stand01"));
    // ObjctMoveFinished leaves a node with this tag alone. The tag is also how the removal at the
    // top finds the god of an earlier call.
    pGod->setTag(kTagQuiet);
    pGod->setPosition(160 - pGod->getContentSize().width / 2 + 5, 432);
    addChild(pGod, 1);
    // HeroWalk starts the idle frames and the sway.
    HeroWalk(false);
    // The fade and the glow have to come after HeroWalk, which stops all of the god's actions and
    // removes any child tagged kTagGodGlow. Started before it, the fade would be cancelled with
    // the god left at opacity 0, and the glow would be gone.
    pGod->setOpacity(0);
    pGod->runAction(FadeIn::create(1));
    Sprite* glow = Commons::CreateSprite("God_Bright.png");
    glow->setPosition(160, 480);
    glow->setTag(kTagGodGlow);
    glow->setOpacity(0);
    addChild(glow);
}

// Puts the god back into its idle state for the current weapon: old actions and the glow go, then
// picture, frames, place and sway are set afresh. With changed set, it also plays the burst and
// the sound of a weapon change.
void Game::HeroWalk(bool changed) {
    if (!pGod)
        return;
    const int weapon = WeaponNumber();
    pGod->stopAllActions();
    removeChildByTag(kTagGodGlow);
    // Show the weapon's picture at once, so its size places it right.
    if (SpriteFrame* stand = SpriteFrameCache::getInstance()->addSpriteFrameWithFileName(
            GodPicture(weapon, "stand01")))
        pGod->setDisplayFrame(stand);
    pGod->runAction(
        Frames({GodPicture(weapon, "stand01"), GodPicture(weapon, "stand02")}, 0.4f, true));
    // The size is read after the new picture is shown, because the place depends on its width: a
    // picture 100 wide goes to x = 160 - 50 + 5 = 115.
    const Size size = pGod->getContentSize();
    if (changed) {
        if (ParticleSystem* flower = Burst("Flower.plist")) {
            flower->setLife(0.5f);
            flower->setDuration(0.5f);
            flower->setPosition(size.width / 2, size.height / 2);
            pGod->addChild(flower);
        }
        PlaySound("change_flight.wav");
    }
    pGod->setPosition(160 - size.width / 2 + 5, 430);
    pGod->runAction(Sway(-10, 0, 1));
}

// --- the humans, the circle, the guns -------------------------------------------------------

void Game::CreateLastHuman() {
    removeChildByTag(kTagMan);
    removeChildByTag(kTagWoman);
    auto human = [this](const std::string& a, const std::string& b, int tag, float bob) {
        Sprite* s = MakeSprite(a);
        s->setTag(tag);
        s->runAction(Frames({a, b}, 0.2f, true));
        // The two moves cancel out, so the human returns to its start height in every round. A
        // round lasts twice bob plus 0.5 seconds, 3.7 for the man and 4.5 for the woman, which
        // keeps the two from bobbing in step.
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(bob, Point(0, 40)),
                                                            MoveBy::create(bob, Point(0, -40)),
                                                            DelayTime::create(0.5f))));
        addChild(s, 4);
        return s;
    };
    pMan = human("last_man.png", "last_man2.png", kTagMan, 1.6f);
    pWoman = human("last_women.png", "last_women2.png", kTagWoman, 2.0f);
    if (bRightOnly) {
        pMan->setPosition(50, 170);
        pWoman->setPosition(20, 170);
    } else {
        pMan->setPosition(160 - pMan->getContentSize().width / 2 - 17, 170);
        pMan->setFlipX(true);
        pWoman->setPosition(160 - pWoman->getContentSize().width / 2 + 17, 170);
    }
    // The circle outlives a rebuild of the humans. It is made just when there is none yet, so a
    // second call neither stacks another one nor restarts its actions.
    if (!pMagicCircle) {
        pMagicCircle = MakeSprite("Magic_circle_01.png");
        pMagicCircle->setPosition(
            bRightOnly ? -10.0f : 160 - pMagicCircle->getContentSize().width / 2, 150);
        pMagicCircle->runAction(Blink());
        pMagicCircle->runAction(Frames(
            {"Magic_circle_01.png", "Magic_circle_02.png", "Magic_circle_03.png"}, 0.18f, true));
        addChild(pMagicCircle, 8);
    }
    CreateLastGun();
}

// Can be called again whenever the chosen gun changes: the old guns are found by tag and removed
// first. Without both humans it does nothing, and pManGun and pWomanGun keep their values.
void Game::CreateLastGun() {
    if (!pMan || !pWoman)
        return;
    pMan->removeChildByTag(kTagGun);
    pWoman->removeChildByTag(kTagGun);
    const std::string picture = InvestManager::CreateInstance()->GetInvestImgStr(InvestNumber());
    auto gun = [&picture](Sprite* human, float dx, bool flip) {
        Sprite* g = MakeSprite(picture);
        const Size h = human->getContentSize();
        const Size s = g->getContentSize();
        // Positions are in the human's own coordinates: the gun is centred on the body, 3 lower,
        // and moved 10 towards the side it fires to. As a child it follows the bobbing without an
        // action of its own.
        g->setPosition(h.width / 2 - s.width / 2 + dx, h.height / 2 - s.height / 2 - 3);
        g->setFlipX(flip);
        g->setTag(kTagGun);
        human->addChild(g, 5);
        return g;
    };
    pManGun = bRightOnly ? gun(pMan, 10, false) : gun(pMan, -10, true);
    pWomanGun = gun(pWoman, 10, false);
}

// --- the hit-point bar -----------------------------------------------------------------------

void Game::MakeHp() {
    if (hpBar_)
        hpBar_->removeFromParent();
    InvestManager* invest = InvestManager::CreateInstance();
    // The hit points are set up before the bar is built, since the fill's width below is taken
    // from HpVsMax.
    invest->InitHP();
    const std::string n = Commons::IntToString(InvestNumber());
    Sprite* holder = MakeSprite("Hp_Bg.png");
    holder->setScale(0.8f);
    // The holder is drawn at 0.8 of its size, so centring needs the scaled width: 100 wide gives
    // 160 - 40 = 120. The frame and fill inside are placed in unscaled units and shrink with the
    // holder.
    holder->setPosition(bRightOnly ? 30.0f : 160 - holder->getContentSize().width * 0.8f / 2, 172);
    holder->setTag(kTagHpBar);
    holder->setOpacity(0);
    // The bar stays hidden until TakeDamage gets 0 from ChangeHp.
    holder->setVisible(false);
    addChild(holder, 9);
    hpBar_ = holder;
    const float h = holder->getContentSize().height;
    Sprite* frame = MakeSprite("Hp_Max" + n + ".png");
    frame->setPosition(1, h / 2 - frame->getContentSize().height / 2);
    frame->setTag(kTagHpFrame);
    frame->setColor(Color3B(250, 0, 0));
    holder->addChild(frame);
    Sprite* bar = MakeSprite("Hp_bar" + n + ".png");
    bar->setPosition(2, h / 2 - bar->getContentSize().height / 2);
    bar->setTag(kTagHpFill);
    bar->setScaleX(invest->HpVsMax());
    holder->addChild(bar);
    for (Node* node :
         {static_cast<Node*>(holder), static_cast<Node*>(frame), static_cast<Node*>(bar)})
        node->runAction(Blink());
}

// --- the humans' guns ------------------------------------------------------------------------

void Game::ShootGun(float) {
    if (bGameOver || !pMan || !pWoman)
        return;
    // Starting over here keeps the counter far from overflow, however long a run lasts.
    if (nGunTick > 8999999)
        nGunTick = 0;
    ++nGunTick;
    const int invest = InvestNumber();
    int every = InvestManager::CreateInstance()->GetInvestEffect(invest);
    // On these first days the guns fire half as often: an effect of 5 gives a volley every 10
    // ticks instead of every 5. The counter is raised before the test, so the first volley comes
    // after a full interval, not at once.
    if (GameHelper::CreateInstance()->GetGameHelperData().nDayCount < 2)
        every *= 2;
    // The catalogue's effects are all above 0; a tick count divides by it.
    if (every < 1)
        every = 1;
    if (nGunTick % every != 0)
        return;

    const bool manRight = bRightOnly;
    // Guns below number 5 fire one level bullet per human; from 5 on each human fires three, which
    // drift 200 down, 0 or 200 up over the 500 they travel sideways. A volley is thus 2 or 6
    // bullets.
    const std::vector<float> spread =
        invest < 5 ? std::vector<float>{0} : std::vector<float>{-200, 0, 200};
    for (float dy : spread) {
        FireBullet(pMan, manRight, dy);
        FireBullet(pWoman, true, dy);
    }
    // Recoil: guns by 4 and humans by 2, away from where they fire.
    auto recoil = [](Node* node, bool firesRight, float by) {
        if (!node)
            return;
        const float dx = firesRight ? -by : by;
        // Out and back add up to zero, so repeated volleys don't push anything out of place. A gun
        // moves inside its human, so the two recoils add: 4 + 2 = 6 on the screen.
        node->runAction(Sequence::create(MoveBy::create(0.2f, Point(dx, 0)),
                                         MoveBy::create(0.2f, Point(-dx, 0))));
    };
    recoil(pManGun, manRight, 4);
    recoil(pWomanGun, true, 4);
    recoil(pMan, manRight, 2);
    recoil(pWoman, true, 2);
    PlaySound("gun" + Commons::IntToString(invest) + ".mp3", 0.1f);
}

void Game::FireBullet(Sprite* human, bool right, float dy) {
    Sprite* bullet = MakeSprite("bullet.png");
    // The human's present position is used, so the muzzle height follows the bobbing: from a base
    // of 170, bullets start between 207 and 247.
    const Point at = human->getPosition();
    const float x = right ? at.x + human->getContentSize().width - 3 : at.x + 3;
    bullet->setPosition(x, at.y + 37);
    bullet->setOpacity(0);
    // With this tag updateGame uses the bullet up on its first hit and lets it trigger the heal
    // item. A bullet that hits nothing is taken out of arShot by ObjctMoveFinished at the end of
    // its flight.
    bullet->setTag(kTagHeroShot);
    if (ParticleSystem* sun = ParticleSystem::create("SmallSun.plist")) {
        sun->setScale(0.2f);
        const Size size = bullet->getContentSize();
        sun->setPosition(size.width / 2, size.height / 2);
        bullet->addChild(sun);
    }
    bullet->runAction(Sequence::create(
        FadeIn::create(0.01f),
        EaseIn::create(MoveBy::create(1, Point(right ? 500.0f : -500.0f, dy)), 1.5f),
        Call(&Game::ObjctMoveFinished)));
    addChild(bullet, 3);
    arShot.emplace_back(bullet);
}

// --- the touch attack --------------------------------------------------------------------------

void Game::ccTouchesBegan(const std::vector<Touch*>& touches) {
    GodAttack(touches);
}

// Dragging attacks as well, so a held, moving finger keeps firing at the pace bMagicReady allows.
void Game::ccTouchesMoved(const std::vector<Touch*>& touches) {
    GodAttack(touches);
}

void Game::GodAttack(const std::vector<Touch*>& touches) {
    GameHelper* helper = GameHelper::CreateInstance();
    if (helper->bPauseOpen || touches.empty() || !touches.front() || !pGod)
        return;
    if (bGameOver) {
        // TakeDamage clears bHealMode when it ends the run, so touches do nothing more until the
        // flag is set again.
        if (bHealMode)
            ShowPopup("heal_mode");
        return;
    }
    if (bSkillOn && !helper->GetGameHelperData().bGodMumti)
        return;
    if (!pLogic->bMagicReady)
        return;
    // The flag is the god's cooldown: it is taken here, before anything is launched, and given
    // back by EnableMasic. Touch events arriving in between are dropped, not queued.
    pLogic->bMagicReady = false;
    const Point touch = touches.front()->getLocation();
    const int weapon = WeaponNumber();

    pGod->runAction(Frames({GodPicture(weapon, "stand01"), GodPicture(weapon, "stand02"),
                            GodPicture(weapon, "Up01"), GodPicture(weapon, "Up01")},
                           0.03f, false));
    // Higher weapon numbers fly faster and reload sooner: weapon 0 needs 1 second of flight and
    // 0.24 of cooldown, weapon 4 needs 0.8 and 0.18.
    const float flight = 1 - 0.05f * static_cast<float>(weapon);
    const Point god = pGod->getPosition();
    const std::string missile = "misile" + Commons::IntToString(weapon + 1);
    LaunchMissile(missile, {god.x + 44, god.y + pGod->getContentSize().height / 2 + 5},
                  {touch.x, touch.y - 100}, flight);

    // In hard-core mode the two jewel gods fire with the god, outwards.
    if (IsHardCore()) {
        auto jewel = [&](Sprite* j, Point to) {
            if (!j)
                return;
            // The jewel's tag carries its missile number above kTagJewelBase: a tag of base + 3
            // fires the misile3 pictures. Changing how these tags are given changes the picture
            // loaded here.
            const std::string picture =
                "misile" + Commons::IntToString(j->getTag() - kTagJewelBase);
            const Point at = j->getPosition();
            LaunchMissile(picture, {at.x + 44, at.y + j->getContentSize().height / 2 + 5}, to,
                          flight);
        };
        jewel(pJewelLeft, {-40, 100});
        jewel(pJewelRight, {360, 100});
    }

    if (!bPaused)
        scheduleOnce(&Game::EnableMasic, 0.24f - 0.015f * static_cast<float>(weapon));
}

void Game::LaunchMissile(const std::string& picture, Point from, Point to, float duration) {
    Sprite* missile = MakeSprite(picture + "_1.png");
    missile->setPosition(from);
    missile->runAction(Frames({picture + "_1.png", picture + "_2.png"}, 0.1f, true));
    missile->setTag(kTagHeroShot);
    // The ease wraps the move and the shrinking together, so both follow one curve and end at the
    // same moment. The frames run as a separate endless action, which ends when the missile is
    // removed.
    missile->runAction(Sequence::create(
        EaseIn::create(Spawn::create(MoveTo::create(duration, to), ScaleTo::create(duration, 0.7f)),
                       1.5f),
        Call(&Game::ObjctMoveFinished)));
    addChild(missile, 4);
    arShot.emplace_back(missile);
}

void Game::EnableMasic(float) {
    pLogic->bMagicReady = true;
}

// --- damage
// ---------------------------------------------------------------------------------------

void Game::HpCrash(Node*) {
    // Projectiles still in flight when the run ends call this too. Without the check they would
    // take from the hit points TakeDamage has just reset and could end the run a second time.
    if (bGameOver)
        return;
    TakeDamage(fEnemyDamage);
}

void Game::HpBossCrash(Node*) {
    if (bGameOver)
        return;
    // Boss hits count 3 times an ordinary one unless the stage says otherwise: with fEnemyDamage
    // at 2, stage 3 takes 4, stage 6 takes 7, stage 7 takes 8 and the others 6. Both the boss's
    // beans and its charge come through here.
    float times = 3;
    switch (SelectedStage()) {
    case 7:
        times = 4;
        break;
    case 6:
        times = 3.5f;
        break;
    case 3:
        times = 2;
        break;
    default:
        break;
    }
    TakeDamage(fEnemyDamage * times);
}

void Game::TakeDamage(float damage) {
    PlaySound("safe_puck.mp3");
    InvestManager* invest = InvestManager::CreateInstance();
    // The result steers the rest: 0 brings up the bar, 1 ends the run, and any other value leaves
    // it at the colour flash and the new bar width.
    const int result = invest->ChangeHp(-damage);
    Node* holder = hpBar_.get();
    Node* bar = holder ? holder->getChildByTag(kTagHpFill) : nullptr;
    if (result == 0 && holder)
        holder->setVisible(true);
    if (bar) {
        bar->runAction(ScaleTo::create(0.2f, invest->HpVsMax(), 1));
        bar->runAction(Sequence::create(TintTo::create(0.2f, 255, 150, 150),
                                        TintTo::create(0.2f, 255, 255, 255)));
    }
    if (pMagicCircle)
        pMagicCircle->runAction(Sequence::create(TintTo::create(0.2f, 255, 150, 150),
                                                 TintTo::create(0.2f, 255, 255, 255)));
    if (result != 1)
        return;

    // The circle bursts: the run stops and heal mode is prepared.
    invest->InitHP();
    // Set before the delayed ReadyHealMode, so that in the second between them the guns, the god's
    // attack and further hits are already off.
    bGameOver = true;
    ++nFallCount;
    bHealMode = false;
    for (float scale : {1.0f, 0.7f, 1.5f}) {
        if (ParticleSystem* ring = Burst("ExplodingRing.plist")) {
            ring->setScale(scale);
            ring->setPosition(bRightOnly ? 40.0f : 160.0f, 200);
            addChild(ring, 9);
        }
    }
    // The circle is hidden, not removed, so pMagicCircle stays valid.
    if (pMagicCircle)
        pMagicCircle->setVisible(false);
    PlaySound("safe_pung.mp3");
    scheduleOnce(&Game::ReadyHealMode, 1);
}

// --- enemy projectiles -------------------------------------------------------------------------

int Game::LaneOfHeight(float y) {
    // Rounding lets a height such as 194.6 still match 195 and give lane 2; 220 gives lane 3 and
    // every other height lane 1. The lane sets the depth as 5 - lane, so lane 1 is drawn in front
    // at 4 and lane 3 behind at 2.
    const int h = static_cast<int>(std::lround(y));
    return h == 195 ? 2 : h == 220 ? 3 : 1;
}

void Game::LaunchEnemyProjectile(Sprite* projectile, int lane, ActionInterval* flight, float fadeIn,
                                 float fadeOut, bool bossDamage, bool wrapped) {
    projectile->setOpacity(0);
    FiniteTimeAction* hit = bossDamage ? Call(&Game::HpBossCrash) : Call(&Game::HpCrash);
    // The hit sits at the start of the last step, so damage falls the moment the flight ends,
    // while the sprite fades. A projectile shot down earlier does none, because KillZombie stops
    // its actions before this step is reached.
    std::vector<FiniteTimeAction*> steps = {
        FadeIn::create(fadeIn), flight,
        Spawn::create(FadeOut::create(fadeOut), hit, TintTo::create(0.2f, 50, 0, 0))};
    if (wrapped) {
        RunWalk(projectile, std::move(steps));
    } else {
        steps.push_back(Call(&Game::ObjctMoveFinished));
        projectile->runAction(Sequence::createWithArray(steps));
    }
    addChild(projectile, 5 - lane);
    arZombie.emplace_back(projectile);
}

void Game::SetEnemyFrames(Node* enemy, const std::string& prefix, std::vector<int> frames,
                          float delay, bool forever) {
    std::vector<std::string> pictures;
    for (int f : frames)
        pictures.push_back(prefix + Commons::IntToString(f) + ".png");
    // Just the previous picture animation is stopped, so a walk or other movement goes on. Left
    // running, it would compete with the new one for the enemy's picture.
    enemy->stopActionByTag(kActionFrames);
    ActionInterval* animation = Frames(pictures, delay, forever);
    animation->setTag(kActionFrames);
    enemy->runAction(animation);
}

// The archer's pictures: kind 2 is the one 60 high.
std::string Game::ArcherPrefix(Node* archer) {
    const int kind = std::lround(archer->getContentSize().height) == 60 ? 2 : 1;
    return "S" + Commons::IntToString(SelectedStage()) + "_jombie0" + Commons::IntToString(kind) +
           "_0";
}

// The thrower of stage 6 is always kind 1.
std::string Game::ThrowerPrefix() {
    return "S" + Commons::IntToString(SelectedStage()) + "_jombie01_0";
}

void Game::ThrowFrom(Node* thrower, const std::string& prefix, const std::string& picture,
                     Point from, Point to, float height, float flight, float fadeIn) {
    // The throwing pictures play once; AfterShotBow or AfterThrowBall brings back the endless
    // walking ones. For prefix S3_jombie02_0, frame 4 is S3_jombie02_04.png.
    SetEnemyFrames(thrower, prefix, {4, 5}, 0.4f, false);
    Sprite* projectile = MakeSprite(picture);
    projectile->setPosition(from);
    // Shots can destroy a projectile with this tag, but KillZombie then returns before coins,
    // score or a key are given.
    projectile->setTag(kTagZombieNoReward);
    LaunchEnemyProjectile(projectile, LaneOfHeight(thrower->getPositionY()),
                          EaseIn::create(JumpTo::create(flight, to, height, 1), 1), fadeIn, 0.4f,
                          false, false);
}

void Game::ShotBow(Node* archer) {
    if (!archer)
        return;
    const Point at = archer->getPosition();
    // Arrows get faster with each wave down to a floor: 0.5 seconds at wave 0, 0.3 at wave 4, and
    // 0.2 from wave 6 on.
    ThrowFrom(archer, ArcherPrefix(archer), "Bow.png", {at.x, at.y + 28},
              {110, at.y + 25 + static_cast<float>(Commons::GetRandom(true, 6))},
              5 + static_cast<float>(Commons::GetRandom(true, 10)),
              std::max(0.5f - 0.05f * static_cast<float>(nWave), 0.2f), 0.2f);
}

void Game::AfterShotBow(Node* archer) {
    if (archer)
        SetEnemyFrames(archer, ArcherPrefix(archer), {1, 2, 3}, 0.2f, true);
}

void Game::ThrowBall(Node* thrower) {
    if (!thrower)
        return;
    const Point at = thrower->getPosition();
    // Snowballs fly slower and in a higher arc than arrows: 0.7 seconds at wave 3, and never less
    // than 0.5, reached at wave 5.
    ThrowFrom(thrower, ThrowerPrefix(), "Snowball.png", at,
              {110, at.y + static_cast<float>(Commons::GetRandom(true, 20))},
              20 + static_cast<float>(Commons::GetRandom(true, 70)),
              std::max(1 - 0.1f * static_cast<float>(nWave), 0.5f), 0.4f);
}

void Game::AfterThrowBall(Node* thrower) {
    if (thrower)
        SetEnemyFrames(thrower, ThrowerPrefix(), {1, 2, 3}, 0.2f, true);
}

Sprite* Game::MakeBean(Point at) {
    Sprite* bean = Commons::CreateSprite(Commons::GetRandom(true, 2) ? "Bean2.png" : "Bean.png");
    bean->setScale(0.7f);
    bean->setPosition(at);
    // Unlike arrows and snowballs, a bean carries the ordinary enemy tag, so shooting one down
    // pays coins and, outside event runs, adds to the score.
    bean->setTag(kTagZombie);
    bean->runAction(RepeatForever::create(RotateBy::create(0.5f, 360)));
    return bean;
}

void Game::ThrowBean(Node* plant) {
    if (!plant)
        return;
    const Point at = plant->getPosition();
    // The plant's height selects where the bean leaves it, as the two sizes have their launch
    // points at different offsets.
    const bool small = plant->getContentSize().height <= 65;
    Sprite* bean = MakeBean(small ? Point(at.x - 16, at.y + 45) : Point(at.x - 12, at.y + 51));
    // The slowest of the throws: 2 seconds at wave 0, 1.5 at wave 5, and 0.5 from wave 15 on.
    const float flight = std::max(2 - 0.1f * static_cast<float>(nWave), 0.5f);
    LaunchEnemyProjectile(bean, LaneOfHeight(at.y),
                          EaseIn::create(MoveTo::create(flight, Point(120, at.y)), 1), 0.2f, 0.2f,
                          false, true);
}

void Game::ThrowBossBean(float) {
    // The timer may fire while a skill runs or after the run has ended; that throw is then
    // skipped, not made up for later.
    if (bSkillOn || bGameOver || !pBoss)
        return;
    const Point at = pBoss->getPosition();
    const bool small = pBoss->getContentSize().height <= 120;
    Sprite* bean = MakeBean(small ? Point(at.x - 19, at.y + 75) : Point(at.x - 15, at.y + 81));
    const float flight = std::max(1 - 0.1f * static_cast<float>(nWave), 0.5f);
    const float height = static_cast<float>(Commons::GetRandom(true, 30));
    // The boss's beans fly at the boss's depth (z 3, like the boss).
    LaunchEnemyProjectile(bean, 2,
                          EaseIn::create(JumpTo::create(flight, Point(120, at.y), height, 1), 2),
                          0.2f, 0.2f, true, true);
}

} // namespace zx::game

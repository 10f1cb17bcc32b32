// Hit resolution and rewards: every frame each projectile of the player's
// side is tested against the heal item, the boss and the enemies; kills drop
// coins and key bubbles, which are credited when their sprites arrive.
#include "game/play/Game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MovePath.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/app/GameApp.h"
#include "game/play/GameLogicManager.h"
#include "game/play/RewardFlight.h"
#include "game/play/RunRandom.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/SafeInt.h"
#include "game/services/GameHelper.h"

namespace zx::game {
namespace {

bool IsLiveEnemyTag(int tag) {
    return tag == kTagZombie || tag == kTagZombieNoReward || tag == kTagZombieGuest;
}

// Projectiles that pass through what they kill.
bool PassesThrough(int tag) {
    return tag == kTagSkillObject || tag == kTagAngelShot;
}

Point Centre(const Rect& box) {
    return {box.getMidX(), box.getMidY()};
}

ParticleSystem* Burst(const std::string& file) {
    ParticleSystem* particle = ParticleSystem::create(file);
    if (particle)
        particle->setAutoRemoveOnFinish(true);
    return particle;
}

// A run of short moves.
template <std::size_t N>
ActionInterval* Shake(const Point (&steps)[N], float each = 0.1f) {
    return MovePath::create(each, steps);
}

// The shakes of the skill kill styles.
constexpr Point kShakeStyle0[] = {{-5, 0},  {5, 0}, {-5, 0}, {5, 0},  {-5, 3},
                                  {-5, -3}, {0, 0}, {5, 0},  {-5, 3}, {-5, -3}};
constexpr Point kShakeStyle3[] = {{-5, 0}, {5, 0}, {-5, 0}, {5, 0}};
constexpr Point kShakeStyle6[] = {{-5, 0},  {5, 0},  {-5, 0}, {5, 0},  {-5, 3},
                                  {-5, -3}, {-5, 0}, {5, 0},  {-5, 3}, {-5, -3}};
constexpr Point kShakeStyle7[] = {{0, -5}, {0, 5},  {0, -5}, {0, 5}, {-1, 3},
                                  {1, -3}, {1, -3}, {-1, 3}, {0, 5}, {0, -5}};
constexpr Point kShakeStyle10[] = {{0, 5}, {0, -5}, {0, 7}, {0, -7}};

constexpr Point kCoinCounter{11, 511};
constexpr Point kKeyCounter{254, 509};

} // namespace

// --- the per-frame step ---------------------------------------------------------------

void Game::updateGame(float) {
    if (!(bPaused && !bResultShown))
        UpdateCounter();

    removals_.clear();
    // Enemies do not move during the pass: the boxes of the live ones are
    // taken once, in array order, into one block the shots run through.
    liveBoxes_.clear();
    for (std::size_t z = 0; z < arZombie.size(); ++z) {
        if (!IsLiveEnemyTag(arZombie[z]->getTag()))
            continue;
        const Rect b = arZombie[z]->boundingBox();
        liveBoxes_.push_back({b.getMinX(), b.getMaxX(), b.getMinY(), b.getMaxY(), z});
    }
    const Rect healBox = pHealArea ? pHealArea->boundingBox() : Rect();

    for (std::size_t i = 0; i < arShot.size(); ++i) {
        Node* shot = arShot[i].get();
        const int tag = shot->getTag();
        const Rect box = shot->boundingBox();
        auto useUp = [this, shot] {
            if (std::find(removals_.begin(), removals_.end(), shot) == removals_.end())
                removals_.push_back(shot);
        };

        // The heal item: a hero shot through it heals the house.
        if (tag == kTagHeroShot && pHealArea && box.intersectsRect(healBox)) {
            if (ParticleSystem* flower = Burst("Flower.plist")) {
                flower->setScale(0.4f);
                flower->setLife(0.4f);
                flower->setDuration(0.4f);
                flower->setStartColor(Color4F(0, 0.5f, 0, 1));
                flower->setEndColor(Color4F(0, 1, 0, 1));
                const Size size = shot->getContentSize();
                flower->setPosition(shot->getPositionX() + size.width * 0.2f,
                                    shot->getPositionY() + size.height * 0.2f);
                addChild(flower, 9);
            }
            HpHeal(3);
            useUp();
        }

        // The boss. A dying boss takes no more hits: a second kill in the
        // frame it dies would pay twice and turn the next boss's kind over.
        if (bBossOn && pBoss && !bBossDying && box.intersectsRect(pBoss->boundingBox())) {
            pBoss->runAction(Sequence::create(TintTo::create(0.2f, 200, 0, 0),
                                              TintTo::create(0.2f, 255, 255, 255)));
            if (tag == kTagSkillObject) {
                dBossSkillHits += 1;
                if (std::fmod(dBossSkillHits, 30) == 0)
                    PlayKillSound();
                // A skill counts once per boss until the show re-arms it.
                if (pBoss->getTag() == kTagBoss) {
                    ++pLogic->nBossHit;
                    ZX_LOGI("nBossHit Hit!!! %d", pLogic->nBossHit);
                    pBoss->setTag(kTagBossStruck);
                }
            } else {
                PlayKillSound();
                nBossShotHits = SaturatingAdd(nBossShotHits, 1);
                const int every = tag == kTagAngelShot ? 4 : 10;
                if (nBossShotHits % every == 0)
                    ++pLogic->nBossHit;
            }
            if (pLogic->FullBossTouch()) {
                BossDeath(tag);
                if (tag == kTagHeroShot || tag == kTagHeroProjectile)
                    useUp();
                continue;
            }
            if (bBossRage && SelectedStage() != 7)
                ChargeBoss();
            if (tag == kTagHeroShot || tag == kTagHeroProjectile)
                useUp();
        }

        // The first live enemy in array order that the shot touches.
        const float minX = box.getMinX(), maxX = box.getMaxX();
        const float minY = box.getMinY(), maxY = box.getMaxY();
        for (const LiveBox& live : liveBoxes_) {
            // !box.intersectsRect(live's box), side by side.
            if (maxX < live.minX || live.maxX < minX || maxY < live.minY || live.maxY < minY ||
                live.index >= arZombie.size())
                continue;
            // Killed by an earlier shot of this pass.
            Node* enemy = arZombie[live.index].get();
            if (!IsLiveEnemyTag(enemy->getTag()))
                continue;
            KillZombie(enemy, tag);
            if (!PassesThrough(tag))
                useUp();
            break;
        }
    }

    // Each used-up shot once, however many things it touched.
    for (Node* shot : removals_) {
        RefPtr<Node> keep(shot);
        RemoveFrom(arShot, shot);
        shot->removeFromParent();
    }
    removals_.clear();
}

// --- the boss ---------------------------------------------------------------------------

void Game::ChargeBoss() {
    const int stage = SelectedStage();
    pBoss->stopAllActions();
    const float w = pBoss->getContentSize().width;
    ActionInterval* start =
        pBoss->getPositionX() >= 320 - w
            ? static_cast<ActionInterval*>(Sequence::create(MoveBy::create(0.15f, Point(3, 0)),
                                                            MoveBy::create(0.15f, Point(-3, 0))))
            : MoveBy::create(0.3f, Point(10, 0));
    std::vector<FiniteTimeAction*> charge = {start, MoveTo::create(1, Point(130, 190))};
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            charge.push_back(DelayTime::create(1));
        charge.push_back(Call(&Game::HpBossCrash));
    }
    pBoss->runAction(Sequence::createWithArray(charge));
    const std::string prefix = "S" + Commons::IntToString(stage) + "_Big_jombie0" +
                               Commons::IntToString(pLogic->nBossKind) + "_";
    ActionInterval* frames = Frames(
        {prefix + "1.png", prefix + "2.png", prefix + "3.png", prefix + "2.png"}, 0.2f, true);
    frames->setTag(kActionFrames);
    pBoss->runAction(frames);
    pBoss->removeChildByTag(kTagBossParticle);
}

void Game::BossDeath(int shotTag) {
    Sprite* boss = pBoss.get();
    bBossDying = true;
    unschedule(&Game::ThrowBossBean);
    nBossShotHits = 0;
    boss->stopAllActions();
    ZombieSound();
    const Size size = boss->getContentSize();
    if (ParticleSystem* boil = Burst("GroundBoiling.plist")) {
        boil->setScale(0.7f);
        boil->setPosition(size.width / 2, size.height / 2);
        boil->setTag(kTagBossParticle);
        boss->addChild(boil);
    }
    boss->runAction(
        Sequence::create(Spawn::create(MoveBy::create(1, Point(0, -5)), FadeOut::create(1)),
                         Call(&Game::ObjctMoveFinished)));
    const Rect box = boss->boundingBox();
    if (ParticleSystem* ring = Burst("ExplodingRing.plist")) {
        ring->setPosition(Centre(box));
        addChild(ring, 9);
    }
    const bool event = IsEventRun();
    if (!event)
        pLogic->dScore += 1;

    const int times = shotTag == kTagAngelShot ? 5 : event ? 3 : bDoubleCoin ? 2 : 1;
    const int coins = 40 * times;
    const Point at = boss->getPosition();
    const int rx = std::max(1, static_cast<int>(size.width / 2));
    const int ry = std::max(1, static_cast<int>(size.height / 2));
    const bool bottomCentred = SelectedStage() == 7;
    const CoinLook look = CoinPicture();
    for (int k = 0; k < coins; ++k) {
        const float r = static_cast<float>(Commons::GetRandom(true, rx));
        const float r2 = static_cast<float>(Commons::GetRandom(true, ry));
        const Point from = bottomCentred
                               ? Point(at.x - size.width / 6 + r, at.y - size.height / 6 + r2)
                               : Point(at.x + size.width / 4 + r, at.y + size.height / 4 + r2);
        MakeCoin(from, 0.01f * static_cast<float>(k), look);
    }
    ReleaseKeyBubble(Centre(box), 0.01f * static_cast<float>(coins - 1), nWave <= 7);
}

// --- killing an enemy -----------------------------------------------------------------------

int Game::CoinMultiplier(int shotTag) const {
    int coins = IsEventRun() ? 3 : bDoubleCoin ? 2 : 1;
    coins *= 2; // the double-coin reward is always in force
    if (shotTag == kTagAngelShot)
        coins *= 5;
    return coins;
}

ActionInterval* Game::KillStyleMotion(int style, Node* enemy, float& coinDelay, bool& puff,
                                      float& tail) {
    puff = true;
    tail = 0.3f;
    switch (style) {
    case 0:
        coinDelay = 1.3f;
        return Shake(kShakeStyle0);
    case 1:
        coinDelay = 0.7f;
        return DelayTime::create(0.4f);
    case 2:
        coinDelay = 1.0f;
        return Sequence::create(
            Spawn::create(
                MoveBy::create(0.5f, Point(0, 50)),
                RotateBy::create(0.5f, static_cast<float>(Commons::GetRandom(false, 270)))),
            MoveBy::create(1, Point(-500, -20)));
    case 3: {
        coinDelay = 1.6f;
        tail = 0.5f;
        const int r = TimeRandomMod(50);
        return Sequence::create(Shake(kShakeStyle3, 0.2f),
                                RotateBy::create(0.2f, static_cast<float>(r + 40)));
    }
    case 4:
        coinDelay = 2.0f;
        return Sequence::createWithArray(
            {DelayTime::create(0.2f), EaseOut::create(MoveBy::create(0.5f, Point(0, 200)), 3),
             DelayTime::create(0.5f), FlipY::create(true),
             EaseIn::create(MoveBy::create(0.5f, Point(0, -200)), 3),
             MoveBy::create(0.2f, Point(0, 5)), MoveBy::create(0.1f, Point(0, -5)),
             MoveBy::create(0.1f, Point(0, 2)), MoveBy::create(0.05f, Point(0, -2))});
    case 5:
    case 8:
    case 9:
        // Boiled or burnt away where it stands: no puff.
        coinDelay = 0.5f;
        puff = false;
        tail = 0;
        return DelayTime::create(0.5f);
    case 6:
        coinDelay = 1.3f;
        return Shake(kShakeStyle6);
    case 7:
        coinDelay = 2.3f;
        return Shake(kShakeStyle7, 0.2f);
    case 10: {
        coinDelay = 1.1f;
        tail = 0.2f;
        const float w = enemy->getContentSize().width;
        return Sequence::create(Shake(kShakeStyle10),
                                Spawn::create(MoveTo::create(0.3f, Point(160 - w / 2, 400)),
                                              ScaleTo::create(0.3f, 0.2f)));
    }
    default:
        coinDelay = 0.2f;
        return Sequence::create(TintTo::create(0.1f, 255, 0, 0),
                                TintTo::create(0.1f, 255, 255, 255));
    }
}

void Game::KillZombie(Node* enemy, int shotTag) {
    const int oldTag = enemy->getTag();
    enemy->setTag(kTagZombieDying);
    PlayKillSound();
    enemy->stopAllActions();

    float coinDelay = 0.2f;
    if (shotTag == kTagSkillObject) {
        enemy->runAction(RepeatForever::create(Sequence::create(
            TintTo::create(0.1f, 255, 0, 0), TintTo::create(0.1f, 255, 255, 255))));
        bool puff = true;
        float tail = 0.3f;
        ActionInterval* motion = KillStyleMotion(nKillStyle, enemy, coinDelay, puff, tail);
        std::vector<FiniteTimeAction*> death = {motion};
        if (puff) {
            death.push_back(Call(&Game::JombieFinished));
            death.push_back(DelayTime::create(tail));
        } else {
            const char* file = nKillStyle == 8 ? "SmallSun.plist" : "GroundBoiling.plist";
            if (ParticleSystem* particle = Burst(file)) {
                particle->setPosition(Centre(enemy->boundingBox()));
                addChild(particle, 9);
            }
        }
        death.push_back(Call(&Game::ObjctMoveFinished));
        enemy->runAction(Sequence::createWithArray(death));
    } else if (shotTag == kTagAngelShot) {
        coinDelay = 0.6f;
        enemy->runAction(Sequence::createWithArray(
            {MoveBy::create(0.1f, Point(-5, 0)), MoveBy::create(0.1f, Point(5, 0)),
             TintTo::create(0.1f, 50, 0, 0), TintTo::create(0.1f, 255, 255, 255),
             Call(&Game::JombieFinished), DelayTime::create(0.2f),
             Call(&Game::ObjctMoveFinished)}));
    } else {
        const Color3B red = oldTag == kTagZombieNoReward ? Color3B(50, 0, 0) : Color3B(200, 0, 0);
        enemy->runAction(Sequence::createWithArray(
            {TintTo::create(0.1f, red.r, red.g, red.b), TintTo::create(0.1f, 255, 255, 255),
             Call(&Game::JombieFinished), DelayTime::create(0.3f),
             Call(&Game::ObjctMoveFinished)}));
    }

    // Arrows and snowballs shot down give nothing.
    if (oldTag == kTagZombieNoReward)
        return;
    coinDelay = std::max(coinDelay, 0.4f);
    const Rect box = enemy->boundingBox();
    const Point at = enemy->getPosition();
    if (oldTag == kTagZombieGuest) {
        if (ParticleSystem* ring = Burst("ExplodingRing.plist")) {
            ring->setScale(0.5f);
            ring->setPosition(Centre(box));
            addChild(ring, 9);
        }
        // Two rows of ten, the second half a coin higher.
        const CoinLook look = CoinPicture();
        float rowY = at.y;
        for (int row = 0; row < 2; ++row) {
            float coinHeight = 0;
            for (int n = 0; n < 10; ++n) {
                const float wait = 1 - (0.1f + 0.05f * static_cast<float>(n));
                coinHeight = MakeCoin({at.x, rowY}, wait, look)->getContentSize().height;
            }
            rowY += coinHeight / 2;
        }
    } else {
        const int coins = CoinMultiplier(shotTag);
        const CoinLook look = CoinPicture();
        for (int n = 0; n < coins; ++n)
            MakeCoin(at, std::max(0.0f, coinDelay - (0.1f + 0.05f * static_cast<float>(n))), look);
    }

    if (IsEventRun())
        return;
    pLogic->dScore += 1;
    // A key each time the kills reach a multiple of 100 (70 on stage 8): only
    // a kill that counted can reach one, so each multiple pays once.
    const int every = SelectedStage() == 8 ? 70 : 100;
    const double whole = std::floor(pLogic->dScore);
    if (pLogic->dScore > 1 && std::fmod(whole, every) == 0)
        ReleaseKeyBubble(Centre(box), oldTag == kTagZombieGuest ? 1.0f : coinDelay, nWave <= 5);
}

ActionInterval* Game::FlyToCounter(float wait, float fadeIn, float jump, Point counter, float fly,
                                   float fadeOut) {
    return RewardFlight::create({wait, fadeIn, jump, fly, fadeOut}, counter,
                                Call(&Game::ObjctMoveFinished));
}

Game::CoinLook Game::CoinPicture() const {
    const int value = HeroWeaponManager::CreateInstance()->GetWeaponEffect(WeaponNumber());
    CoinLook look{"coin_" + Commons::IntToString(value) + ".png", nullptr};
    // A sprite made from a texture takes the texture's name as its picture's:
    // only a texture of this very name gives the sprite the picture would.
    Texture2D* texture = TextureCache::getInstance()->addImage(look.picture);
    if (texture && texture->getName() == look.picture)
        look.texture = texture;
    return look;
}

Sprite* Game::MakeCoin(Point from, float wait, const CoinLook& look) {
    Sprite* coin = nullptr;
    if (look.texture) {
        coin = Sprite::createWithTexture(look.texture.get());
        coin->setAnchorPoint(Point(0, 0));
    } else {
        coin = MakeSprite(look.picture); // with the blank picture's fallback
    }
    coin->setPosition(from);
    coin->setTag(kTagCoin);
    coin->setOpacity(0);
    coin->runAction(FlyToCounter(wait, 0.2f, 0.4f, kCoinCounter, 0.5f, 0.1f));
    addChild(coin, 8);
    return coin;
}

void Game::ReleaseKeyBubble(Point centre, float wait, bool particle) {
    PlaySound("change_flight.wav");
    pFlash->runAction(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f)));
    Sprite* bubble = MakeSprite("Key_Bubble.png");
    const Size size = bubble->getContentSize();
    bubble->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
    bubble->setTag(kTagKeyBubble);
    bubble->setOpacity(0);
    if (particle) {
        if (ParticleSystem* flower = Burst("Flower.plist")) {
            flower->setPosition(size.width / 2, size.height / 2);
            bubble->addChild(flower);
        }
    }
    bubble->runAction(FlyToCounter(wait, 0.3f, 0.5f, kKeyCounter, 0.6f, 0.2f));
    addChild(bubble, 8);
    KeyGuide();
}

// --- the end of an action ------------------------------------------------------------------------

void Game::RemoveFrom(NodeList& list, Node* node) {
    auto it = std::find_if(list.begin(), list.end(),
                           [node](const RefPtr<Node>& n) { return n.get() == node; });
    if (it != list.end())
        list.erase(it);
}

void Game::ObjctMoveFinished(Node* node) {
    if (!node)
        return;
    RefPtr<Node> keep(node);
    switch (node->getTag()) {
    case kTagZombie:
    case kTagZombieNoReward:
    case kTagZombieGuest:
    case kTagZombieDying:
        RemoveFrom(arZombie, node);
        node->removeFromParent();
        break;
    case kTagHeroShot:
    case kTagHeroProjectile:
    case kTagSkillObject:
    case kTagAngelShot:
        RemoveFrom(arShot, node);
        node->removeFromParent();
        break;
    case kTagBoss:
    case kTagBossStruck:
        // The boss's death has ended: whichever tag its last hit left, it
        // leaves the field.
        node->removeChildByTag(kTagBossParticle);
        bBossDying = false;
        bBossOn = false;
        node->removeFromParent();
        if (pBoss.get() == node)
            pBoss = nullptr;
        break;
    case kTagQuiet:
        break;
    case kTagCoin: {
        // A reward is paid once, when it leaves the field.
        if (node->getParent() != this)
            break;
        node->removeFromParent();
        const int value = HeroWeaponManager::CreateInstance()->GetWeaponEffect(WeaponNumber());
        MoneyManager::CreateInstance()->GetMoneyData().nCoin += value;
        pLogic->dRunCoin += value;
        RewardArrived();
        break;
    }
    case kTagKeyBubble: {
        if (node->getParent() != this)
            break;
        node->removeFromParent();
        MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
        money.nKey = SaturatingAdd(money.nKey, 1);
        RewardArrived();
        break;
    }
    default:
        node->removeFromParent();
        break;
    }
}

void Game::RewardArrived() {
    // The frame's step runs after the actions and refreshes the counters
    // then: a skill's kills pay a hundred coins in one frame, and each text
    // drawn anew for each coin would cost a label picture apiece.
    const bool stepFollows =
        isScheduled(&Game::updateGame) && !bPaused && !Director::getInstance()->isPaused();
    if (!stepFollows)
        UpdateCounter();
}

void Game::JombieFinished(Node* node) {
    if (!node)
        return;
    Sprite* puff = Commons::CreateSprite("destroy_ani1.png");
    const Size size = node->getContentSize();
    puff->setPosition(size.width / 2, size.height / 2);
    puff->runAction(Frames({"destroy_ani1.png", "destroy_ani2.png"}, 0.15f, false));
    node->addChild(puff, 8);
}

void Game::KeyGuide() {
    ClearMemory();
    GameHelperData& record = GameHelper::CreateInstance()->GetGameHelperData();
    if (record.bFirstKey)
        return;
    record.bFirstKey = true;
    scheduleOnce([this](float) { CreateStory("guide", 3); }, "KeyGuideStory", 2.2f);
}

void Game::PlayKillSound() const {
    if (!bGameOver)
        PlaySound("me_down.mp3", 0.7f);
}

void Game::ClearMemory() {
    TextureCache::getInstance()->removeUnusedTextures();
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    AnimationCache::getInstance()->removeUnusedAnimations();
    SaveRecords();
}

void Game::SaveRecords() {
    // Writing every record costs the frame about a millisecond on a busy
    // disk, and a skill storm sets a key bubble free every second or so: the
    // records are written at once unless they were written in the last few
    // seconds, and then as soon as those have passed.
    if (savePending_)
        return;
    const double wait = lastSave_ + kSaveGap - Clock::now();
    if (wait <= 0) {
        SaveRecordsNow(0);
        return;
    }
    savePending_ = true;
    scheduleOnce(&Game::SaveRecordsNow, static_cast<float>(wait));
}

void Game::SaveRecordsNow(float) {
    savePending_ = false;
    lastSave_ = Clock::now();
    // Written behind: the disk's part (writes, syncs, renames) would cost the
    // frame half a millisecond. The next save, and the app's going to the
    // background or away, wait for it.
    GameApp::SaveDataAll(true);
}

} // namespace zx::game

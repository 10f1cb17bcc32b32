// What helps the house: the heal item that hero shots pass through, the heal
// angel and the attack angel bought with keys, the jewel gods of hard-core
// mode, and the one-time heal guide.
#include "game/play/Game.h"

#include <algorithm>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture2D.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/play/PlayParticles.h"
#include "game/play/RunRandom.h"
#include "game/progression/InvestManager.h"
#include "game/services/GameHelper.h"

namespace zx::game {

// Any earlier heal item is taken off first, so repeated calls leave one on the field. Outside the
// bRightOnly layout it is centred on x 160: a picture 100 wide goes to x 110.
void Game::MakeHeal() {
    removeChild(pHealArea);
    pHealArea = MakeSprite("heal_area.png");
    pHealArea->setPosition(bRightOnly ? 55.0f : 160 - pHealArea->getContentSize().width / 2, 260);
    addChild(pHealArea, 7);
}

// The weapon number is added to the amount, so HpHeal(10) with weapon number 3 passes 13 to
// ChangeHp. The bar then stretches to the new share of the maximum, and a result of 2 hides its
// holder.
void Game::HpHeal(int amount) {
    // No healing once the run has stopped (the end, or heal mode).
    if (bGameOver)
        return;
    PlaySound("change_flight.wav", 0.2f);
    InvestManager* invest = InvestManager::CreateInstance();
    const int result =
        invest->ChangeHp(static_cast<float>(amount) + static_cast<float>(WeaponNumber()));
    Node* holder = hpBar_.get();
    Node* bar = holder ? holder->getChildByTag(kTagHpFill) : nullptr;
    // Builds a fresh sequence per call, because one action object can run on only one node at a
    // time and both the bar and the magic circle may glow.
    auto glow = [] {
        return Sequence::create(TintTo::create(0.2f, 150, 255, 150),
                                TintTo::create(0.2f, 255, 255, 255));
    };
    if (bar) {
        bar->runAction(ScaleTo::create(0.2f, invest->HpVsMax(), 1));
        bar->runAction(glow());
    }
    if (pMagicCircle)
        pMagicCircle->runAction(glow());
    if (result == 2 && holder)
        holder->setVisible(false);
}

void Game::MakeJwery() {
    if (!IsHardCore() || bJewelMade)
        return;
    // The x argument counts only for the left cloud. The right one is placed from its own width, 7
    // short of the 320 edge: a cloud 100 wide goes to x 213.
    auto cloud = [this](float x, float each, bool fromRight) {
        Sprite* c = MakeSprite("Bg_Sky_Godcloud.png");
        c->setPosition(fromRight ? 320 - c->getContentSize().width - 7 : x, 360);
        c->runAction(Sway(-7, 0, each));
        addChild(c, 3);
    };
    cloud(7, 0.9f, false);
    cloud(0, 0.8f, true);
    bJewelMade = true;

    const int weapon = WeaponNumber();
    // The modulus is held at 2 or more, so a weapon number of 0 or 1 still leaves a usable range.
    const int n = TimeRandomMod(std::max(weapon, 2));
    const int left = n + 1;
    // The right god is one number below the left: n = 2 gives left 3, right 2. With n = 0 that
    // would be number 0, so it wraps to the weapon number instead: weapon 4 gives left 1, right 4.
    const int right = n != 0 ? n : std::max(weapon, 1);
    auto god = [this](int number, float centreX, float each) {
        const std::string prefix = "God0" + Commons::IntToString(number) + "_";
        Sprite* g = MakeSprite(prefix + "stand01.png");
        // The god's number is kept in its tag, so it can be read back from the node.
        g->setTag(kTagJewelBase + number);
        g->setPosition(centreX - g->getContentSize().width / 2, 377);
        // It starts transparent so that the fade-in has something to bring up; the sway and the
        // picture frames already run meanwhile.
        g->setOpacity(0);
        g->runAction(FadeIn::create(1));
        g->runAction(Sway(-7, 0, each));
        g->runAction(Frames({prefix + "stand01.png", prefix + "stand02.png", prefix + "Up01.png"},
                            0.4f, true));
        addChild(g, 1);
        return g;
    };
    pJewelLeft = god(left, 80, 0.9f);
    pJewelRight = god(right, 240, 0.8f);
}

void Game::HideJwery() {
    // The deck asks before it pauses for a window; nothing on the play layer
    // carries these tags, so the jewel gods stay.
    for (int tag : {801, 802, 803})
        removeChildByTag(tag);
}

// Takes a node so that it can serve as a step in the heal angel's flight. The result is cut to a
// whole number: a maximum of 125 gives 72, before HpHeal adds the weapon number.
void Game::HpHealAll(Node*) {
    HpHeal(static_cast<int>(10 + InvestManager::CreateInstance()->GetHpMax() * 0.5f));
}

// --- angels -----------------------------------------------------------------------------

namespace {

constexpr int kAngelZ = 5;
// Above the button menu and the glow, which both sit at 0, so the angel is drawn over them.
constexpr int kAngelPictureZ = 3;
constexpr int kTagAngelButton = 70;
constexpr float kAngelY = 450;

// The angels' pictures are drawn in full colour; everything else of the play
// scene keeps the lighter default.
class FullColourPictures {
public:
    // The default is global and applies to textures created while it is set, so the guard must
    // exist before the pictures are loaded.
    FullColourPictures() {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    }
    // Goes back to the fixed lighter format, not to whatever was set before, so an inner guard
    // would end the full colour of an outer one.
    ~FullColourPictures() {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    }
    // A copy would reset the format when it died, while the first guard was still in use.
    FullColourPictures(const FullColourPictures&) = delete;
    FullColourPictures& operator=(const FullColourPictures&) = delete;
};

} // namespace

// The angel is a blank carrier with button, glow and picture as children, so one action on the
// carrier moves them all. An angel with the same tag is replaced. The caller sets the position.
Sprite* Game::BuildAngel(const AngelLook& look) {
    removeChildByTag(look.tag);
    FullColourPictures fullColour;
    Sprite* angel = MakeSprite("Angel_Blank.png");
    angel->setTag(look.tag);
    const Size size = angel->getContentSize();

    MenuItemImage* button =
        Commons::CreateMenuItem("angel_btn.png", "angel_btn.png", this, look.tapped);
    button->setAnchorPoint(Point(0, 0));
    const Size b = button->getContentSize();
    button->setPosition(size.width / 2 - b.width / 2, size.height / 2 - b.height / 2);
    Menu* menu = Menu::create(button);
    menu->setAnchorPoint(Point(0, 0));
    menu->setPosition(0, 0);
    // The flight handlers find the button by this tag and remove it.
    menu->setTag(kTagAngelButton);
    angel->addChild(menu);

    if (ParticleSystem* glow = Burst("Flower.plist")) {
        glow->setScale(0.5f);
        glow->setAnchorPoint(Point(0, 0));
        glow->setStartColor(Color4F(0, 0.5f, 0, 1));
        glow->setEndColor(look.glowEnd);
        const Size g = glow->getContentSize();
        // The content size ignores the scale, so the width is halved once for the 0.5 scale and
        // again for centring.
        glow->setPosition(size.width / 2 - g.width * 0.5f / 2,
                          size.height / 2 - g.height * 0.5f / 2);
        angel->addChild(glow, 0);
    }

    Sprite* picture = MakeSprite(look.picture + "1.png");
    picture->setPosition(0, 0);
    picture->setTag(kTagAngelPicture);
    picture->setFlipX(look.mirrored);
    // The frames run on the picture, not on the carrier, so they go on when a flight stops the
    // carrier's actions.
    picture->runAction(Frames({look.picture + "1.png", look.picture + "2.png"}, 0.3f, true));
    angel->addChild(picture, kAngelPictureZ);

    // The hover belongs to the carrier and must be stopped before a flight, or both would move it.
    angel->runAction(Sway(0, -10, look.hover));
    addChild(angel, kAngelZ);
    return angel;
}

// The busy flag says an angel is due and the On flag that it is already built, so repeated calls
// add nothing. The matching End method clears both, which lets the next angel appear.
void Game::MakeAngel() {
    if (pLogic->bHealAngelBusy && !bHealAngelOn) {
        bHealAngelOn = true;
        PlaySound("change_flight.wav", 0.2f);
        pHealAngel = BuildAngel(
            {kTagHealAngel, "Angel", false, Color4F(0, 0.5f, 0, 1), 1, &Game::GoHealAngel});
        pHealAngel->setPosition(160 - pHealAngel->getContentSize().width / 2 - 60, kAngelY);
    }
    if (pLogic->bAttackAngelBusy && !bAttackAngelOn) {
        bAttackAngelOn = true;
        PlaySound("change_flight.wav", 0.2f);
        pAttackAngel = BuildAngel({kTagAttackAngel, "BlackAngel", true, Color4F(0.5f, 0, 0, 1),
                                   0.8f, &Game::GoAttackAngel});
        pAttackAngel->setPosition(190, kAngelY);
    }
}

FiniteTimeAction* Game::FaceLeg(float dx) {
    return CallFuncN::create([dx](Node* angel) {
        // A step without sideways movement keeps the present facing.
        if (Node* picture = angel->getChildByTag(kTagAngelPicture); picture && dx != 0)
            picture->setFlipX(dx < 0);
    });
}

FiniteTimeAction* Game::FaceLegTo(float x) {
    return CallFuncN::create([x](Node* angel) {
        // The distance is measured when the step runs, since the start of a leg is known only
        // then: from x 250 to 0 it is -250, and the picture flips.
        const float dx = x - angel->getPositionX();
        if (Node* picture = angel->getChildByTag(kTagAngelPicture); picture && dx != 0)
            picture->setFlipX(dx < 0);
    });
}

void Game::GoHealAngel(Ref*) {
    // An angel waits while heal mode holds the field: its heal would be lost.
    if (bGameOver) {
        if (bHealMode)
            ShowPopup("heal_mode");
        return;
    }
    PlaySound("change_flight.wav", 0.2f);
    if (!pHealAngel || !pMagicCircle)
        return;
    Sprite* angel = pHealAngel.get();
    // Without its button the angel cannot be sent off a second time.
    angel->removeChildByTag(kTagAngelButton);
    angel->stopAllActions();

    const float cx = pMagicCircle->getPositionX();
    const float cw = pMagicCircle->getContentSize().width;
    const float w = angel->getContentSize().width;
    struct Leg {
        Point by;
        bool heals;
    };
    // After the opening move the legs swing between cx - w/2 and cx + cw - w/2. With cx 60, cw 200
    // and w 40, x runs 140, 40, 240, 40 and so on. The two marked legs heal just before they move.
    const Leg legs[] = {{{-cw / 2, -40}, true}, {{cw, 20}, false},  {{-cw, -40}, false},
                        {{cw, 60}, false},      {{-cw, -60}, true}, {{cw, 60}, false},
                        {{-cw, 0}, false}};
    std::vector<FiniteTimeAction*> flight = {MoveTo::create(0.5f, Point(cx + cw / 2 - w / 2, 250))};
    for (const Leg& leg : legs) {
        flight.push_back(FaceLeg(leg.by.x));
        if (leg.heals)
            flight.push_back(Call(&Game::HpHealAll));
        flight.push_back(MoveBy::create(0.5f, leg.by));
    }
    flight.push_back(FaceLeg(200));
    flight.push_back(MoveBy::create(2, Point(200, 600)));
    // Must stay last, as it removes the angel that runs the sequence.
    flight.push_back(Call(&Game::EndHealAngel));
    angel->runAction(Sequence::createWithArray(flight));
}

void Game::GoAttackAngel(Ref*) {
    if (bGameOver) {
        if (bHealMode)
            ShowPopup("heal_mode");
        return;
    }
    PlaySound("change_flight.wav", 0.2f);
    if (!pAttackAngel)
        return;
    Sprite* angel = pAttackAngel.get();
    angel->removeChildByTag(kTagAngelButton);
    angel->stopAllActions();
    // From now on it is an angel shot: it kills what it touches, passes on,
    // and its kills pay five times.
    angel->setTag(kTagAngelShot);
    // While in this list the angel is also paused and resumed with the other shots by
    // HoldStoppedField.
    arShot.emplace_back(angel);

    const float w = angel->getContentSize().width;
    Point first(160 - w / 2, 165);
    if (bBossOn && pBoss) {
        const Size boss = pBoss->getContentSize();
        // The boss's middle is read once, at the tap; the angel does not follow later movement.
        first = pBoss->getPosition() + Point(boss.width / 2, boss.height / 2);
    }
    const float right = 320 - w;
    std::vector<FiniteTimeAction*> flight = {MoveTo::create(0.5f, first), DelayTime::create(1)};
    // Three sweeps of each lane, front to back, then out.
    for (float lane : {165.0f, 195.0f, 220.0f}) {
        // Two round trips make four half-second crossings, so a lane takes 2 seconds and the three
        // lanes 6.
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (float x : {right, 0.0f}) {
                flight.push_back(FaceLegTo(x));
                flight.push_back(MoveTo::create(0.5f, Point(x, lane)));
            }
        }
    }
    // The last point lies far beyond the right edge, so the angel is out of sight when it is
    // removed.
    for (Point to : {Point(right, 165), Point(0, 220), Point(2200, 620)}) {
        flight.push_back(FaceLegTo(to.x));
        flight.push_back(MoveTo::create(1, to));
    }
    flight.push_back(Call(&Game::EndAttackAngel));
    angel->runAction(Sequence::createWithArray(flight));
}

void Game::EndHealAngel(Node* node) {
    pLogic->bHealAngelBusy = false;
    // Holds the angel until the method returns, because leaving the parent may drop the last other
    // reference.
    RefPtr<Node> keep(node);
    if (node)
        node->removeFromParent();
    // The pointer is cleared only if it still means this angel, so a newer one would be kept.
    if (pHealAngel.get() == node)
        pHealAngel = nullptr;
    bHealAngelOn = false;
}

void Game::EndAttackAngel(Node* node) {
    pLogic->bAttackAngelBusy = false;
    // It flies as an angel shot (tag 9400), so it leaves by itself, not by
    // its old tag.
    RefPtr<Node> keep(node);
    if (node) {
        // The shot list holds the angel too, so it has to leave that as well as the scene.
        RemoveFrom(arShot, node);
        node->removeFromParent();
    }
    if (pAttackAngel.get() == node)
        pAttackAngel = nullptr;
    bAttackAngelOn = false;
}

void Game::ShowHealGuide(float) {
    GameHelperData& record = GameHelper::CreateInstance()->GetGameHelperData();
    if (record.bGuide1)
        return;
    // Set before the story is made, so a later call returns early.
    record.bGuide1 = true;
    CreateStory("guide", 1);
}

} // namespace zx::game

// The title scene: the god, the clouds, the survivors with their guns, the
// counters and the promotion nudge.
#include "game/scenes/Intro.h"

#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/app/Motion.h"
#include "game/app/StoreLinks.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"

namespace zx::game {
namespace {

constexpr float kScreenHeight = 534;
constexpr float kHeroY = 432;
// The height that lasts: HeroWalk sets it at its end, and MakeHero calls HeroWalk right after
// placing the god at kHeroY.
constexpr float kHeroWalkY = 430;
constexpr float kSurvivorY = 389;
constexpr float kCounterLabelX = 25;
// Below kZClouds, so the clouds are drawn in front of the god.
constexpr int kZHero = 1;
constexpr int kZClouds = 3;
// The survivors stand on the side clouds, in front of them: behind, only
// their heads would show and the guns bought for them not at all.
constexpr int kZSurvivors = 4;

std::string Font2() {
    return Commons::GetStringFromKey("font_name2", "Thonburi");
}

// Centred across the screen at y, shifted by dx.
void PlaceAcross(Node& node, float dx, float y) {
    // 160 is the middle of the 320 wide screen, and the node must be anchored at its bottom left.
    // A node 100 wide with dx 5 starts at 160 - 50 + 5 = 115.
    node.setPosition(160 - node.getContentSize().width / 2 + dx, y);
}

// The icon of a counter bar: scaled 0.6 at x, centred up and down, bobbing.
void CounterIcon(Sprite& bar, const std::string& picture, float x) {
    Sprite* icon = AnchoredSprite(picture);
    icon->setScale(0.6f);
    // The content size does not include the scale, so the icon's height is multiplied by 0.6 here.
    // A 30 high icon in a 40 high bar sits at 20 - 9 = 11.
    icon->setPosition(x,
                      bar.getContentSize().height / 2 - icon->getContentSize().height * 0.6f / 2);
    icon->runAction(SwayForever({0, -1}, 1));
    bar.addChild(icon);
}

} // namespace

// --- the god -----------------------------------------------------------------------------------

std::string Intro::HeroFrame(int frame) {
    const int weapon = HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon;
    // Weapons count from 0 and the pictures from 1: weapon 2 with frame 1 gives God03_stand01.png.
    return "God0" + Commons::IntToString(weapon + 1) + "_stand0" + Commons::IntToString(frame) +
           ".png";
}

void Intro::MakeHero() {
    removeChildByTag(kTagHero);
    pHero = AnchoredSprite(HeroFrame(1));
    PlaceAcross(*pHero, 5, kHeroY);
    addChild(pHero, kZHero, kTagHero);
    // Must come before the fade: HeroWalk stops all actions on the sprite, which would end a fade
    // already started and leave the god invisible at opacity 0.
    HeroWalk(false);
    pHero->setOpacity(0);
    pHero->runAction(FadeIn::create(1));
}

void Intro::HeroWalk(bool changed) {
    // There is no god until the map has been built once.
    if (!pHero)
        return;
    // Ends the previous walk, whose frames may show the old weapon and whose sway would add to the
    // new one.
    pHero->stopAllActions();
    pHero->runAction(FramesForever({HeroFrame(1), HeroFrame(2)}, 0.4f));
    if (changed) {
        if (ParticleSystem* burst = ParticleSystem::create("Flower.plist")) {
            burst->setLife(0.5f);
            burst->setDuration(0.5f);
            // The burst takes itself off the god when it ends, so repeated purchases do not pile
            // up particle nodes on him.
            burst->setAutoRemoveOnFinish(true);
            burst->setPosition(pHero->getContentSize().width / 2,
                               pHero->getContentSize().height / 2);
            pHero->addChild(burst);
        }
        AudioEngine* audio = AudioEngine::getInstance();
        audio->setEffectsVolume(1);
        audio->playEffect("change_flight.wav");
    }
    // The stop above may have caught him anywhere along his sway. Starting again from the fixed
    // place keeps him from drifting a little with each purchase.
    PlaceAcross(*pHero, 5, kHeroWalkY);
    pHero->runAction(SwayForever({10, 0}, 1));
}

void Intro::MakeCloud() {
    struct Cloud {
        float dx, y, sway;
    };
    // One cloud in the middle and two lower ones 70 to either side. The differing sway widths keep
    // them from moving as one block.
    static constexpr Cloud kClouds[] = {{0, 415, 10}, {-70, 382, 8}, {70, 382, 7}};
    // MakeStage calls this on every map build, so the old clouds go first or they would pile up.
    for (int i = 0; i < 3; ++i)
        removeChildByTag(kTagCloud + i);
    for (int i = 0; i < 3; ++i) {
        Sprite* cloud = AnchoredSprite("Bg_Sky_Godcloud.png");
        PlaceAcross(*cloud, kClouds[i].dx, kClouds[i].y);
        cloud->runAction(SwayForever({kClouds[i].sway, 0}, 1));
        addChild(cloud, kZClouds, kTagCloud + i);
    }
}

// --- the survivors -----------------------------------------------------------------------------

void Intro::CreateLastHuman() {
    removeChildByTag(kTagMan);
    removeChildByTag(kTagWoman);
    pMan = AnchoredSprite("last_man.png");
    pMan->setFlipX(true);
    PlaceAcross(*pMan, -80, kSurvivorY);
    // Two endless actions run side by side on each survivor, one moving the sprite and the other
    // changing its picture.
    pMan->runAction(SwayForever({8, 0}, 1));
    pMan->runAction(FramesForever({"last_man.png", "last_man2.png"}, 0.3f));
    addChild(pMan, kZSurvivors, kTagMan);
    pWoman = AnchoredSprite("last_women.png");
    PlaceAcross(*pWoman, 80, kSurvivorY);
    pWoman->runAction(SwayForever({7, 0}, 1));
    pWoman->runAction(FramesForever({"last_women.png", "last_women2.png"}, 0.3f));
    addChild(pWoman, kZSurvivors, kTagWoman);
    // Comes last because it needs both survivors. The guns of the previous pair went away with
    // them as their children.
    CreateLastGun();
}

void Intro::CreateLastGun() {
    // Also callable on its own to change the guns, and before the first map build there is nobody
    // to hold them.
    if (!pMan || !pWoman)
        return;
    const std::string picture = InvestManager::CreateInstance()->GetInvestImgStr(
        InvestManager::CreateInstance()->GetInvestData().nNowInvest);
    // The man holds his gun mirrored on his left, the woman hers on her right.
    for (Sprite* survivor : {pMan, pWoman}) {
        // The old gun goes first, so a repeated call replaces it and does not add a second.
        survivor->removeChildByTag(kTagGun);
        const bool man = survivor == pMan;
        Sprite* gun = AnchoredSprite(picture);
        gun->setFlipX(man);
        const Size body = survivor->getContentSize();
        const Size size = gun->getContentSize();
        // Centred on the body, then shifted 10 outwards. For a body 60 wide and a gun 40 wide the
        // centred place is 10, so the man's gun sits at 0 and the woman's at 20.
        gun->setPosition(body.width / 2 - size.width / 2 + (man ? -10 : 10),
                         body.height / 2 - size.height / 2 - 3);
        gun->runAction(SwayForever({0, -1.5f}, 0.8f));
        survivor->addChild(gun, 5, kTagGun);
    }
}

// --- counters ----------------------------------------------------------------------------------

void Intro::CoinCounter() {
    // MakeStage calls this on every map build, but the bars stay up between builds and are made
    // once. A later call does not refresh the numbers either; whoever changes the money calls
    // UpdateCounter, as BuyMap does.
    if (bCounterMade)
        return;
    bCounterMade = true;
    pCoinBar = AnchoredSprite("Wt_GoldBar.png");
    pCoinBar->setPosition(3, kScreenHeight - pCoinBar->getContentSize().height - 5);
    addChild(pCoinBar);
    CounterIcon(*pCoinBar, "Money_pocket.png", 3);
    pCoinLabel = Commons::CreateLabel("", Font2(), 23);
    pCoinLabel->setColor({0, 0, 0});
    pCoinBar->addChild(pCoinLabel, 8);

    pKeyBar = AnchoredSprite("Wt_Key_Bar.png");
    // Takes both bars to be equally high. At 40 each, the coin bar sits at 489 and this one at
    // 444, its top 5 below the coin bar.
    pKeyBar->setPosition(3, kScreenHeight - 2 * pKeyBar->getContentSize().height - 10);
    addChild(pKeyBar);
    CounterIcon(*pKeyBar, "Key.png", 7);
    pKeyLabel = Commons::CreateLabel("", Font2(), 18);
    pKeyLabel->setColor({0, 0, 20});
    pKeyBar->addChild(pKeyLabel, 8);
    UpdateCounter();
}

void Intro::UpdateCounter() {
    // The coin label stands for both: CoinCounter makes the two labels before its call here, so
    // neither exists without the other.
    if (!pCoinLabel)
        return;
    const MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    pCoinLabel->setString(Commons::FormatWithCommas(money.nCoin));
    // Fitted again after each change of text, since a longer number needs more room in the bar.
    FitCounterLabel(*pCoinLabel, *pCoinBar, kCounterLabelX);
    pKeyLabel->setString(Commons::IntToString(money.nKey));
    FitCounterLabel(*pKeyLabel, *pKeyBar, kCounterLabelX);
}

// --- the promotion nudge -----------------------------------------------------------------------

void Intro::ShowPromoNudge() {
    MenuItem* button =
        Commons::CreateMenuItem("m_circle_01.png", "m_circle_03.png", this, &Intro::GoPromoLink);
    button->setAnchorPoint({0, 0});
    // Starts just past the right edge of the 320 wide screen; the move by -180 brings its left
    // side to 140.
    button->setPosition(320, 350);
    Sprite* undead = Commons::CreateSprite("Large_Undead9_1_01.png");
    CentreOn(*button, *undead);
    undead->runAction(FramesForever(
        {"Large_Undead9_1_01.png", "Large_Undead9_1_02.png", "Large_Undead9_1_03.png"}, 0.1f));
    Sprite* ring = Commons::CreateSprite("m_circle_01.png");
    CentreOn(*button, *ring, {}, 6);
    ring->runAction(FramesForever({"m_circle_01.png", "m_circle_02.png", "m_circle_03.png"}, 0.1f));

    // The whole menu travels while the button keeps its place inside it. The way in takes 3 s, the
    // stop 2 s and the way out 6 s, so after 11 s the button is off the screen again.
    Menu* menu = Menu::create(button);
    menu->setPosition(0, 0);
    // In from the right edge, a pause, back out; bobbing all the while.
    menu->runAction(Sequence::create(MoveBy::create(3, {-180, 0}), DelayTime::create(2),
                                     MoveBy::create(6, {180, 0})));
    menu->runAction(SwayForever({0, 10}, 1));
    // Over the clouds and survivors it passes, under the deck and the pages.
    addChild(menu, kZPromo, kTagPromo);
}

void Intro::GoPromoLink(Ref*) {
    PlayButtonClick();
    Commons::OpenURL(StoreLinks::kPromotedTitle);
}

} // namespace zx::game

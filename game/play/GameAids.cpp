// What helps the house: the heal item that hero shots pass through, the
// jewel gods of hard-core mode, and the one-time heal guide.
#include "game/play/Game.h"

#include <algorithm>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/display/Sprite.h"
#include "game/app/Commons.h"
#include "game/play/RunRandom.h"
#include "game/progression/InvestManager.h"
#include "game/services/GameHelper.h"

namespace zx::game {

void Game::MakeHeal() {
    removeChild(pHealArea);
    pHealArea = MakeSprite("heal_area.png");
    pHealArea->setPosition(bRightOnly ? 55.0f : 160 - pHealArea->getContentSize().width / 2, 260);
    addChild(pHealArea, 7);
}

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
    const int n = TimeRandomMod(std::max(weapon, 2));
    const int left = n + 1;
    const int right = n != 0 ? n : std::max(weapon, 1);
    auto god = [this](int number, float centreX, float each) {
        const std::string prefix = "God0" + Commons::IntToString(number) + "_";
        Sprite* g = MakeSprite(prefix + "stand01.png");
        g->setTag(kTagJewelBase + number);
        g->setPosition(centreX - g->getContentSize().width / 2, 377);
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

void Game::MakeAngel() {
    // Angels are not put on the field by this build of the play scene: a
    // bought angel stays busy in GameLogicManager until the angels exist.
}

void Game::ShowHealGuide(float) {
    GameHelperData& record = GameHelper::CreateInstance()->GetGameHelperData();
    if (record.bGuide1)
        return;
    record.bGuide1 = true;
    CreateStory("guide", 1);
}

} // namespace zx::game

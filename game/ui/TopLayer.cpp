/*
 * Draws the coin balance and the energy stars as two decks that are thrown away and rebuilt when
 * their numbers change, and drives a one-second tick. init builds the coin deck alone and starts
 * the tick; the energy deck comes with the first CreateEnergyDeck call, which the tick makes when
 * EnergyManager reports a change. The same tick then polls the cloud and ad services. timeLabel_
 * points into the energy deck, so it must be reset whenever that deck goes.
 */
#include "game/ui/TopLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/ParentScene.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"

namespace zx::game {
namespace {

const char* const kCoinDeckPicture = "Money_Bg.png";
const char* const kEnergyDeckPicture = "Energy_Bg.png";
constexpr float kDeckLabelSize = 20;
// A damaged or foreign save may claim any number of energy points; the deck
// draws no more stars than this (far more than can be bought).
constexpr int kMaxStars = 100;
// Room kept free at each end of the coin deck.
constexpr float kCoinDeckMargin = 4;

std::string DeckFont() {
    return Commons::GetStringFromKey("font_name2", "Thonburi");
}

} // namespace

// The fraction is cut, not rounded: 1999.9 coins read 1999.
std::string TopLayer::CoinText(double coins) {
    // The whole part, exactly, at any size (adding 0 turns -0 into 0).
    return Commons::DoubleToString(std::trunc(coins) + 0.0);
}

bool TopLayer::init() {
    CreateCoinDeck();
    schedule(&TopLayer::controll_time, kHeartbeat);
    return true;
}

void TopLayer::CreateCoinDeck() {
    // The old deck goes first, so repeated calls do not stack decks under one tag.
    removeChildByTag(kTagCoinDeck);
    Sprite* deck = Commons::CreateSprite(kCoinDeckPicture);
    deck->setAnchorPoint({0, 0});
    const Size size = deck->getContentSize();
    deck->setPosition(160 - size.width / 2, 0);
    addChild(deck, 0, kTagCoinDeck);

    Sprite* coin = Commons::CreateSprite("coin.png");
    coin->setAnchorPoint({0, 0});
    deck->addChild(coin);
    const double coins = MoneyManager::CreateInstance()->GetMoneyData().nCoin;
    Label* label = Commons::CreateLabel(CoinText(coins), DeckFont(), kDeckLabelSize);
    label->setAnchorPoint({0, 0});
    label->setColor({255, 250, 240});
    const float iconWidth = coin->getContentSize().width;
    FitLabelToWidth(*label, size.width - 2 * kCoinDeckMargin - iconWidth - 1);
    // The content size ignores the scale FitLabelToWidth may have set, so the drawn width needs
    // both.
    const float labelWidth = label->getContentSize().width * label->getScaleX();
    const float total = iconWidth + 1 + labelWidth;
    // On a deck 120 wide, a coin of 20 and a label of 60 make 81, so the pair starts at floor(60 -
    // 40.5) = 19 and the label at 40.
    const float x = std::floor(size.width / 2 - total / 2);
    coin->setPosition(x, size.height / 2 - coin->getContentSize().height / 2);
    label->setPosition(x + iconWidth + 1,
                       size.height / 2 - label->getContentSize().height * label->getScaleY() / 2);
    deck->addChild(label, 0);
}

void TopLayer::CreateEnergyDeck() {
    removeChildByTag(kTagEnergyDeck);
    // The label was a child of the removed deck, so the pointer is cleared before anything can
    // read it.
    timeLabel_ = nullptr;
    Sprite* deck = Commons::CreateSprite(kEnergyDeckPicture);
    deck->setAnchorPoint({0, 0});
    deck->setPosition(400, 0); // built beyond the right edge of the screen
    addChild(deck, 0, kTagEnergyDeck);

    const EnergyData& energy = EnergyManager::CreateInstance()->GetEnergyData();
    int stars = energy.nEnergyMAX;
    if (stars > kMaxStars) {
        ZX_LOGW("CreateEnergyDeck: %d energy points; drawing %d stars", stars, kMaxStars);
        stars = kMaxStars;
    }
    float x = 8;
    // With 3 of 5 points the first three stars are bright and the last two used; a maximum of 0
    // leaves just the time text.
    for (int i = 0; i < stars; ++i) {
        Sprite* star =
            Commons::CreateSprite(i < energy.nNowEnergy ? "L_Star.png" : "L_Star_used.png");
        star->setAnchorPoint({0, 0});
        star->setPosition(x, 0);
        deck->addChild(star);
        x = std::floor(x + star->getContentSize().width);
    }
    Label* time = Commons::CreateLabel(EnergyManager::CreateInstance()->GetRemainTime(), DeckFont(),
                                       kDeckLabelSize);
    time->setAnchorPoint({0, 0});
    time->setColor({255, 240, 230});
    time->enableStroke({255, 242, 215}, 0.3f);
    time->setPosition(x + 3, 3);
    deck->addChild(time, 0);
    timeLabel_ = time;
}

void TopLayer::UpdateEnergy() {
    CreateEnergyDeck();
}

void TopLayer::UpdateCoin() {
    parent_.UpdateCounter();
    CreateCoinDeck();
}

void TopLayer::controll_time(float dt) {
    if (EnergyManager::CreateInstance()->ControllEnergy(dt))
        UpdateEnergy();
    else
        UpdateTime();
    GameHelper::CreateInstance();
    // Every second in every scene, energy or not: results the host finished.
    SocialManager::CreateInstance()->CheckLoadDataForCloud();
    AdManager::CreateInstance()->CheckVideoReward();
    AdManager::CreateInstance()->CheckTapJoy();
}

void TopLayer::onExit() {
    GameHelper* helper = GameHelper::CreateInstance();
    // The next scene's layer may have registered itself already; clearing without the test would
    // cut that one off.
    if (helper->pTopLayer == this)
        helper->pTopLayer = nullptr;
    timeLabel_ = nullptr;
    OverlayLayer::onExit();
}

} // namespace zx::game

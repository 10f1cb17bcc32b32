// StoryLayer: the end-of-run page's result row, its decorations and the bonus.
#include "game/scenes/StoryLayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/display/Animate.h"
#include "engine/display/Animation.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/ParentScene.h"
#include "game/services/GameHelper.h"

namespace zx::game {
namespace {

// The bonus stands out from the row in a warmer red.
const Color3B kBonusColour{200, 60, 20};
// Height of the row's lower edge on the page, since the row's nodes are anchored at their bottom
// left corner.
constexpr float kRowY = 74;
constexpr float kKingScale = 0.85f;

std::string NumberFont() {
    return Commons::GetStringFromKey("font_name2", "Thonburi");
}

// The bottom left anchor lets the callers lay out the row by adding up widths. The position is
// left to the caller, because it depends on the widths of the whole row.
Sprite* RowPicture(Node* page, const std::string& name, float scale, int z = 0) {
    Sprite* sprite = Commons::CreateSprite(name);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(scale);
    page->addChild(sprite, z);
    return sprite;
}

Label* RowLabel(Node* page, const std::string& text, float size, const Color3B& colour) {
    Label* label = Commons::CreateLabel(text, NumberFont(), size);
    label->setAnchorPoint({0, 0});
    label->setColor(colour);
    page->addChild(label);
    return label;
}

// Transparent at first, then a fade-in of duration after delay.
void FadeInLater(Node* node, float delay, float duration) {
    // Hidden before the delay starts; otherwise the node would stand fully visible until the fade
    // began.
    node->setOpacity(0);
    node->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(duration)));
}

// The content size ignores the node's own scale, so the drawn width needs the factor: 100 wide at
// scale 0.85 takes 85.
float Width(const Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

} // namespace

// Each 100 points of score are worth one percent of the run's coins: a score of 2500 with 4000
// coins gives 25 * 4000 / 100 = 1000. The absolute value keeps the result from being negative.
double StoryLayer::RunBonus(double score, double runCoins) {
    return std::fabs(score / 100 * runCoins / 100);
}

// Shows the same percentage that RunBonus applies: 2500 reads "BONUS +25%" and 2550 "BONUS
// +25.5%", as %g drops trailing zeros. If the formatting yields nothing, the bare word is shown.
std::string StoryLayer::BonusText(double score) {
    return Commons::FormatChecked("BONUS +%g%%", {score / 100}).value_or("BONUS");
}

// Builds one of three rows: the event sign with its pocket, king and score, or king and score with
// pocket and bonus. Nodes are created first and placed afterwards, since centring needs every
// width. With a bonus this also pays the coins, so it must run once per run: a second call would
// pay again.
void StoryLayer::AddResultRow(Sprite* page) {
    const GameLogicManager& run = *GameLogicManager::CreateInstance();
    const float pw = page->getContentSize().width;
    if (GameHelper::CreateInstance()->bDogMode) {
        // The event run: the blinking event sign and the pocket of its triple coins.
        Sprite* sign = RowPicture(page, "Event.png", 1, 5);
        sign->setPosition(pw / 2 - Width(sign) / 2, 85);
        Animation* blink = Animation::create();
        // Five different frames followed by the seven listed below make twelve, so at 0.3 seconds
        // each one loop lasts 3.6 seconds.
        for (int i = 1; i <= 5; ++i)
            blink->addSpriteFrameWithFileName("Event_" + std::to_string(i) + ".png");
        for (const char* frame : {"Event.png", "Event.png", "Event_5.png", "Event.png",
                                  "Event_5.png", "Event.png", "Event.png"})
            blink->addSpriteFrameWithFileName(frame);
        blink->setDelayPerUnit(0.3f);
        sign->runAction(RepeatForever::create(Animate::create(blink)));
        Sprite* pocket = RowPicture(page, "Money_pocket.png", 1, 5);
        pocket->setPosition(std::floor(pw / 2 - Width(pocket) / 2), 67);
        FadeInLater(sign, 0.9f, 0.8f);
        FadeInLater(pocket, 0.9f, 0.8f);
        // An event run ends here: it gets no score label, no GameOverDeco and no score bonus.
        return;
    }

    const double score = run.dScore;
    // At 100 the bonus reaches one percent. Below that the row is shorter and the score is drawn
    // slightly larger.
    const bool withBonus = score >= 100;
    Sprite* king = RowPicture(page, "ZombieKing.png", kKingScale);
    Label* scoreLabel =
        RowLabel(page, Commons::DoubleToString(score), withBonus ? 28 : 30, kPanelTextColour);
    const float kingWidth = king->getContentSize().width * kKingScale;
    FadeInLater(king, 0.9f, 0.8f);
    // FadeInLater is not used here because the decoration has to start between the delay and the
    // fade.
    scoreLabel->setOpacity(0);
    scoreLabel->runAction(Sequence::create(DelayTime::create(0.95f),
                                           CallFuncN::create(this, &StoryLayer::GameOverDeco),
                                           FadeIn::create(0.8f)));
    if (!withBonus) {
        // Half of the row goes to each side of the page's middle. With a page of 300, a king of 60
        // and a score of 95, the row is 160 wide and starts at 150 - 80 = 70; the score then
        // starts at 135 and ends at 230.
        const float x = std::floor(pw / 2 - (5 + kingWidth + Width(scoreLabel)) / 2);
        king->setPosition(x, kRowY);
        scoreLabel->setPosition(x + kingWidth + 5, kRowY);
        return;
    }

    const double bonus = RunBonus(score, run.dRunCoin);
    Sprite* pocket = RowPicture(page, "Money_pocket.png", 1, 5);
    Label* bonusLabel = RowLabel(page, Commons::FormatWithCommas(bonus), 20, kBonusColour);
    Label* percent = RowLabel(page, BonusText(score), 14, kBonusColour);
    // The percent stands above the bonus: the wider of the two closes the row.
    const float tail = std::max(Width(bonusLabel), Width(percent));
    // Four parts with three gaps of 5. With a page of 300, king 50, score 60, pocket 30 and tail
    // 45, the total is 200 and x is 50; the score starts at 105, the pocket at 170 and the tail at
    // 205, ending at 250. A change to a gap must be made both here and in the positions below.
    const float total = 5 + kingWidth + Width(scoreLabel) + 5 + Width(pocket) + 5 + tail;
    const float x = std::floor(pw / 2 - total / 2);
    king->setPosition(x, kRowY);
    scoreLabel->setPosition(x + kingWidth + 5, kRowY);
    pocket->setPosition(scoreLabel->getPositionX() + Width(scoreLabel) + 5, kRowY);
    const float afterPocket = pocket->getPositionX() + Width(pocket) + 5;
    // Both labels share the left edge after the pocket, which is why only the wider one counts in
    // the total.
    bonusLabel->setPosition(afterPocket, 72);
    percent->setPosition(afterPocket, 90);
    FadeInLater(pocket, 0.9f, 0.8f);
    FadeInLater(bonusLabel, 0.92f, 0.8f);
    FadeInLater(percent, 0.93f, 0.8f);

    // Paid at once, not when the flying pocket lands: the animation is only for show, and leaving
    // the page early costs the player nothing.
    MoneyManager::CreateInstance()->GetMoneyData().nCoin += bonus;
    // The bonus flies to the coin counter, which is redrawn when it lands.
    Sprite* flying = Commons::CreateSprite("Money_pocket.png");
    flying->setAnchorPoint({0, 0});
    flying->setScale(0.7f);
    flying->setPosition(170, 200);
    flying->setOpacity(0);
    // A child of the layer, not of the page, so its coordinates are the layer's.
    addChild(flying, 11);
    // GoldBonus runs after 0.4 + 0.5 + 0.5 + 0.5 = 1.9 seconds, once the pocket has faded out.
    flying->runAction(Sequence::create(DelayTime::create(0.4f), FadeIn::create(0.5f),
                                       MoveTo::create(0.5f, {5, 509}), FadeOut::create(0.5f),
                                       CallFuncN::create(this, &StoryLayer::GoldBonus)));
}

// Called from the score label's action sequence, just before the label fades in. A new record
// doubles the size and life of the burst and adds the "Best" picture.
void StoryLayer::GameOverDeco(Node* node) {
    ParticleSystem* flowers = ParticleSystem::create("Flower.plist");
    if (!flowers) {
        ZX_LOGW("GameOverDeco: no flowers");
        return;
    }
    // The burst removes itself when it has finished, so nobody has to keep a pointer to it.
    flowers->setAutoRemoveOnFinish(true);
    const bool record = GameLogicManager::CreateInstance()->bNewRecord;
    const float scale = record ? 2.0f : 1.0f;
    const float life = record ? 1.0f : 0.5f;
    flowers->setScale(scale);
    // Half of the scaled width is taken off: a width of 40 at scale 2 gives 160 - 40 = 120.
    flowers->setPosition(160 - flowers->getContentSize().width * scale / 2, 190);
    flowers->setLife(life);
    flowers->setDuration(life);
    node->addChild(flowers);
    if (!record)
        return;
    Sprite* best = Commons::CreateSprite("Best.png");
    best->setAnchorPoint({0, 0});
    best->setScale(0.9f);
    best->setPosition(160 - best->getContentSize().width * 0.9f / 2, 170);
    best->setOpacity(0);
    node->addChild(best, 0, kTagBest);
    // The picture shows twice, the second time 100 further left, starting after 0.1 + 1 + 0.3 + 2
    // = 3.4 seconds. The target of Place is worked out while the sequence is being built, so the
    // position must be set before this.
    best->runAction(
        Sequence::create(FadeIn::create(0.1f), DelayTime::create(1), FadeOut::create(0.3f),
                         DelayTime::create(2), Place::create(best->getPosition() - Point(100, 0)),
                         FadeIn::create(0.1f), DelayTime::create(2), FadeOut::create(0.3f)));
}

// A set bFbLike means the sound is switched off (see GameHelper::SwitchSound). The volume is
// raised only inside the check, as doing it regardless would undo the player's choice. The counter
// is redrawn either way.
void StoryLayer::GoldBonus(Node*) {
    if (!GameHelper::CreateInstance()->GetGameHelperData().bFbLike) {
        AudioEngine* audio = AudioEngine::getInstance();
        audio->setEffectsVolume(1);
        audio->playEffect("change_flight.wav");
    }
    parent_.UpdateCounter();
}

} // namespace zx::game

// Heal mode: when the hit points run out the field freezes, the god comes
// down beside a stopwatch that counts the heal time, and the run goes on
// with full hit points. The first fall of a run heals for free; every later
// one offers the stopwatch for keys, and declining ends the run.
#include "game/play/Game.h"

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/play/PlayParticles.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"

namespace zx::game {
namespace {

// The god stands in front of the humans while it heals.
constexpr int kHealingGodZ = 4;
// The god's usual depth, which BackGod restores after the heal.
constexpr int kGodZ = 1;
constexpr int kStopwatchZ = 3;
constexpr int kHealParticleZ = 5;
constexpr int kOfferZ = 9;
// Seconds before the offer's buttons answer.
constexpr float kOfferButtonsDelay = 1.5f;

// The key doubles as the fallback text when no translation is found. The same button is returned,
// so the call can wrap its creation.
MenuItemImage* CaptionedButton(MenuItemImage* button, const std::string& key, Color3B colour) {
    Label* caption = Commons::CreateLabel(Commons::GetStringFromKey(key, key),
                                          Commons::GetStringFromKey("font_name", "Thonburi"), 16);
    caption->setAnchorPoint(Point(0, 0));
    caption->setColor(colour);
    const Size b = button->getContentSize();
    const Size c = caption->getContentSize();
    caption->setPosition(b.width / 2 - c.width / 2, b.height / 2 - c.height / 2);
    button->addChild(caption);
    return button;
}

} // namespace

// --- the fall -------------------------------------------------------------------------

void Game::ReadyHealMode(float) {
    // The run may have been left through the pause panel in the second
    // after the fall: it stays ended.
    if (bRunRecorded)
        return;
    // The field freezes before the choice between free heal, offer and end, so nothing moves while
    // it is being settled.
    StopOther();
    pFlash->runAction(Sequence::create(FadeIn::create(1), FadeOut::create(1)));
    if (nFallCount < 2) {
        bHealMode = true;
        scheduleOnce(&Game::GoHillGod, 2);
        return;
    }
    // Stays false while the offer shows; only a paid stopwatch sets it.
    bHealMode = false;
    // An offer that cannot be paid is not shown: a second fall costs 2 keys, so with 1 key the run
    // ends at once.
    if (MoneyManager::CreateInstance()->GetMoneyData().nKey < StopWatchPrice()) {
        GoBackMain();
        return;
    }
    StopWatchPopup();
}

// RebornHuman undoes both halves, the flag and the paused nodes.
void Game::StopOther() {
    bFieldStopped = true;
    HoldStoppedField(true);
}

void Game::HoldStoppedField(bool hold) {
    // The casts give the list a single element type, which the loop needs because the members
    // point to different classes.
    for (Node* node : {static_cast<Node*>(pBoss.get()), static_cast<Node*>(pJewelLeft.get()),
                       static_cast<Node*>(pJewelRight.get()), static_cast<Node*>(pMan.get()),
                       static_cast<Node*>(pWoman.get()), static_cast<Node*>(pManGun.get()),
                       static_cast<Node*>(pWomanGun.get()), static_cast<Node*>(pBgRoot.get())})
        PauseNode(node, hold);
    for (const auto& enemy : arZombie)
        PauseNode(enemy, hold);
    for (const auto& shot : arShot)
        PauseNode(shot, hold);
}

int Game::StopWatchPrice() const {
    // The second fall costs 2 keys, the third 4, the fourth 6.
    return (nFallCount - 1) * 2;
}

// --- the stopwatch ------------------------------------------------------------------------

Sprite* Game::MakeStopwatch(int seconds) {
    // Used for the small picture in the offer and for the running watch. The caller places it and
    // adds it to a parent.
    Sprite* watch = MakeSprite("Stopwatch.png");
    Label* countdown =
        Commons::CreateLabel("", Commons::GetStringFromKey("font_name2", "Thonburi"), 40);
    countdown->setAnchorPoint(Point(0, 0));
    countdown->setColor(Color3B(40, 20, 10));
    countdown->setTag(kTagCountdown);
    watch->addChild(countdown);
    // Comes after the label is added, because ShowCountdown looks it up by tag.
    ShowCountdown(watch, seconds);
    return watch;
}

// Does nothing when the watch is gone or has no label, so a late tick is harmless.
void Game::ShowCountdown(Node* stopwatch, int seconds) {
    auto* countdown = stopwatch ? stopwatch->getChildByTag<Label>(kTagCountdown) : nullptr;
    if (!countdown)
        return;
    countdown->setString(Commons::IntToString(seconds));
    // Centred across the face, 10 below its middle.
    const Size w = stopwatch->getContentSize();
    // Measured after the text is set, since going from 10 to 9 narrows the label and shifts its
    // centre.
    const Size c = countdown->getContentSize();
    countdown->setPosition(w.width / 2 - c.width / 2, w.height / 2 - c.height / 2 - 10);
}

void Game::StopWatchPopup() {
    AdManager::CreateInstance()->ReadyFullAd();
    PlaySoundAlways("btn1.wav");
    const int price = StopWatchPrice();

    Sprite* picture = MakeStopwatch(InvestManager::CreateInstance()->HealTime());
    picture->setScale(0.4f);
    MenuItemImage* buy = CaptionedButton(
        Commons::CreateMenuItem("Pink_Btn.png", "Pink_Btn_t.png", this, &Game::BuyStopWatch),
        "buy_stopwatch", Color3B(0, 0, 0));
    buy->setTag(1);
    MenuItemImage* back = CaptionedButton(
        Commons::CreateMenuItem("Yellow_Btn.png", "Yellow_Btn_t.png", this, &Game::StopWatchClose),
        "goback_main", Color3B(100, 50, 10));
    const std::string message =
        Commons::FormatLocalized("stopwatch_desc", "Spend %s keys to heal the circle and fight on?",
                                 {Commons::IntToString(price)});
    const std::string title = Commons::GetStringFromKey("stopwatch_title", "stopwatch_title");

    GameHelper* helper = GameHelper::CreateInstance();
    // An offer still on the layer is replaced, so the tag stands for one panel.
    removeChildByTag(kTagStopWatchPopup);
    Sprite* panel =
        helper->GetPopUp2BtnSprite(picture, title, message, buy, back, nullptr, nullptr);
    panel->setAnchorPoint(Point(0, 0));
    const Size size = panel->getContentSize();
    panel->setPosition(160 - size.width / 2, 267 - size.height / 2);
    panel->setTag(kTagStopWatchPopup);
    addChild(panel, kOfferZ);

    // Whichever button answers the offer must clear this flag again.
    helper->bPopupOpen = true;
    bStopWatchOpen = true;
    // Both button handlers return at once until the delay has passed.
    bStopWatchReady = false;
    // A tap meant for the field just before the offer appeared must not
    // answer it.
    scheduleOnce(&Game::stop_watch_btn_delay, kOfferButtonsDelay);
}

void Game::stop_watch_btn_delay(float) {
    bStopWatchReady = true;
}

void Game::BuyStopWatch(Ref*) {
    if (!bStopWatchReady)
        return;
    AudioEngine::getInstance()->playEffect("change_flight.wav");
    GameHelper::CreateInstance()->bPopupOpen = false;
    removeChildByTag(kTagStopWatchPopup);
    // The offer is closed before the payment is tried, so a failed payment leaves no half-open
    // panel or live button.
    bStopWatchOpen = false;
    bStopWatchReady = false;
    MoneyManager* money = MoneyManager::CreateInstance();
    // The balance may have fallen while the offer showed: the field stays
    // frozen, and the pause panel still ends the run.
    if (!money->UseKey(StopWatchPrice())) {
        ShowPopup("need_key");
        return;
    }
    UpdateCounter();
    // Set only once the keys are spent. The heal then starts after half a second, against 2
    // seconds for the free one.
    bHealMode = true;
    scheduleOnce(&Game::GoHillGod, 0.5f);
}

void Game::StopWatchClose(Ref*) {
    if (!bStopWatchReady)
        return;
    GameHelper::CreateInstance()->bPopupOpen = false;
    PlaySoundAlways("btn1.wav");
    removeChildByTag(kTagStopWatchPopup);
    bStopWatchOpen = false;
    bStopWatchReady = false;
    // Comes after the panel and its flags are cleared, as this ends the run.
    GoBackMain();
}

// --- the heal --------------------------------------------------------------------------

void Game::GoHillGod(float) {
    // From here the heal runs as a chain of timers: effect, countdown, finish, the god's return,
    // then RebornHuman. A run that has been recorded must not start it.
    if (bRunRecorded)
        return;
    // Blocks HpHeal and both angels until RebornHuman clears it.
    bGameOver = true;
    InvestManager* invest = InvestManager::CreateInstance();

    pGod->stopAllActions();
    reorderChild(pGod, kHealingGodZ);
    const float w = pGod->getContentSize().width;
    // The two moves last 1.5 seconds together, the same delay that HealEffectGo is given below, so
    // the effect starts as the god arrives.
    pGod->runAction(
        Sequence::create(MoveBy::create(0.5f, Point(0, 20)),
                         MoveTo::create(1, bRightOnly ? Point(30, 190) : Point(160 - w / 2, 190))));
    // The pictures count from 1: weapon number 0 gives God01_Up01.png and God01_Up02.png.
    const std::string up = "God0" + Commons::IntToString(WeaponNumber() + 1) + "_Up0";
    pGod->runAction(Frames({up + "1.png", up + "2.png"}, 0.3f, true));

    scheduleOnce(&Game::HealEffectGo, 1.5f);
    invest->InitHeal();
    // The flash from the fall may still be fading; left running, it would fight the endless one
    // over the opacity.
    pFlash->stopAllActions();
    pFlash->runAction(
        RepeatForever::create(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f))));

    // CheckHealTime finds the watch by tag, so an old one must go first.
    removeChildByTag(kTagStopWatch);
    Sprite* watch = MakeStopwatch(invest->HealTime());
    watch->setPosition(160 - watch->getContentSize().width / 2, 300);
    watch->setTag(kTagStopWatch);
    watch->setOpacity(0);
    watch->runAction(FadeIn::create(1));
    if (Node* countdown = watch->getChildByTag(kTagCountdown)) {
        countdown->setOpacity(0);
        // The label gets its own fade beside that of the watch, both here and when they disappear.
        countdown->runAction(FadeIn::create(1));
    }
    addChild(watch, kStopwatchZ);
    // Ticks once a second until CheckHealTime unschedules itself.
    schedule(&Game::CheckHealTime, 1.0f);
}

void Game::HealEffectGo(float) {
    removeChildByTag(kTagPhoenix);
    ParticleSystem* phoenix = Burst("Phoenix.plist");
    if (!phoenix)
        return;
    phoenix->setScale(1.2f);
    phoenix->setAnchorPoint(Point(0, 0));
    // The content size leaves out the scale, so it is multiplied by 1.2 before halving: a width of
    // 100 puts it at x 100.
    phoenix->setPosition(bRightOnly ? 50.0f : 160 - phoenix->getContentSize().width * 1.2f / 2,
                         210);
    phoenix->setTag(kTagPhoenix);
    phoenix->setEndColor(Color4F(0, 1, 0, 1));
    addChild(phoenix, kHealParticleZ);
}

void Game::CheckHealTime(float) {
    InvestManager* invest = InvestManager::CreateInstance();
    const int elapsed = invest->IncreateHealTime();
    const int total = invest->HealTime();
    // Shows the time left: 3 elapsed out of 10 reads 7.
    ShowCountdown(getChildByTag(kTagStopWatch), total - elapsed);
    if (elapsed >= total) {
        // The tick is stopped first, so the finish is scheduled once.
        unschedule(&Game::CheckHealTime);
        scheduleOnce(&Game::FinishHealMode, 0.1f);
    }
}

void Game::FinishHealMode(float) {
    if (ParticleSystem* flower = Burst("Flower.plist")) {
        flower->setScale(2.2f);
        flower->setAnchorPoint(Point(0, 0));
        flower->setPosition(bRightOnly ? 55.0f : 160 - flower->getContentSize().width * 2.2f / 2,
                            215);
        flower->setEndColor(Color4F(0, 1, 0, 1));
        flower->setLife(2);
        // Lasts as long as the wait for BackGod; the watch fades within 1 second, before BackGod
        // removes it.
        flower->setDuration(2);
        addChild(flower, kHealParticleZ);
    }
    if (pMagicCircle)
        pMagicCircle->setVisible(true);
    PlaySound("change_flight.wav");
    if (Node* watch = getChildByTag(kTagStopWatch)) {
        watch->runAction(FadeOut::create(1));
        if (Node* countdown = watch->getChildByTag(kTagCountdown))
            countdown->runAction(FadeOut::create(1));
    }
    scheduleOnce(&Game::BackGod, 2);
}

void Game::BackGod(float) {
    removeChildByTag(kTagStopWatch);
    removeChildByTag(kTagPhoenix);
    // Ends the raised-arms frames before HeroWalk takes over the god.
    pGod->stopAllActions();
    reorderChild(pGod, kGodZ);
    HeroWalk(false);
    pFlash->stopAllActions();
    pFlash->runAction(FadeOut::create(1));
    // The hit-point bar is rebuilt while the field is still frozen, half a second before play
    // resumes.
    MakeHp();
    scheduleOnce(&Game::RebornHuman, 0.5f);
}

void Game::RebornHuman(float) {
    if (bRunRecorded)
        return;
    // Flag and nodes are released together, then bGameOver is cleared so that healing and the
    // angels work again.
    bFieldStopped = false;
    HoldStoppedField(false);
    bGameOver = false;
}

// GoBackMain calls this when the run ends. Several steps do not check bRunRecorded themselves, so
// a new timed step in the chain has to be listed here, or it could fire after the end.
void Game::UnscheduleHealMode() {
    unschedule(&Game::ReadyHealMode);
    unschedule(&Game::GoHillGod);
    unschedule(&Game::HealEffectGo);
    unschedule(&Game::CheckHealTime);
    unschedule(&Game::FinishHealMode);
    unschedule(&Game::BackGod);
    unschedule(&Game::RebornHuman);
    unschedule(&Game::stop_watch_btn_delay);
}

} // namespace zx::game

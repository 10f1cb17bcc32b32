// The title scene: construction, the logo, notice and title menu, the back
// key, the pause panel and the popups.
#include "game/scenes/Intro.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture2D.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/SafeInt.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "game/ui/MainBtnLayer.h"
#include "game/ui/TopLayer.h"

namespace zx::game {
namespace {

// Equals the length of the logo's actions in CreateBackgound: 1 s fade in, 1 s hold and 1 s fade
// out. A shorter time would cut the fade off.
constexpr float kLogoSeconds = 3;
constexpr const char* kMusic = "main.mp3";

// Everything the title and a run play, loaded before the first tap needs it.
constexpr const char* kEffects[] = {
    "btn1.wav",        "btn2.mp3",      "puck.wav",      "me_down.mp3", "change_flight.wav",
    "rice_eat.mp3",    "dol_eat.mp3",   "thunder.wav",   "ice.wav",     "wind.wav",
    "fire.wav",        "blackhole.wav", "bigsword.wav",  "dragon2.mp3", "devil.mp3",
    "flappyA.mp3",     "death.mp3",     "coin.mp3",      "fail.mp3",    "zombie1.mp3",
    "zombie2.mp3",     "zombie3.mp3",   "zombie4.mp3",   "zombie5.mp3", "gun1.mp3",
    "gun2.mp3",        "gun3.mp3",      "gun4.mp3",      "gun5.mp3",    "gun6.mp3",
    "gun7.mp3",        "dog1.mp3",      "dog2.mp3",      "water.mp3",   "big_man.mp3",
    "void_scream.mp3", "safe_pung.mp3", "safe_puck.mp3", "heal.mp3",    "rush_alarm.mp3",
    "animal1.mp3",     "animal2.mp3",   "animal3.mp3",
};

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

GameHelperData& Settings() {
    return GameHelper::CreateInstance()->GetGameHelperData();
}

std::string Font() {
    return Commons::GetStringFromKey("font_name", "Thonburi");
}

// The key doubles as the fallback, so a text that is not found shows its key.
std::string Text(const std::string& key) {
    return Commons::GetStringFromKey(key, key);
}

void Preload() {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->preloadBackgroundMusic(kMusic);
    for (const char* effect : kEffects)
        audio->preloadEffect(effect);
}

// Old saves and first launches set right before anything reads them.
void RepairSavedData() {
    MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    GameHelperData& settings = Settings();
    if (money.nCash == 5000)
        settings.bBuyHardcore = true;
    const int weapon = HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon;
    const int skill = HeroSkillManager::CreateInstance()->GetHeroSkillData().nNowSkill;
    // For a player who has bought nothing, invest stands at 1 while weapon and skill stand at 0,
    // hence the uneven test below.
    const int invest = InvestManager::CreateInstance()->GetInvestData().nNowInvest;
    // A new player has nothing to be compensated for.
    if (money.nCoin <= 0 && weapon == 0 && skill == 0 && invest == 1)
        settings.bUpdateStage = true;
    if (!settings.bUpdateStage) {
        // Once, for players whose progress predates the stage map: two keys a
        // weapon (a damaged count never takes keys away).
        settings.bUpdateStage = true;
        // Widened to 64 bits before the doubling, so a huge weapon number cannot overflow. Weapon
        // 3 gives 6 keys, weapon -1 gives 0.
        const int grant = ClampToInt(2 * static_cast<std::int64_t>(std::max(weapon, 0)));
        // A key count near the top of the int range stops there instead of wrapping round to a
        // negative one.
        money.nKey = SaturatingAdd(money.nKey, grant);
    }
}

// Exact matches: the nudge shows on a title scene built while the count stands at 5, 20 or 40, and
// not at 6 or 21.
bool PromotionRun(int games) {
    return games == 5 || games == 20 || games == 40;
}

} // namespace

// --- construction ----------------------------------------------------------------------------

Scene* Intro::scene() {
    // The layer comes first because its init can fail; that way no empty scene is made. After a
    // run this call already builds the whole map.
    Intro* layer = create();
    if (!layer)
        return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

bool Intro::init() {
    Commons::LogEvent("INTRO_SCENE", "-");
    if (!OverlayLayer::init())
        return false;
    setKeypadEnabled(true);
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);

    GameHelper& helper = Helper();
    helper.nSceneKind = 1;
    // Set before CreateBackgound, because the cards of a map built there read bDogMode to choose
    // the event card.
    helper.bDogMode = helper.Check_Dog_Mode();

    ZX_LOGI("HHMM : %d", Commons::getTimeHHMM());
    // Also before CreateBackgound, which may ask for a full-screen ad while the scene is still
    // being set up.
    AdManager::CreateInstance()->InitAd();

    Preload();
    AudioEngine* audio = AudioEngine::getInstance();
    // With bFbLike set the title starts no music; the effects go to full volume either way.
    if (!Settings().bFbLike) {
        audio->setBackgroundMusicVolume(1);
        audio->playBackgroundMusic(kMusic, true);
    }
    audio->setEffectsVolume(1);

    // The story layer first: the map (built at once on a return from a run)
    // may open a page.
    CreateStoryLayer();
    CreateBackgound();
    CreateTopLayer();

    helper.SetDailyGiftFlag();
    RepairSavedData();
    if (PromotionRun(Settings().nGameCount))
        ShowPromoNudge();
    return true;
}

void Intro::onExit() {
    ZX_LOGI("ONEXIT");
    // Cleared before the base class handles the exit. CreateStory, PauseDoing and the back key
    // test pStoryLayer, so a late call finds null and does not reach a layer that is gone.
    pStoryLayer = nullptr;
    pTopLayer = nullptr;
    OverlayLayer::onExit();
}

void Intro::CreateStoryLayer() {
    pStoryLayer = StoryLayer::create(*this);
    if (!pStoryLayer)
        return;
    pStoryLayer->setPosition(0, 0);
    // Above the deck at 10 and the promotion nudge at 9, so that a page covers both.
    addChild(pStoryLayer, 11);
    Helper().pStoryLayer = pStoryLayer;
}

void Intro::CreateTopLayer() {
    pTopLayer = TopLayer::create(*this);
    if (!pTopLayer)
        return;
    pTopLayer->setAnchorPoint({0, 0});
    // The bottom left corner sits on the top edge of the 534 high screen, so the hidden bar lies
    // outside the view.
    pTopLayer->setPosition(0, 534);
    pTopLayer->setVisible(false);
    addChild(pTopLayer, 3);
    Helper().pTopLayer = pTopLayer;
}

// --- logo, notice and title menu ---------------------------------------------------------------

void Intro::CreateBackgound() {
    // Both paths share this backdrop. With bGoMap set the map is built at once and an ad or the
    // review prompt follows; otherwise the logo starts a timed chain through CreateNotice to
    // CreateMain.
    pBg = AnchoredSprite("Main_Bg.png");
    addChild(pBg, 0);
    GameHelper& helper = Helper();
    AdManager& ads = *AdManager::CreateInstance();
    if (helper.bGoMap) {
        // Back from a run: straight onto the map.
        MakeStage(nullptr);
        ++ads.nTitleVisitCount;
        // The count has already gone up, so starting from 0 three returns take case 1, then the
        // default, then case 0.
        switch (ads.nTitleVisitCount % 3) {
        case 0:
            ads.ShowFullAd(1, 0);
            break;
        case 1:
            if (Settings().nGameCount >= 2)
                ads.ShowFullAd(2, 0);
            break;
        default:
            // The prompt takes this turn only while neither flag is set. Raising bReviewShown
            // after it gives the later turns to the ad.
            if (!helper.bReviewShown && !Settings().bReview) {
                ReviewPopup();
                helper.bReviewShown = true;
            } else {
                ads.ShowFullAd(2, 0);
            }
            break;
        }
    } else {
        Sprite* page = AnchoredSprite("Logo_Bg.png");
        // CreateNotice removes the page by this tag, and the logo goes with it as its child.
        addChild(page, 0, kTagLogo);
        Sprite* logo = Commons::CreateSprite("Logo.png");
        logo->setScale(0.7f);
        logo->setOpacity(0);
        CentreOn(*page, *logo);
        logo->setTag(kTagLogo);
        logo->runAction(
            Sequence::create(FadeIn::create(1), DelayTime::create(1), FadeOut::create(1)));
        // CreateNotice schedules CreateMain in turn, 3 to 5 s later, so the title menu appears 6
        // to 8 s after this point.
        scheduleOnce(&Intro::CreateNotice, kLogoSeconds);
    }
    ads.InitFullAd();
}

void Intro::CreateNotice(float) {
    removeChildByTag(kTagLogo);
    Sprite* page = AnchoredSprite("Logo_Bg.png");
    page->setColor({255, 255, 255});
    // Takes over the tag of the logo page just removed, so CreateMain clears the notice with the
    // same call.
    addChild(page, 0, kTagLogo);

    Label* warning = Commons::CreateLabel(Text("warning"), Font(), 30);
    warning->setColor({150, 0, 0});
    // Leaves at least 10 free on either side of the centred heading.
    FitLabelToWidth(*warning, page->getContentSize().width - 20);
    CentreAcross(*page, *warning, 400);

    // Its box ends below the heading, so a long text never runs under it.
    Label* guide = Commons::CreateLabel(Text("data_guide"), Font(), 15, {280, 260},
                                        TextHAlignment::Center, TextVAlignment::Center);
    guide->setColor({0, 0, 0});
    FitLabelToBox(*guide);
    // From y 130 the 260 high box reaches up to 390, which is 10 below the heading at 400.
    CentreAcross(*page, *guide, 130);

    CentreAcross(*page, *AnchoredSprite("zombieBig.png"), 20);

    const int games = Settings().nGameCount;
    // Newer players get longer to read: 5 s for up to 1 game, 4 s for 2 to 10 games and 3 s from
    // 11 on.
    scheduleOnce(&Intro::CreateMain, games <= 1 ? 5.0f : games > 10 ? 3.0f : 4.0f);
}

void Intro::CreateMain(float) {
    removeChildByTag(kTagLogo);

    const std::string language = Commons::GetLanguage();
    const char* title = language == "ko"   ? "tilte_Kor.png"
                        : language == "ja" ? "tilte_Jp.png"
                                           : "tilte_En.png";
    // Title, badge and menu are all tagged children of pBg; MakeStage takes them down by those
    // tags when the map opens.
    Sprite* picture = Commons::CreateSprite(title);
    CentreOn(*pBg, *picture);
    picture->setTag(kTagTitle);
    if (language == "ko") {
        Sprite* badge = AnchoredSprite("L_12old.png");
        // Top left corner, 3 in from both edges. The badge is placed by its bottom left corner, so
        // its own height comes off as well.
        badge->setPosition(3, pBg->getContentSize().height - badge->getContentSize().height - 3);
        pBg->addChild(badge, 0, kTagAgeBadge);
    }

    AdManager& ads = *AdManager::CreateInstance();
    if (HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon <= 3)
        ads.GifizShow();

    // Despite the caption key facebook_login, a tap here signs in nowhere: MakeStage replaces the
    // title menu with the stage map.
    MenuItem* start =
        Commons::CreateMenuItem("Start_Bt.png", "Start_Bt_t.png", this, &Intro::MakeStage);
    start->setAnchorPoint({0, 0});
    // Centred on the 320 wide screen: a button 100 wide starts at 160 - 50 = 110.
    start->setPosition(160 - start->getContentSize().width / 2, 132);
    Label* caption = Commons::CreateLabel(Text("facebook_login"), Font(), 25);
    FitLabelToWidth(*caption, start->getContentSize().width - 16);
    CentreOn(*start, *caption, {0, 4});

    pGameBtn =
        Commons::CreateMenuItem("gamegi_bt.png", "gamegi_bt_t.png", this, &Intro::GoGooglePlay);
    pGameBtn->setAnchorPoint({0, 0});
    pGameBtn->setPosition(160 - pGameBtn->getContentSize().width / 2, 204);

    Menu* menu = Menu::create(start, pGameBtn);
    menu->setPosition(0, 0);
    pBg->addChild(menu, 0, kTagTitleMenu);

    const GameHelperData& settings = Settings();
    if (settings.nGameCount <= 0 || Helper().bGoMap || ads.GetAdData().nKorAd != 0)
        ads.ShowPrelude();
    ads.ShowAd();

    SocialManager& social = *SocialManager::CreateInstance();
    // Starts the sign-in without a tap, but only before the first game has been counted. Unlike
    // GoGooglePlay it schedules no check, so a success here opens no menu.
    if (settings.nGameCount == 0 && !social.isSignInPlus())
        social.GooglePlusLogIn();
}

void Intro::GoGooglePlay(Ref*) {
    PlayButtonClick();
    SocialManager& social = *SocialManager::CreateInstance();
    if (social.isSignInPlus()) {
        AndroidGamePopup();
        return;
    }
    social.GooglePlusLogIn();
    // The sign-in finishes on the host's side; the menu opens once it has.
    schedule(&Intro::CheckGoogleLoginStatus, 1.0f);
}

void Intro::CheckGoogleLoginStatus(float) {
    // Still signed out: the schedule stays in place and asks again a second later, with no limit
    // on the number of tries.
    if (!SocialManager::CreateInstance()->isSignInPlus())
        return;
    // Stopped before the menu opens; otherwise the check would succeed again each second and open
    // it anew.
    unschedule(&Intro::CheckGoogleLoginStatus);
    AndroidGamePopup();
}

// --- the back key, pause and pages -------------------------------------------------------------

void Intro::keyBackClicked() {
    // Each branch returns, so one press closes one thing. The pause panel is tested first and wins
    // when a popup is open as well.
    GameHelper& helper = Helper();
    if (helper.bPauseOpen) {
        if (pStoryLayer)
            pStoryLayer->PauseRight(nullptr);
        return;
    }
    if (helper.bPopupOpen) {
        if (pStoryLayer && pStoryLayer->StoryPopupShow()) {
            pStoryLayer->IntroBack();
            // A page left with the back key lets the map run again as its
            // own button would; otherwise the cards would ignore every tap
            // until a window was opened and closed.
            GameResumeAll();
            ReleseBuyBusy();
            CloseMainBtn();
        }
        // RealStartStage raises bStarting before it opens the introduction or the event page.
        // Leaving that page with the back key calls the start off, and a flag left up would make
        // the cards ignore every later tap.
        bStarting = false;
        popups_.CloseFromBackKey();
        AudioEngine::getInstance()->playEffect(kButtonSound);
        return;
    }
    if (helper.bMenuOpen) {
        CloseMainBtn();
        // If the map is still paused once the window has closed, it is released here; the cards
        // ignore taps while bPauseAll is up.
        if (bPauseAll)
            GameResumeAll();
        return;
    }
    PauseDoing();
}

void Intro::PauseDoing() {
    ZX_LOGI("Pause Pause~2");
    if (!pStoryLayer)
        return;
    ZX_LOGI("Pause Pause~3");
    pStoryLayer->GoPause(1);
}

void Intro::CreateStory(const std::string& text, int kind) {
    if (pStoryLayer)
        pStoryLayer->CreateStory(text, kind);
}

// Looked up by tag on each call instead of being kept, because every map build removes the deck
// and makes a new one, which would leave a stored pointer dangling.
MainBtnLayer* Intro::Deck() const {
    return getChildByTag<MainBtnLayer>(kTagMainBtnLayer);
}

// Before the map is built there is no deck: no purchase to release, no
// window to close.
void Intro::ReleseBuyBusy() {
    if (MainBtnLayer* deck = Deck())
        deck->bShopBusy = false;
}

void Intro::CloseMainBtn() {
    // Goes through the handler of the window's own close button, with null in place of the sender.
    if (MainBtnLayer* deck = Deck())
        deck->TouchCloseBtn(nullptr);
}

} // namespace zx::game

/*
 * Builds two kinds of modal panel over the running scene, story pages and the pause panel, and
 * turns their buttons into requests to the parent scene. CreateStory pauses the scene, sets
 * GameHelper's bPopupOpen and lets ButtonFor pick the close action; that action runs ClosePage
 * first and then tells the parent how to go on. nPopupKind remembers the action so that GameBack
 * can repeat it without a button. The pause panel works apart from this: GoPause sets bPauseOpen
 * and stops the director, and ClosePausePanel undoes both before the parent is asked to leave or
 * quit.
 */
#include "game/scenes/StoryLayer.h"

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture2D.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "engine/scene/Director.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/app/StoreLinks.h"
#include "game/progression/HeroSkillManager.h"
#include "game/scenes/ParentScene.h"
#include "game/scenes/SystemPopups.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/ui/ModalGuard.h"

namespace zx::game {
namespace {

const Color3B kBlack{0, 0, 0};
constexpr float kPageTextSize = 15;
constexpr Size kPageTextBox{250, 100};
// Room kept free inside a button around its caption.
constexpr float kCaptionMargin = 8;

std::string Font() {
    return Commons::GetStringFromKey("font_name", "Thonburi");
}

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

GameHelperData& Settings() {
    return GameHelper::CreateInstance()->GetGameHelperData();
}

// The anchor is the lower left corner, so callers that centre such a picture subtract half its
// size themselves.
Sprite* Picture(const std::string& name) {
    Sprite* sprite = Commons::CreateSprite(name);
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

// A caption in the font of "font_name", black, centred on the button and
// raised, shrunk to the button's width.
void Caption(Node& button, const std::string& text, float size, float raise) {
    // A button 100 wide leaves 100 - 2 * 8 = 84 for the words.
    Label* label = Commons::CreateLabel(text, Font(), size);
    label->setColor(kBlack);
    FitLabelToWidth(*label, button.getContentSize().width - 2 * kCaptionMargin);
    CentreOn(button, *label, {0, raise});
}

// What a page's button says and does.
struct PageButton {
    void (StoryLayer::*action)(Ref*);
    int popupKind; // 0: nPopupKind stays as it is
    const char* caption;
};

// The tests run from special to general, and a pair that matches none gets the general close.
// "intro" 1 says NEXT and 3 says START and begins the run; "guide" 2 ends the run, "guide" 4
// starts one, and "guide" 1 falls through to PopupClose.
PageButton ButtonFor(const std::string& text, int kind) {
    if (text == "intro") {
        if (kind == 3)
            return {&StoryLayer::IntroDone, 0, "START"};
        return {&StoryLayer::IntroNext, 0, kind == 1 || kind == 2 ? "NEXT" : "OK"};
    }
    if (text == "skill")
        return kind == 1 ? PageButton{&StoryLayer::ShowCmdPopupClose, 1, "OK"}
                         : PageButton{&StoryLayer::SkillPopupClose, 2, "OK"};
    if (text == "guide" && kind == 2)
        return {&StoryLayer::GameOverClose, 4, "OK"};
    if (text == "guide" && kind == 4)
        return {&StoryLayer::IntroDone, 0, "OK"};
    return {&StoryLayer::PopupClose, 3, "OK"};
}

} // namespace

bool StoryLayer::init() {
    nIntroPage = 1;
    nPopupKind = 3;
    nPauseKind = 0;
    bStoryShow = false;
    pSoundBtn = nullptr;
    return true;
}

bool StoryLayer::OnPlayScene() const {
    return Helper().nSceneKind == 0;
}

// --- story pages -----------------------------------------------------------------------

void StoryLayer::CreateStory(const std::string& text, int kind) {
    const bool play = OnPlayScene();
    // The page's pictures are drawn in full colour even where the play scene
    // draws its own in 16 bits.
    if (play)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    // IntroNext opens the next page without resuming in between, so the scene gets this call once
    // per page and not in pairs with GameResumeAll.
    parent_.GamePauseAll();
    bStoryShow = true;
    // A page that still shows is dropped without its close action; the tag keeps a single page on
    // the layer.
    removeChildByTag(kTagPage);
    Helper().bPopupOpen = true;

    // "intro" and 2 give "story_intro2", which names both the picture file and the text key.
    const std::string name = "story_" + text + std::to_string(kind);
    Sprite* dim = Picture("Bg_Pu_Dk.png");
    // Centres the dimmer on (160, 267): one of 400 x 600 goes to (-40, -33) and overlaps the edges
    // evenly.
    dim->setPosition(160 - dim->getContentSize().width / 2, 267 - dim->getContentSize().height / 2);
    // The guard hangs on the dimmer, so removing the page by its tag removes the touch block too.
    dim->addChild(ModalGuard::create(ModalGuard::Kind::Popup));
    addChild(dim, 0, kTagPage);

    Sprite* page = Commons::CreateSprite("StoryPopupBg.png");
    CentreOn(*dim, *page);
    const Size pageSize = page->getContentSize();
    Sprite* film = Picture("StoryPopup_film.png");
    const Size filmSize = film->getContentSize();
    film->setPosition(pageSize.width / 2 - filmSize.width / 2,
                      pageSize.height - 8 - filmSize.height);
    page->addChild(film);
    Sprite* picture = Commons::CreateSprite(name + ".png");
    CentreOn(*film, *picture);
    picture->setOpacity(0);
    picture->runAction(FadeIn::create(1));

    // The end-of-run page's text hangs from the top of its box, clear of the
    // result row under it.
    const bool endOfRun = text == "guide" && kind == 2;
    Label* words = Commons::CreateLabel(Commons::GetStringFromKey(name, name), Font(),
                                        kPageTextSize, kPageTextBox, TextHAlignment::Center,
                                        endOfRun ? TextVAlignment::Top : TextVAlignment::Center);
    words->setAnchorPoint({0, 0});
    words->setColor(kPanelTextColour);
    FitLabelToBox(*words);
    words->setPosition(pageSize.width / 2 - kPageTextBox.width / 2, endOfRun ? 85 : 65);
    words->setOpacity(0);
    // The parts appear in turn: the picture from 0 to 1 s, the text from 0.8 to 1.8 s, the button
    // from 1.6 to 2.6 s.
    words->runAction(Sequence::create(DelayTime::create(0.8f), FadeIn::create(1)));
    page->addChild(words);
    if (endOfRun)
        AddResultRow(page);

    const PageButton what = ButtonFor(text, kind);
    MenuItemImage* button = Commons::CreateMenuItem("Pu_Bt.png", "Pu_Bt_t.png", this, what.action);
    button->setAnchorPoint({0, 0});
    button->setPosition(pageSize.width / 2 - button->getContentSize().width / 2, 13);
    Caption(*button, what.caption, 20, 7);
    if (what.popupKind != 0)
        nPopupKind = what.popupKind;
    Menu* menu = Menu::create(button);
    menu->setPosition(0, 0);
    menu->setOpacity(0);
    menu->runAction(Sequence::create(DelayTime::create(1.6f), FadeIn::create(1)));
    page->addChild(menu);

    // The default format is global and applies to textures made after it is set, so it must go
    // back once the last picture of the page, result row included, is loaded. A return added above
    // this point would leave the play scene loading in full colour.
    if (play)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
}

// Resuming the scene is left to the callers because they differ: IntroNext keeps it paused for the
// next page, while PopupClose lets it run.
void StoryLayer::ClosePage() {
    bStoryShow = false;
    Helper().bPopupOpen = false;
    PlayButtonClick();
    removeChildByTag(kTagPage);
}

// The page number comes from nIntroPage and not from the page on show, so the introduction has to
// be opened with the two in step. From 1 it goes to 2 and then 3, whose button calls IntroDone
// instead.
void StoryLayer::IntroNext(Ref*) {
    ClosePage();
    nIntroPage += 1;
    CreateStory("intro", nIntroPage);
}

void StoryLayer::IntroDone(Ref*) {
    ClosePage();
    parent_.GoGameSceneReal();
}

void StoryLayer::ShowCmdPopupClose(Ref*) {
    ClosePage();
    parent_.GameResumeAll();
    parent_.ReleseBuyBusy();
    if (OnPlayScene())
        parent_.ShowCommandWindow();
}

// GameResumeAll is not called here, so what CreateStory paused stays paused when this page closes.
void StoryLayer::SkillPopupClose(Ref*) {
    ClosePage();
    parent_.ReleseBuyBusy();
}

// On the play scene FirstStart is called at each close of a general page, not once per run. The
// deck's window is closed before the command window may open, since the reverse order would ask
// the deck to close the window just opened.
void StoryLayer::PopupClose(Ref*) {
    ClosePage();
    parent_.GameResumeAll();
    parent_.ReleseBuyBusy();
    parent_.CloseMainBtn();
    if (!OnPlayScene())
        return;
    parent_.FirstStart();
    if (HeroSkillManager::CreateInstance()->bSkillReady)
        parent_.ShowCommandWindow();
}

void StoryLayer::GameOverClose(Ref*) {
    ClosePage();
    // The tag is looked up among the layer's own children, so this node does not go with the page
    // and needs its own removal.
    removeChildByTag(kTagBest);
    parent_.GoBackRealMain();
}

// ClosePage is not used because it would play the click.
void StoryLayer::IntroBack() {
    bStoryShow = false;
    nIntroPage = 1;
    Helper().bPopupOpen = false;
    removeChildByTag(kTagPage);
}

// The close actions ignore their sender, so null will do. Kind 3 and any unlisted value take the
// general close.
void StoryLayer::GameBack() {
    switch (nPopupKind) {
    case 1:
        ShowCmdPopupClose(nullptr);
        break;
    case 2:
        SkillPopupClose(nullptr);
        break;
    case 4:
        GameOverClose(nullptr);
        break;
    default:
        PopupClose(nullptr);
        break;
    }
}

// --- pause panel -------------------------------------------------------------------------

void StoryLayer::GoPause(int kind) {
    // Leaving before the pixel format changes means a repeated call has nothing to restore.
    if (Helper().bPauseOpen)
        return;
    // The scene decides the pixel format and the ad preparation, while kind decides the wording
    // and what the left button does.
    const bool play = OnPlayScene();
    if (play)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    else
        AdManager::CreateInstance()->ReadyFullAd();
    removeChildByTag(kTagPause);
    nPauseKind = kind;
    Sprite* panel = Picture("tilte_Popup_Black2.png");
    panel->setPosition(0, 0);
    panel->addChild(ModalGuard::create(ModalGuard::Kind::Panel));
    addChild(panel, 0, kTagPause);
    const float pw = panel->getContentSize().width;

    // The heading: the hero and "Paused" (or "Quit the game?" on the title).
    Sprite* hero = Picture(HeroStandPicture());
    hero->setScale(0.5f);
    // Scaling does not change getContentSize, so the drawn width is worked out by hand: a picture
    // 80 wide takes 40.
    const float heroPart = hero->getContentSize().width * 0.5f;
    Label* heading =
        kind == 0 ? Commons::CreateLabel(Commons::GetStringFromKey("pause", "pause"), Font(), 20)
                  : Commons::CreateLabel(
                        Commons::GetStringFromKey("confirm_finish", "confirm_finish"), Font(), 19);
    heading->setAnchorPoint({0, 0});
    heading->setColor(kBlack);
    FitLabelToWidth(*heading, pw - 2 * kCaptionMargin - (2 + heroPart));
    const float headingWidth = heading->getContentSize().width * heading->getScaleX();
    // Hero and heading are centred as one block, rounded down to a whole coordinate. With a panel
    // of 320, a hero part of 40 and a heading of 101, 160 - 71.5 = 88.5 becomes 88, and the
    // heading starts at 126.
    const float x = std::floor(pw / 2 - (2 + heroPart + headingWidth) / 2);
    hero->setPosition(x, 394);
    heading->setPosition(x + heroPart - 2, 398);
    panel->addChild(hero);
    panel->addChild(heading);

    // Top row: the sound switch, the review link, the other titles.
    MenuItemImage* sound =
        Commons::CreateMenuItem("Sound_Bt.png", "Sound_Bt.png", this, &StoryLayer::SoundOnOff);
    MenuItemImage* review =
        Commons::CreateMenuItem("Review_Bt.png", "Review_Bt_t.png", this, &StoryLayer::GoReview);
    MenuItemImage* other =
        Commons::CreateMenuItem("Other_Bt.png", "Other_Bt_t.png", this, &StoryLayer::GoOtherGames);
    // Must be set before CoverSoundSwitch, which does nothing while the pointer is null.
    pSoundBtn = sound;
    if (Settings().bFbLike)
        CoverSoundSwitch();
    constexpr float kRowGap = 6;
    // Three buttons of 60 make a row of 192, so on a panel of 320 they start at 64, 130 and 196.
    const float rowWidth = sound->getContentSize().width + review->getContentSize().width +
                           other->getContentSize().width + 2 * kRowGap;
    float rowX = pw / 2 - rowWidth / 2;
    // The casts give the list one element type; three MenuItemImage pointers are handled here as
    // plain MenuItem.
    for (MenuItem* item : {static_cast<MenuItem*>(sound), static_cast<MenuItem*>(review),
                           static_cast<MenuItem*>(other)}) {
        item->setAnchorPoint({0, 0});
        item->setPosition(rowX, 316);
        rowX += item->getContentSize().width + kRowGap;
    }

    // Bottom row: leave (or quit) and resume.
    MenuItemImage* left = Commons::CreateMenuItem("Pu_Green_Bt.png", "Pu_Green_Bt_t.png", this,
                                                  &StoryLayer::PauseLeft);
    MenuItemImage* right = Commons::CreateMenuItem("Pu_Green_Bt.png", "Pu_Green_Bt_t.png", this,
                                                   &StoryLayer::PauseRight);
    constexpr float kPairGap = 37;
    const float pairWidth = left->getContentSize().width + kPairGap + right->getContentSize().width;
    left->setAnchorPoint({0, 0});
    right->setAnchorPoint({0, 0});
    left->setPosition(pw / 2 - pairWidth / 2, 268);
    right->setPosition(left->getPositionX() + left->getContentSize().width + kPairGap, 268);
    const char* leaveKey = kind == 0 ? "gomain" : "gamefinsh";
    Caption(*left, Commons::GetStringFromKey(leaveKey, leaveKey), 15, 2);
    Caption(*right, Commons::GetStringFromKey("resume", "resume"), 15, 2);

    Menu* menu = Menu::create(sound, review, other, left, right);
    menu->setPosition(0, 0);
    panel->addChild(menu);
    if (play)
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    Helper().bPauseOpen = true;
    Director::getInstance()->pause();
}

// The cover picture marks sound as off. The tag check stops a second cover from being stacked,
// which a single removal by tag would not clear.
void StoryLayer::CoverSoundSwitch() {
    if (!pSoundBtn || pSoundBtn->getChildByTag(kTagSoundCover))
        return;
    Sprite* cover = Commons::CreateSprite("Sound_Bt_t.png");
    cover->setTag(kTagSoundCover);
    CentreOn(*pSoundBtn, *cover);
}

// The switch goes away with the panel, so the pointer is cleared with it and later calls see null
// instead of a dead button.
void StoryLayer::ClosePausePanel() {
    removeChildByTag(kTagPause);
    pSoundBtn = nullptr;
    Helper().bPauseOpen = false;
    Director* director = Director::getInstance();
    director->startAnimation();
    director->resume();
}

void StoryLayer::PauseRight(Ref* sender) {
    if (sender)
        PlayButtonClick();
    ClosePausePanel();
}

// The director is running again before the parent is asked to leave or quit. nPauseKind outlives
// the panel, so it can still be read after the close.
void StoryLayer::PauseLeft(Ref*) {
    PlayButtonClick();
    ClosePausePanel();
    if (nPauseKind == 0)
        parent_.GoBackMain();
    else
        parent_.GoFinishClose();
}

void StoryLayer::SoundOnOff(Ref*) {
    PlayButtonClick();
    // A true result means sound is now on, so the cover comes off; false puts it on.
    if (Helper().SwitchSound()) {
        if (pSoundBtn)
            pSoundBtn->removeChildByTag(kTagSoundCover);
    } else {
        CoverSoundSwitch();
    }
}

void StoryLayer::GoReview(Ref*) {
    PlayButtonClick();
    Commons::OpenURL(StoreLinks::kGamePage);
    // Rated (or at least sent to the store): the prompt is never offered again.
    Settings().bReview = true;
}

// Like GoReview, this leaves the pause panel open and the director paused, so the player comes
// back to the same panel.
void StoryLayer::GoOtherGames(Ref*) {
    PlayButtonClick();
    Commons::OpenURL(StoreLinks::kOtherTitles);
}

void StoryLayer::onExit() {
    GameHelper& helper = Helper();
    // Another layer may already have been published in this slot by the time this one exits, so it
    // is cleared just when it still points here.
    if (helper.pStoryLayer == this)
        helper.pStoryLayer = nullptr;
    pSoundBtn = nullptr;
    OverlayLayer::onExit();
}

} // namespace zx::game

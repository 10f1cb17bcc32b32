/*
 * Builds the message, game-service, cloud and review panels and carries out what their buttons ask
 * for. An opener makes its buttons with MenuButton, has GameHelper assemble the panel, hands it to
 * Present and then sets bPopupOpen. The button handlers do their work, clear that flag and remove
 * the panel by its tag. The review prompt also pauses the parent scene while it shows, so each way
 * of closing it has to resume the scene.
 */
#include "game/scenes/SystemPopups.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/app/StoreLinks.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/ParentScene.h"
#include "game/services/GameHelper.h"
#include "game/services/HostRequests.h"
#include "game/services/SocialManager.h"

namespace zx::game {
namespace {

const Color3B kMenuCaption{10, 50, 100};
constexpr int kTagSignInCaption = 40;
// Kept free on both sides: a button 100 wide leaves 88 for its caption.
constexpr float kCaptionMargin = 6;

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

SocialManager& Social() {
    return *SocialManager::CreateInstance();
}

std::string Font() {
    return Commons::GetStringFromKey("font_name", "Thonburi");
}

std::string Text(const char* key, const char* fallback) {
    return Commons::GetStringFromKey(key, fallback);
}

// The button serves only to measure the room for the text. The label is returned without being
// attached; placing it is the caller's part.
Label* CaptionLabel(const std::string& text, float size, const Color3B& colour, Node& button) {
    Label* label = Commons::CreateLabel(text, Font(), size);
    label->setColor(colour);
    FitLabelToWidth(*label, button.getContentSize().width - 2 * kCaptionMargin);
    return label;
}

// A caption centred on the button both ways.
void CentredCaption(Node& button, const std::string& text, float size) {
    CentreOn(button, *CaptionLabel(text, size, kPanelTextColour, button));
}

// A caption of the game-service and cloud menus: centred across, at height 9.
void LowCaption(Node& button, const std::string& text) {
    Label* label = CaptionLabel(text, 12, kMenuCaption, button);
    label->setAnchorPoint({0, 0});
    // Uses the scaled width, since fitting the label to the button may have changed its scale. A
    // button of 120 and a label drawn 80 wide give 60 - 40 = 20.
    label->setPosition(button.getContentSize().width / 2 -
                           label->getContentSize().width * label->getScaleX() / 2,
                       9);
    button.addChild(label);
}

Sprite* Icon(const std::string& picture, float scale) {
    Sprite* icon = Commons::CreateSprite(picture);
    icon->setScale(scale);
    return icon;
}

} // namespace

// Weapons count from 0 and pictures from 1, so weapon 0 gives "God01_stand01.png". The sum is made
// in long long, so that adding 1 cannot overflow an int.
std::string HeroStandPicture() {
    const int weapon = HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon;
    return "God0" + std::to_string(static_cast<long long>(weapon) + 1) + "_stand01.png";
}

// Removing the tag first is what keeps a single panel per tag. The flag bPopupOpen is not touched
// here; each opener sets it after this call.
void SystemPopups::Present(Node* panel, int tag, int z) {
    host_.removeChildByTag(tag);
    const Size size = panel->getContentSize();
    // The middle of the screen is taken as (160, 267): a panel of 280 by 200 is placed at (20,
    // 167).
    panel->setPosition(160 - size.width / 2, 267 - size.height / 2);
    host_.addChild(panel, z, tag);
}

// The callback holds a plain pointer to this object, so the object must live at least as long as
// the buttons it has put on the host.
MenuItem* SystemPopups::MenuButton(const std::string& normal, const std::string& selected,
                                   void (SystemPopups::*action)(Ref*)) {
    return Commons::CreateMenuItem(normal, selected,
                                   [this, action](Ref* sender) { (this->*action)(sender); });
}

// --- the message popup ---------------------------------------------------------------------

void SystemPopups::ShowPopup(const std::string& text) {
    host_.removeChildByTag(kTagPopup);
    MenuItem* ok = MenuButton("Pink_Btn.png", "Pink_Btn_t.png", &SystemPopups::PopupClose);
    CentredCaption(*ok, "OK", 20);
    // The text is passed as its own fallback, which is how a message that is no key appears
    // unchanged.
    Sprite* panel =
        Helper().GetPopUp1BtnSprite(Icon(HeroStandPicture(), 0.5f), Text("notice", "notice"),
                                    Commons::GetStringFromKey(text, text), ok);
    Present(panel, kTagPopup, kZPopup);
    Helper().bPopupOpen = true;
}

// The pressed button belongs to the panel, so the panel is removed last and nothing here uses it
// afterwards.
void SystemPopups::PopupClose(Ref*) {
    Helper().bPopupOpen = false;
    PlayButtonClick();
    host_.removeChildByTag(kTagPopup);
}

// --- the game-service menu ------------------------------------------------------------------

MenuItem* SystemPopups::SignInButton(float captionSize) {
    // Shared by the game-service and cloud menus, which differ only in caption size. The caption
    // is chosen once, when the menu is built; it needs no refresh, because pressing the button
    // closes the menu.
    MenuItem* button =
        MenuButton("android_login.png", "android_login_t.png", &SystemPopups::GoGoogleLogInOut);
    Label* label =
        Commons::CreateLabel(Social().isSignInPlus() ? "Log Out" : "Sign In", Font(), captionSize);
    label->setTag(kTagSignInCaption);
    CentreOn(*button, *label, {16, 0});
    return button;
}

void SystemPopups::AndroidGamePopup() {
    // The title opens no menu over a popup; the play scene's replaces it.
    if (title_ && Helper().bPopupOpen)
        return;
    MenuItem* achievements = MenuButton("Android_Achieve_btn.png", "Android_Achieve_btn_t.png",
                                        &SystemPopups::GoAchieve);
    LowCaption(*achievements, Text("achievement", "Achievement"));
    MenuItem* rank =
        MenuButton("Android_Rank_btn.png", "Android_Rank_btn_t.png", &SystemPopups::GoRank);
    LowCaption(*rank, Text("leaderboard", "Leaderboard"));
    MenuItem* close = MenuButton("Popup_X.png", "Popup_X_t.png", &SystemPopups::AndroidGameClose);
    // The text of the panel is empty: the two large buttons, the closing cross and the sign-in
    // button are its whole content.
    Sprite* panel = Helper().GetPopUp2BtnSprite(Icon("google_play.png", 0.5f), "Google Play Game",
                                                "", achievements, rank, close, SignInButton(14));
    Present(panel, kTagPopup, kZPopup);
    Helper().bPopupOpen = true;
}

// Common end of the game-service menu's handlers, also used by the cloud menu's cross and sign-in
// button. It works for both because both panels carry kTagPopup.
void SystemPopups::CloseMenu() {
    Helper().bPopupOpen = false;
    PlayButtonClick();
    host_.removeChildByTag(kTagPopup);
}

void SystemPopups::GoAchieve(Ref*) {
    Social().ShowAchievements();
    CloseMenu();
}

// What is ranked is the coin balance at this moment, not the score of a run. It is sent before the
// leaderboard is opened.
void SystemPopups::GoRank(Ref*) {
    Social().RecordScore(
        Commons::DoubleToString(MoneyManager::CreateInstance()->GetMoneyData().nCoin), "G");
    Social().ShowLeaderboard();
    CloseMenu();
}

// The state is asked again at the press and not read from the caption, so a sign-in that changed
// while the menu was open still leads to the right action.
void SystemPopups::GoGoogleLogInOut(Ref*) {
    if (Social().isSignInPlus())
        Social().GooglePlusLogOut();
    else
        Social().GooglePlusLogIn();
    CloseMenu();
}

void SystemPopups::AndroidGameClose(Ref*) {
    CloseMenu();
}

// --- the title's cloud menu ------------------------------------------------------------------

void SystemPopups::CloudPopup() {
    // Unlike AndroidGamePopup this gives way to an open popup whatever the scene, so it does not
    // replace a message.
    if (Helper().bPopupOpen)
        return;
    MenuItem* up = MenuButton("Android_cloud_up_btn.png", "Android_cloud_up_btn_t.png",
                              &SystemPopups::GoSaveCloud);
    LowCaption(*up, Text("save_cloud", "save_cloud"));
    MenuItem* down = MenuButton("Android_cloud_down_btn.png", "Android_cloud_down_btn_t.png",
                                &SystemPopups::GoLoadCloud);
    LowCaption(*down, Text("load_cloud", "load_cloud"));
    MenuItem* close = MenuButton("Popup_X.png", "Popup_X_t.png", &SystemPopups::AndroidGameClose);
    Sprite* panel = Helper().GetPopUp2BtnSprite(Icon("Cloud_icon.png", 1), "Cloud Save", "", up,
                                                down, close, SignInButton(10));
    Present(panel, kTagPopup, kZPopup);
    Helper().bPopupOpen = true;
}

void SystemPopups::GoSaveCloud(Ref*) {
    FinishCloudMenu(&SocialManager::SaveDataForCloud);
}

void SystemPopups::GoLoadCloud(Ref*) {
    // The copy is applied later by the heartbeat's poll, which starts the
    // title again.
    FinishCloudMenu(&SocialManager::LoadDataForCloud);
}

// Takes the request as a member pointer so that saving and loading share one way out. The click is
// skipped when the sound is off, which a set bFbLike stands for.
void SystemPopups::FinishCloudMenu(void (SocialManager::*request)()) {
    if (!Helper().GetGameHelperData().bFbLike)
        PlayButtonClick();
    (Social().*request)();
    host_.removeChildByTag(kTagPopup);
    host_.removeChildByTag(kTagPopupExtra);
    Helper().bPopupOpen = false;
}

// --- the title's review prompt and quitting -------------------------------------------------

void SystemPopups::ReviewPopup() {
    // Paired with GameResumeAll in FinishReview and CloseFromBackKey. A new way to close the
    // prompt needs the same call, or the scene stays paused.
    parent_.GamePauseAll();
    AudioEngine::getInstance()->playEffect("area_pass.mp3");
    MenuItem* ok = MenuButton("Pink_Btn.png", "Pink_Btn_t.png", &SystemPopups::GoReview);
    ok->setTag(1);
    CentredCaption(*ok, "OK", 17);
    MenuItem* cancel = MenuButton("Yellow_Btn.png", "Yellow_Btn_t.png", &SystemPopups::ReviewClose);
    CentredCaption(*cancel, "Cancel", 17);
    Sprite* panel =
        Helper().GetPopUp2BtnSprite2(Icon(HeroStandPicture(), 0.5f), Text("notice", "notice"),
                                     Text("review", "review"), ok, cancel);
    // With a tag of its own the prompt survives ShowPopup, which removes only kTagPopup, and its
    // lower z lets a message appear above it.
    Present(panel, kTagReview, kZReview);
    // It slides in from below the screen.
    const Point centre = panel->getPosition();
    // Present has already set the resting place, so it is read first and used as the target of the
    // slide. Moving the panel before Present would have no effect, as Present sets the position
    // itself.
    panel->setPosition(centre.x, -580);
    panel->runAction(EaseIn::create(MoveTo::create(0.3f, centre), 2));
    Helper().bPopupOpen = true;
    bReviewPopup = true;
}

// Common end of both answers, which differ only in how the click is played. The scene resumes
// last, when the panel is gone, so play does not go on beneath it.
void SystemPopups::FinishReview(bool fullVolumeClick) {
    GameHelper& helper = Helper();
    helper.bReviewShown = false;
    // Answered either way: the prompt is never offered again.
    helper.GetGameHelperData().bReview = true;
    helper.bPopupOpen = false;
    if (fullVolumeClick)
        PlayButtonClick();
    else
        AudioEngine::getInstance()->playEffect(kButtonSound);
    host_.removeChildByTag(kTagReview);
    bReviewPopup = false;
    parent_.GameResumeAll();
}

// The store page is requested first; the prompt then closes as for any other answer.
void SystemPopups::GoReview(Ref*) {
    Commons::OpenURL(StoreLinks::kGamePage);
    FinishReview(true);
}

void SystemPopups::ReviewClose(Ref*) {
    FinishReview(false);
}

// Only tells the host; nothing is torn down here.
void SystemPopups::GoFinishClose(Ref*) {
    TellHost("GoFinishClose");
}

// One press closes at most one panel, and the review prompt goes before a panel with kTagPopup.
// The prompt's branch repeats the bookkeeping of FinishReview without a sound, so a change to one
// must be carried over to the other.
bool SystemPopups::CloseFromBackKey() {
    // Both the flag and the panel are required, so a flag left set without a panel does not
    // swallow the key.
    if (bReviewPopup && host_.getChildByTag(kTagReview)) {
        GameHelper& helper = Helper();
        helper.bReviewShown = false;
        helper.GetGameHelperData().bReview = true;
        host_.removeChildByTag(kTagReview);
        bReviewPopup = false;
        // Closing the prompt must also let the map run again, as its buttons do.
        parent_.GameResumeAll();
        return true;
    }
    if (host_.getChildByTag(kTagPopup)) {
        host_.removeChildByTag(kTagPopup);
        return true;
    }
    return false;
}

} // namespace zx::game

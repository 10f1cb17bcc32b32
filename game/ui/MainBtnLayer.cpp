/*
 * Builds the main controls, keeps their alert badges current and supplies the frame in which the
 * row's windows open and close. init builds the deck, and timers then refresh it once a second. A
 * window's open operation gets its framed background from OpenWindow and hands it, with the rows,
 * to ShowWindow; TouchCloseBtn slides it out and ObjctMoveFinished cleans up. bWindowOpen,
 * closing_ and bShopBusy decide what is accepted in between. The scene is paused on opening, and a
 * close made by a button resumes it as the slide begins, not when it ends.
 */
#include "game/ui/MainBtnLayer.h"

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "engine/scene/Director.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/records/HeroSkillItem.h"
#include "game/records/HeroWeaponItem.h"
#include "game/records/InvestItem.h"
#include "game/scenes/ParentScene.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "game/ui/ScrollLayer.h"

namespace zx::game {
namespace {

constexpr float kScreenWidth = 320;
constexpr float kScreenHeight = 534;
// This y is inside the row's menu, which itself stands at -28, so the main buttons end up at 62 -
// 28 = 34 on the layer.
constexpr float kMainRowY = 62;
constexpr float kMainGap = 5.5f;
// Rooms kept free inside a button around its caption.
constexpr float kCaptionMargin = 2;
// Slide durations are in seconds. bWindowOpen stays set while a window slides out, so for those
// 0.7 s OpenWindow refuses another one.
constexpr float kSlideIn = 0.8f;
constexpr float kSlideOut = 0.7f;
constexpr float kSlideRate = 2;

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

double Coins() {
    return MoneyManager::CreateInstance()->GetMoneyData().nCoin;
}

// Whether one item of a catalogue is the next for sale at a price the
// balance reaches.
template <typename Item, typename Status>
bool NextAffordable(Array* list, Status status, double coins) {
    if (!list)
        return false;
    for (const RefPtr<Ref>& object : *list) {
        // The cast skips entries of another type, and an item counts only while its status is 1.
        // With 500 coins, an item at 400 with status 1 ends the search with true; the same item
        // with another status is passed over.
        const auto* item = dynamic_cast<const Item*>(object.get());
        if (item && status(item->nId) == 1 && item->dPrice <= coins)
            return true;
    }
    return false;
}

// The system buttons' tops stand 26 below the top edge (23 higher on the
// title, whose counters are at the left). In a run the key counter stands
// under them, its top 5 below the edge: the buttons go down just enough to
// keep 2 clear of it, so its count is never under the share button.
float RunCounterClearance() {
    // For a counter 30 high the bottom is at 534 - 5 - 30 = 499 and the buttons' tops would be at
    // 534 - 26 = 508, so the result is 499 - 2 - 508 = -11. A counter 19 high or less gives zero
    // or more, which min turns into no shift.
    const float counterBottom =
        kScreenHeight - 5 - Commons::CreateSprite("Wt_Key_Bar.png")->getContentSize().height;
    return std::min(0.0f, counterBottom - 2 - (kScreenHeight - 26));
}

} // namespace

bool MainBtnLayer::init() {
    bWindowOpen = false;
    CreateMainBtnDeck();
    return true;
}

// A window that goes away with the layer never reaches its close handler, so the shared bMenuOpen
// has to be cleared here or it would stay set for the next scene. Once a slide-out has started,
// TouchCloseBtn has dealt with the flag itself.
void MainBtnLayer::onExit() {
    if (bWindowOpen && !closing_)
        Helper().bMenuOpen = false;
    OverlayLayer::onExit();
}

bool MainBtnLayer::OnTitle() const {
    return Helper().nSceneKind == 1;
}

// --- the deck ---------------------------------------------------------------------------------

MenuItem* MainBtnLayer::MainButton(float x, const std::string& normal, const std::string& pressed,
                                   const std::string& captionKey, Open tap, float captionSize,
                                   float captionY) {
    // The anchor is the lower left corner, so x is the button's left edge and the deck can line
    // the buttons up by adding widths.
    MenuItem* button = Commons::CreateMenuItem(normal, pressed, this, tap);
    button->setAnchorPoint({0, 0});
    button->setScale(1);
    button->setPosition(x, kMainRowY);
    Label* caption = Commons::CreateLabel(Text(captionKey), Font(), captionSize);
    caption->setAnchorPoint({0, 0});
    // The label's content size is unscaled, hence the multiplication by scale before centring. On
    // a button 58 wide the caption has 58 - 2 * 2 = 54 to fill; one that fills it starts at 29 -
    // 27 = 2.
    const float width = button->getContentSize().width;
    const float scale = FitLabelToWidth(*caption, width - 2 * kCaptionMargin);
    caption->setPosition(width / 2 - caption->getContentSize().width * scale / 2, captionY);
    button->addChild(caption, 1);
    return button;
}

void MainBtnLayer::CreateMainBtnDeck() {
    bShopBusy = false;
    bChestOpened = false;
    // The new buttons carry no badges yet, and these flags must agree with that: UpdateBadge adds
    // a badge only when its flag is false.
    bWeaponAlert = bSkillAlert = bInvestAlert = bTreasureAlert = false;
    const bool title = OnTitle();

    float x = kMainGap;
    // MainButton(x, ...) is evaluated as the argument, before this body moves x on, so each button
    // is placed at the old x. With a first button 57 wide, the second starts at 5.5 + 57 + 5.5 =
    // 68.
    const auto next = [&x](MenuItem* button) {
        x += button->getContentSize().width + kMainGap;
        return button;
    };
    pWeaponBtn = next(MainButton(x, "Main_Btn_weapon.png", "Main_Btn_t_weapon.png", "weapon",
                                 &MainBtnLayer::TouchWeaPonBtn));
    pSkillBtn = next(MainButton(x, "Main_Btn_magic.png", "Main_Btn_t_magic.png", "skill",
                                &MainBtnLayer::TouchSkillBtn));
    // In a run the centre button casts skills; its caption makes room for the gauge.
    pCenterBtn = next(title ? MainButton(x, "Main_Sb_Bt_Red.png", "Main_Sb_Bt_t_Red.png",
                                         "zombie_bible", &MainBtnLayer::ZombieBible)
                            : MainButton(x, "Main_Sb_Bt_Red.png", "Main_Sb_Bt_t_Red.png",
                                         "judgment", &MainBtnLayer::TryRunSkill, 10, 16));
    pInvestBtn = next(MainButton(x, "Main_Btn_invest.png", "Main_Btn_t_invest.png", "investment",
                                 &MainBtnLayer::TouchInvestBtn));
    pTreasureBtn = next(MainButton(x, "Main_Btn_tresure.png", "Main_Btn_t_tresure.png", "treasure",
                                   &MainBtnLayer::TouchTreasureBtn));
    if (title) {
        Sprite* count = Commons::CreateSprite("zombie_Count.png");
        CentreOn(*pCenterBtn, *count, {0, 15});
    } else {
        CreateSkillGauge();
    }
    schedule(&MainBtnLayer::CheckTimer, 1.0f);

    Menu* row = Menu::create(pWeaponBtn, pSkillBtn, pCenterBtn, pInvestBtn, pTreasureBtn);
    row->setPosition(0, -28);
    addChild(row, 0, kTagMainRow);

    // The offset h is added to the y of the pause, share, rank and cloud buttons, so they move up
    // or down together.
    const float h = title ? 23 : RunCounterClearance();
    Menu* system = Menu::create();
    system->setPosition(0, 0);
    // Scaling happens about the lower left corner, so callers that align a scaled item to the
    // right must multiply its width by the same scale.
    const auto place = [system](MenuItem* item, float scale, float px, float py) {
        item->setAnchorPoint({0, 0});
        item->setScale(scale);
        item->setPosition(px, py);
        system->addChild(item);
        return item;
    };
    MenuItem* pause =
        Commons::CreateMenuItem("Pause_bt.png", "Pause_bt_t.png", this, &MainBtnLayer::GoPause);
    const Size pauseSize = pause->getContentSize();
    place(pause, 1, kScreenWidth - pauseSize.width, kScreenHeight - pauseSize.height - 26 + h);
    MenuItem* share =
        Commons::CreateMenuItem("Share.png", "Share_t.png", this, &MainBtnLayer::TouchShareBtn);
    share->setTag(kTagShare);
    // The extra 2 lets the share picture reach 2 units into the pause button's left edge.
    place(share, 1, pause->getPositionX() - share->getContentSize().width + 2,
          kScreenHeight - share->getContentSize().height - 26 + h);
    MenuItem* rank = Commons::CreateMenuItem("gamegi_bt.png", "gamegi_bt_t.png", this,
                                             &MainBtnLayer::TouchRankBtn);
    // With a picture 50 wide, x is 320 - 50 * 0.8 - 3 = 277, which leaves 3 units free at the
    // right edge.
    place(rank, 0.8f, kScreenWidth - rank->getContentSize().width * 0.8f - 3,
          kScreenHeight - 2 * pauseSize.height - 11 + h);
    if (title) {
        place(Commons::CreateMenuItem("Free_Gold.png", "Free_Gold_t.png", this,
                                      &MainBtnLayer::ShowOfferWall),
              1, 5, 420);
        place(Commons::CreateMenuItem("Cloud_Bt.png", "Cloud_Bt_t.png", this,
                                      &MainBtnLayer::TouchCloudBtn),
              0.9f, pause->getPositionX(), kScreenHeight - 3 * pauseSize.height - 23 + h);
    }
    addChild(system);
    schedule(&MainBtnLayer::CheckAlert, 1.0f);
}

// Acts only when wanted differs from shown, so the call each second neither stacks badges nor
// restarts the blinking. shown is the caller's flag, passed by reference, and must change together
// with the child tagged kTagBadge.
void MainBtnLayer::UpdateBadge(MenuItem* button, bool& shown, bool wanted) {
    if (!button)
        return;
    if (wanted && !shown) {
        Sprite* badge = Commons::CreateSprite("Noti_icon.png");
        const Size size = button->getContentSize();
        const Size badgeSize = badge->getContentSize();
        badge->setAnchorPoint({0, 0});
        badge->setScale(0.8f);
        // The scaled badge sits 2.2 in from the button's right edge and 13 below its top.
        badge->setPosition(size.width - badgeSize.width * 0.8f - 2.2f,
                           size.height - badgeSize.height * 0.8f - 13);
        Blink(*badge);
        button->addChild(badge, 2, kTagBadge);
        shown = true;
    } else if (!wanted && shown) {
        button->removeChildByTag(kTagBadge);
        shown = false;
    }
}

void MainBtnLayer::CheckAlert(float) {
    const double coins = Coins();
    const HeroWeaponManager& weapons = *HeroWeaponManager::CreateInstance();
    const HeroSkillManager& skills = *HeroSkillManager::CreateInstance();
    const InvestManager& invest = *InvestManager::CreateInstance();
    EnergyManager& energy = *EnergyManager::CreateInstance();

    UpdateBadge(pWeaponBtn, bWeaponAlert,
                NextAffordable<HeroWeaponItem>(
                    weapons.GetHeroWeaponList(),
                    [&weapons](int id) { return weapons.GetWeaponStatus(id); }, coins));
    // In a run a nearly empty purse points at the skill window, where the
    // first skill shows how to earn more.
    UpdateBadge(pSkillBtn, bSkillAlert,
                NextAffordable<HeroSkillItem>(
                    skills.GetHeroSkillList(),
                    [&skills](int id) { return skills.GetSkillStatus(id); }, coins) ||
                    (!OnTitle() && coins <= 10));
    UpdateBadge(pInvestBtn, bInvestAlert,
                NextAffordable<InvestItem>(
                    invest.GetInvestList(),
                    [&invest](int id) { return invest.GetInvestStatus(id); }, coins));
    // "MAX" is compared as text, so this badge depends on the exact string GetRemainTime returns.
    // The second condition holds from 900 billion coins on, for as long as bRich3 is unset.
    UpdateBadge(pTreasureBtn, bTreasureAlert,
                energy.GetRemainTime() == "MAX" ||
                    (coins >= kHardCorePrice && !energy.GetEnergyData().bRich3));
}

// Reaches the five main buttons alone. The system buttons sit in a separate, untagged menu and
// stay tappable under an open window, so handlers such as ShowOfferWall and TouchCloudBtn make
// their own checks.
void MainBtnLayer::SetMainRowEnabled(bool enabled) {
    if (auto* row = getChildByTag<Menu>(kTagMainRow))
        row->setEnabled(enabled);
}

// --- the window frame -------------------------------------------------------------------------

Sprite* MainBtnLayer::OpenWindow(Ref* sender, const std::string& background,
                                 const std::string& titleKey, const std::string& guideKey,
                                 bool runEndedCheck, bool screenshot) {
    const bool title = OnTitle();
    // Tested before bWindowOpen and before anything is paused or flagged, so a refused call leaves
    // the layer's state as it was. Callers must handle the null result of both refusals.
    if (runEndedCheck && !title && scene_.IsGameOver()) {
        scene_.ShowPopup("heal_mode");
        return nullptr;
    }
    if (bWindowOpen)
        return nullptr;
    // ObjctMoveFinished calls MakeJwery as the counterpart when the window is gone.
    if (!title)
        scene_.HideJwery();
    scene_.GamePauseAll();
    Helper().bMenuOpen = true;
    // Requested before the background is added to the layer, so that the window is not yet part of
    // the scene being captured.
    if (screenshot)
        SocialManager::CreateInstance()->ScreenCapture();
    bWindowOpen = true;
    // A new window starts with live rows, whatever an earlier close left behind.
    closing_ = false;
    SetMainRowEnabled(false);
    PlayButtonClick();

    Sprite* window = Commons::CreateSprite(background);
    window->setAnchorPoint({0, 0});
    const Size size = window->getContentSize();
    // A button's window starts one full height below its place, and ShowWindow moves it up by that
    // height. A rebuild passes null and gets the window in its final place at once.
    window->setPosition(0, sender ? -size.height : 0);
    addChild(window, 1, kTagWindow);

    const auto heading = [&](const std::string& key, float fontSize, float topGap) {
        Label* label = Commons::CreateLabel(Text(key), Font(), fontSize);
        label->setAnchorPoint({0, 0});
        // Leaves 40 free on both sides, which keeps a centred title away from the close button at
        // the right: a background 320 wide gives the text 240.
        const float scale = FitLabelToWidth(*label, size.width - 2 * 40);
        label->setPosition(size.width / 2 - label->getContentSize().width * scale / 2,
                           size.height - label->getContentSize().height * scale - topGap);
        window->addChild(label, 1);
    };
    heading(titleKey, 25, 5);
    if (!guideKey.empty())
        heading(guideKey, 16, 40);

    MenuItem* close = Commons::CreateMenuItem("Close_btn.png", "Close_btn_t.png", this,
                                              &MainBtnLayer::TouchCloseBtn);
    close->setAnchorPoint({0, 0});
    close->setPosition(size.width - close->getContentSize().width - 2,
                       size.height - close->getContentSize().height - 2);
    Menu* closeMenu = Menu::create(close);
    closeMenu->setPosition(0, 0);
    window->addChild(closeMenu, 2, kTagCloseMenu);
    return window;
}

void MainBtnLayer::ShowWindow(Sprite& window, Node& rows, Ref* sender) {
    ScrollLayer* list = ScrollLayer::create();
    if (list) {
        list->setAnchorPoint({0, 0});
        list->setPosition(0, 0);
        // The rows are stacked from the bottom, so the starting offset must bring their upper end
        // to the top of the view. Rows 700 high in the 400 view start at 400 - 700 = -300; rows
        // 300 high start at 100.
        const float contentHeight = rows.getContentSize().height;
        list->CreateScroll({0, kListY}, kListView, &rows, rows.getContentSize(),
                           ScrollViewDirection::Vertical, {0, kListView.height - contentHeight});
        window.addChild(list);
    }
    if (sender) {
        window.runAction(EaseIn::create(
            MoveBy::create(kSlideIn, {0, window.getContentSize().height}), kSlideRate));
    }
}

// bWindowOpen must be cleared before the open operation runs, or OpenWindow would refuse it. The
// null sender makes the new window appear without a slide, so the change looks as if it happened
// in place.
void MainBtnLayer::RebuildWindow(Open open) {
    removeChildByTag(kTagWindow);
    bWindowOpen = false;
    (this->*open)(nullptr);
}

bool MainBtnLayer::RowsLive() const {
    return !bShopBusy && !closing_;
}

// Works in two ways: closing_ makes RowsLive false for handlers that ask it, and disabling the
// items stops them from taking taps. The flag holds until ObjctMoveFinished or the next OpenWindow
// resets it.
void MainBtnLayer::MakeRowsInert(Node& window) {
    closing_ = true;
    // Every button of the window: its rows, the chest button, the close button.
    std::vector<Node*> pending{&window};
    // Walks the whole tree with an explicit stack, since buttons sit at various depths under the
    // background, inside rows and menus.
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (auto* item = dynamic_cast<MenuItem*>(node))
            item->setEnabled(false);
        for (const RefPtr<Node>& child : node->getChildren())
            pending.push_back(child.get());
    }
}

void MainBtnLayer::ResumeScene() {
    scene_.GameResumeAll();
}

// While a story page holds bShopBusy, nothing at all happens here, not even the resume. Otherwise
// the lines after the slide run even if no window exists or one is already sliding out, while
// !closing_ keeps a second slide from starting.
void MainBtnLayer::TouchCloseBtn(Ref* sender) {
    if (bShopBusy)
        return;
    if (Node* window = getChildByTag(kTagWindow); window && !closing_) {
        MakeRowsInert(*window);
        // Ends a slide-in that is still running, so two moves do not pull at the window together.
        // A window 480 high stopped at -200 goes to -680, still fully out of view.
        window->stopAllActions();
        window->runAction(Sequence::create(
            EaseIn::create(MoveBy::create(kSlideOut, {0, -window->getContentSize().height}),
                           kSlideRate),
            CallFuncN::create([this](Node* node) { ObjctMoveFinished(node); })));
    }
    // These take effect as the slide starts; bWindowOpen and the disabled main row wait for
    // ObjctMoveFinished.
    bChestOpened = false;
    Helper().bMenuOpen = false;
    if (sender)
        ResumeScene();
}

void MainBtnLayer::ObjctMoveFinished(Node* node) {
    // The node stays alive until the end of the frame, so the action that
    // called this may finish.
    removeChild(node, true);
    bWindowOpen = false;
    closing_ = false;
    // These three nodes belong to the removed window. CheckTimer goes on being called every
    // second, so the pointers must not outlive it.
    pChestOpenMenu = nullptr;
    pChestWaitSprite = nullptr;
    pChestTimeLabel = nullptr;
    SetMainRowEnabled(true);
    if (!OnTitle())
        scene_.MakeJwery();
}

// Runs the same cleanup as the sliding close, but within the call, so on return a new window can
// be opened. It also cuts short a slide-out in progress, because the window is removed together
// with its action.
void MainBtnLayer::TouchCloseBtn2(Ref* sender) {
    if (bShopBusy)
        return;
    if (Node* window = getChildByTag(kTagWindow))
        ObjctMoveFinished2(window);
    bChestOpened = false;
    Helper().bMenuOpen = false;
    if (sender)
        ResumeScene();
}

void MainBtnLayer::ObjctMoveFinished2(Node* node) {
    ObjctMoveFinished(node);
}

// --- the system buttons -----------------------------------------------------------------------

void MainBtnLayer::GoPause(Ref*) {
    PlayButtonClick();
    // On the title this asks the scene for PauseDoing; in a run it opens the pause through
    // OpenPause.
    if (OnTitle())
        scene_.PauseDoing();
    else
        scene_.OpenPause();
}

void MainBtnLayer::TouchRankBtn(Ref*) {
    scene_.AndroidGamePopup();
}

void MainBtnLayer::TouchShareBtn(Ref* sender) {
    PlayButtonClick();
    SocialManager& social = *SocialManager::CreateInstance();
    // A null sender, or one that is not a node, counts as an ordinary share and takes a new
    // screenshot.
    const auto* node = dynamic_cast<const Node*>(sender);
    if (!node || node->getTag() != kTagInvite)
        social.ScreenCapture();
    // The text comes from the host: its conversions are checked before use.
    const std::string message = Commons::FormatLocalized(
        "post_desc", "I have gathered %.0f coins defending the last house in Zumbrelix!",
        {Coins()});
    const std::string text = message + " " + kShareHashtag + " \n" + Commons::GetDownLink();
    Commons::LogEvent("SHARE_SHOWOFF", "-");
    social.ShareSNS(text);
}

void MainBtnLayer::ShowOfferWall(Ref*) {
    if (bShopBusy)
        return;
    PlayButtonClick();
    AdManager& ads = *AdManager::CreateInstance();
    // Both result fields are reset before the wall is shown, so a result left from an earlier one
    // cannot be mistaken for this one's.
    ads.bOfferResult = false;
    ads.strOfferResult = "nothing_data";
    ads.showTapJoy();
}

void MainBtnLayer::TouchCloudBtn(Ref*) {
    GameHelper& helper = Helper();
    // An open window makes the tap silent, whereas a popup or a run is tested after the click
    // sound, so there the tap is heard but does nothing more.
    if (helper.bMenuOpen)
        return;
    PlayButtonClick();
    if (helper.bPopupOpen || !OnTitle())
        return;
    if (SocialManager::CreateInstance()->isSignInPlus())
        scene_.CloudPopup();
    else
        scene_.GoGoogleLogInOut();
}

} // namespace zx::game

// The treasure window, the deck's general shop: the hard-core mode, free
// coins, the energy chest, the two angels of a run and the rewarded videos.

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "game/app/ButtonSound.h"
#include "game/app/Commons.h"
#include "game/app/Layout.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/ParentScene.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "game/ui/MainBtnLayer.h"

namespace zx::game {
namespace {

constexpr int kHardCoreOn = 5000; // nCash while the mode is on
constexpr int kHardCoreButtonTag = 4;
constexpr int kVideosPerDay = 5;
const Color3B kUseInGameColour{8, 65, 135};

MoneyData& Wallet() {
    return MoneyManager::CreateInstance()->GetMoneyData();
}

GameHelperData& Settings() {
    return GameHelper::CreateInstance()->GetGameHelperData();
}

// The count is kept in nEmailInvite and handed out by reference, so callers write straight into
// the social data. 0 to 4 leave videos to watch, 5 means the limit was just reached and 6 that the
// player has been told.
int& VideosToday() {
    return SocialManager::CreateInstance()->GetSocialData().nEmailInvite;
}

// Holds for nodes anchored at their left edge: x 10 with a 60 wide picture at scale 0.45 gives 37.
float Right(const Node& node) {
    return node.getPositionX() + node.getContentSize().width * node.getScaleX();
}

// Assumes a bottom-left anchor on the label, and must run again whenever the text changes its
// width.
void CentreText(Node& plate, Label& label) {
    const Size outer = plate.getContentSize();
    const Size inner = label.getContentSize();
    label.setPosition(outer.width / 2 - inner.width * label.getScaleX() / 2,
                      outer.height / 2 - inner.height * label.getScaleY() / 2);
}

} // namespace

// A fifth to a seventh of the balance: 70,000 coins give 14,000 with divisor 5 and 10,000 with 7.
// A balance of 0 or below gives 100. A share above 1,000,000 is replaced, not added to: 10,000,000
// coins make at least 1,428,571, and the result is 1,000,000 plus a random part of up to 900,000.
double MainBtnLayer::TreasureAmount(double coins) {
    const int divisor = Commons::GetRandom(false, 3) + 4; // 5, 6 or 7
    double amount = coins / divisor;
    if (amount < 0)
        amount = coins * 0.25;
    if (amount <= 0)
        amount = 100;
    if (amount > 1'000'000)
        amount = 1'000'000 + Commons::GetRandom(false, 900'000);
    return amount;
}

// --- rows ---------------------------------------------------------------------------------------

void MainBtnLayer::HardCoreRow(Node& rows) {
    Sprite* row = AddRow(rows);
    Sprite* picture = RowPicture(*row, "story_end1.png", 10, 0.45f);
    // Until the mode is bought the row carries a price and TouchJweryBtn; afterwards it carries
    // the switch, so the window must be rebuilt after the purchase.
    if (!Settings().bBuyHardcore) {
        Node* buy = RowButton(*row, "buy_btn.png", "buy_btn_t.png", &MainBtnLayer::TouchJweryBtn,
                              kRowEndInset, kHardCoreButtonTag);
        PriceCaption(*buy, kHardCorePrice, 30, 11);
        PriceBadge(*buy, kHardCorePrice);
        const float x = Right(*picture) + 4;
        RowText(*row, "???????????", 15, x, buy->getPositionX() - x - kGapBeforeButton);
        return;
    }
    Node* toggle = RowButton(*row, "treasure_btn.png", "treasure_btn_t.png",
                             &MainBtnLayer::ToggleHardCore, kRowEndInset);
    // The caption is fixed when the row is built, which is why ToggleHardCore rebuilds the window
    // after changing nCash.
    ButtonCaption(*toggle, Text(Wallet().nCash == kHardCoreOn ? "hardcord_no" : "hardcord_yes"),
                  13);
    const float x = Right(*picture) + 10;
    Label* name = RowText(*row, Commons::GetStringFromKey("jwery4", "jwery4"), 15, x,
                          toggle->getPositionX() - x - kGapBeforeButton);
    name->setPositionY(name->getPositionY() + 2);
    Bob(*name, -4, 1.0f);
}

// Builds both states of the chest at once, the button and the waiting plate, and stores pointers
// to them so that CheckTimer can switch between them without a rebuild.
void MainBtnLayer::ChestRow(Node& rows) {
    Sprite* row = AddRow(rows);
    Sprite* chest = RowPicture(*row, "treasure_01.png", 10);
    Animated(*chest, {"treasure_01.png", "treasure_02.png"}, 0.4f);

    // The open-chest button stands alone in its holder, which the countdown
    // shows and hides; the grey plate with the time stands in its place.
    Node* holder = Node::create();
    // The holder gets the row's size and stays at the row's origin, so the button sits where it
    // would in the row itself and its position can be reused for the plate.
    holder->setContentSize(row->getContentSize());
    row->addChild(holder, 2, kTagChestMenu);
    Node* open = RowButton(*holder, "treasure_btn.png", "treasure_btn_t.png",
                           &MainBtnLayer::OpenTreasure, kRowEndInset);
    ButtonCaption(*open, Text("tresure_open"), 14);
    Sprite* badge = Commons::CreateSprite("Noti_icon.png");
    const Size badgeSize = badge->getContentSize();
    AddBadge(*open, {open->getContentSize().width - badgeSize.width - 5,
                     open->getContentSize().height / 2 - badgeSize.height / 2});

    Sprite* plate = Commons::CreateSprite("treasure_btn_t.png");
    plate->setAnchorPoint({0, 0});
    plate->setPosition(open->getPosition());
    row->addChild(plate, 2);
    Label* time =
        Commons::CreateLabel(EnergyManager::CreateInstance()->GetRemainTime(), Font(), 14);
    time->setAnchorPoint({0, 0});
    time->setColor({0, 0, 0});
    CentreText(*plate, *time);
    plate->addChild(time, 1);

    const float x = Right(*chest) + 10;
    RowText(*row, Text("treasure"), 14, x, open->getPositionX() - x - kGapBeforeButton);

    pChestOpenMenu = holder;
    pChestWaitSprite = plate;
    pChestTimeLabel = time;
    ShowChestState(time->getString() == "MAX");
}

// A full energy bar shows the button, anything less the plate. Visibility follows the energy
// alone, but the button works only if the window is not closing as well.
void MainBtnLayer::ShowChestState(bool full) {
    if (!pChestOpenMenu || !pChestWaitSprite)
        return;
    // A window on its way out keeps its chest shut.
    const bool live = full && !closing_;
    pChestOpenMenu->setVisible(full);
    for (const RefPtr<Node>& child : pChestOpenMenu->getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child.get()))
            item->setEnabled(live);
    pChestWaitSprite->setVisible(!full);
}

// On the title screen the row is a still picture with a note that the angel is for use in the
// game; in play it ends in a buy button, or in a plate while that angel is busy.
void MainBtnLayer::AngelRow(Node& rows, bool attack) {
    const bool play = !OnTitle();
    const GameLogicManager& run = *GameLogicManager::CreateInstance();
    const std::string name = attack ? "BlackAngel" : "Angel";
    Sprite* row = AddRow(rows);
    Sprite* angel = RowPicture(*row, name + "1.png", 3);
    if (play)
        Animated(*angel, {name + "1.png", name + "2.png"}, 0.2f);
    const float x = Right(*angel) + 3;
    const std::string title = Text(attack ? "attack_angel" : "heal_angel");
    if (!play) {
        Label* label = RowText(*row, title, 12, x);
        const float useX = Right(*label) + 3;
        RowText(*row, Text("use_game"), 11, useX)->setColor(kUseInGameColour);
        return;
    }
    Node* end = nullptr;
    if (attack ? run.bAttackAngelBusy : run.bHealAngelBusy) {
        Sprite* plate = Commons::CreateSprite("buy_btn_s_t.png");
        plate->setAnchorPoint({0, 0});
        plate->setPosition(row->getContentSize().width - plate->getContentSize().width -
                               kRowEndInset,
                           row->getContentSize().height / 2 - plate->getContentSize().height / 2);
        row->addChild(plate, 2);
        ButtonCaption(*plate, Text("busy"), 13);
        end = plate;
    } else {
        // With a counter of 1, 2, 3 the heal angel costs 1, 3, 5 keys and the attack angel 2, 4,
        // 6. BuyAngel works the price out again from the counter, so the two formulas must stay
        // alike.
        const int price = attack ? 2 * run.nAttackAngelBuy : 2 * run.nHealAngelBuy - 1;
        end = RowButton(*row, "buy_btn_s.png", "buy_btn_s_t.png",
                        attack ? &MainBtnLayer::BuyAttackAngel : &MainBtnLayer::BuyHealAngel,
                        kRowEndInset, price);
        KeyPriceCaption(*end, price);
    }
    RowText(*row, title, 12, x, end->getPositionX() - x - kGapBeforeButton);
}

void MainBtnLayer::VideoRow(Node& rows) {
    Sprite* row = AddRow(rows);
    Sprite* key = RowPicture(*row, "Key.png", 4);
    Node* watch =
        RowButton(*row, "buy_btn_s.png", "buy_btn_s_t.png", &MainBtnLayer::ShowRewardVideo, 2);
    ButtonCaption(*watch, "FREE", 14);
    const float x = Right(*key) + 4;
    RowText(*row, Text("video_reward"), 13, x, watch->getPositionX() - x - kGapBeforeButton);
}

// Opens the window and, through RebuildWindow, is also how a purchase or a switch gets redrawn:
// the rows are built from the current state on each call.
void MainBtnLayer::TouchTreasureBtn(Ref* sender) {
    Sprite* window =
        OpenWindow(sender, "treasure_bg.png", "treasure", "treasure_guide", true, false);
    if (!window)
        return;
    Node* rows = Node::create();
    HardCoreRow(*rows);
    PromoRow(*rows, true);

    Sprite* gold = AddRow(*rows);
    Sprite* pocket = RowPicture(*gold, "Money_pocket.png", 4, 0.6f);
    Node* free = RowButton(*gold, "buy_btn.png", "buy_btn_t.png", &MainBtnLayer::ShowOfferWall,
                           kRowEndInset);
    ButtonCaption(*free, "FREE", 14);
    const float goldX = std::max(25.0f, Right(*pocket) + 2);
    RowText(*gold, Commons::GetStringFromKey("free_gold", "Get Free Gold!"), 13, goldX,
            free->getPositionX() - goldX - kGapBeforeButton);

    PromoRow(*rows, false);
    ChestRow(*rows);
    AngelRow(*rows, false);
    AngelRow(*rows, true);
    int& videos = VideosToday();
    if (videos < kVideosPerDay)
        VideoRow(*rows);
    ShowWindow(*window, *rows, sender);
    // The day's last video was watched: say so once.
    if (videos == kVideosPerDay) {
        // Moving on from 5 to 6 keeps the popup from coming back at the next opening or rebuild.
        videos = kVideosPerDay + 1;
        scene_.ShowPopup("open_tomorrow");
    }
}

void MainBtnLayer::CheckTimer(float) {
    if (!pChestTimeLabel || !pChestWaitSprite)
        return;
    const std::string left = EnergyManager::CreateInstance()->GetRemainTime();
    // The text changes width as it counts down, so it is centred anew before the state is chosen;
    // at "MAX" the button replaces the plate.
    pChestTimeLabel->setString(left);
    CentreText(*pChestWaitSprite, *pChestTimeLabel);
    ShowChestState(left == "MAX");
}

// --- purchases ----------------------------------------------------------------------------------

void MainBtnLayer::TouchJweryBtn(Ref*) {
    GameHelperData& settings = Settings();
    // The first argument refuses a second purchase. The price goes to BeginPurchase and nothing
    // below subtracts it.
    if (!BeginPurchase(!settings.bBuyHardcore, Pay::Coins, kHardCorePrice))
        return;
    scene_.ShowPopup("set_hardcore");
    SocialManager::CreateInstance()->AchievementsClear("26");
    // Buying also turns the mode on, in whichever scene, while ToggleHardCore changes it on the
    // title screen alone.
    Wallet().nCash = kHardCoreOn;
    settings.bBuyHardcore = true;
    scene_.UpdateCounter();
    scene_.CreateStory("end", 1);
    RebuildWindow(&MainBtnLayer::TouchTreasureBtn);
    bShopBusy = true;
}

void MainBtnLayer::ToggleHardCore(Ref*) {
    if (!RowsLive() || !Settings().bBuyHardcore)
        return;
    PlayButtonClick();
    if (!OnTitle()) {
        scene_.ShowPopup("no_change_mode");
        return;
    }
    MoneyData& wallet = Wallet();
    // Any value but 5000 counts as off, and switching off writes 0.
    const bool on = wallet.nCash == kHardCoreOn;
    wallet.nCash = on ? 0 : kHardCoreOn;
    scene_.ShowPopup(on ? "release_hardcore" : "set_hardcore");
    RebuildWindow(&MainBtnLayer::TouchTreasureBtn);
}

void MainBtnLayer::OpenTreasure(Ref*) {
    if (bChestOpened || closing_)
        return;
    // Set before the energy is spent, so a second tap does nothing, even when the spending failed.
    bChestOpened = true;
    // The chest is paid for with the energy: no energy spent, no coins (a
    // restored maximum of 0 reads as full at 0 energy).
    if (!EnergyManager::CreateInstance()->UseEnergy(1)) {
        ZX_LOGW("OpenTreasure: no energy to spend; the chest stays shut");
        return;
    }
    MoneyData& wallet = Wallet();
    // Rolled once and kept, because another call could draw a different random share than the one
    // paid out and shown.
    const double amount = TreasureAmount(wallet.nCoin);
    wallet.nCoin += amount;
    scene_.ShowPopup(Commons::FormatLocalized("tresure_money", "The chest held %s coins!",
                                              {Commons::FormatWithCommas(amount)}));
    scene_.UpdateCounter();
}

void MainBtnLayer::BuyAngel(Ref* sender, bool attack) {
    GameLogicManager& run = *GameLogicManager::CreateInstance();
    bool& busy = attack ? run.bAttackAngelBusy : run.bHealAngelBusy;
    int& bought = attack ? run.nAttackAngelBuy : run.nHealAngelBuy;
    // 1, 3, 5, ... keys for the heal angel, 2, 4, 6, ... for the attack angel.
    const int price = attack ? 2 * bought : 2 * bought - 1;
    // One angel of a kind on the field at a time.
    if (!BeginPurchase(!busy && StillOnSale(sender, price), Pay::Keys, price))
        return;
    bought += 1;
    // Set before RebuildWindow, so that AngelRow draws the busy plate in place of the button.
    busy = true;
    scene_.UpdateCounter();
    scene_.MakeAngel();
    scene_.ShowPopup(attack ? "touch_angel2" : "touch_angel");
    RebuildWindow(&MainBtnLayer::TouchTreasureBtn);
}

void MainBtnLayer::BuyHealAngel(Ref* sender) {
    BuyAngel(sender, false);
}

void MainBtnLayer::BuyAttackAngel(Ref* sender) {
    BuyAngel(sender, true);
}

void MainBtnLayer::ShowRewardVideo(Ref*) {
    if (!RowsLive())
        return;
    if (!Settings().bFbLike)
        PlayButtonClick();
    int& videos = VideosToday();
    if (videos < kVideosPerDay) {
        AdManager& ads = *AdManager::CreateInstance();
        // Without a video ready the count is untouched, so a failed try costs nothing.
        if (ads.isViedeoAd() > 0) {
            RebuildWindow(&MainBtnLayer::TouchTreasureBtn);
            ads.ShowVideoReward();
            // Counted when the video is started, not when it is finished; the reward is collected
            // by TopLayer's heartbeat through CheckVideoReward.
            videos += 1;
        } else {
            scene_.ShowPopup("iap_not");
        }
    } else if (videos == kVideosPerDay) {
        // Reached when the row is still on screen after the fifth video; at 6 a further tap shows
        // nothing.
        videos = kVideosPerDay + 1;
        scene_.ShowPopup("open_tomorrow");
    }
}

} // namespace zx::game

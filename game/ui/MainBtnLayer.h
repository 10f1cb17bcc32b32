#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/ui/OverlayLayer.h"

namespace zx {
class Label;
class MenuItem;
class Node;
class ParticleSystem;
class Sprite;
} // namespace zx

namespace zx::game {

class ParentScene;

// The game's main controls, hosted by both scenes at (0, 0) with tag 20 and
// z 10: the row of five main buttons (weapon, skill, the red centre button,
// investment, treasure), the system buttons at the top right, the alert
// badges that blink on a main button while something there can be bought,
// and every window the row opens (the three upgrade shops, the treasure
// window, the zombie bible, the command window). In the play scene the
// centre button also carries the skill gauge and the three skill balls.
//
// The deck behaves by GameHelper's nSceneKind (1 title, 0 play) and asks its
// scene for everything else through the ParentScene it was created with.
//
// One window at a time (bWindowOpen). A window lives from its open operation
// until its close slide ends or a rebuild replaces it. Once its close has
// started its rows are inert, so nothing is sold from a window on its way
// out; a purchase that starts a story page sets bShopBusy, and until the page
// is closed (the scene's ReleseBuyBusy) every purchase and every close of the
// window is refused.
class MainBtnLayer final : public OverlayLayer {
public:
    // --- tags --------------------------------------------------------------------------------
    static constexpr int kTagWindow = 10;    // the open window (its background), on the layer
    static constexpr int kTagMainRow = 80;   // the menu of the five main buttons
    static constexpr int kTagBadge = 60;     // a button's alert badge
    static constexpr int kTagCloseMenu = 50; // the window's close-button menu
    static constexpr int kTagBall1 = 20;     // the skill-ball holders on the centre button
    static constexpr int kTagBall2 = 30;
    static constexpr int kTagBall3 = 40;
    static constexpr int kTagCastBall = 70;  // the flying ball of a cast, on the layer
    static constexpr int kTagShare = 10;     // the share button, in the system menu
    static constexpr int kTagInvite = 17;    // a share button that sends no new screenshot
    static constexpr int kTagChestMenu = 50; // the open-chest button's holder, in its row

    // The price of unlocking the hard-core mode.
    static constexpr double kHardCorePrice = 900'000'000'000.0;

    // Sizes of the window frame.
    static constexpr float kRowGap = 4;
    static constexpr Size kListView{320, 400};
    static constexpr float kListY = 2;

    static MainBtnLayer* create(ParentScene& scene) {
        return createInitialised<MainBtnLayer>(scene);
    }
    bool init() override;
    // A window that leaves with its deck (the scene replaced, the map
    // rebuilt) is no longer open.
    void onExit() override;

    // --- the deck ----------------------------------------------------------------------------
    void CreateMainBtnDeck();
    // Once a second: light or put out the four badges.
    void CheckAlert(float dt);
    // Once a second: the treasure window's chest countdown.
    void CheckTimer(float dt);

    // --- the window frame --------------------------------------------------------------------
    // Slides the open window out; a sender (a button) also resumes the scene,
    // the back key and the scene's CloseMainBtn pass null and resume it
    // themselves. Refused while bShopBusy.
    void TouchCloseBtn(Ref* sender);
    void ObjctMoveFinished(Node* node);
    // The same at once, without the slide.
    void TouchCloseBtn2(Ref* sender);
    void ObjctMoveFinished2(Node* node);

    // --- the system buttons ------------------------------------------------------------------
    void GoPause(Ref* sender);
    void TouchShareBtn(Ref* sender);
    void TouchRankBtn(Ref* sender);
    void ShowOfferWall(Ref* sender);
    void TouchCloudBtn(Ref* sender);

    // --- the upgrade shops -------------------------------------------------------------------
    // Open (sender: the tapped button) or rebuild (null) a window.
    void TouchWeaPonBtn(Ref* sender);
    void TouchSkillBtn(Ref* sender);
    void TouchInvestBtn(Ref* sender);
    // Purchases; sender is the tapped buy button, whose tag holds its price.
    void BuyWeapon(Ref* sender);
    void BuySkill(Ref* sender);
    void BuyInvest(Ref* sender);
    void BuySkillTime(Ref* sender);
    void BuyHealOne(Ref* sender);
    void BuyGodMumti(Ref* sender);
    // The store pages of the two other titles we promote.
    void GoPromoLink(Ref* sender);
    void GoPromoLink2(Ref* sender);

    // --- the treasure window -----------------------------------------------------------------
    void TouchTreasureBtn(Ref* sender);
    void TouchJweryBtn(Ref* sender);
    void ToggleHardCore(Ref* sender);
    void OpenTreasure(Ref* sender);
    void BuyHealAngel(Ref* sender);
    void BuyAttackAngel(Ref* sender);
    void ShowRewardVideo(Ref* sender);
    // What the chest holds for a balance (whatever the draw of 5, 6 or 7).
    static double TreasureAmount(double coins);

    // --- the skill gauge and the command window (play scene) ---------------------------------
    // Every 0.5 s: one gauge tick.
    void CheckSkill(float dt);
    void ShowCommandWindow();
    void TouchCmdBtn(Ref* sender);
    void RefreshSkillBall(bool flower);
    void StopSkillIncrease();
    void AfterSkill();
    // The centre button's tap in the play scene.
    void TryRunSkill(Ref* sender);
    void RunSkillAni();
    void RunSkillReal(float dt);
    // The scene's skill show has finished.
    void AfterSkill2();

    // --- the zombie bible (title scene) ------------------------------------------------------
    void ZombieBible(Ref* sender);
    // The size at which the bible draws a zombie kind.
    static float BibleScale(int kind, int stage, int index);

    // --- state -------------------------------------------------------------------------------
    // Observers: the nodes belong to the layer's tree.
    MenuItem* pWeaponBtn = nullptr;
    MenuItem* pSkillBtn = nullptr;
    MenuItem* pCenterBtn = nullptr;
    MenuItem* pInvestBtn = nullptr;
    MenuItem* pTreasureBtn = nullptr;
    bool bWeaponAlert = false;
    bool bSkillAlert = false;
    bool bInvestAlert = false;
    bool bTreasureAlert = false;
    bool bWindowOpen = false;
    bool bShopBusy = false;
    bool bChestOpened = false; // a chest was opened since the treasure window last closed
    int nRunSkillId = 0;
    Sprite* pSkillBar = nullptr;
    // The treasure window's open-chest button (its holder), wait plate and
    // countdown; null while no treasure window exists.
    Node* pChestOpenMenu = nullptr;
    Sprite* pChestWaitSprite = nullptr;
    Label* pChestTimeLabel = nullptr;

private:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    explicit MainBtnLayer(ParentScene& scene) : scene_(scene) {}

    using Open = void (MainBtnLayer::*)(Ref*);

    bool OnTitle() const;
    // --- deck (MainBtnLayer.cpp) ---
    MenuItem* MainButton(float x, const std::string& normal, const std::string& pressed,
                         const std::string& captionKey, Open tap, float captionSize = 11,
                         float captionY = 10);
    void SetMainRowEnabled(bool enabled);
    void UpdateBadge(MenuItem* button, bool& shown, bool wanted);

    // --- frame (MainBtnLayer.cpp) ---
    // The prologue of every window: nothing (null) when a window is open or,
    // with runEndedCheck in the play scene, when the run has ended; otherwise
    // the scene is paused and the background (tag 10) is on the layer with
    // its title, guide (when guideKey is not empty) and close button.
    Sprite* OpenWindow(Ref* sender, const std::string& background, const std::string& titleKey,
                       const std::string& guideKey, bool runEndedCheck, bool screenshot);
    // The rows, stacked from the bottom, into the scroll list of the window,
    // top row first; slides the window in when it was opened by a button.
    void ShowWindow(Sprite& window, Node& rows, Ref* sender);
    // Removes the window at once and opens it again where it was.
    void RebuildWindow(Open open);
    // Purchases and the window's own buttons are open: not busy, not closing.
    bool RowsLive() const;
    void MakeRowsInert(Node& window);
    void ResumeScene();

    // --- rows shared by the windows (ShopWindows.cpp) ---
    static constexpr float kRowEndInset = 6;     // a row button from the row's right end
    static constexpr float kGapBeforeButton = 4; // a row text from the button after it
    static constexpr float kPictureMargin = 2;   // a row picture from the row's edges
    static std::string Font();
    static std::string Text(const std::string& key);
    // Up by dy and back, each way over half seconds, forever.
    static void Bob(Node& node, float dy, float half);
    static Sprite* AddRow(Node& rows, const std::string& picture = "weapon_item_bg.png");
    // A picture / label placed at x in the row, centred vertically.
    static Sprite* RowPicture(Node& row, const std::string& picture, float x, float scale = 1);
    static Label* RowText(Node& row, const std::string& text, float size, float x, float room = 0);
    static void Blink(Node& node);
    // Plays the pictures in turn on the sprite, delay seconds each, forever.
    static void Animated(Sprite& sprite, const std::vector<std::string>& frames, float delay);
    // A particle effect centred on node, gone once it has finished; null
    // (logged) when the effect cannot load.
    static ParticleSystem* Sparkle(Node& node, const char* file, float scale);
    static void AddBadge(Node& button, Point at, float scale = 1);
    // A row button at the row's right end (inset from it), centred vertically.
    Node* RowButton(Node& row, const std::string& normal, const std::string& pressed, Open tap,
                    float inset = 6, int tag = Node::kInvalidTag);
    static void ButtonCaption(Node& button, const std::string& text, float size);
    // A coin price on a "buy_btn": its text from x, shrunk to the button.
    static void PriceCaption(Node& button, double price, float x, float size);
    // A key price on a "buy_btn_s": the key, then the number.
    static void KeyPriceCaption(Node& button, int keys);
    // The coin badge of a buy button, while the balance reaches the price.
    static void PriceBadge(Node& button, double price);
    void PromoRow(Node& rows, bool second);
    void KeyUpgradeRow(Node& rows, const std::string& text, int price, Open buy);
    // Whether a tapped buy button still offers what is on sale at this
    // price; a button left from before the sale changed is not honoured.
    static bool StillOnSale(Ref* sender, double price);
    // How every purchase starts: nothing at all unless the rows are live and
    // the tapped row still offers what is on sale; then the click, and the
    // payment, refused with its popup when coins do not exceed the price
    // (the balance is reported first) or keys do not reach it. True once paid.
    enum class Pay { Coins, Keys };
    bool BeginPurchase(bool onSale, Pay pay, double price);
    void KeyPurchaseDone(Open rebuild);
    void AddSurvivors(Node& row);

    // --- treasure (TreasureWindow.cpp) ---
    void HardCoreRow(Node& rows);
    void ChestRow(Node& rows);
    void AngelRow(Node& rows, bool attack);
    void BuyAngel(Ref* sender, bool attack);
    void VideoRow(Node& rows);
    void ShowChestState(bool full);

    // --- skill gauge (SkillGauge.cpp) ---
    void CreateSkillGauge();
    void PlayCommandSound(const char* name) const;

    ParentScene& scene_;
    bool closing_ = false; // the open window's close slide has started
};

} // namespace zx::game

#pragma once

#include <string>

#include "game/scenes/ParentScene.h"
#include "game/scenes/SystemPopups.h"
#include "game/ui/OverlayLayer.h"

namespace zx {
class Label;
class MenuItem;
class Node;
class Ref;
class Scene;
class Sprite;
} // namespace zx

namespace zx::game {

class MainBtnLayer;
class StageItem;
class StoryLayer;
class TopLayer;

// The title scene: the first scene after launch and the one a run returns
// to. At launch it shows a logo, a notice page and the title menu; the menu's
// start button opens the stage map, a horizontal strip of stage cards where
// locked stages are bought with keys and an open stage is chosen and started
// (which replaces this scene with a run). Above the map stand the god of the
// current weapon on his clouds, the two survivors with their guns, the coin
// and key counters and the main button deck. Coming back from a run the map
// is built at once.
//
// It hosts the overlay layers both scenes have (story layer, invisible top
// bar, the deck) and the system popups, and implements the scene interface
// they call. GamePauseAll only raises bPauseAll: while a window, a page or
// the review prompt is up the cards ignore taps.
//
// Sources by topic: Intro.cpp (construction, logo, notice, title menu, the
// back key, pause and popups), IntroMap.cpp (the stage map and starting a
// run), IntroDecoration.cpp (god, clouds, survivors, counters, the promotion
// nudge).
class Intro final : public OverlayLayer, public ParentScene {
public:
    // Children of the layer.
    static constexpr int kTagLogo = 10; // the logo page, then the notice page
    static constexpr int kTagMainBtnLayer = 20;
    static constexpr int kTagPromo = 90; // the promotion nudge
    static constexpr int kTagReview = SystemPopups::kTagReview;
    static constexpr int kTagHero = 60;
    static constexpr int kTagPopup = SystemPopups::kTagPopup;
    static constexpr int kTagStrip = 100;
    static constexpr int kTagCloud = 1000; // 1000, 1001, 1002
    static constexpr int kTagMan = 1300;
    static constexpr int kTagWoman = 1400;
    // Children of the background.
    static constexpr int kTagAgeBadge = 10;
    static constexpr int kTagTitle = 40;
    static constexpr int kTagTitleMenu = 50;
    static constexpr int kTagMapBg = 80;
    // On a survivor: the gun.
    static constexpr int kTagGun = 20;
    static constexpr int kZPromo = 9;
    static constexpr int kZMainBtnLayer = 10;

    // A new scene holding one new title layer (null when it cannot be made).
    static Scene* scene();
    static Intro* create() { return createInitialised<Intro>(); }
    bool init() override;
    void onExit() override;
    // Closes what is on top (pause panel, page or popup, window), else opens
    // the pause panel, from which the app can be closed.
    void keyBackClicked() override;

    // ===== logo, notice, title menu (Intro.cpp) ==================================
    void CreateBackgound();
    void CreateNotice(float dt);
    void CreateMain(float dt);
    void CreateTopLayer();
    void CreateStoryLayer();
    // The title menu's game-service button: the menu when signed in, else the
    // sign-in, polled every second until it succeeds.
    void GoGooglePlay(Ref* sender);
    void CheckGoogleLoginStatus(float dt);

    // ===== the stage map and starting a run (IntroMap.cpp) =======================
    // (Re)builds the map; also the title menu's start button.
    void MakeStage(Ref* sender);
    // A locked card or its lock: buys the stage with keys.
    void BuyMap(Ref* sender);
    // An open card: shows its START button; a second tap starts the run.
    void StartGame(Ref* sender);
    void RealStartStage(Ref* sender);
    // The last card, the stages still to come.
    void UpdateWait(Ref* sender);
    // The card of a stage on the strip, or null.
    Node* StageCard(int stageId) const;
    void GoGameSceneReal() override;
    void ReleaseBuyBusy(float dt);
    void ReleseBuyBusy() override;
    void CloseMainBtn() override;
    // The main button deck of the map (null before the map is built).
    MainBtnLayer* Deck() const;

    // ===== decoration and counters (IntroDecoration.cpp) =========================
    void MakeHero();
    // With changed: a new weapon was just bought (a burst and a sound).
    void HeroWalk(bool changed) override;
    void MakeCloud();
    void CreateLastHuman();
    void CreateLastGun() override;
    void CoinCounter();
    void UpdateCounter() override;
    void ShowPromoNudge();
    void GoPromoLink(Ref* sender);

    // ===== pause, pages and popups (Intro.cpp) ===================================
    void GamePauseAll() override { bPauseAll = true; }
    void GameResumeAll() override { bPauseAll = false; }
    void PauseDoing() override;
    void CreateStory(const std::string& text, int kind) override;
    void ShowPopup(const std::string& text) override { popups_.ShowPopup(text); }
    void PopupClose(Ref* sender) { popups_.PopupClose(sender); }
    void AndroidGamePopup() override { popups_.AndroidGamePopup(); }
    void AndroidGameClose2(Ref* sender) { popups_.AndroidGameClose(sender); }
    void CloudPopup() override { popups_.CloudPopup(); }
    void ReviewPopup() { popups_.ReviewPopup(); }
    void GoGoogleLogInOut() override { popups_.GoGoogleLogInOut(nullptr); }
    void GoFinishClose() override { popups_.GoFinishClose(nullptr); }
    SystemPopups& Popups() { return popups_; }

    // ===== the play scene's operations: nothing to do on the title ===============
    void FirstStart() override {}
    void ShowCommandWindow() override {}
    void GoBackRealMain() override {}
    void GoBackMain() override {}
    void HideJwery() override {}
    void MakeJwery() override {}
    void OpenPause() override {}
    bool GetStartGameFlag() const override { return false; }
    bool IsZmobieHere() const override { return false; }
    void SkillShow(int) override {}
    void MakeAngel() override {}
    void MakeHp() override {}
    bool IsGameOver() const override { return false; }

    // ===== state =====================================================================
    int nTapStage = 0;      // the card whose START button shows (0: none)
    int nEventStage = 0;    // the event card of the last map build (0: none yet)
    bool bStarting = false; // a run start is under way
    bool bBuyBusy = false;  // a purchase is being handled (until the map is rebuilt)
    bool bPauseAll = false; // a window, page or prompt has paused the map
    bool bCounterMade = false;
    bool ReviewPopupShowing() const { return popups_.bReviewPopup; }

    // Observed nodes (the layer's tree owns them).
    StoryLayer* pStoryLayer = nullptr;
    TopLayer* pTopLayer = nullptr;
    MenuItem* pGameBtn = nullptr; // the title menu's game-service button
    Sprite* pBg = nullptr;
    Node* pStripContent = nullptr; // the row of cards
    Sprite* pHighlight = nullptr;  // on the tapped card
    MenuItem* pStartBtn = nullptr;
    Label* pCoinLabel = nullptr;
    Label* pKeyLabel = nullptr;
    Sprite* pCoinBar = nullptr;
    Sprite* pKeyBar = nullptr;
    Sprite* pHero = nullptr;
    Sprite* pMan = nullptr;
    Sprite* pWoman = nullptr;

private:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    Intro() : popups_(*this, *this, true) {}

    // The map's strip: a card per stage, in list order.
    Node* MakeStageCards();
    Node* MakeStageCard(const StageItem& stage, bool last);
    // The highlight moves to the card; the START button goes.
    void Highlight(int stageId);
    void RemoveStartButton();
    // The hero's picture for the current weapon and frame 1 or 2.
    static std::string HeroFrame(int frame);

    SystemPopups popups_;
};

} // namespace zx::game

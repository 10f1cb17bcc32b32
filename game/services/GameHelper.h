#pragma once

#include <memory>
#include <string>

#include "game/records/GameHelperData.h"

namespace zx {
class MenuItem;
class Node;
class Sprite;
} // namespace zx

namespace zx::game {

class StoryLayer;
class TopLayer;

// The small pieces of state that the title scene, the play scene and their
// overlay layers share, and the services both scenes use: the event-stage
// decision, the day and run counters, and the builders of the game's standard
// popup panels. Owns the GameHelperData record.
//
// The in-memory fields are public: the scenes and layers read and set them
// directly, by these names. None of them is saved.
class GameHelper final {
public:
    static GameHelper* CreateInstance();

    // (Re)creates and loads the record and clears the flags; runs at launch
    // and again after a cloud restore. The scene fields are left alone: the
    // running scene still owns what they point at.
    void InitManager();
    // Before InitManager an unloaded record.
    GameHelperData& GetGameHelperData() const { return *data_; }

    // Whether the stage map offers the event stage now. Only a player with a
    // few runs behind them sees it; a true answer moves the counter on so the
    // next title visit does not offer it again.
    bool Check_Dog_Mode();
    // On a new calendar day: remember the day, make the daily gift available
    // again and count one more play day. Not saved here.
    void SetDailyGiftFlag();
    // One more run started (saved with the record).
    void IncreaseGamePlayCount();
    // The sound switch, shared by the pause panel and the desktop's M key.
    // Off: the record's bFbLike set, effects at 0.1 and the music stopped. On:
    // bFbLike cleared, "main.mp3" looping, music and effects at 1. Returns
    // whether sound is on now. Saved with the record.
    bool SwitchSound();

    // --- shared in-memory state -----------------------------------------------
    bool bPopupOpen = false;   // a modal popup or story page is showing
    bool bGoMap = false;       // the next title scene opens straight on the map
    bool bReviewShown = false; // the review prompt was offered in this process
    bool bMenuOpen = false;    // a window of the main button deck is open
    bool bPauseOpen = false;   // the pause panel is open (the director stays paused)
    int nSceneKind = 0;        // 1 while the title scene runs, 0 while the play scene runs
    bool bDogMode = false;     // the event stage is offered, or the event run is played
    // Runs ended since the program started: the end of a run adds one. Kept
    // across a cloud restore (InitManager leaves it), never saved.
    int nRunsEnded = 0;

    // The running scene's top bar and story layer, published by the scene
    // that builds them. Observers only: the scene owns the layers, a new scene
    // overwrites both, and each layer clears its own when it leaves the scene.
    TopLayer* pTopLayer = nullptr;
    StoryLayer* pStoryLayer = nullptr;

    // --- popup panels ------------------------------------------------------------
    // Each builder returns a new panel (anchored at its bottom-left corner) for
    // the caller to place, tag and add; the icon and the buttons, made by the
    // caller, become its children, the buttons in one menu. Every panel is
    // modal (it carries a ModalGuard): while it shows, bPopupOpen is set and
    // no touch reaches what lies under it. Titles that would not fit the
    // panel are shrunk and message texts that would overflow their box are
    // set smaller, so any text lays out without running over the buttons; a
    // picture that cannot be loaded shows "blank.png" and the panel is built
    // all the same.
    //
    // The one-button message panel ("PopupBg.png").
    Sprite* GetPopUp1BtnSprite(Node* icon, const std::string& title, const std::string& text,
                               MenuItem* button);
    // With a text: the two-button dialog ("PopupBg.png", with the bobbing key;
    // button3 and button4 are not used). With an empty text: the full-screen
    // system menu ("tilte_Popup_Black.png") with all four buttons, the third
    // being the close button in the top corner.
    Sprite* GetPopUp2BtnSprite(Node* icon, const std::string& title, const std::string& text,
                               MenuItem* button1, MenuItem* button2, MenuItem* button3,
                               MenuItem* button4);
    // The two-button dialog without the key. With an empty text the heading is
    // laid out as on the full-screen menu, which is then its panel.
    Sprite* GetPopUp2BtnSprite2(Node* icon, const std::string& title, const std::string& text,
                                MenuItem* button1, MenuItem* button2);

    GameHelper(const GameHelper&) = delete;
    GameHelper& operator=(const GameHelper&) = delete;

private:
    GameHelper();

    std::unique_ptr<GameHelperData> data_;
};

} // namespace zx::game
